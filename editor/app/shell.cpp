// The DOS shell: the command interpreter full-screen on the text screen, then graphics as before.
#include <array>
#include <cstdint>
#include <string>

#include "editor/app/app.h"
#include "editor/core/editor.h"
#include "editor/core/graphicsmode.h"
#include "editor/core/input.h"
#include "platform/shell.h"

namespace zx {

namespace {

constexpr int kSettleMs = 500;

}  // namespace

void runShell(Editor& ed) {
    const std::array<uint32_t, 16> shown = shownColours(ed);
    ed.gfx.restoreCrtMode();
    ed.text.clear();  // a fresh text screen, as switching to text mode gives
    ed.console.delay(kSettleMs);
    ed.text.writeLine("Type EXIT to return ...");

    // The interpreter runs in the text screen, below that line, until it ends.
    if (plat::runCommandInterpreter(ed.console, ed.gfx.screen()) != 0) {
        ed.text.writeLine("");
        ed.text.write("Unable to load command.com.  Hit any key ");
        waitForKey(ed);
    }

    reenterGraphics(ed, shown);
    ed.console.delay(kSettleMs);
}

}  // namespace zx
