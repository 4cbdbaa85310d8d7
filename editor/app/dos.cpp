// DOS: <E>xit ends the run, <S>hell starts the command interpreter, anything else goes back.
#include "editor/app/app.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "platform/ascii.h"

namespace zx {

void dos(Editor& ed) {
    ed.gfx.outText("DOS   <E>xit   <S>hell   <RET> menu");
    const uint8_t k = plat::asciiUpper(readChoice(ed));
    if (k == 'E') {
        ed.exitRequested = true;
        return;
    }
    if (k == 'S') {
        runShell(ed);
        ed.gfx.moveTo(0, statusY(ed));
        rdraw(ed);
    }
}

}  // namespace zx
