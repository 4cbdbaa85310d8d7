// DRLIN: lines from pairs of picked points, each drawn at once.
#include "editor/commands/commands.h"
#include "editor/core/drawing.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/pick.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/core/window.h"

#include <string>

namespace zx {

namespace {

constexpr const char* kEndPrompt = "   End    <W> changes window";

// The start marker: one pixel at the start point's screen position. It goes through the
// DrawingArea viewport, so a start point that a window change has moved out of view
// touches nothing outside the area (the menu, the StatusLine).
void putMarker(Editor& ed, int x, int y, int colour) {
    setAreaViewport(ed);
    ed.gfx.putPixel(worldToScreenX(ed, x), worldToScreenY(ed, y), colour);
    setScreenViewport(ed);
    ed.gfx.moveTo(0, statusY(ed));
}

}  // namespace

void drlin(Editor& ed) {
    writeStatus(ed, "DRLIN");
    for (;;) {
        if (ed.drawing.lineCount() >= Drawing::kMaxLines) return;

        writePrompt(ed, "   Start");
        pickPoint(ed, "\r\x1b");
        if (ed.pickKey == kEsc) return;
        const int16_t startX = ed.cursorX, startY = ed.cursorY;
        putMarker(ed, startX, startY, ed.settings.drawColour);

        writePrompt(ed, kEndPrompt);
        ed.band = RubberBand{RubberBand::kLine, startX, startY};
        pickOrChangeWindow(ed, "DRLIN", kEndPrompt);
        ed.band = RubberBand{};

        if (ed.pickKey == kEsc || (ed.cursorX == startX && ed.cursorY == startY)) {
            putMarker(ed, startX, startY, 0);
            if (ed.pickKey == kEsc) return;
            continue;
        }

        ed.drawing.appendLine(startX, startY, ed.cursorX, ed.cursorY);
        setAreaViewport(ed);
        ed.gfx.setColor(ed.settings.drawColour);
        ed.gfx.line(worldToScreenX(ed, startX), worldToScreenY(ed, startY), worldToScreenX(ed, ed.cursorX),
                    worldToScreenY(ed, ed.cursorY));
        setScreenViewport(ed);
        ed.gfx.moveTo(0, statusY(ed));
    }
}

}  // namespace zx
