// ERLIN: erases the newest line under each picked point.
#include "editor/commands/commands.h"
#include "editor/commands/hittest.h"
#include "editor/core/drawing.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/pick.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"

namespace zx {

namespace {

// Draws line i again in the background colour, then takes it out of the Drawing. Pixels
// it shared with other elements stay dark until the next redraw.
void eraseLine(Editor& ed, int i) {
    const DrawingLine l = ed.drawing.line(i);
    ed.gfx.setColor(0);
    setAreaViewport(ed);
    ed.gfx.line(worldToScreenX(ed, l.x1), worldToScreenY(ed, l.y1), worldToScreenX(ed, l.x2),
                worldToScreenY(ed, l.y2));
    setScreenViewport(ed);
    ed.gfx.moveTo(0, statusY(ed));
    ed.gfx.setColor(ed.settings.drawColour);
    ed.drawing.removeLine(i);
}

}  // namespace

void erlin(Editor& ed) {
    writeStatus(ed, "ERLIN");
    eraseAtPickedPoints(
        ed, [&ed] { return ed.drawing.lineCount(); },
        [&ed](int i) { return lineHit(ed.drawing.line(i), ed.cursorX, ed.cursorY); },
        [&ed](int i) { eraseLine(ed, i); });
}

}  // namespace zx
