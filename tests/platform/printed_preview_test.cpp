// The page preview of a print: a pixel for each place of the head's pitch, black where it
// lies in a dot, so the picture shows the print's true shape and where its lines are solid.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/printed_preview.h"
#include "printer_bytes.h"
#include "testutil.h"

namespace {

using plat::PrinterModel;
using zxtest::Bytes;
using zxtest::operator+;

const Bytes kReset = zxtest::kPrinterReset;
const Bytes kCrLf{0x0D, 0x0A};
Bytes feed(uint8_t n) { return zxtest::paperFeed(n); }
Bytes image8(const Bytes& columns) {
    const int n = static_cast<int>(columns.size());
    return Bytes{0x1B, 'L', static_cast<uint8_t>(n % 256), static_cast<uint8_t>(n / 256)} + columns;
}
Bytes image24(const Bytes& columns) {
    const int n = static_cast<int>(columns.size() / 3);
    return Bytes{0x1B, '*', 39, static_cast<uint8_t>(n % 256), static_cast<uint8_t>(n / 256)} + columns;
}

struct Preview {
    int width = 0, height = 0;
    std::set<std::pair<int, int>> black;  // row, column
    std::vector<int> rowsIn(int column) const {
        std::vector<int> rows;
        for (const auto& p : black)
            if (p.second == column) rows.push_back(p.first);
        return rows;
    }
};

Preview preview(PrinterModel model, const Bytes& stream) {
    plat::PrintReader reader(model);
    reader.take(stream.data(), stream.size());
    EXPECT_TRUE(reader.finish()) << reader.error();
    std::vector<uint32_t> pixels;
    Preview p;
    plat::renderPrintPreview(reader, pixels, p.width, p.height);
    for (size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i] == 0) p.black.insert({static_cast<int>(i) / p.width, static_cast<int>(i) % p.width});
    return p;
}

std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

TEST(PrintedPreview, TwentyFourPinsADotAPixel) {
    // Band 0: column 0 top pin, column 1 bottom pin; band 1: column 0 the middle byte's top.
    const Preview p = preview(PrinterModel::k24Pin, kReset + image24({0x80, 0, 0, 0, 0, 0x01}) + feed(24) +
                                                       image24({0, 0x80, 0}) + feed(24) + kReset);
    EXPECT_EQ(p.width, 1440);
    EXPECT_EQ(p.height, 48);
    EXPECT_EQ(p.black, (std::set<std::pair<int, int>>{{0, 0}, {23, 1}, {32, 0}}));
    // A second image goes on where the first ended; CR returns to the margin.
    const Preview q = preview(PrinterModel::k24Pin, image24(Bytes(9, 0)) + image24({0x80, 0, 0}) + Bytes{0x0D} +
                                                       image24({0, 0, 0x01}));
    EXPECT_EQ(q.black, (std::set<std::pair<int, int>>{{0, 3}, {23, 0}}));
    EXPECT_EQ(q.height, 24) << "printed without a feed after it";
}

TEST(PrintedPreview, EightPinsAtTheirTrueLengthSolidWhereThePrintIs) {
    // At 120 pixels an inch both ways: Epson 144's band of 16/144 inch is 13 1/3 pixels and
    // Epson 216's band of 23/216 inch 12.8; the two passes print the column solid, as the
    // printer does, with no row of the band's 1/216-inch steps left out.
    struct Case {
        const char* what;
        PrinterModel model;
        Bytes band;
        std::vector<int> column;
        int height;
    } cases[] = {
        {"Epson 144, both passes", PrinterModel::kEpson144, image8({0xFF}) + feed(1) + image8({0xFF}) + feed(15),
         range(0, 2 * 16 * 120 / 144), 27},
        {"Epson 216, both passes", PrinterModel::kEpson216, image8({0xFF}) + feed(1) + image8({0xFF}) + feed(22),
         range(0, 25), 26},
        {"IBM, both passes", PrinterModel::kIbm, image8({0xFF}) + feed(1) + image8({0xFF}) + feed(22), range(0, 25), 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Preview p = preview(c.model, kReset + c.band + c.band);
        EXPECT_EQ(p.width, 960);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(p.rowsIn(0), c.column);
    }
}

TEST(PrintedPreview, MarginsAndLineEnds) {
    struct Case {
        const char* name;
        PrinterModel model;
        Bytes stream;
        int row, column;  // the pixel of the first column's top pin
    };
    const Case cases[] = {
        {"no margin", PrinterModel::kEpson216, kReset + image8({0x80}), 0, 0},
        {"Epson margin of 3 characters", PrinterModel::kEpson216, kReset + Bytes{0x1B, 'l', 3} + image8({0x80}), 0, 36},
        {"IBM margins from 5 to 80", PrinterModel::kIbm, kReset + Bytes{0x1B, 'X', 5, 'P'} + image8({0x80}), 0, 60},
        {"two line ends: 1/3 inch", PrinterModel::kEpson216, kReset + kCrLf + kCrLf + image8({0x80}), 40, 0},
        {"margin kept after a line end", PrinterModel::kEpson144, kReset + Bytes{0x1B, 'l', 2} + kCrLf + image8({0x80}), 20, 24},
        {"reset drops the margin", PrinterModel::kEpson216, Bytes{0x1B, 'l', 2} + kReset + image8({0x80}), 0, 0},
        {"an image goes on where the last ended", PrinterModel::kEpson216, image8({0, 0}) + image8({0x80}), 0, 2},
        {"a 24-pin margin", PrinterModel::k24Pin, Bytes{0x1B, 'l', 1} + image24({0x80, 0, 0}), 0, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Preview p = preview(c.model, c.stream);
        EXPECT_EQ(p.black, (std::set<std::pair<int, int>>{{c.row, c.column}}));
    }
}

TEST(PrintedPreview, WritesThePictureAsPng) {
    zxtest::TempDir dir("preview");
    const Bytes stream = kReset + image24({0xFF, 0xFF, 0xFF}) + feed(24) + feed(24) + kReset;
    plat::PrintReader reader(PrinterModel::k24Pin);
    reader.take(stream.data(), stream.size());
    ASSERT_TRUE(plat::writePrintPreview(reader, dir / "page.png"));
    const std::vector<uint8_t> png = zxtest::readBytes(dir / "page.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    auto be32 = [&png](size_t at) { return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3]; };
    EXPECT_EQ(be32(16), 1440);  // width
    EXPECT_EQ(be32(20), 48);    // two feeds of 24 rows
    EXPECT_FALSE(plat::writePrintPreview(reader, dir / "no/such/dir/page.png"));
}

}  // namespace
