// ERPIC: empties the Drawing after a confirmation.
#include <cstdint>

#include "editor/commands/commands.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"

namespace zx {

namespace {

// A choice, the last key typed counting. An extended key counts as no answer at all, so
// that its scan code (Alt-2 arrives as 0, 'y') never confirms the erasure.
uint8_t readAnswer(Editor& ed) {
    uint8_t answer = 0;
    do {
        answer = readKey(ed);
        if (answer == 0) {
            readKey(ed);
            answer = 0;
        }
    } while (keyWaiting(ed));
    return answer;
}

}  // namespace

void erpic(Editor& ed) {
    writeStatus(ed, "ERPIC");
    writeStatus(ed, "  Erase picture?  <Y>/<N>");
    const uint8_t answer = readAnswer(ed);
    if (answer != 'Y' && answer != 'y') return;
    // Only the counts: the records and the pool stay, and slot 1's textStart is always 1.
    ed.drawing.setLineCount(0);
    ed.drawing.setSymbolCount(0);
    ed.drawing.setLabelCount(0);
    rdraw(ed);
}

}  // namespace zx
