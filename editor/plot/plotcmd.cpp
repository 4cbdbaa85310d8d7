// PLOT: the area picked on the full view, then the PLOT screen; the drawing screen is
// rebuilt afterwards in every case.
#include <algorithm>
#include <utility>

#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/pick.h"
#include "editor/core/placement.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/core/window.h"
#include "editor/plot/plot.h"

namespace zx {

namespace {

void cornerPrompt(Editor& ed, const char* text) {
    ed.gfx.moveTo(0, statusY(ed));
    clearStatusFrom(ed, 21);
    writeStatus(ed, text);
}

// The first corner's marks: a line across the area at its y and one down at its x.
void markCorner(Editor& ed, int cx, int cy) {
    const int b = ed.geo.areaBottom;
    ed.gfx.line(0, b - cy, ed.geo.areaRight, b - cy);
    ed.gfx.line(2 * cx, 0, 2 * cx, b);
}

}  // namespace

bool pickPlotArea(Editor& ed, PlotSetup& s) {
    ViewWindow& w = ed.win;
    fullView(ed, false);
    cornerPrompt(ed, "PLOT   Corner 1");

    // The cursor works in full-view units: cursor (cx, cy) lies at pixel (2 cx, areaBottom - cy).
    ed.settings.stepping = true;
    ed.settings.showCoordinates = false;
    ed.cursorX = w.halfWidth;
    ed.cursorY = w.halfHeight;
    const int16_t savedX = w.originX, savedY = w.originY;
    w.originX = 0;
    w.originY = 0;

    bool cancelled = true;
    pickPoint(ed, "\r\x1b");
    if (ed.pickKey != kEsc) {
        const int x1 = ed.cursorX, y1 = ed.cursorY;
        markCorner(ed, x1, y1);
        for (;;) {
            cornerPrompt(ed, "PLOT   Corner 2 ");
            pickPoint(ed, "\r\x1b");
            if (ed.pickKey == kEsc) break;
            // A corner in line with the first gives no area: it is asked again.
            if (ed.cursorX == x1 || ed.cursorY == y1) continue;
            const double ix = fullViewIx(ed), iy = fullViewIy(ed);
            s.xMin = static_cast<int16_t>(roundHalfAway(std::min<int>(x1, ed.cursorX) * ix));
            s.xMax = static_cast<int16_t>(roundHalfAway(std::max<int>(x1, ed.cursorX) * ix));
            s.yMin = static_cast<int16_t>(roundHalfAway(std::min<int>(y1, ed.cursorY) * iy));
            s.yMax = static_cast<int16_t>(roundHalfAway(std::max<int>(y1, ed.cursorY) * iy));
            cancelled = false;
            break;
        }
    }

    w.originX = savedX;
    w.originY = savedY;
    ed.cursorX = static_cast<int16_t>(w.halfWidth + w.originX);
    ed.cursorY = static_cast<int16_t>(w.halfHeight + w.originY);
    return cancelled;
}

void plot(Editor& ed) {
    PlotSetup setup;  // with its two band buffers, for the whole command
    const bool stepping = ed.settings.stepping, showCoordinates = ed.settings.showCoordinates;
    if (!pickPlotArea(ed, setup)) plotDialog(ed, setup);
    ed.settings.stepping = stepping;
    ed.settings.showCoordinates = showCoordinates;
    rdraw(ed);
}

}  // namespace zx
