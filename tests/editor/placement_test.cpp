// The quarter turns of the placement rule and rounding halves away from zero.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "editor/symbols/symbols.h"

namespace {

TEST(Placement, TurnsByQuarterTurns) {
    struct Case {
        int orientation, x, y, X, Y;
    };
    const Case cases[] = {
        {0, 3, 5, 3, 5},    {1, 3, 5, -5, 3},   {2, 3, 5, -3, -5},
        {3, 3, 5, 5, -3},   {1, 10, 0, 0, 10},  // +x points up
        {2, 10, 0, -10, 0},                     // +x points left
        {3, 10, 0, 0, -10},                     // +x points down
        {1, -7, -2, 2, -7}, {3, 0, 0, 0, 0},    {4, 3, 5, 3, 5},
        {-1, 3, 5, 3, 5},   {99, -4, 6, -4, 6},  // not a turn: as given
    };
    for (const Case& c : cases) {
        int X = 12345, Y = 12345;
        zx::turnPoint(c.orientation, c.x, c.y, X, Y);
        EXPECT_EQ(X, c.X) << "orientation " << c.orientation << " (" << c.x << "," << c.y << ")";
        EXPECT_EQ(Y, c.Y) << "orientation " << c.orientation << " (" << c.x << "," << c.y << ")";
    }

    // Four quarter turns bring a point back; two make the half turn.
    for (int o = 0; o < 4; ++o) {
        int x = 7, y = -3;
        for (int k = 0; k < 4; ++k) zx::turnPoint(o, x, y, x, y);
        EXPECT_EQ(x, 7) << o;
        EXPECT_EQ(y, -3) << o;
    }
    int x = 7, y = -3;
    zx::turnPoint(1, x, y, x, y);
    zx::turnPoint(1, x, y, x, y);
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, 3);
}

TEST(Placement, RoundsHalvesAwayFromZero) {
    struct Case {
        double v;
        int r;
    };
    const Case cases[] = {
        {1.5, 2},           {-1.5, -2},
        {2.5, 3},           {-2.5, -3},
        {0.5, 1},           {-0.5, -1},
        {1.49, 1},          {-1.49, -1},
        {1.51, 2},          {0.0, 0},
        {-0.0, 0},          {7.0, 7},
        {2.0 * 15 / 10, 3}, {-5.0 * 15 / 10, -8},
        {4.0 * 5 / 10, 2},  {1e12, INT_MAX},
        {-1e12, INT_MIN},   {NAN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(zx::roundHalfAway(c.v), c.r) << c.v;
}

TEST(Placement, ScaleInTenthsWorkedInDoublePrecision) {
    struct Case {
        int v, scale, r;
    };
    // 4.1 and 2.3 are a little below their value as doubles: 15 x 4.1 is 61.4999...
    const Case cases[] = {
        {15, 41, 61}, {-15, 41, -61}, {25, 41, 102}, {25, 23, 57}, {-25, 97, -242}, {3, 5, 2},   {-3, 5, -2},
        {3, 15, 5},   {1, 15, 2},     {6, 1, 1},     {3, 1, 0},    {7, 10, 7},      {5, 41, 21}, {0, 41, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(zx::scaleTenths(c.v, c.scale), c.r) << c.v << " at " << c.scale;
}

}  // namespace
