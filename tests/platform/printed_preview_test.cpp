// The page preview of a print: a pixel for each place of the head's pitch, black where it
// lies in a dot, so the picture shows the print's true shape and where its lines are solid.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/printed_preview.h"
#include "platform/snapshot.h"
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
        {"IBM, both passes", PrinterModel::kIbm, image8({0xFF}) + feed(1) + image8({0xFF}) + feed(22),
         range(0, 25), 26},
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
        {"Epson margin of 3 characters", PrinterModel::kEpson216, kReset + Bytes{0x1B, 'l', 3} + image8({0x80}),
         0, 36},
        {"IBM margins from 5 to 80", PrinterModel::kIbm, kReset + Bytes{0x1B, 'X', 5, 'P'} + image8({0x80}), 0,
         60},
        {"two line ends: 1/3 inch", PrinterModel::kEpson216, kReset + kCrLf + kCrLf + image8({0x80}), 40, 0},
        {"margin kept after a line end", PrinterModel::kEpson144,
         kReset + Bytes{0x1B, 'l', 2} + kCrLf + image8({0x80}), 20, 24},
        {"reset drops the margin", PrinterModel::kEpson216, Bytes{0x1B, 'l', 2} + kReset + image8({0x80}), 0, 0},
        {"an image goes on where the last ended", PrinterModel::kEpson216, image8({0, 0}) + image8({0x80}), 0,
         2},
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
    auto be32 = [&png](size_t at) {
        return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    };
    EXPECT_EQ(be32(16), 1440);  // width
    EXPECT_EQ(be32(20), 48);    // two feeds of 24 rows
    EXPECT_FALSE(plat::writePrintPreview(reader, dir / "no/such/dir/page.png"));
}

TEST(PrintedPreview, CutIntoSheetsWhereThePagesAreCut) {
    // Letter sheets hold 11 inches, a whole number of rows; A4's 25256 ticks are not, so a
    // sheet's first row may lie a fraction of a pitch below its top, and the sliver past the
    // last whole row may be a sheet without rows.
    struct Case {
        const char* what;
        PrinterModel model;
        plat::PaperKind paper;
        int64_t ticks;
        std::vector<plat::PreviewSheet> sheets;
    };
    const Case cases[] = {
        {"letter, 11 inches", PrinterModel::kEpson216, plat::PaperKind::kLetter, 11 * 2160, {{0, 1320, 0}}},
        {"letter, 12 inches",
         PrinterModel::kEpson144,
         plat::PaperKind::kLetter,
         12 * 2160,
         {{0, 1320, 0}, {1320, 120, 0}}},
        {"A4, 12 inches",
         PrinterModel::kIbm,
         plat::PaperKind::kA4,
         12 * 2160,
         {{0, 1404, 0}, {1404, 36, 16.0 / 2160}}},
        {"A4, just past the cut",
         PrinterModel::kEpson216,
         plat::PaperKind::kA4,
         25260,
         {{0, 1404, 0}, {1404, 0, 16.0 / 2160}}},
        {"continuous, a short print", PrinterModel::kEpson216, plat::PaperKind::kContinuous, 100, {{0, 6, 0}}},
        {"continuous, 30 inches",
         PrinterModel::kEpson216,
         plat::PaperKind::kContinuous,
         30 * 2160,
         {{0, 3600, 0}}},
        {"24-pin on letter",
         PrinterModel::k24Pin,
         plat::PaperKind::kLetter,
         23 * 2160,
         {{0, 1980, 0}, {1980, 1980, 0}, {3960, 180, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int dpi = plat::previewDotsPerInch(c.model);
        const int pitch = 2160 / dpi;
        const int height = static_cast<int>((c.ticks + pitch - 1) / pitch);
        const plat::PreviewSheets got = plat::previewSheets(c.model, c.ticks, height, c.paper);
        EXPECT_EQ(got.dotsPerInch, dpi);
        EXPECT_EQ(got.layout.sheets, static_cast<int>(c.sheets.size()));
        ASSERT_EQ(got.sheets.size(), c.sheets.size());
        for (size_t k = 0; k < c.sheets.size(); ++k) {
            EXPECT_EQ(got.sheets[k].firstRow, c.sheets[k].firstRow) << "sheet " << k;
            EXPECT_EQ(got.sheets[k].rows, c.sheets[k].rows) << "sheet " << k;
            EXPECT_DOUBLE_EQ(got.sheets[k].topInches, c.sheets[k].topInches) << "sheet " << k;
        }
    }
}

TEST(PrintedPreview, WritesASheetsRowsOfThePicture) {
    zxtest::TempDir dir("sheet");
    const int width = 3;
    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < 5 * width; ++i) pixels.push_back(i * 0x010203u);
    // Rows 1 to 3: the same file as those rows written as a picture of their own.
    ASSERT_TRUE(plat::writePreviewSheet(pixels, width, {1, 3, 0}, dir / "sheet.png"));
    ASSERT_TRUE(
        plat::writePng(dir / "rows.png", std::vector<uint32_t>(pixels.begin() + 3, pixels.begin() + 12), 3, 3));
    EXPECT_EQ(zxtest::readBytes(dir / "sheet.png"), zxtest::readBytes(dir / "rows.png"));
    // A sheet without rows is one white row.
    ASSERT_TRUE(plat::writePreviewSheet(pixels, width, {5, 0, 0}, dir / "empty.png"));
    ASSERT_TRUE(plat::writePng(dir / "white.png", std::vector<uint32_t>(3, 0xFFFFFFu), 3, 1));
    EXPECT_EQ(zxtest::readBytes(dir / "empty.png"), zxtest::readBytes(dir / "white.png"));
    // Rows past the picture are refused.
    EXPECT_FALSE(plat::writePreviewSheet(pixels, width, {3, 3, 0}, dir / "past.png"));
    EXPECT_FALSE(plat::writePreviewSheet(pixels, width, {-1, 2, 0}, dir / "before.png"));
}

}  // namespace
