// The printer page decoder on the 8-pin streams of the editor's PLOT, and what the 24-pin
// page makes of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/page_decoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Being in this namespace matters: Bytes is only an alias of a std type, so argument-dependent
// lookup would not find the operator here.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The column count goes low byte first: 961 columns give 193, 3.
Bytes image8(const Bytes& columns) {
    const int n = static_cast<int>(columns.size());
    return Bytes{0x1B, 'L', static_cast<uint8_t>(n % 256), static_cast<uint8_t>(n / 256)} + columns;
}

const Bytes kReset{0x1B, '@'};
const Bytes kCrLf{0x0D, 0x0A};
// The closing CR takes the head back to the left margin, so the next image overprints the same
// columns instead of going on to the right.
Bytes feed(uint8_t n) { return Bytes{0x1B, 'J', n, 0x0D}; }

plat::PageDecoder decode(const plat::PageFormat& format, const Bytes& stream) {
    plat::PageDecoder page(format);
    plat::decodeBytes(page, stream.data(), stream.size());
    return page;
}

std::vector<int> rowsInColumn(const plat::PageDecoder& page, int column) {
    std::vector<int> rows;
    for (int r = 0; r < page.rowsUsed; ++r)
        if (plat::pageDot(page, r, column)) rows.push_back(r);
    return rows;
}

// The top pin lands on row 0 and the bottom one on row 14. The second pass lies one row lower,
// which puts its bottom pin on row 15, and the next band starts at 1 + 15 = 16.
TEST(PageDecoder8Pin, PinsAreTwoRowsApartAndTheOddPassFillsTheGaps) {
    // Epson 144: a band of two passes, ESC J 1 between them, ESC J 15 after.
    const Bytes band = image8({0xFF, 0x80}) + feed(1) + image8({0xFF, 0x01}) + feed(15);
    const plat::PageDecoder page = decode(plat::kPage8Pin144, kReset + band + band);
    std::vector<int> full;
    for (int r = 0; r < 32; ++r) full.push_back(r);
    EXPECT_EQ(rowsInColumn(page, 0), full);
    EXPECT_EQ(rowsInColumn(page, 1), (std::vector<int>{0, 15, 16, 31}));
    EXPECT_EQ(page.rowsUsed, 32);
}

// A row is 3 ticks and a feed unit 2, so the passes lie at ticks 0, 2, 46, 48, 92 and 94. The last
// two both round to row 31, hence five rows from six passes. Rounding must start from the running
// total: rounding each feed by itself would put the second band on row 16, not 15.
TEST(PageDecoder8Pin, AFeedOf216thsLandsOnTheNearestRow) {
    // ESC J 1 is 2/3 of a row, a band of 1 + 22 units 15 1/3 rows.
    const Bytes band = image8({0x80}) + feed(1) + image8({0x80}) + feed(22);
    const plat::PageDecoder page = decode(plat::kPage8Pin216, kReset + band + band + band);
    EXPECT_EQ(rowsInColumn(page, 0), (std::vector<int>{0, 1, 15, 16, 31}));
    EXPECT_EQ(page.paperTicks, 3 * 23 * 2);  // 432 ticks an inch
    EXPECT_EQ(page.paperRow, 46);
}

TEST(PageDecoder8Pin, MarginsLineEndsAndThePapersEdge) {
    struct Case {
        const char* name;
        Bytes stream;
        int row, column;  // where the first column's top pin lands
    };
    // A margin character is 12 columns wide and a line end feeds 24 rows. In the last row the
    // skipped image's data are ESC and 'J'; taken as a command, they would swallow the ESC of the
    // next image as their feed count.
    const Case cases[] = {
        {"no margin", kReset + image8({0x80}), 0, 0},
        {"Epson margin of 3 characters", kReset + Bytes{0x1B, 'l', 3} + image8({0x80}), 0, 36},
        {"IBM margins from 5 to 80", kReset + Bytes{0x1B, 'X', 5, 'P'} + image8({0x80}), 0, 60},
        {"two line ends: 1/3 inch", kReset + kCrLf + kCrLf + image8({0x80}), 48, 0},
        {"margin kept after a line end", kReset + Bytes{0x1B, 'l', 2} + kCrLf + image8({0x80}), 24, 24},
        {"reset drops the margin", Bytes{0x1B, 'l', 2} + kReset + image8({0x80}), 0, 0},
        {"an image goes on where the last ended", image8({0, 0}) + image8({0x80}), 0, 2},
        {"other densities are passed over", Bytes{0x1B, 'K', 2, 0, 0x1B, 'J'} + image8({0x80}), 0, 0},
    };
    for (const Case& c : cases) {
        const plat::PageDecoder page = decode(plat::kPage8Pin216, c.stream);
        EXPECT_TRUE(plat::pageDot(page, c.row, c.column)) << c.name;
        EXPECT_EQ(rowsInColumn(page, c.column), std::vector<int>{c.row}) << c.name;
    }

    // The line holds 960 columns, 0 to 959. The 961st leaves no dot, and asking for it reads as
    // blank.
    const plat::PageDecoder wide = decode(plat::kPage8Pin144, image8(Bytes(961, 0x01)));
    EXPECT_TRUE(plat::pageDot(wide, 14, 959));
    EXPECT_FALSE(plat::pageDot(wide, 14, 960));
}

TEST(PageDecoder8Pin, ATwentyFourPinPagePassesOverEightPinImages) {
    // The three data bytes spell ESC J 255, so a decoder that skipped only the image's header
    // would feed the paper.
    const Bytes stream = image8({0x1B, 0x4A, 0xFF}) + Bytes{0x1B, '*', 39, 1, 0, 0x80, 0, 0};
    const plat::PageDecoder page = decode(plat::kPage24Pin, stream);
    // The image's bytes are no commands: no feed; the head stays where it was.
    EXPECT_EQ(rowsInColumn(page, 0), std::vector<int>{0});
    EXPECT_EQ(page.paperRow, 0);
    // The whole height of the head counts as used, although only its top pin printed.
    EXPECT_EQ(page.rowsUsed, 24);
}

}  // namespace
