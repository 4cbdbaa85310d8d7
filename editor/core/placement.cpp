// The placement rule's quarter turns and the rounding used with symbol scales.
#include <climits>
#include <cmath>

#include "editor/core/placement.h"

namespace zx {

void turnPoint(int orientation, int x, int y, int& X, int& Y) {
    switch (orientation) {
        case 1:
            X = -y;
            Y = x;
            break;
        case 2:
            X = -x;
            Y = -y;
            break;
        case 3:
            X = y;
            Y = -x;
            break;
        default:
            X = x;
            Y = y;
            break;
    }
}

int roundHalfAway(double v) {
    // std::round takes halves away from zero; values beyond int are held at its ends.
    if (std::isnan(v)) return 0;
    const double r = std::round(v);
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

int scaleTenths(int v, int scale) {
    const double s = scale / 10.0;
    return roundHalfAway(v * s);
}

}  // namespace zx
