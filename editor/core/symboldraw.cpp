// DrawSymbol: a placed symbol's lines on the screen, turned, scaled and mapped to pixels.
#include <algorithm>
#include <cstdint>

#include "editor/core/editor.h"
#include "editor/core/screen.h"
#include "editor/core/placement.h"
#include "editor/core/symboldraw.h"

namespace zx {

void drawSymbol(Editor& ed, int x, int y, int slot, int orientation, bool draw, int scale) {
    plat::Graphics& g = ed.gfx;
    // Values the editor never stores (a damaged drawing file) draw nothing.
    if (slot < 1 || slot > SymbolLibrary::kSlots || orientation < 0 || orientation > 3) {
        g.setColor(ed.settings.drawColour);
        return;
    }
    const SymbolDef& def = ed.library.slots[static_cast<size_t>(slot)];
    const int count = std::clamp<int>(def.lineCount, 0, static_cast<int>(def.lines.size()));

    const int sx0 = worldToScreenX(ed, x);
    const int sy0 = worldToScreenY(ed, y);
    const int right = ed.geo.areaRight, bottom = ed.geo.areaBottom;

    // The factors in floating point: fy = scale / 10 up, twice that across (two pixels a world
    // unit); each offset rounded halves away from zero.
    const double fy = scale / 10.0, fx = 2 * fy;
    if (!draw) g.setColor(0);
    for (int i = 0; i < count; ++i) {
        const SymbolLine& l = def.lines[static_cast<size_t>(i)];
        int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        turnPoint(orientation, l.x1, l.y1, X1, Y1);
        turnPoint(orientation, l.x2, l.y2, X2, Y2);
        const int sx1 = sx0 + roundHalfAway(X1 * fx);
        const int sx2 = sx0 + roundHalfAway(X2 * fx);
        const int sy1 = sy0 - roundHalfAway(Y1 * fy);
        const int sy2 = sy0 - roundHalfAway(Y2 * fy);
        // Leave out a line lying wholly beyond one side of the DrawingArea; clipping does the rest.
        if ((sx1 > right && sx2 > right) || (sx1 < 0 && sx2 < 0) ||
            (sy1 > bottom && sy2 > bottom) || (sy1 < 0 && sy2 < 0))
            continue;
        g.line(sx1, sy1, sx2, sy2);
    }
    g.setColor(ed.settings.drawColour);
}

}  // namespace zx
