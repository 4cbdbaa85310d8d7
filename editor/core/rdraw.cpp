// RDRAW: the whole screen rebuilt from the Drawing.
#include <algorithm>
#include <string>

#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/label.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/core/symboldraw.h"

namespace zx {

namespace {

void drawLines(Editor& ed) {
    const Drawing& d = ed.drawing;
    const int ox = ed.win.originX, oy = ed.win.originY;
    const int w = ed.win.width, h = ed.win.height;
    // Records are numbered from 1, and the count is capped at the table's slots.
    const int n = std::min<int>(d.lineCount(), Drawing::kLineSlots);
    for (int i = 1; i <= n; ++i) {
        const DrawingLine l = d.line(i);
        // Skip a line whose two ends lie beyond the same edge; the rest is left to clipping.
        if (l.x1 - ox > w && l.x2 - ox > w) continue;
        if (l.y1 - oy > h && l.y2 - oy > h) continue;
        if (l.x1 < ox && l.x2 < ox) continue;
        if (l.y1 < oy && l.y2 < oy) continue;
        ed.gfx.line(worldToScreenX(ed, l.x1), worldToScreenY(ed, l.y1), worldToScreenX(ed, l.x2),
                    worldToScreenY(ed, l.y2));
    }
}

void drawSymbols(Editor& ed) {
    const Drawing& d = ed.drawing;
    const int n = std::min<int>(d.symbolCount(), Drawing::kSymbolSlots);
    for (int i = 1; i <= n; ++i) {
        const SymbolPlacement s = d.symbol(i);
        drawSymbol(ed, s.x, s.y, s.symbol, s.orientation, true, s.scale);
    }
}

void drawLabels(Editor& ed) {
    const Drawing& d = ed.drawing;
    const int ox = ed.win.originX, oy = ed.win.originY;
    // One slot is held back because the loop reads label i + 1, whose textStart marks the end of
    // text i.
    const int n = std::min<int>(d.labelCount(), Drawing::kLabelSlots - 1);
    for (int i = 1; i <= n; ++i) {
        const Label lb = d.label(i);
        const int len = d.label(i + 1).textStart - lb.textStart;
        // Width in world units, 7 per character at scale 1: text starts 11 and 15 at scale 2 give
        // 7 * 2 * 4 = 56.
        const int w = 7 * lb.scale * len;
        if (lb.x - ox > ed.win.width || lb.y - oy > ed.win.height) continue;
        if (lb.x + w < ox || lb.y + 6 * lb.scale < oy) continue;
        drawLabel(ed, lb.x, lb.y, d.labelText(i), lb.scale, true);
    }
}

}  // namespace

void rdraw(Editor& ed) {
    plat::Graphics& g = ed.gfx;
    const int sy = statusY(ed);
    ++ed.redrawCount;

    setScreenViewport(ed);
    g.clearViewPort();
    g.setColor(ed.settings.drawColour);
    drawMenu(ed);
    // Inverts pixels already on the screen, so it must follow the clear and the menu text; a
    // second call would remove the highlight.
    toggleHighlight(ed);
    drawFrame(ed, true);

    writeCoordinates(ed);
    g.moveTo(0, sy);
    // Clears at the pen's y, hence the moveTo before it, and leaves the pen at column 12 for the
    // text.
    clearStatusFrom(ed, 12);
    g.outText("Command: RDRAW  Wait ...");

    // clearStatusFrom left the whole screen as viewport; lines crossing the window's edge need the
    // area's clipping to stay off the menu.
    setAreaViewport(ed);
    drawLines(ed);
    drawSymbols(ed);
    drawLabels(ed);
    // With the grid hidden, drawGrid would put dots of colour 0 over the fresh drawing.
    if (ed.settings.gridShown) drawGrid(ed);

    discardKeys(ed);
    setScreenViewport(ed);
    g.moveTo(0, sy);
}

}  // namespace zx
