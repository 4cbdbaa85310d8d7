// The screen geometry of each graphics driver's mode.
#include "editor/core/geometry.h"

#include "editor/core/editor.h"

namespace zx {

void setGeometry(Editor& ed, int driver) {
    // Mode and screen sizes per driver: mode, maxX, maxY, row height, menu text top, and the
    // small cross's half width and half height.
    struct ModeGeometry {
        int mode, maxX, maxY, rowHeight, menuTextTop, crossHalfWidth, crossHalfHeight;
    };
    constexpr ModeGeometry kCga{4, 639, 199, 8, 0, 9, 4};
    constexpr ModeGeometry kEga{1, 639, 349, 14, 3, 9, 7};
    constexpr ModeGeometry kEgaMono{3, 639, 349, 14, 3, 9, 7};
    constexpr ModeGeometry kHercules{0, 719, 347, 14, 3, 10, 7};
    constexpr ModeGeometry kPc3270{0, 719, 349, 14, 3, 10, 7};
    // Drivers without a mode of their own never get past opening graphics.
    constexpr ModeGeometry kOther{0, 639, 349, 14, 3, 9, 7};
    ModeGeometry m = kOther;
    switch (driver) {
        case plat::kCGA:
        case plat::kMCGA: m = kCga; break;
        case plat::kEGA:
        case plat::kEGA64:
        case plat::kVGA: m = kEga; break;
        case plat::kEGAMono: m = kEgaMono; break;
        case plat::kHercMono: m = kHercules; break;
        case plat::kPC3270: m = kPc3270; break;
        default: break;
    }
    Geometry& g = ed.geo;
    g.driver = driver;
    g.mode = m.mode;
    g.maxX = m.maxX;
    g.maxY = m.maxY;
    g.rowHeight = m.rowHeight;
    g.menuTextTop = m.menuTextTop;
    g.crossHalfWidth = m.crossHalfWidth;
    g.crossHalfHeight = m.crossHalfHeight;
    g.areaRight = g.maxX - 41;
    g.areaBottom = g.rowHeight == 8 ? 191 : 335;

    ViewWindow& w = ed.win;
    w.width = static_cast<int16_t>(g.areaRight / 2);
    w.height = static_cast<int16_t>(g.areaBottom);
    w.halfWidth = static_cast<int16_t>(w.width / 2 + 1);
    w.halfHeight = static_cast<int16_t>(w.height / 2 + 1);
}

}  // namespace zx
