// Reading the 24-pin byte stream back into a page for the preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plotprint/page_decoder.h"
#include "tavrin/tavrin_harness.h"

namespace {

// Builds one image command with its column count split low byte first: 1442 becomes 162, 5. The
// count is not checked against data, so callers must pass three bytes for each column, top byte
// first.
std::vector<uint8_t> image(int columns, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out(5 + data.size());
    const uint8_t head[5] = {0x1B, 0x2A, 39, static_cast<uint8_t>(columns % 256),
                             static_cast<uint8_t>(columns / 256)};
    std::copy(head, head + 5, out.begin());
    std::copy(data.begin(), data.end(), out.begin() + 5);
    return out;
}

// Takes a by value, so a chain of + grows a copy and leaves kReset and kFeed as they are.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<uint8_t> kReset{0x1B, 0x40};
// Feeds 24 rows, the height of one band, and then returns the head to column 0.
const std::vector<uint8_t> kFeed{0x1B, 0x4A, 24, 0x0D};

TEST(PageDecoder, PinsColumnsAndBandsLandOnTheirDots) {
    // Band 0: column 0 top pin, column 1 bottom pin; band 1: column 0 the middle byte's top.
    const std::vector<uint8_t> stream = kReset + image(2, {0x80, 0, 0, 0, 0, 0x01}) + kFeed +
                                        image(1, {0, 0x80, 0}) + kFeed + kReset;
    tav::PageDecoder page;
    tav::decodeBytes(page, stream.data(), stream.size());
    struct Dot {
        int row, column;
        bool set;
    };
    // Band 1 starts at row 24 and its middle byte at row 32, so that byte's 0x80 sets row 32 while
    // 31 and 33 stay empty. Places off the page, such as row -1 or column 1440, must read as not
    // set.
    const Dot dots[] = {{0, 0, true},   {0, 1, false}, {23, 1, true}, {23, 0, false},
                        {32, 0, true},  {31, 0, false}, {33, 0, false}, {47, 0, false},
                        {-1, 0, false}, {0, 1440, false}};
    for (const Dot& d : dots) EXPECT_EQ(tav::pageDot(page, d.row, d.column), d.set) << d.row << "," << d.column;
    EXPECT_EQ(page.rowsUsed, 48);
}

TEST(PageDecoder, HeadPositionAndOtherCommands) {
    {
        SCOPED_TRACE("a second image on the same line goes on where the first ended; CR returns");
        const std::vector<uint8_t> stream = image(3, std::vector<uint8_t>(9, 0)) + image(1, {0x80, 0, 0}) +
                                            std::vector<uint8_t>{0x0D} + image(1, {0, 0, 0x01});
        tav::PageDecoder page;
        tav::decodeBytes(page, stream.data(), stream.size());
        // The three blank columns move the head to column 3 without setting a dot.
        EXPECT_TRUE(tav::pageDot(page, 0, 3));
        EXPECT_TRUE(tav::pageDot(page, 23, 0));
        EXPECT_EQ(page.rowsUsed, 24);  // printed without a feed after it
    }
    {
        SCOPED_TRACE("an 8-pin image's bytes are passed over, not read as commands");
        const std::vector<uint8_t> stream = std::vector<uint8_t>{0x1B, 0x2A, 0, 2, 0, 0x1B, 0x4A, 0x0D} +
                                            image(1, {0x80, 0, 0});
        tav::PageDecoder page;
        tav::decodeBytes(page, stream.data(), stream.size());
        EXPECT_TRUE(tav::pageDot(page, 0, 0));
        // The image's two data bytes are 0x1B, 0x4A. Taken as a command together with the 0x0D
        // after them, they would feed 13 rows; passed over, they leave 0x0D as a carriage return,
        // so the next image starts at column 0.
        EXPECT_EQ(page.paperRow, 0);
    }
    {
        SCOPED_TRACE("columns past the paper are dropped");
        std::vector<uint8_t> data(3 * 1442, 0xFF);
        const std::vector<uint8_t> stream = image(1442, data);
        tav::PageDecoder page;
        tav::decodeBytes(page, stream.data(), stream.size());
        // Column 1439 is the last one on the paper; the two columns beyond it must not show up
        // anywhere on the page.
        EXPECT_TRUE(tav::pageDot(page, 23, 1439));
        EXPECT_FALSE(tav::pageDot(page, 0, 1440));
    }
}

TEST(PageDecoder, WritesPageAsPng) {
    zxtest::TempDir dir("tavrin");
    const std::vector<uint8_t> stream = kReset + image(1, {0xFF, 0xFF, 0xFF}) + kFeed + kFeed + kReset;
    tav::PageDecoder page;
    tav::decodeBytes(page, stream.data(), stream.size());
    ASSERT_TRUE(tav::writePagePng(page, dir / "page.png"));
    const std::vector<uint8_t> png = zxtest::readBytes(dir / "page.png");
    // The signature, chunk length and chunk type fill the first 16 bytes of a PNG. Width and
    // height follow as four bytes each, high byte first, so the reads below need 24 bytes.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    auto be32 = [&png](size_t at) {
        return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    };
    EXPECT_EQ(be32(16), 1440);  // width
    EXPECT_EQ(be32(20), 48);    // two feeds of 24 rows
    // A directory that does not exist must be reported as a failure.
    EXPECT_FALSE(tav::writePagePng(page, dir / "no/such/dir/page.png"));
}

}  // namespace
