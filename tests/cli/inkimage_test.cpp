// Lines inked on an image of bits: every pixel whose centre lies within half the width of the
// segment, and no other, for lines of every slope and length, partly or wholly off the image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "cli/inkimage.h"

namespace {

// The distance from (px, py) to the segment, worked out on its own.
double distanceToSegment(double px, double py, double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((px - x1) * dx + (py - y1) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
}

TEST(InkImage, InksThePixelsWithinHalfTheWidth) {
    constexpr int kW = 61, kH = 43;  // rows of 8 bits and a remainder
    std::mt19937 rng(61);
    std::uniform_real_distribution<double> x(-15, kW + 15), y(-15, kH + 15), width(0.3, 9), nearby(-4, 4);
    std::uniform_int_distribution<int> shape(0, 5);
    for (int i = 0; i < 3000; ++i) {
        double x1 = x(rng), y1 = y(rng), x2 = x(rng), y2 = y(rng);
        switch (shape(rng)) {
            case 0: y2 = y1; break;                                       // across
            case 1: x2 = x1; break;                                       // down
            case 2: x2 = x1, y2 = y1; break;                              // a dot
            case 3: x2 = x1 + nearby(rng), y2 = y1 + nearby(rng); break;  // short
            default: break;
        }
        const double w = width(rng);
        cli::InkImage image(kW, kH);
        cli::inkSegment(image, x1, y1, x2, y2, w);
        for (int py = 0; py < kH; ++py)
            for (int px = 0; px < kW; ++px) {
                const double d = distanceToSegment(px + 0.5, py + 0.5, x1, y1, x2, y2);
                if (std::abs(d - w / 2) < 1e-9) continue;  // on the edge: either way
                ASSERT_EQ(image.ink(px, py), d < w / 2) << "pixel " << px << "," << py << " of " << x1 << ","
                                                        << y1 << " to " << x2 << "," << y2 << " width " << w;
            }
        // The filter byte that begins each row stays 0.
        for (int py = 0; py < kH; ++py) ASSERT_EQ(image.row(py)[0], 0);
    }
}

TEST(InkImage, NothingForNoWidthOrNoNumber) {
    cli::InkImage image(16, 16);
    cli::inkSegment(image, 2, 2, 12, 12, 0);
    cli::inkSegment(image, 2, 2, std::nan(""), 12, 3);
    cli::inkSegment(image, 2, 2, INFINITY, 12, 3);
    EXPECT_TRUE(std::all_of(image.bytes(), image.bytes() + image.size, [](uint8_t b) { return b == 0; }));
}

}  // namespace
