// The printed page: dots of each printer's stream at their physical places, the sheets they
// are cut into, and the damaged streams that are refused with their offset.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ink_check.h"
#include "platform/pages/printed_sheets.h"
#include "platform/paper.h"
#include "platform/printed_page.h"
#include "printer_bytes.h"
#include "testutil.h"

namespace {

using plat::PrinterModel;
using zxtest::Bytes;
using zxtest::operator+;

constexpr double kTick = 1.0 / plat::kTicksPerInch;
const Bytes kReset = zxtest::kPrinterReset;

bool eightPin(PrinterModel m) { return m != PrinterModel::k24Pin; }

// One bit image column for each entry: the pins from the top as bits, 24 or 8 of them (the
// top byte first), at the device's own density: 120 dots per inch for 8 pins, 180 for 24.
Bytes image(PrinterModel m, const std::vector<uint32_t>& columns) {
    const int n = static_cast<int>(columns.size());
    Bytes out = eightPin(m) ? Bytes{0x1B, 'L'} : Bytes{0x1B, '*', 39};
    out.push_back(static_cast<uint8_t>(n % 256));
    out.push_back(static_cast<uint8_t>(n / 256));
    for (uint32_t c : columns) {
        if (eightPin(m)) {
            out.push_back(static_cast<uint8_t>(c));
        } else {
            out.push_back(static_cast<uint8_t>(c >> 16));
            out.push_back(static_cast<uint8_t>(c >> 8));
            out.push_back(static_cast<uint8_t>(c));
        }
    }
    return out;
}

Bytes feed(uint8_t n) { return zxtest::paperFeed(n); }

Bytes margin(PrinterModel m, uint8_t characters) {
    return m == PrinterModel::kIbm ? Bytes{0x1B, 'X', characters, 'P'} : Bytes{0x1B, 'l', characters};
}

plat::PrintReader read(PrinterModel m, const Bytes& stream) {
    plat::PrintReader r(m);
    r.take(stream.data(), stream.size());
    EXPECT_TRUE(r.finish()) << r.error();
    return r;
}

struct DeviceCase {
    PrinterModel model;
    uint8_t halfInchFeed;  // ESC J n for 1/2 inch
    double across;         // inches from one column to the next
    double bottomPin;      // inches from the top pin to the bottom one
};
const DeviceCase kDevices[] = {
    {PrinterModel::kEpson216, 108, 1.0 / 120, 7.0 / 72},
    {PrinterModel::kEpson144, 72, 1.0 / 120, 7.0 / 72},
    {PrinterModel::kIbm, 108, 1.0 / 120, 7.0 / 72},
    {PrinterModel::k24Pin, 90, 1.0 / 180, 23.0 / 180},
};

TEST(PrintedPage, DotsLieAtTheirPlaceInInches) {
    for (const DeviceCase& d : kDevices) {
        SCOPED_TRACE(static_cast<int>(d.model));
        const uint32_t top = eightPin(d.model) ? 0x80 : 0x800000, bottom = 1;
        // Half an inch down, a margin of one inch, then the top pin in column 0 and the
        // bottom one in column 2; after CR a second image starts at the margin again.
        plat::PrintReader r = read(d.model, kReset + feed(d.halfInchFeed) + margin(d.model, 10) +
                                                image(d.model, {top, 0, bottom}) + Bytes{0x0D} +
                                                image(d.model, {bottom}));
        const std::vector<plat::PrintedDot>& dots = r.dots();
        ASSERT_EQ(dots.size(), 3u);
        EXPECT_DOUBLE_EQ(dots[0].x * kTick, 1.0);
        EXPECT_DOUBLE_EQ(static_cast<double>(dots[0].y) * kTick, 0.5);
        EXPECT_NEAR(dots[1].x * kTick, 1.0, 1e-9);
        EXPECT_NEAR(static_cast<double>(dots[1].y) * kTick, 0.5 + d.bottomPin, 1e-9);
        EXPECT_NEAR(dots[2].x * kTick, 1.0 + 2 * d.across, 1e-9);
        EXPECT_NEAR(static_cast<double>(dots[2].y) * kTick, 0.5 + d.bottomPin, 1e-9);
    }
}

TEST(PrintedPage, LineFeedsAndReset) {
    // LF is 1/6 inch, ESC 3 n sets lines of n feed units, ESC @ puts 1/6 inch back; the reset
    // also drops the margin, so CR goes to column 0.
    const Bytes stream = kReset + margin(PrinterModel::kEpson144, 5) + Bytes{0x0A, 0x1B, '3', 36, 0x0A} +
                         kReset + Bytes{0x0A, 0x0D} + image(PrinterModel::kEpson144, {0x80});
    plat::PrintReader r = read(PrinterModel::kEpson144, stream);
    ASSERT_EQ(r.dots().size(), 1u);
    EXPECT_NEAR(static_cast<double>(r.dots()[0].y) * kTick, 1.0 / 6 + 36.0 / 144 + 1.0 / 6, 1e-9);
    EXPECT_EQ(r.dots()[0].x, 0);
}

// The largest distance between the centres of neighbouring dots of column x, in inches.
double widestGap(plat::PrintReader& r, int32_t x) {
    std::vector<int64_t> ys;
    for (const plat::PrintedDot& d : r.dots())
        if (d.x == x) ys.push_back(d.y);
    double widest = 0;
    for (size_t i = 1; i < ys.size(); ++i)
        widest = std::max(widest, static_cast<double>(ys[i] - ys[i - 1]) * kTick);
    return widest;
}

TEST(PrintedPage, TwoPassesPrintALineDownThePaperSolid) {
    // PLOT's bands: all pins in both passes, ESC J 1 between them, the band feed after.
    // One pass alone: its dots stay apart, except across the 2/216-inch step from one band
    // to the next on the 1/216 printers, three of them in four bands.
    struct Case {
        PrinterModel model;
        uint8_t bandFeed;
        size_t dottedRuns;
    } cases[] = {
        {PrinterModel::kEpson216, 22, 29}, {PrinterModel::kEpson144, 15, 32}, {PrinterModel::kIbm, 22, 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.model));
        const Bytes pass = image(c.model, {0xFF});
        Bytes both = kReset, evenOnly = kReset;
        for (int band = 0; band < 4; ++band) {
            both = both + pass + feed(1) + pass + feed(c.bandFeed);
            evenOnly = evenOnly + pass + feed(1) + image(c.model, {0}) + feed(c.bandFeed);
        }
        plat::PrintReader solid = read(c.model, both), dotted = read(c.model, evenOnly);
        const double diameter = plat::printHead(c.model).dotDiameter;
        EXPECT_EQ(solid.dots().size(), 64u);
        EXPECT_LT(widestGap(solid, 0), diameter) << "the dots of both passes overlap";
        EXPECT_GT(widestGap(dotted, 0), diameter) << "one pass alone leaves gaps";
        // The solid column is one stroke down the paper; the dotted one stays dots.
        const std::vector<plat::DotRun> runs = solid.runs();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].y0, solid.dots().front().y);
        EXPECT_EQ(runs[0].y1, solid.dots().back().y);
        EXPECT_EQ(runs[0].x0, runs[0].x1);
        EXPECT_EQ(dotted.runs().size(), c.dottedRuns);
    }
    // The 24-pin head's dots touch within one pass.
    plat::PrintReader one = read(PrinterModel::k24Pin, kReset + image(PrinterModel::k24Pin, {0xFFFFFF}));
    EXPECT_LT(widestGap(one, 0), plat::printHead(PrinterModel::k24Pin).dotDiameter);
}

