// ERTXT: erases the newest label whose anchor lies near each picked point.
#include "editor/commands/commands.h"
#include "editor/commands/hittest.h"
#include "editor/core/drawing.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/label.h"
#include "editor/core/pick.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"

namespace zx {

namespace {

// Draws label i again in colour 0 within the DrawingArea, then removes it and closes its gap
// in the pool.
void eraseLabel(Editor& ed, int i) {
    const Label l = ed.drawing.label(i);
    setAreaViewport(ed);
    drawLabel(ed, l.x, l.y, ed.drawing.labelText(i), l.scale, false);
    ed.drawing.removeLabel(i);
}

}  // namespace

void ertxt(Editor& ed) {
    writeStatus(ed, "ERTXT");
    eraseAtPickedPoints(
        ed, [&ed] { return ed.drawing.labelCount(); },
        [&ed](int i) { return labelHit(ed.drawing.label(i), ed.cursorX, ed.cursorY); },
        [&ed](int i) { eraseLabel(ed, i); });
}

}  // namespace zx
