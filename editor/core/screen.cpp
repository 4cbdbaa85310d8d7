// The screen layout (DrawingArea, CommandMenu, StatusLine) and the world mapping.
#include "editor/core/screen.h"

#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/status.h"

namespace zx {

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
        ed.gfx.outTextXY(ed.geo.areaRight + 2, i * ed.geo.rowHeight + ed.geo.menuTextTop, ed.menu[i].label);
    }
}

void drawGrid(Editor& ed) {
    const int step = ed.settings.gridStep;
    if (step <= 0) return;
    const int colour = ed.settings.gridShown ? ed.settings.gridColourIndex : 0;
    // Rows and columns run up to the frame lines and include them: a dot that falls on the
    // frame is drawn there, and hiding the grid clears it until the next redraw.
    for (int y = step / 2; y <= ed.geo.areaBottom; y += step) {
        for (int x = step; x <= ed.geo.areaRight; x += 2 * step) ed.gfx.putPixel(x, y, colour);
    }
}

}  // namespace zx
