// The screen layout (DrawingArea, CommandMenu, StatusLine), the world mapping and the redraw.
#include "editor/core/screen.h"

#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/label.h"
#include "editor/core/status.h"
#include "editor/symbols/symbols.h"

namespace zx {

namespace {

// Only the drawn text is cut to this; the visibility test in drawLabels still uses the full stored
// length.
constexpr int kMaxLabelChars = 80;  // the part of a label text that is drawn

void drawLines(Editor& ed) {
    const Drawing& d = ed.drawing;
    const int ox = ed.win.originX, oy = ed.win.originY;
    const int w = ed.win.width, h = ed.win.height;
    // The count is capped at the slot count, so a count that is too large cannot lead the loop
    // past the last slot. Slots are numbered from 1.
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
    // The last slot is left out because the length of label i is found from the textStart of label
    // i + 1.
    const int n = std::min<int>(d.labelCount(), Drawing::kLabelSlots - 1);
    for (int i = 1; i <= n; ++i) {
        const Label lb = d.label(i);
        const int len = d.label(i + 1).textStart - lb.textStart;
        // Seven per character and scale step: 4 characters at scale 2 count as 56. A label is
        // skipped on the left only when this whole width ends before originX.
        const int w = 7 * lb.scale * len;
        if (lb.x - ox > ed.win.width || lb.y - oy > ed.win.height) continue;
        if (lb.x + w < ox || lb.y + 6 * lb.scale < oy) continue;
        std::string text = d.labelText(i);
        if (text.size() > kMaxLabelChars) text.resize(kMaxLabelChars);
        drawLabel(ed, lb.x, lb.y, text, lb.scale, true);
    }
}

}  // namespace

// One world unit is 2 pixels across but 1 pixel down: with originX 100, x = 150 lands on pixel
// 100.
int worldToScreenX(const Editor& ed, int x) { return 2 * (x - ed.win.originX); }
// World y grows upwards and screen y downwards, so originY falls on areaBottom and larger y values
// lie above it.
int worldToScreenY(const Editor& ed, int y) { return ed.geo.areaBottom - (y - ed.win.originY); }

// Both viewports start at pixel (0, 0), so the same coordinates hold in either; only the clipping
// edge differs.
void setAreaViewport(Editor& ed) { ed.gfx.setViewPort(0, 0, ed.geo.areaRight, ed.geo.areaBottom, true); }
void setScreenViewport(Editor& ed) { ed.gfx.setViewPort(0, 0, ed.geo.maxX, ed.geo.maxY, true); }

// With visible false the two edges are drawn in colour 0, which erases them. Either way the pen
// colour is left at drawColour.
void drawFrame(Editor& ed, bool visible) {
    plat::Graphics& g = ed.gfx;
    const int r = ed.geo.areaRight, b = ed.geo.areaBottom;
    g.setColor(visible ? ed.settings.drawColour : 0);
    g.line(r, 0, r, b);
    g.line(r, b, 0, b);
    g.setColor(ed.settings.drawColour);
}

// Inverts the pixels of the row menuRow, so a second call on the same row restores it. To move the
// highlight, call this before menuRow changes and again after.
void toggleHighlight(Editor& ed) {
    plat::Graphics& g = ed.gfx;
    // The row is given in screen coordinates: work on the whole screen, then put the
    // viewport and the pen back as they were.
    const plat::ViewSettings view = g.getViewSettings();
    const int penX = g.getX(), penY = g.getY();
    setScreenViewport(ed);
    const int y = ed.settings.menuRow * ed.geo.rowHeight;
    g.getImage(ed.geo.areaRight + 1, y, ed.geo.maxX, y + ed.geo.rowHeight - 1, ed.highlightBuffer);
    g.putImage(ed.geo.areaRight + 1, y, ed.highlightBuffer, plat::kNotPut);
    // The viewport goes back before the pen, because setting a viewport resets the pen and pen
    // positions are relative to the viewport.
    g.setViewPort(view.x1, view.y1, view.x2, view.y2, view.clip);
    g.moveTo(penX, penY);
}

void drawMenu(Editor& ed) {
    for (int i = 0; i < kMenuItems; ++i) {
        ed.gfx.outTextXY(ed.geo.areaRight + 2, i * ed.geo.rowHeight + ed.geo.menuTextTop,
                         kMenuLabels[i]);
    }
}

// With gridShown false the same dots are painted in colour 0, which takes a shown grid away; this
// works only while gridStep is still the step it was drawn with.
void drawGrid(Editor& ed) {
    const int step = ed.settings.gridStep;
    // A step of 0 or less would never bring the loops to their end.
    if (step <= 0) return;
    const int colour = ed.settings.gridShown ? ed.settings.gridColourIndex : 0;
    // Dots stay inside the DrawingArea, so that clearing them never takes pixels off the frame.
    for (int y = step / 2; y < ed.geo.areaBottom; y += step) {
        // Columns are 2 * step apart because a world unit is 2 pixels wide: step 10 gives x = 10,
        // 30, 50 and y = 5, 15, 25.
        for (int x = step; x < ed.geo.areaRight; x += 2 * step) ed.gfx.putPixel(x, y, colour);
    }
}

void rdraw(Editor& ed) {
    plat::Graphics& g = ed.gfx;
    const int sy = statusY(ed);

    setScreenViewport(ed);
    g.clearViewPort();
    g.setColor(ed.settings.drawColour);
    drawMenu(ed);
    // Must follow drawMenu, since it inverts the pixels already there; clearing the screen has
    // removed the earlier highlight.
    toggleHighlight(ed);
    drawFrame(ed, true);

    writeCoordinates(ed);
    // clearStatusFrom clears at the pen's y, so the pen must be on the StatusLine first.
    g.moveTo(0, sy);
    clearStatusFrom(ed, 12);
    g.outText("Command: RDRAW  Wait ...");

    // From here on clipping keeps lines, symbols and labels off the CommandMenu and the
    // StatusLine.
    setAreaViewport(ed);
    drawLines(ed);
    drawSymbols(ed);
    drawLabels(ed);
    if (ed.settings.gridShown) drawGrid(ed);

    discardKeys(ed);
    setScreenViewport(ed);
    g.moveTo(0, sy);
}

}  // namespace zx
