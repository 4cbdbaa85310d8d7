// The band buffer's layout and the dots one line sets in the strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "plotprint/band_buffer.h"
#include "plotprint/strip_raster.h"
#include "tavrin/reference_raster.h"

namespace {

using tav::BandBuffer;

// Asks dotSet() for positions inside the strip only, so a byte changed elsewhere in the buffer
// does not count here.
int countDots(const BandBuffer& band) {
    int n = 0;
    for (int r = 0; r < tav::kStripRows; ++r)
        for (int c = 0; c < tav::kStripColumns; ++c) n += tav::dotSet(band, r, c) ? 1 : 0;
    return n;
}

struct LayoutCase {
    int row, column;
    size_t byteIndex;
    uint8_t mask;
    int band, plane;
};

TEST(BandLayout, RowAndColumnGoToTheirBitAndBand) {
    const LayoutCase cases[] = {
        {0, 0, 0, 0x80, 0, 0},
        {7, 0, 0, 0x01, 0, 0},
        {8, 5, 1445, 0x80, 0, 1},
        {23, 1439, 2 * 1440 + 1439, 0x01, 0, 2},
        {24, 0, 3 * 1440, 0x80, 1, 0},
        {100, 700, 12 * 1440 + 700, 0x08, 4, 0},
        {359, 1439, 44 * 1440 + 1439, 0x01, 14, 2},
    };
    for (const LayoutCase& c : cases) {
        BandBuffer band;
        ASSERT_EQ(band.bytes.size(), 65001u);
        tav::setDot(band, c.row, c.column);
        for (size_t i = 0; i < band.bytes.size(); ++i) {
            ASSERT_EQ(band.bytes[i], i == c.byteIndex ? c.mask : 0)
                << "dot " << c.row << "," << c.column << " byte " << i;
        }
        EXPECT_EQ(tav::bandByte(band, c.band, c.plane, c.column), c.mask);
        // The print head's pins top to bottom: the row within the band is plane * 8 + bit.
        EXPECT_EQ(c.band * 24 + c.plane * 8 + __builtin_clz(static_cast<unsigned>(c.mask)) - 24, c.row);
    }
}

TEST(BandLayout, DotsOutsideTheStripAreLeftAlone) {
    BandBuffer band;
    // Row 0, column 1440 matters because an unchecked index would land in byte 1440, the first
    // byte of plane 1, and set a dot at row 8, column 0.
    const std::pair<int, int> outside[] = {{-1, 0}, {360, 0}, {0, -1}, {0, 1440}, {-30000, 30000}};
    for (auto [r, c] : outside) tav::setDot(band, r, c);
    EXPECT_TRUE(std::all_of(band.bytes.begin(), band.bytes.end(), [](uint8_t b) { return b == 0; }));
    // A dot is set first so that clearBand() has something to remove.
    tav::setDot(band, 5, 5);
    tav::clearBand(band);
    EXPECT_EQ(countDots(band), 0);
}

struct EdgeCase {
    std::string name;
    int r1, c1, r2, c2;
    int count;                             // dots set in the strip
    std::vector<std::pair<int, int>> set;  // some of them
};

TEST(StripRaster, LinesAtTheStripEdges) {
    // In the steep case the error starts at 359 / 2 = 179 and grows by 20 a row, so the tenth
    // column step, to 1440, comes at row 171. Rows 0 to 170 stay on the paper: 171 dots. The line
    // from column 100 far to the left keeps columns 100 to 0, which makes 101.
    const EdgeCase cases[] = {
        {"vertical through the strip", -5, 10, 365, 10, 360, {{0, 10}, {359, 10}}},
        {"vertical upwards through the strip", 365, 10, -5, 10, 360, {{0, 10}, {359, 10}}},
        {"row -1", -1, -5, -1, 1445, 0, {}},
        {"row 0", 0, -5, 0, 1445, 1440, {{0, 0}, {0, 1439}}},
        {"row 359", 359, 1445, 359, -5, 1440, {{359, 0}, {359, 1439}}},
        {"row 360", 360, -5, 360, 1445, 0, {}},
        {"column -1", -10, -1, 400, -1, 0, {}},
        {"column 0", -10, 0, 400, 0, 360, {{0, 0}, {359, 0}}},
        {"column 1439", 400, 1439, -10, 1439, 360, {{0, 1439}, {359, 1439}}},
        {"column 1440", -10, 1440, 400, 1440, 0, {}},
        {"point in the corner", 359, 1439, 359, 1439, 1, {{359, 1439}}},
        {"point below the strip", 360, 0, 360, 0, 0, {}},
        {"point left of the paper", 0, -1, 0, -1, 0, {}},
        {"diagonal corner to corner", -10, -10, 370, 370, 360, {{0, 0}, {359, 359}}},
        {"anti-diagonal", -10, 1449, 370, 1069, 360, {{0, 1439}, {359, 1080}}},
        {"from inside far to the left", 100, 100, 100, -3000, 101, {{100, 0}, {100, 100}}},
        {"from far above to inside", -5000, 200, 50, 200, 51, {{0, 200}, {50, 200}}},
        {"both ends above, long", -1, 0, -30000, 1439, 0, {}},
        {"both ends below, long", 360, 0, 30000, 1439, 0, {}},
        {"steep across the right edge", 0, 1430, 359, 1450, 171, {{0, 1430}, {170, 1439}}},
    };
    for (const EdgeCase& c : cases) {
        BandBuffer band;
        tav::rasterSegment(band, c.r1, c.c1, c.r2, c.c2);
        EXPECT_EQ(countDots(band), c.count) << c.name;
        for (auto [r, col] : c.set) EXPECT_TRUE(tav::dotSet(band, r, col)) << c.name << " " << r << "," << col;
    }
}

// The segment as rasterSegment sets it, and as walking every step sets it: the same bytes.
::testing::AssertionResult sameDotsAsWalkingEveryStep(int r1, int c1, int r2, int c2) {
    static BandBuffer fast, literal;
    tav::clearBand(fast);
    tav::clearBand(literal);
    tav::rasterSegment(fast, r1, c1, r2, c2);
    tavtest::literalRasterSegment(literal, r1, c1, r2, c2);
    if (std::memcmp(fast.bytes.data(), literal.bytes.data(), fast.bytes.size()) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "line " << r1 << "," << c1 << " to " << r2 << "," << c2;
}

// The jump to the first step inside the strip sets exactly the dots of walking every step.
TEST(StripRaster, SameDotsAsWalkingEveryStep) {
    std::mt19937 rng(1234);
    struct Range {
        int rowLo, rowHi, colLo, colHi;
        int reach = 0;  // the second end at most this far from the first along each axis (0: anywhere)
    };
    const Range ranges[] = {
        {-6000, 6000, -6000, 6000},  // the whole range that file coordinates map to
        {-60, 420, -60, 1500},       // around the strip's edges
        {-2000, 2360, 1300, 1600},   // steep lines near the right edge
        {-3, 3, -5000, 5000},        // shallow lines at the top edge
        {355, 365, -5000, 5000},     // and at the bottom edge
        {-70, 430, -70, 1510, 70},   // short lines, inside the strip and across its edges
        {0, 359, 0, 1439, 66},       // around the longest line drawn without the edge tests
    };
    for (const Range& range : ranges) {
        std::uniform_int_distribution<int> row(range.rowLo, range.rowHi);
        std::uniform_int_distribution<int> col(range.colLo, range.colHi);
        std::uniform_int_distribution<int> shape(0, 5);
        for (int i = 0; i < 4000; ++i) {
            int r1 = row(rng), c1 = col(rng), r2 = row(rng), c2 = col(rng);
            if (range.reach > 0) {
                std::uniform_int_distribution<int> step(-range.reach, range.reach);
                r2 = r1 + step(rng);
                c2 = c1 + step(rng);
            }
            switch (shape(rng)) {  // the special slopes
                case 0: r2 = r1; break;
                case 1: c2 = c1; break;
                case 2: r2 = r1 + (c2 - c1); break;
                case 3: r2 = r1 - (c2 - c1); break;
                default: break;
            }
            ASSERT_TRUE(sameDotsAsWalkingEveryStep(r1, c1, r2, c2));
        }
    }
}

// Lines far longer than a plot file can give (its coordinates are 16-bit) are set as
// exactly, by the step-by-step way.
TEST(StripRaster, VeryLongLinesAsWalkingEveryStep) {
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> far(-3000000, 3000000), near(-100, 1500);
    for (int i = 0; i < 24; ++i) {
        // Through the strip from far away on one side to far away on the other.
        const int r1 = i % 2 == 0 ? -far(rng) % 2000000 - 1000000 : near(rng);
        const int r2 = i % 2 == 0 ? far(rng) % 2000000 + 1000000 : far(rng);
        const int c1 = near(rng), c2 = i % 3 == 0 ? far(rng) : near(rng);
        ASSERT_TRUE(sameDotsAsWalkingEveryStep(r1, c1, r2, c2));
    }
}

// Projects the point onto the line and clamps t so that the nearest place lies between the ends.
// For the point (0, 5) and the segment (0, 0) to (0, 3), t is 5/3, clamped to 1, and the distance
// is 2. A segment of no length uses t = 0, which avoids dividing by zero.
double distanceToSegment(double r, double c, double r1, double c1, double r2, double c2) {
    const double dr = r2 - r1, dc = c2 - c1;
    const double len2 = dr * dr + dc * dc;
    double t = len2 == 0 ? 0 : ((r - r1) * dr + (c - c1) * dc) / len2;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(r - (r1 + t * dr), c - (c1 + t * dc));
}

// Against the ideal line worked out in floating point: no dot strays more than one dot from
// it, and every point along it inside the strip has a dot within one dot.
TEST(StripRaster, FollowsTheIdealLine) {
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> row(-150, 510);
    std::uniform_int_distribution<int> col(-150, 1590);
    BandBuffer band;
    for (int i = 0; i < 400; ++i) {
        const int r1 = row(rng), c1 = col(rng), r2 = row(rng), c2 = col(rng);
        tav::clearBand(band);
        tav::rasterSegment(band, r1, c1, r2, c2);
        const std::string what = std::to_string(r1) + "," + std::to_string(c1) + " to " + std::to_string(r2) +
                                 "," + std::to_string(c2);
        for (int r = 0; r < tav::kStripRows; ++r) {
            for (int c = 0; c < tav::kStripColumns; ++c) {
                if (!tav::dotSet(band, r, c)) continue;
                ASSERT_LE(distanceToSegment(r, c, r1, c1, r2, c2), 1.0) << what << " dot " << r << "," << c;
            }
        }
        const double length = std::hypot(r2 - r1, c2 - c1);
        const int samples = static_cast<int>(length * 4) + 1;
        for (int s = 0; s <= samples; ++s) {
            const double t = static_cast<double>(s) / samples;
            const int r = static_cast<int>(std::lround(r1 + t * (r2 - r1)));
            const int c = static_cast<int>(std::lround(c1 + t * (c2 - c1)));
            if (r < 0 || r >= tav::kStripRows || c < 0 || c >= tav::kStripColumns) continue;
            bool near = false;
            for (int dr = -1; dr <= 1 && !near; ++dr)
                for (int dc = -1; dc <= 1 && !near; ++dc) near = tav::dotSet(band, r + dr, c + dc);
            ASSERT_TRUE(near) << what << " ideal point " << r << "," << c;
        }
    }
}

}  // namespace
