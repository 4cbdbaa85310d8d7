// Hit tests of ERLIN and ERTXT. All bounds inclusive; the tolerances are strict.
#include "editor/commands/hittest.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace zx {

namespace {

bool within(int v, int a, int b) { return std::min(a, b) <= v && v <= std::max(a, b); }

}  // namespace

bool lineHit(const DrawingLine& line, int cx, int cy) {
    switch (line.orientation) {
        case 1:  // horizontal
            return within(cx, line.x1, line.x2) && std::abs(cy - line.y1) < 3;
        case 2:  // vertical
            return within(cy, line.y1, line.y2) && std::abs(cx - line.x1) < 3;
        case 0: {  // oblique: vertical distance to the line at the cursor's x
            if (!within(cx, line.x1, line.x2) || !within(cy, line.y1, line.y2)) return false;
            if (line.x1 == line.x2) return false;  // a damaged record; a stored one never is
            // 64-bit product: the coordinates of a loaded file may lie far outside 0..999.
            const int64_t product = static_cast<int64_t>(cx - line.x1) * (line.y2 - line.y1);
            const double distance = static_cast<double>(line.y1) +
                                    static_cast<double>(product) / static_cast<double>(line.x2 - line.x1) -
                                    static_cast<double>(cy);
            return std::fabs(distance) < 3.0;
        }
        default: return false;
    }
}

bool labelHit(const Label& label, int cx, int cy) {
    const int reach = 2 * label.scale + 3;
    return std::abs(label.x - cx) < reach && std::abs(label.y - cy) < reach;
}

}  // namespace zx
