// RasterSegment and the layout of the band buffers.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "editor/plot/plotsetup.h"
#include "editor/plot/raster.h"

namespace {

using Dot = std::pair<int, int>;  // row, column

// Every dot set in the buffers, read back through the layout.
std::set<Dot> dotsOf(const zx::PlotSetup& s) {
    // Inverts the layout: a band covers 16 rows, the even rows in one buffer and the odd rows in
    // the other, with the top pin in bit 0x80. For example, 0x40 in byte 1027 of evenRows is band
    // 1, column 3, pin 1, which is row 18.
    std::set<Dot> dots;
    for (int band = 0; band < zx::kStripBands; ++band)
        for (int c = 0; c < zx::kBandBytes; ++c)
            for (int pin = 0; pin < 8; ++pin) {
                const size_t at = static_cast<size_t>(band * zx::kBandBytes + c);
                if (s.evenRows[at] & (0x80 >> pin)) dots.insert({16 * band + 2 * pin, c});
                if (s.oddRows[at] & (0x80 >> pin)) dots.insert({16 * band + 2 * pin + 1, c});
            }
    return dots;
}

size_t litBytes(const std::vector<uint8_t>& v) {
    // Counts bytes that are not zero, not dots: a byte of 0xFF counts once.
    size_t n = 0;
    for (uint8_t b : v) n += b != 0;
    return n;
}

TEST(PlotRaster, ADownSegmentFillsOneColumnOfBothPasses) {
    zx::PlotSetup s;
    // Rows 0 to 15 are exactly one band, so all eight pins are set in both passes.
    zx::rasterSegment(s, 0, 5, 15, 5);
    EXPECT_EQ(s.evenRows[5], 0xFF);
    EXPECT_EQ(s.oddRows[5], 0xFF);
    EXPECT_EQ(litBytes(s.evenRows) + litBytes(s.oddRows), 2u);
}

TEST(PlotRaster, ASegmentOnRowZeroLightsTheTopPinOfTheEvenPass) {
    zx::PlotSetup s;
    zx::rasterSegment(s, 0, 0, 0, 10);
    for (int c = 0; c <= 10; ++c) EXPECT_EQ(s.evenRows[static_cast<size_t>(c)], 0x80) << c;
    EXPECT_EQ(litBytes(s.evenRows), 11u);
    EXPECT_EQ(litBytes(s.oddRows), 0u);
}

TEST(PlotRaster, DotsLandByTheLayout) {
    struct Case {
        int row, column;
        bool odd;
        size_t byte;
        uint8_t bit;
    };
    // Row 431 is 26 x 16 + 15: band 26, odd pass, lowest pin, hence bit 0x01 in byte 26 x 1024 +
    // 959.
    const Case cases[] = {
        {0, 0, false, 0, 0x80},
        {1, 0, true, 0, 0x80},
        {2, 3, false, 3, 0x40},
        {14, 959, false, 959, 0x01},
        {15, 959, true, 959, 0x01},
        {16, 0, false, 1024, 0x80},
        {431, 959, true, 26 * 1024 + 959, 0x01},
        {430, 1023, false, 26 * 1024 + 1023, 0x01},
    };
    for (const Case& c : cases) {
        zx::PlotSetup s;
        zx::setDot(s, c.row, c.column);
        const std::vector<uint8_t>& lit = c.odd ? s.oddRows : s.evenRows;
        EXPECT_EQ(lit[c.byte], c.bit) << c.row << "," << c.column;
        EXPECT_EQ(litBytes(s.evenRows) + litBytes(s.oddRows), 1u) << c.row << "," << c.column;
    }
    // Outside the strip nothing is set.
    zx::PlotSetup s;
    // One step beyond each edge. Column 1024 must be refused by its own check, since in row 0 it
    // would otherwise land in byte 1024, which is column 0 of the next band.
    for (Dot d : {Dot{-1, 0}, Dot{432, 0}, Dot{0, -1}, Dot{0, 1024}}) zx::setDot(s, d.first, d.second);
    EXPECT_EQ(litBytes(s.evenRows) + litBytes(s.oddRows), 0u);
}

TEST(PlotRaster, LinesOfSingleDotsBetweenBothEnds) {
    struct Case {
        const char* name;
        int a1, b1, a2, b2;
        std::set<Dot> dots;
    };
    // The longer direction gets one dot a step and the other is rounded. From 0,0 to 2,6 the row
    // grows by a third a column: 0.33 stays in row 0 at column 1, and 0.67 goes to row 1 at column
    // 2.
    const Case cases[] = {
        {"a diagonal steps both ways at once", 2, 3, 6, 7, {{2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}}},
        {"the diagonal given backwards", 6, 7, 2, 3, {{2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}}},
        {"across the major direction", 0, 0, 2, 6, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}}},
        {"along the major direction", 0, 6, 6, 4, {{0, 6}, {1, 6}, {2, 5}, {3, 5}, {4, 5}, {5, 4}, {6, 4}}},
        {"a single dot", 9, 9, 9, 9, {{9, 9}}},
    };
    for (const Case& c : cases) {
        zx::PlotSetup s;
        zx::rasterSegment(s, c.a1, c.b1, c.a2, c.b2);
        // Comparing whole sets catches stray dots as well as missing ones.
        EXPECT_EQ(dotsOf(s), c.dots) << c.name;
    }
}

}  // namespace