TEST(PrintedPage, ASquareInEachDevicesUnitsPrintsSquare) {
    // A square outline nine heads high: bands of one pass, each below the last by the head's
    // height in the device's own feed units (8/72 inch: 24/216 or 16/144; 24/180 inch).
    struct Case {
        PrinterModel model;
        uint8_t headFeed;
        int density;
        double side;  // inches: nine heads
    } cases[] = {{PrinterModel::kEpson216, 24, 120, 1.0},
                 {PrinterModel::kEpson144, 16, 120, 1.0},
                 {PrinterModel::kIbm, 24, 120, 1.0},
                 {PrinterModel::k24Pin, 24, 180, 1.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.model));
        const uint32_t all = eightPin(c.model) ? 0xFF : 0xFFFFFF, topPin = eightPin(c.model) ? 0x80 : 0x800000;
        const size_t columns = static_cast<size_t>(std::lround(c.side * c.density)) + 1;
        Bytes s = kReset;
        for (int band = 0; band <= 9; ++band) {
            std::vector<uint32_t> row(columns, 0);
            if (band == 0 || band == 9) std::fill(row.begin(), row.end(), topPin);  // the top and bottom edges
            row.front() = row.back() = band < 9 ? all : topPin;                     // the sides
            s = s + image(c.model, row) + feed(c.headFeed);
        }
        plat::PrintReader r = read(c.model, s);
        const auto [width, height] = zxtest::dotExtent(r);
        EXPECT_NEAR(width, c.side, 1e-9);
        EXPECT_NEAR(height / width, 1.0, 0.01);
    }
}

