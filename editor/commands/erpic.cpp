// ERPIC: empties the Drawing after a confirmation.
#include <cstdint>

#include "editor/commands/commands.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/core/unsaved.h"

namespace zx {

void erpic(Editor& ed) {
    writeStatus(ed, "ERPIC");
    writeStatus(ed, "  Erase picture?  <Y>/<N>");
    // readChoice counts an extended key as no answer, so no scan code passes for a Y.
    const uint8_t answer = readChoice(ed);
    if (answer != 'Y' && answer != 'y') return;
    // Only the counts: the records and the pool stay, and slot 1's textStart is always 1.
    ed.drawing.setLineCount(0);
    ed.drawing.setSymbolCount(0);
    ed.drawing.setLabelCount(0);
    markDrawingUnchanged(ed);
    rdraw(ed);
}

}  // namespace zx
