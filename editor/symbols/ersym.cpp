// ERSYM: erases placed symbols picked near their reference point, the newest first.
#include <algorithm>
#include <cstdlib>

#include "editor/core/drawing.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/pick.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/symbols/symbols.h"

namespace zx {

bool ersymHit(int px, int py, int scale, int cx, int cy) {
    // The tolerance grows with the scale: 5 world units, plus a fifth of the scale in tenths.
    const int t = (2 * scale) / 10 + 5;
    return std::abs(px - cx) < t && std::abs(py - cy) < t;
}

void ersym(Editor& ed) {
    writeStatus(ed, "ERSYM");
    // A loaded image may count more placements than it has slots for.
    eraseAtPickedPoints(
        ed, [&ed] { return std::min<int>(ed.drawing.symbolCount(), Drawing::kSymbolSlots); },
        [&ed](int i) {
            const SymbolPlacement s = ed.drawing.symbol(i);
            return ersymHit(s.x, s.y, s.scale, ed.cursorX, ed.cursorY);
        },
        [&ed](int i) {
            const SymbolPlacement s = ed.drawing.symbol(i);
            setAreaViewport(ed);
            drawSymbol(ed, s.x, s.y, s.symbol, s.orientation, false, s.scale);
            ed.drawing.removeSymbol(i);
        });
}

}  // namespace zx