TEST(PrintedPage, RunsJoinDotsThatOverlapAcross) {
    // 120 dots an inch: neighbours overlap and join; at 60 an inch (ESC K) they stay apart.
    const Bytes stream = kReset + image(PrinterModel::kEpson216, {0x80, 0x80, 0x80, 0, 0x80}) + Bytes{0x0D} +
                         feed(100) + Bytes{0x1B, 'K', 3, 0, 0x80, 0x80, 0x80};
    plat::PrintReader r = read(PrinterModel::kEpson216, stream);
    const std::vector<plat::DotRun> runs = r.runs();
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].x0, 0);
    EXPECT_EQ(runs[0].x1, 2 * plat::kTicksPerInch / 120);
    EXPECT_EQ(runs[1].x0, runs[1].x1);
    for (size_t i = 2; i < 5; ++i) EXPECT_EQ(runs[i].x1 - runs[i].x0, 0);
    for (const plat::DotRun& run : runs) EXPECT_EQ(run.y0, run.y1);
}

TEST(PrintedPage, DamagedStreamsNameTheirOffset) {
    struct Case {
        const char* what;
        PrinterModel model;
        Bytes stream;
        std::string error;
    } cases[] = {
        {"text", PrinterModel::kEpson216, kReset + Bytes{'A'}, "offset 2: unknown byte 0x41"},
        {"unknown escape", PrinterModel::kEpson144, Bytes{0x0D, 0x1B, 'Q', 5},
         "offset 2: unknown escape sequence ESC 0x51"},
        {"Epson margin on IBM", PrinterModel::kIbm, Bytes{0x1B, 'l', 0},
         "offset 1: unknown escape sequence ESC 0x6C"},
        {"8-pin image on 24 pins", PrinterModel::k24Pin, Bytes{0x1B, 'L', 1, 0, 0xFF},
         "offset 1: unknown escape sequence ESC 0x4C"},
        {"24-pin mode on 8 pins", PrinterModel::kEpson216, Bytes{0x1B, '*', 39, 1, 0, 1, 2, 3},
         "offset 4: unknown bit image mode 39"},
        {"image past the line", PrinterModel::k24Pin, Bytes{0x1B, '*', 39, 0xA1, 0x05},
         "offset 4: a bit image of 1441 columns runs past the 8-inch line"},
        {"image past the line after a margin", PrinterModel::kEpson216,
         margin(PrinterModel::kEpson216, 1) + Bytes{0x1B, 'L', 0xB5, 0x03},
         "offset 6: a bit image of 949 columns runs past the 8-inch line"},
        {"margin past the line", PrinterModel::kIbm, Bytes{0x1B, 'X', 80, 80},
         "offset 3: a left margin of 80 characters is past the 8-inch line"},
        {"cut inside an image", PrinterModel::kEpson216, kReset + Bytes{0x1B, 'L', 3, 0, 0xFF},
         "offset 7: the stream ends inside a bit image, after 1 of its 3 columns"},
        {"cut inside a 24-pin column", PrinterModel::k24Pin, Bytes{0x1B, '*', 39, 1, 0, 0xFF, 0xFF},
         "offset 7: the stream ends inside a bit image, after 0 of its 1 columns"},
        {"cut inside a sequence", PrinterModel::kEpson216, kReset + Bytes{0x1B, 'J'},
         "offset 2: the stream ends inside an escape sequence"},
        {"fed too far", PrinterModel::k24Pin,
         [] {
             Bytes b;
             for (int i = 0; i < 1000 * 180 / 255 + 1; ++i) b = b + Bytes{0x1B, 'J', 255};
             return b;
         }(),
         "offset 2117: the paper is fed past 1000 inches"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::PrintReader r(c.model);
        r.take(c.stream.data(), c.stream.size());
        EXPECT_FALSE(r.finish());
        EXPECT_EQ(r.error(), c.error);
    }
    // What came before the fault is kept, and nothing after it is taken.
    plat::PrintReader r(PrinterModel::kEpson216);
    const Bytes s = image(PrinterModel::kEpson216, {0x80}) + Bytes{'x'} +
                    image(PrinterModel::kEpson216, {0x80, 0x80});
    r.take(s.data(), s.size());
    EXPECT_EQ(r.dots().size(), 1u);
}

TEST(Paper, TheSystemsSizeThenPapersizeThenLetter) {
    struct Case {
        int height, width;
        const char* papersize;
        plat::PaperKind want;
    } cases[] = {
        {297, 210, "letter\n", plat::PaperKind::kA4},  // the locale goes first
        {279, 216, "a4\n", plat::PaperKind::kLetter},
        {0, 0, "# the paper\n  A4  \n", plat::PaperKind::kA4},
        {0, 0, "letter", plat::PaperKind::kLetter},
        {0, 0, "legal\n", plat::PaperKind::kLetter},  // a size the sheets do not come in
        {0, 0, "continuous\n", plat::PaperKind::kLetter},
        {0, 0, "", plat::PaperKind::kLetter},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::choosePaper(c.height, c.width, c.papersize), c.want) << c.papersize;
}

TEST(Paper, TheSystemsSettingsAsLibpaperKeepsThem) {
    // With the C locale, which names no paper of a place: PAPERSIZE, else PAPERCONF's file.
    zxtest::TempDir dir("paper");
    zxtest::writeText(dir / "a4conf", "# the paper\na4\n");
    zxtest::writeText(dir / "letterconf", "letter\n");
    struct Case {
        const char* papersize;
        std::string conf;
        plat::PaperKind want;
    } cases[] = {
        {"a4", dir / "letterconf", plat::PaperKind::kA4},
        {"letter", dir / "a4conf", plat::PaperKind::kLetter},
        {nullptr, dir / "a4conf", plat::PaperKind::kA4},
        {nullptr, dir / "letterconf", plat::PaperKind::kLetter},
        {nullptr, dir / "none", plat::PaperKind::kLetter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conf);
        zxtest::EnvVar all("LC_ALL", "C.UTF-8"), size("PAPERSIZE", c.papersize),
            conf("PAPERCONF", c.conf.c_str());
        EXPECT_EQ(plat::defaultPaper(), c.want);
    }
}

TEST(Paper, SheetsOfEachSize) {
    const plat::SheetLayout letter = plat::layOutSheets(plat::PaperKind::kLetter, 11 * plat::kTicksPerInch + 1);
    EXPECT_DOUBLE_EQ(letter.widthPoints, 612);
    EXPECT_DOUBLE_EQ(letter.heightPoints, 792);
    EXPECT_EQ(letter.sheets, 2);
    const plat::SheetLayout a4 = plat::layOutSheets(plat::PaperKind::kA4, 5 * plat::kTicksPerInch);
    EXPECT_NEAR(a4.widthPoints, 595.28, 0.01);
    EXPECT_NEAR(a4.heightPoints, 841.89, 0.01);
    EXPECT_EQ(a4.sheets, 1);
    const plat::SheetLayout roll = plat::layOutSheets(plat::PaperKind::kContinuous, 30 * plat::kTicksPerInch);
    EXPECT_EQ(roll.sheets, 1);
    EXPECT_DOUBLE_EQ(roll.heightPoints, 30 * 72);
}

// A PNG in memory as rows of dark pixels.
struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> grey;
    bool dark(int x, int y) const { return grey[static_cast<size_t>(y) * width + x] < 128; }
};
Png decodePng(const std::string& bytes) {
    Png p;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return p;
    image.format = PNG_FORMAT_GRAY;
    p.grey.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.grey.data(), 0, nullptr)) return Png{};
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    return p;
}

