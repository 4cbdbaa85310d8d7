// Pictures of printed dots checked against the dots expected: ink at every dot, and none
// farther from the dots than half a dot.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zxtest {

// A dot's centre in pixels: pixel (c, r) covers [c, c + 1) x [r, r + 1).
struct InkDot {
    double x, y;
};

// Empty when every dot whose centre lies on the picture has a marked pixel within half a dot
// of its centre (at least the nearest pixels), and every dark pixel lies within a dot and
// half a dot more; otherwise what is wrong, with the first pixels that are. A dot smaller
// than a pixel that falls across several leaves each only a little grey: marked is any ink
// at all, dark the ink a dot of a pixel or more leaves.
inline std::string inkMismatch(int width, int height, const std::function<bool(int, int)>& dark,
                               const std::function<bool(int, int)>& marked, const std::vector<InkDot>& dots,
                               double dotRadius) {
    const double near = std::max(0.75, dotRadius);  // the pixels a dot must darken one of
    const double allowed = 2 * dotRadius + 0.75;    // the dot and half a dot, and a pixel's half-diagonal
    std::vector<uint8_t> mayBeDark(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    std::string out;
    int missing = 0, stray = 0;
    for (const InkDot& d : dots) {
        const int r = static_cast<int>(std::ceil(allowed));
        const int cx = static_cast<int>(std::floor(d.x)), cy = static_cast<int>(std::floor(d.y));
        bool found = false, onPicture = d.x >= 0 && d.y >= 0 && d.x < width && d.y < height;
        for (int y = cy - r; y <= cy + r; ++y) {
            if (y < 0 || y >= height) continue;
            for (int x = cx - r; x <= cx + r; ++x) {
                if (x < 0 || x >= width) continue;
                const double dist = std::hypot(x + 0.5 - d.x, y + 0.5 - d.y);
                if (dist <= allowed) mayBeDark[static_cast<size_t>(y) * width + x] = 1;
                if (dist <= near && marked(x, y)) found = true;
            }
        }
        if (onPicture && !found && ++missing <= 5)
            out += "no ink at the dot " + std::to_string(d.x) + "," + std::to_string(d.y) + "; ";
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (dark(x, y) && !mayBeDark[static_cast<size_t>(y) * width + x] && ++stray <= 5)
                out += "ink away from the dots at " + std::to_string(x) + "," + std::to_string(y) + "; ";
    if (missing > 5 || stray > 5)
        out += std::to_string(missing) + " dots without ink, " + std::to_string(stray) + " stray pixels";
    return out;
}

}  // namespace zxtest
