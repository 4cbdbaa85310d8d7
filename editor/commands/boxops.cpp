// The new upper-left corner of COBOX and MOBOX, and the drawing steps of the box commands.
#include "editor/commands/boxops.h"

#include "editor/core/box.h"
#include "editor/core/drawing.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/core/window.h"

namespace zx {

namespace {

constexpr const char* kCornerPrompt = "  New upper left corner    <W> changes window";

}  // namespace

// World y grows upward, so the height is taken off ny. A box 50 wide and 30 high put at (960, 40)
// has its bottom at 10 but its right edge at 1010, and is refused.
bool boxFits(const BoxSelection& box, int nx, int ny) {
    const int right = nx + (box.x2 - box.x1);
    const int bottom = ny - (box.y2 - box.y1);
    return right < 1000 && bottom >= 0;
}

bool pickNewCorner(Editor& ed, const std::string& name, const BoxSelection& box, int16_t& nx, int16_t& ny) {
    writePrompt(ed, kCornerPrompt);
    for (;;) {
        // The band gets the box's width and height, not its corners.
        ed.band = RubberBand{RubberBand::kFrame, 0, 0, static_cast<int16_t>(box.x2 - box.x1),
                             static_cast<int16_t>(box.y2 - box.y1)};
        pickOrChangeWindow(ed, name, kCornerPrompt, [&] { drawBoxFrame(ed, box, true); });
        // Cleared before any test, so neither the Esc return nor the wait for a key below leaves
        // the band set.
        ed.band = RubberBand{};
        if (ed.pickKey == kEsc) return false;
        if (!boxFits(box, ed.cursorX, ed.cursorY)) {
            writePrompt(ed, "  Out of range.  Hit any key");
            waitForKey(ed);
            writePrompt(ed, kCornerPrompt);
            continue;
        }
        // Written only on success; after Esc the caller's nx and ny are unchanged.
        nx = ed.cursorX;
        ny = ed.cursorY;
        return true;
    }
}

void drawBoxFrame(Editor& ed, const BoxSelection& box, bool visible) {
    drawBox(ed, box.x1, box.y1, box.x2, box.y2, visible);
}

// Callers set the area viewport and colour first, as COBOX does before its copies.
void drawWorldLine(Editor& ed, const DrawingLine& l) {
    ed.gfx.line(worldToScreenX(ed, l.x1), worldToScreenY(ed, l.y1), worldToScreenX(ed, l.x2),
                worldToScreenY(ed, l.y2));
}

void backToStatusLine(Editor& ed) {
    // The viewport comes first because moveTo counts from its corner.
    setScreenViewport(ed);
    ed.gfx.moveTo(0, statusY(ed));
}

}  // namespace zx
