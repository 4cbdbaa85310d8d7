// PLOT on the 8-pin printers, end to end: the printer bytes, the distance prompts, Esc
// between passes, failing destinations and the page preview.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "files_fixtures.h"
#include "plot_harness.h"

namespace {

using plottest::Bytes;
using plottest::Dot;
using plottest::PlotRun;

const std::string kStartAtTopLeft = "0 <Enter> 0 <Enter> x ";  // distances across and down, start

// Full-view corners (0, 0) and (299, 35) on EGA: the world from (0, 0) to (999, 104).
const std::string kThinArea = plottest::plotArea(0, 0, 299, 35);

// The area's top and left edges as drawing lines.
void edges(zx::Editor& ed, int top) {
    ed.drawing.appendLine(0, static_cast<int16_t>(top), 999, static_cast<int16_t>(top));
    ed.drawing.appendLine(0, static_cast<int16_t>(top), 0, 0);
}

std::set<Dot> edgeDots(int lastRow, int lastColumn) {
    std::set<Dot> dots;
    for (int r = 0; r <= lastRow; ++r) dots.insert({r, 0});
    for (int c = 0; c <= lastColumn; ++c) dots.insert({0, c});
    return dots;
}

const Bytes kEpsonNoMargin{0x1B, 'l', 0};

TEST(PlotPrint, BandsStripsAndBytes) {
    struct Case {
        const char* name;
        std::string corners;  // the PLOT command and its area
        int top;              // the area's top in world units
        std::string answers;  // orientation, width, length
        int widthDots, lengthRows;
    };
    const Case cases[] = {
        {"15 rows: one band", kThinArea, 104, "V 1 <Enter> <Enter> ", 120, 15},
        {"16 rows: two bands", plottest::plotArea(0, 0, 299, 37), 110, "V 1 <Enter> <Enter> ", 120, 16},
        {"431 rows: 27 bands from one walk", kThinArea, 104, "V 1 <Enter> L 2.9931 <Enter> ", 120, 431},
        {"432 rows: a 28th band from a second walk", kThinArea, 104, "V 1 <Enter> L 3 <Enter> ", 120, 432},
        {"8 inches: 960 columns a pass", kThinArea, 104, "V 8 <Enter> <Enter> ", 959, 120},
        // The world from y 30 to 134; the left edge runs on below the area, into the rows of
        // the last band (144 to 159) beyond lengthRows, which print blank.
        {"the last band blank beyond the area", plottest::plotArea(0, 10, 299, 45), 134,
         "V 1 <Enter> L 1 <Enter> ", 120, 144},
    };
    for (const Case& c : cases) {
        PlotRun r(c.corners + c.answers + kStartAtTopLeft);
        EXPECT_EQ(r.run([&](zx::Editor& ed) { edges(ed, c.top); }), 2) << c.name;
        const Bytes want = plottest::expectedPrint(c.widthDots, c.lengthRows, kEpsonNoMargin, 0, 22,
                                                   edgeDots(c.lengthRows, c.widthDots));
        const Bytes got = r.printed();
        EXPECT_EQ(got.size(), want.size()) << c.name;
        EXPECT_TRUE(got == want) << c.name;
        // Back on the PLOT screen.
        EXPECT_EQ(r.screens().back()[2], "            <V> Vertical  <H> Horizontal  <P> Printer  <ESC> Exit")
            << c.name;
    }
}

TEST(PlotPrint, DevicesMarginsAndLineEnds) {
    struct Case {
        const char* name;
        std::string device;  // keys on the PLOT screen before V
        std::string distances;
        Bytes margin;
        int lineEnds, bandFeed;
    };
    const Case cases[] = {
        {"Epson 216", "", "2 <Enter> 1 <Enter>", {0x1B, 'l', 20}, 6, 22},
        {"Epson 144", "P 2 ", "2 <Enter> 0 <Enter>", {0x1B, 'l', 20}, 0, 15},
        {"IBM", "P 3 ", "1 <Enter> 10 <Enter>", {0x1B, 'X', 10, 'P'}, 60, 22},
    };
    for (const Case& c : cases) {
        // Width 6: 720 columns; 104 world units along give 90 rows.
        PlotRun r(kThinArea + c.device + "V 6 <Enter> <Enter> " + c.distances + " x");
        EXPECT_EQ(r.run(), 2) << c.name;
        EXPECT_TRUE(r.printed() == plottest::expectedPrint(720, 90, c.margin, c.lineEnds, c.bandFeed, {}))
            << c.name;
    }
}

TEST(PlotPrint, DistanceRules) {
    struct Case {
        const char* name;
        std::string across, down;  // the answers typed, each ended by Enter
        int acrossAsked, downAsked;
        int margin, lineEnds;
    };
    // Width 6: at most 2 inches across; at most 10 down.
    const Case cases[] = {
        {"2 across is taken", "2", "0", 1, 1, 20, 0},
        {"3 across is asked again", "3 <Enter> 2", "0", 2, 1, 20, 0},
        {"1.5 counts as 0", "1.5", "0", 1, 1, 0, 0},
        {"an empty answer counts as 0", "", "", 1, 1, 0, 0},
        {"a negative one is asked again", "-1 <Enter> 1", "-2 <Enter> 1", 2, 2, 10, 6},
        {"10 down is 60 line ends", "0", "10", 1, 1, 0, 60},
        {"11 down is asked again; 3x counts as 0", "0", "11 <Enter> 3x", 1, 2, 0, 0},
    };
    const std::string acrossPrompt = "Enter distance across to start (in.):";
    const std::string downPrompt = "Enter distance down to start (in.):";
    for (const Case& c : cases) {
        PlotRun r(kThinArea + "V 6 <Enter> <Enter> " + c.across + " <Enter> " + c.down + " <Enter> x");
        EXPECT_EQ(r.run(), 2) << c.name;
        // A field is asked where its row shows the prompt alone and the rows below are empty.
        auto asked = [&r](int row, const std::string& prompt) {
            int n = 0;
            for (const auto& s : r.screens()) {
                bool below = true;
                for (int b = row + 1; b <= 13; ++b) below = below && s[static_cast<size_t>(b - 1)].empty();
                n += s[static_cast<size_t>(row - 1)] == prompt && below;
            }
            return n;
        };
        EXPECT_EQ(asked(9, acrossPrompt), c.acrossAsked) << c.name;
        EXPECT_EQ(asked(11, downPrompt), c.downAsked) << c.name;
        const Bytes margin{0x1B, 'l', static_cast<uint8_t>(c.margin)};
        EXPECT_TRUE(r.printed() == plottest::expectedPrint(720, 90, margin, c.lineEnds, 22, {})) << c.name;
    }
}

TEST(PlotPrint, EscAtAPromptPrintsNothing) {
    for (const std::string keys : {"<Esc>", "0 <Enter> <Esc>", "0 <Enter> 0 <Enter> <Esc>"}) {
        PlotRun r(kThinArea + "V 1 <Enter> <Enter> " + keys + " <Esc>");
        EXPECT_EQ(r.run(), 2) << keys;
        EXPECT_TRUE(r.printed().empty()) << keys;
        EXPECT_FALSE(r.screen.textMode) << keys;  // the last Esc left the PLOT screen
        EXPECT_EQ(r.screens().back()[2].substr(0, 15), "            <V>") << keys;
    }
}

TEST(PlotPrint, EscBetweenPassesStopsWithoutAReset) {
    struct Case {
        const char* name;
        int call;  // the look for a key while printing at which the key comes
        uint8_t key;
        size_t bands;  // whole bands sent before the stop
        bool oddPass;  // the stop came after the odd pass
    };
    const Case cases[] = {
        {"after the first even pass", 1, 27, 0, false},
        {"after the second odd pass", 4, 27, 1, true},
        {"after the third even pass", 5, 27, 2, false},
    };
    const int n = 121;  // columns: width 1 inch
    const size_t pass = 4 + n;
    const size_t band = 2 * pass + 8;
    for (const Case& c : cases) {
        PlotRun r(kThinArea + "V 1 <Enter> L 3 <Enter> " + kStartAtTopLeft);
        int calls = 0;
        r.console->onKeyWaiting = [&](plottest::PlotConsole& con) {
            if (!r.screen.textMode || plottest::textRow(r.screen, 13) != "<ESC> to stop printer") return;
            if (++calls == c.call) con.pushKeys({c.key});
        };
        EXPECT_EQ(r.run([](zx::Editor& ed) { edges(ed, 104); }), 2) << c.name;
        const Bytes full = plottest::expectedPrint(120, 432, kEpsonNoMargin, 0, 22, edgeDots(432, 120));
        const size_t stop = 2 + 3 + c.bands * band + (c.oddPass ? pass + 4 : 0) + pass;
        EXPECT_TRUE(r.printed() == Bytes(full.begin(), full.begin() + static_cast<long>(stop))) << c.name;
    }

    // Other keys are dropped and the print goes on.
    PlotRun r(kThinArea + "V 1 <Enter> <Enter> " + kStartAtTopLeft);
    r.console->onKeyWaiting = [&](plottest::PlotConsole& con) {
        if (r.screen.textMode && plottest::textRow(r.screen, 13) == "<ESC> to stop printer" &&
            !con.HeadlessConsole::keyWaiting())
            con.pushKeys({'q', 0, 72});
    };
    EXPECT_EQ(r.run(), 2);
    EXPECT_TRUE(r.printed() == plottest::expectedPrint(120, 15, kEpsonNoMargin, 0, 22, {}));
}

// A slow printer holds PLOT up in every send. Before each one the screen is presented, so
// that a window shows the print's state all the while: the start prompt before the set-up
// bytes, and "<ESC> to stop printer" before the first band of each strip, when the walk
// has just written it.
TEST(PlotPrint, TheScreenIsPresentedBeforeEverySend) {
    struct Shown {
        uint64_t generation;
        std::string row13;
        size_t printed;  // the bytes at the destination by then
    };
    PlotRun r(kThinArea + "V 1 <Enter> L 3 <Enter> " + kStartAtTopLeft);  // 28 bands, two walks
    std::vector<Shown> shown;
    r.console->onPresent = [&] {
        std::error_code ec;
        const auto size = std::filesystem::file_size(r.dir / "out.prn", ec);
        shown.push_back(
            {r.screen.generation, plottest::textRow(r.screen, 13), ec ? 0 : static_cast<size_t>(size)});
    };
    EXPECT_EQ(r.run([](zx::Editor& ed) { edges(ed, 104); }), 2);
    const size_t band = 2 * (4 + 121) + 8;  // two passes of 121 columns and their feeds
    const size_t all = r.printed().size();
    ASSERT_EQ(all, 5 + 28 * band + 4);  // ESC @ and the margin, 28 bands, ESC @ CR LF
    ASSERT_FALSE(shown.empty());

    // Each new screen as it was first presented: row 13 and the bytes sent by then.
    std::vector<std::pair<std::string, size_t>> changes;
    for (size_t i = 0; i < shown.size(); ++i)
        if (i == 0 || shown[i].generation != shown[i - 1].generation)
            changes.push_back({shown[i].row13, shown[i].printed});
    const std::vector<std::pair<std::string, size_t>> want = {
        {"Hit any key to start   <ESC> to exit", 0},
        {"<ESC> to stop printer", 5},              // after the set-up, before band 1
        {"<ESC> to stop printer", 5 + 27 * band},  // after the second walk, before band 28
    };
    EXPECT_EQ(changes, want);
    // The last send and the close come after a present too.
    EXPECT_EQ(shown.back().printed, all);
}

TEST(PlotPrint, AFailingPrinterIsReported) {
    const std::string keys = kThinArea + "V 1 <Enter> <Enter> " + kStartAtTopLeft + "y ";
    {
        SCOPED_TRACE("a destination that takes nothing");
        PlotRun r(keys, {}, false, "/dev/full");
        EXPECT_EQ(r.run(), 2);
        ASSERT_GE(r.screens().size(), 2u);
        const auto& error = r.screens()[r.screens().size() - 2];  // the key that answers the message
        EXPECT_EQ(error[12], "Printer error.  Hit any key");
        EXPECT_EQ(r.screens().back()[0], std::string(37, ' ') + "PLOT");  // the PLOT screen again
    }
    {
        SCOPED_TRACE("a write that fails among the graphics bytes");
        PlotRun r(kThinArea + "V 8 <Enter> L 20 <Enter> " + kStartAtTopLeft + "y ");
        int rc = 0;
        {
            zxtest::FileSizeLimit limit(6000);
            rc = r.run();
        }
        EXPECT_EQ(rc, 2);
        const Bytes got = r.printed();
        EXPECT_LE(got.size(), 6000u);
        EXPECT_GT(got.size(), 0u);
        ASSERT_GE(r.screens().size(), 2u);
        EXPECT_EQ(r.screens()[r.screens().size() - 2][12], "Printer error.  Hit any key");
    }
}

TEST(PlotPrint, PreviewOfEachPrint) {
    // Epson 144 one inch across and one down, at 120 pixels an inch both ways: the page
    // shifted by 120 pixels each way, the band's rows 5/6 of a pixel apart.
    PlotRun once(kThinArea + "P 2 V 1 <Enter> <Enter> 1 <Enter> 1 <Enter> x");
    EXPECT_EQ(once.run([&](zx::Editor& ed) {
        ed.previewFile = once.dir / "page.png";
        edges(ed, 110);  // beyond the area's top: the left edge from row 0
    }),
              2);
    const plottest::Picture page = plottest::readPicture(once.dir / "page.png");
    ASSERT_EQ(page.width, 960);
    EXPECT_EQ(page.height, 154);  // the line ends, one band, the last line end: 1 23/90 inches
    std::set<Dot> shown, want;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y)) shown.insert({y, x});
    for (int r = 120; r <= 133; ++r) want.insert({r, 120});  // 15 feeds of 1/144 inch: 12.5 pixels
    EXPECT_TRUE(shown == want);
    EXPECT_FALSE(zxtest::readBytes(once.dir / "page-1.png").size());

    // Two prints, Epson 144 and Epson 216, 432 rows: numbered, the 1/216 feed squashes.
    PlotRun twice(kThinArea + "P 2 V 1 <Enter> L 3 <Enter> " + kStartAtTopLeft + "P 1 V 1 <Enter> L 3 <Enter> " +
                  kStartAtTopLeft);
    EXPECT_EQ(twice.run([&](zx::Editor& ed) {
        ed.previewFile = twice.dir / "page.png";
        edges(ed, 104);
    }),
              2);
    EXPECT_TRUE(zxtest::readBytes(twice.dir / "page.png").empty());
    const plottest::Picture exact = plottest::readPicture(twice.dir / "page-1.png");
    const plottest::Picture squashed = plottest::readPicture(twice.dir / "page-2.png");
    auto lowest = [](const plottest::Picture& p) {
        int row = -1;
        for (int y = 0; y < p.height; ++y)
            if (p.at(0, y)) row = y;
        return row;
    };
    EXPECT_EQ(lowest(exact), 360);  // row 432 of 144 an inch, 3 inches down
    EXPECT_EQ(exact.height, 394);   // 28 bands of 16/144 inch and a line end of 1/6
    // Band 27's even pass starts 27 x 23/216 inch down: pixel 345 of 120 an inch.
    EXPECT_EQ(lowest(squashed), 345);
}

TEST(PlotPrint, TheProgramWritesThePreview) {
    zxtest::TempDir dir("zxplotprog");
    zxtest::writeText(dir / "keys.txt", kThinArea + "V 1 <Enter> <Enter> " + kStartAtTopLeft + "<Esc>");
    const std::string cmd = "cd '" + dir.path() +
                            "' && '" TEST_BUILD_DIR
                            "/zeltorix' --video=headless --keys=keys.txt "
                            "--printer=/dev/null --preview=page.png >out.txt 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const plottest::Picture page = plottest::readPicture(dir / "page.png");
    EXPECT_EQ(page.width, 960);
    // Epson 216: one band of 1 + 22 feed units and a line end of 1/6 inch, 59/216 inch,
    // at 120 pixels an inch.
    EXPECT_EQ(page.height, 33);
}

}  // namespace
