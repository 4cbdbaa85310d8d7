// ERSYM: erases placed symbols picked near their reference point.
#include "editor/core/editor.h"
#include "editor/symbols/symbols.h"

namespace zx {

bool ersymHit(int px, int py, int scale, int cx, int cy) {
    (void)px; (void)py; (void)scale; (void)cx; (void)cy;
    return false;
}

void ersym(Editor& ed) { (void)ed; }

}  // namespace zx