TEST(PrintedSheets, ABandCutByTheSheetsEdgeGoesOnOnTheNext) {
    // A 24-pin band whose top pin is 12 pins above the end of the letter sheet, in column
    // 90 (1/2 inch in): pins 0 to 11 on sheet 1, 12 to 23 at the top of sheet 2.
    const int pinTicks = plat::kTicksPerInch / 180;
    Bytes s = kReset;
    int64_t y = 0;
    const int64_t start = 11 * plat::kTicksPerInch - 12 * pinTicks;
    while (y + 255 * pinTicks <= start) {
        s = s + Bytes{0x1B, 'J', 255};
        y += 255 * pinTicks;
    }
    s = s + Bytes{0x1B, 'J', static_cast<uint8_t>((start - y) / pinTicks)};
    std::vector<uint32_t> columns(91, 0);
    columns[90] = 0xFFFFFF;
    s = s + image(PrinterModel::k24Pin, columns);
    plat::PrintReader r = read(PrinterModel::k24Pin, s);
    const plat::PrintedPaper paper = plat::printedPaper(r);
    const plat::SheetLayout layout = plat::layOutSheets(plat::PaperKind::kLetter, paper.length);
    ASSERT_EQ(layout.sheets, 2);

    // The column lies 1/4 inch (the sheet's margin) + 1/2 inch in; at 180 pixels an inch
    // the pins are a pixel apart, pin i at row 11 * 180 - 12 + i of the first sheet.
    const double dpi = 180, radius = paper.dotDiameter / 2 * dpi;
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        std::string bytes, error;
        ASSERT_TRUE(plat::printedPng(paper, layout, k, dpi, bytes, error)) << error;
        const Png p = decodePng(bytes);
        ASSERT_EQ(p.height, 11 * 180);
        std::vector<zxtest::InkDot> dots;
        for (int pin = 0; pin < 24; ++pin) dots.push_back({135, 11 * 180 - 12 + pin - k * 11 * 180.0});
        EXPECT_EQ(zxtest::inkMismatch(
                      p.width, p.height, [&](int px, int py) { return p.dark(px, py); },
                      [&](int px, int py) { return p.grey[static_cast<size_t>(py) * p.width + px] < 250; }, dots,
                      radius),
                  "");
        int inkRows = 0;
        for (int row = 0; row < p.height; ++row) inkRows += p.dark(135, row) ? 1 : 0;
        EXPECT_GE(inkRows, 11) << "about half the band on each sheet";
        EXPECT_LE(inkRows, 13);
    }
}

}  // namespace
