// Box selection and the box frame.
#include "editor/core/box.h"

#include <algorithm>
#include <utility>

#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/pick.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/core/window.h"

namespace zx {

namespace {

// Used twice in selectBox, for the prompt itself and as an argument of pickOrChangeWindow, so both
// show the same text.
constexpr const char* kCorner2Prompt = "  Corner 2     <W> changes window";

bool within(int v, int low, int high) { return low <= v && v <= high; }

// The two guide lines through a corner's screen point, in the current colour and viewport.
void guideLines(Editor& ed, int x, int y) {
    const int sx = worldToScreenX(ed, x), sy = worldToScreenY(ed, y);
    ed.gfx.line(0, sy, ed.geo.areaRight - 1, sy);
    ed.gfx.line(sx, 0, sx, ed.geo.areaBottom - 1);
}

}  // namespace

// Sorts the corners first, with y growing upwards: corners (50, 10) and (20, 40) give x1 = 20, x2
// = 50, y1 = 10, y2 = 40 and the upper left point (20, 40). The lists are emptied before filling,
// so out can be used again. They hold record numbers, not copies, and go stale once a record is
// removed from the Drawing.
void collectBox(const Drawing& d, int cornerX1, int cornerY1, int cornerX2, int cornerY2, BoxSelection& out) {
    const int left = std::min(cornerX1, cornerX2), right = std::max(cornerX1, cornerX2);
    const int bottom = std::min(cornerY1, cornerY2), top = std::max(cornerY1, cornerY2);
    out.x1 = static_cast<int16_t>(left);
    out.x2 = static_cast<int16_t>(right);
    out.y1 = static_cast<int16_t>(bottom);
    out.y2 = static_cast<int16_t>(top);
    out.upperLeftX = out.x1;
    out.upperLeftY = out.y2;
    out.lines.clear();
    out.symbols.clear();
    out.labels.clear();

    // A loaded image may count more records than the editor's limits, never more than its slots.
    const int lines = std::clamp<int>(d.lineCount(), 0, Drawing::kLineSlots);
    // Counting upwards gives the ascending order that erbox relies on when it removes records from
    // the end of each list.
    for (int i = 1; i <= lines; ++i) {
        const DrawingLine l = d.line(i);
        // A line that only crosses the box stays out: with left = 20, one running from x 10 to 30
        // fails because its smaller x is 10.
        if (std::min(l.x1, l.x2) >= left && std::max(l.x1, l.x2) <= right && std::min(l.y1, l.y2) >= bottom &&
            std::max(l.y1, l.y2) <= top)
            out.lines.push_back(i);
    }
    const int symbols = std::clamp<int>(d.symbolCount(), 0, Drawing::kSymbolSlots);
    for (int i = 1; i <= symbols; ++i) {
        const SymbolPlacement s = d.symbol(i);
        if (within(s.x, left, right) && within(s.y, bottom, top)) out.symbols.push_back(i);
    }
    // One less than the slots, since the last slot can only hold the sentinel that ends the text
    // of label 500.
    const int labels = std::clamp<int>(d.labelCount(), 0, Drawing::kLabelSlots - 1);
    for (int i = 1; i <= labels; ++i) {
        const Label l = d.label(i);
        if (within(l.x, left, right) && within(l.y, bottom, top)) out.labels.push_back(i);
    }
}

void selectBox(Editor& ed, const std::string& title) {
    plat::Graphics& g = ed.gfx;
    writePrompt(ed, "  Corner 1");
    ed.settings.stepping = true;
    pickPoint(ed, "\r\x1b");
    if (ed.pickKey == kEsc) {
        ed.settings.stepping = true;
        return;
    }

    // Kept because the second pick moves the cursor, while the guides and collectBox still need
    // the first corner.
    const int16_t cx = ed.cursorX, cy = ed.cursorY;
    setScreenViewport(ed);
    g.setColor(ed.settings.drawColour);
    guideLines(ed, cx, cy);

    g.moveTo(0, statusY(ed));
    writePrompt(ed, kCorner2Prompt);
    // Compared after the pick to tell whether the guides are still on the screen.
    const unsigned redrawsBefore = ed.redrawCount;
    pickOrChangeWindow(ed, title, kCorner2Prompt);

    // A redraw during a window change has already taken the guides away; drawing them in
    // colour 0 then would take pixels off the new screen.
    if (ed.redrawCount == redrawsBefore) {
        setAreaViewport(ed);
        g.setColor(0);
        guideLines(ed, cx, cy);
    }
    setScreenViewport(ed);
    g.moveTo(0, statusY(ed));
    g.setColor(ed.settings.drawColour);
    ed.settings.stepping = true;
    // Leaves only after the guides, viewport and colour are put right, and before collectBox can
    // touch ed.box.
    if (ed.pickKey == kEsc) return;

    writePrompt(ed, "  Wait ...");
    collectBox(ed.drawing, cx, cy, ed.cursorX, ed.cursorY, ed.box);
    discardKeys(ed);
}

void drawBox(Editor& ed, int x1, int y1, int x2, int y2, bool visible) {
    plat::Graphics& g = ed.gfx;
    // Read before setAreaViewport replaces the viewport, because its right and bottom edges are
    // needed at the end.
    const plat::ViewSettings before = g.getViewSettings();
    int sx1 = worldToScreenX(ed, x1), sx2 = worldToScreenX(ed, x2);
    int sy1 = worldToScreenY(ed, y1), sy2 = worldToScreenY(ed, y2);
    // Sorted after the conversion, so the order holds even where screen y runs against world y.
    if (sx1 > sx2) std::swap(sx1, sx2);
    if (sy1 > sy2) std::swap(sy1, sy2);
    setAreaViewport(ed);
    g.setColor(visible ? ed.settings.drawColour : 0);
    g.rectangle(sx1, sy1, sx2, sy2);
    g.setViewPort(0, 0, before.x2, before.y2, true);
    g.moveTo(0, statusY(ed));
    g.setColor(ed.settings.drawColour);
}

}  // namespace zx
