// The DOS shell in the browser build: a page can start no command interpreter, so the item
// says so, waits for a key and goes back (the caller then redraws as after a shell).
#include "editor/app/app.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/status.h"

namespace zx {

void runShell(Editor& ed) {
    writeStatusLine(ed, "  Not available in the browser.  Hit any key");
    waitForKey(ed);
}

}  // namespace zx
