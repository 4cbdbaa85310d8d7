// DrawSymbol: a placed symbol's lines on the screen, turned, scaled and mapped to pixels.
#include "editor/core/editor.h"
#include "editor/symbols/symbols.h"

namespace zx {

void drawSymbol(Editor& ed, int x, int y, int slot, int orientation, bool draw, int scale) {
    (void)ed; (void)x; (void)y; (void)slot; (void)orientation; (void)draw; (void)scale;
}

}  // namespace zx
