// DrawSymbol: a placed symbol's lines on the screen, turned, scaled and mapped to pixels.
#include <algorithm>
#include <cstdint>

#include "editor/core/editor.h"
#include "editor/core/placement.h"
#include "editor/core/screen.h"
#include "editor/core/symboldraw.h"

namespace zx {

// The factors in floating point: scale / 10 up, twice that across (two pixels a world unit);
// each offset rounded halves away from zero.
int symbolOffsetAcross(int X, int scale) { return roundHalfAway(X * (2 * (scale / 10.0))); }
int symbolOffsetUp(int Y, int scale) { return roundHalfAway(Y * (scale / 10.0)); }

void drawSymbolLines(plat::Graphics& g, const SymbolDef& def, int sx, int sy, int orientation, int scale,
                     int right, int bottom) {
    const int count = std::clamp<int>(def.lineCount, 0, static_cast<int>(def.lines.size()));
    for (int i = 0; i < count; ++i) {
        const SymbolLine& l = def.lines[static_cast<size_t>(i)];
        int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        turnPoint(orientation, l.x1, l.y1, X1, Y1);
        turnPoint(orientation, l.x2, l.y2, X2, Y2);
        const int sx1 = sx + symbolOffsetAcross(X1, scale);
        const int sx2 = sx + symbolOffsetAcross(X2, scale);
        const int sy1 = sy - symbolOffsetUp(Y1, scale);
        const int sy2 = sy - symbolOffsetUp(Y2, scale);
        // Leave out a line lying wholly beyond one side; clipping does the rest.
        if ((sx1 > right && sx2 > right) || (sx1 < 0 && sx2 < 0) || (sy1 > bottom && sy2 > bottom) ||
            (sy1 < 0 && sy2 < 0))
            continue;
        g.line(sx1, sy1, sx2, sy2);
    }
}

void drawSymbol(Editor& ed, int x, int y, int slot, int orientation, bool draw, int scale) {
    plat::Graphics& g = ed.gfx;
    // Values the editor never stores (a damaged drawing file) draw nothing.
    if (slot < 1 || slot > SymbolLibrary::kSlots || orientation < 0 || orientation > 3) {
        g.setColor(ed.settings.drawColour);
        return;
    }
    if (!draw) g.setColor(0);
    drawSymbolLines(g, ed.library.slots[static_cast<size_t>(slot)], worldToScreenX(ed, x), worldToScreenY(ed, y),
                    orientation, scale, ed.geo.areaRight, ed.geo.areaBottom);
    g.setColor(ed.settings.drawColour);
}

}  // namespace zx
