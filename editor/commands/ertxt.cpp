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

// Draws label i again in colour 0 (the DrawingArea viewport is set), then removes it and
// closes its gap in the pool.
void eraseLabel(Editor& ed, int i) {
    const Label l = ed.drawing.label(i);
    drawLabel(ed, l.x, l.y, ed.drawing.labelText(i), l.scale, false);
    ed.drawing.removeLabel(i);
}

}  // namespace

void ertxt(Editor& ed) {
    writeStatus(ed, "ERTXT");
    while (ed.drawing.labelCount() > 0) {
        pickPoint(ed, "\r\x1b");
        if (ed.pickKey == kEsc) return;
        writePrompt(ed, "  Wait ...");
        setAreaViewport(ed);
        for (int i = ed.drawing.labelCount(); i >= 1; --i) {
            if (labelHit(ed.drawing.label(i), ed.cursorX, ed.cursorY)) {
                eraseLabel(ed, i);
                break;
            }
        }
        setScreenViewport(ed);
        ed.gfx.moveTo(0, statusY(ed));
        clearStatusFrom(ed, 26);
    }
}

}  // namespace zx
