// PLOT end to end: the corners on the full view, the PLOT screen and its fields, the device
// menu, and the way back to graphics on each adapter, by keys and by mouse.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "editor/core/placement.h"
#include "editor/core/screen.h"
#include "editor/core/window.h"
#include "editor/plot/plot.h"
#include "editor/plot/plotscreen.h"
#include "harness.h"
#include "plot_harness.h"

namespace {

using plottest::PlotRun;

const std::string kPlotTitle = std::string(37, ' ') + "PLOT";
const std::string kPlotMenu = std::string(12, ' ') + "<V> Vertical  <H> Horizontal  <P> Printer  <ESC> Exit";
const std::string kWidthPrompt = "Enter drawing width (1..8 in.):";
const std::string kLengthPrompt = "Enter drawing length (1..20 in.):";
const std::string kScalePrompt = "    <RET> if OK  <L> set length  <ESC> to re-scale";

// Full-view corners (0, 12) and (30, 29) on EGA: the world from (0, 36) to (100, 86).
const std::string kSmallArea = plottest::plotArea(0, 12, 30, 29);

int16_t world(int cursor, int size) { return static_cast<int16_t>(zx::roundHalfAway(cursor * 999.0 / size)); }

// How many text screens show the width (or length) field asked anew: its prompt alone.
int asked(const PlotRun& r, int row, const std::string& prompt) {
    int n = 0;
    for (const auto& s : r.screens()) n += s[static_cast<size_t>(row - 1)] == prompt;
    return n;
}

TEST(PlotArea, CornersInAnyOrderGiveOneArea) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
    };
    const Case cases[] = {
        {"lower left, then upper right", 10, 20, 100, 200},
        {"upper right, then lower left", 100, 200, 10, 20},
        {"upper left, then lower right", 10, 200, 100, 20},
        {"the whole full view", 0, 0, 299, 335},
    };
    for (const Case& c : cases) {
        const std::string keys = "01 " + plottest::moves(150, 168, c.x1, c.y1) + "<Enter> " +
                                 plottest::moves(c.x1, c.y1, c.x2, c.y2) + "<Enter>";
        zxtest::HeadlessRun r(keys);
        r.run([&](zx::Editor& ed) {
            zx::PlotSetup s;
            EXPECT_FALSE(zx::pickPlotArea(ed, s)) << c.name;
            EXPECT_EQ(s.xMin, world(std::min(c.x1, c.x2), 299)) << c.name;
            EXPECT_EQ(s.xMax, world(std::max(c.x1, c.x2), 299)) << c.name;
            EXPECT_EQ(s.yMin, world(std::min(c.y1, c.y2), 335)) << c.name;
            EXPECT_EQ(s.yMax, world(std::max(c.y1, c.y2), 335)) << c.name;
        });
    }
}

TEST(PlotArea, PromptsMarksAndACornerInLine) {
    const std::string first = zxtest::statusFile("first"), second = zxtest::statusFile("second");
    // Corner 1 at (140, 158); a second corner with the same x, then one with the same y, are
    // asked again; then (160, 178).
    zxtest::HeadlessRun r("<status " + first + "> 01 <Left*10> <Down*10> <Enter> <status " + second +
                          "> <Up*5> <Enter> "
                          "<status " +
                          second + "> <Down*5> <Right*5> <Enter> <status " + second +
                          "> <Right*15> <Up*20> <Enter>");
    r.run([&](zx::Editor& ed) {
        ed.win.originX = 100;
        ed.win.originY = 50;
        zx::PlotSetup s;
        EXPECT_FALSE(zx::pickPlotArea(ed, s));
        EXPECT_EQ(s.xMin, world(140, 299));
        EXPECT_EQ(s.xMax, world(160, 299));
        EXPECT_EQ(s.yMin, world(158, 335));
        EXPECT_EQ(s.yMax, world(178, 335));
        // The window comes back; the cursor goes to its centre.
        EXPECT_EQ(ed.win.originX, 100);
        EXPECT_EQ(ed.win.originY, 50);
        EXPECT_EQ(ed.cursorX, 250);
        EXPECT_EQ(ed.cursorY, 218);
        // The first corner's marks stay on the full view; no outline of the window.
        const int b = ed.geo.areaBottom;
        EXPECT_EQ(r.pixel(5, b - 158), ed.settings.drawColour);
        EXPECT_EQ(r.pixel(280, 5), ed.settings.drawColour);
        EXPECT_EQ(r.pixel(zx::roundHalfAway(200 / zx::fullViewIx(ed)), b - 40), 0);
    });
    EXPECT_EQ(zxtest::readStatusFile(first).substr(11), "Command: PLOT   Corner 1");
    std::vector<std::string> lines;
    std::string text = zxtest::readStatusFile(second), line;
    for (char ch : text + "\n") {
        if (ch == '\n') {
            lines.push_back(line.size() > 11 ? line.substr(11) : line);
            line.clear();
        } else {
            line += ch;
        }
    }
    EXPECT_EQ(lines, std::vector<std::string>(3, "Command: PLOT   Corner 2"));
}

TEST(PlotArea, EscOrSpaceAtEitherCornerCancels) {
    for (const std::string keys :
         {"<Esc>", "<Space>", "<Right> <Enter> <Esc>", "<Right> <Enter> <Up> <Space>"}) {
        zxtest::HeadlessRun r(keys);
        r.run([&](zx::Editor& ed) {
            zx::PlotSetup s;
            EXPECT_TRUE(zx::pickPlotArea(ed, s)) << keys;
            EXPECT_EQ(ed.win.originX, 0) << keys;
            EXPECT_EQ(ed.cursorX, ed.win.halfWidth) << keys;
        });
    }
}

TEST(PlotCommand, EndsWithTheDrawingRedrawnAndTheSwitchesAsBefore) {
    struct Case {
        const char* name;
        std::string keys;
    };
    const Case cases[] = {
        {"Esc at the first corner", zxtest::menuKeys("Plot") + "<Esc>"},
        {"Esc at the second corner", zxtest::menuKeys("Plot") + "<Enter> <Esc>"},
        {"Esc on the PLOT screen", plottest::plotWholeWorld() + "<Esc>"},
    };
    for (const Case& c : cases) {
        PlotRun r(c.keys + " <Right>");
        EXPECT_EQ(r.run([](zx::Editor& ed) {
            ed.settings.stepping = false;
            ed.drawing.appendLine(10, 100, 200, 100);
        }),
                  2)
            << c.name;
        EXPECT_FALSE(r.screen.textMode) << c.name;
        EXPECT_FALSE(r.ed->settings.stepping) << c.name;
        EXPECT_TRUE(r.ed->settings.showCoordinates) << c.name;
        EXPECT_EQ(r.pixel(zx::worldToScreenX(*r.ed, 150), zx::worldToScreenY(*r.ed, 100)),
                  r.ed->settings.drawColour)
            << c.name;
        EXPECT_EQ(r.ed->win.originX, 0) << c.name;
        EXPECT_EQ(plat::readStatusLine(r.screen).substr(11), "Command:") << c.name;
    }
}

TEST(PlotScreen, TextsAtTheirColumnsAndRows) {
    PlotRun r(kSmallArea + "V 5 <Enter> <Enter> <Esc> H 5 <Enter> L 12 <Enter>");
    EXPECT_EQ(r.run(), 2);
    const auto& s = r.screens();
    ASSERT_GE(s.size(), 8u);
    EXPECT_EQ(s[0][0], kPlotTitle);
    EXPECT_EQ(s[0][2], kPlotMenu);
    for (size_t row = 3; row < 25; ++row) EXPECT_EQ(s[0][row], "") << row;
    EXPECT_EQ(s[1][2], kPlotMenu + "  V");  // the letter right after the menu line
    EXPECT_EQ(s[1][4], kWidthPrompt);
    // 100 across and 50 along at 5 inches: 2.5 inches long.
    EXPECT_EQ(s[3][6], "Length =  2.50 in." + kScalePrompt);
    EXPECT_EQ(s[4][6], "Length =  2.50 in.");  // the distance prompt: the rest of row 7 cleared
    EXPECT_EQ(s[4][8], "Enter distance across to start (in.):");
    EXPECT_EQ(s[5][0], kPlotTitle);  // Esc there: the PLOT screen again
    EXPECT_EQ(s[6][2], kPlotMenu + "  H");
    EXPECT_EQ(s[8][6], "Length = 10.00 in." + kScalePrompt);  // H: 100 along, 50 across
    EXPECT_EQ(s[9][6], kLengthPrompt);
}

// A narrow tall area at a large width is thousands of inches long; the rows (and HP-GL's
// units) are held at the largest plot coordinate, and the screen says what prints.
TEST(PlotScreen, ALengthBeyondThePlotRangeIsShownAsPrinted) {
    // Full-view columns 100 and 101 on EGA: the world from x 334 to 337, y 0 to 999.
    const std::string narrow = plottest::plotArea(100, 0, 101, 335);
    struct Case {
        const char* name;
        std::string device;  // keys on the PLOT screen before V
        std::string length;
    };
    const Case cases[] = {
        {"8-pin: 32767 rows", "", "227.55"},
        {"HP-GL: 32767 units", "P 4 ", "32.77"},
        {"HP-GL back to the 8-pin", "P 4 P 1 ", "227.55"},
    };
    for (const Case& c : cases) {
        PlotRun r(narrow + c.device + "V 8 <Enter> <Enter> <Esc> <Esc>");
        EXPECT_EQ(r.run(), 2) << c.name;
        EXPECT_EQ(r.screensShowing(7, "Length = " + c.length + " in." + kScalePrompt), 1) << c.name;
        EXPECT_EQ(r.screensShowing(7, "Length = " + c.length + " in."), 1)
            << c.name << ": the figure kept whole";
    }
    // Within the range the figure is the length the scales give, for HP-GL too.
    PlotRun r(kSmallArea + "P 4 V 8 <Enter> <Esc> <Esc>");
    EXPECT_EQ(r.run(), 2);
    EXPECT_EQ(r.screensShowing(7, "Length =  4.00 in." + kScalePrompt), 1);
}

TEST(PlotScreen, WidthAnswers) {
    struct Case {
        const char* name;
        std::string answers;  // each ended by Enter
        int asked;
        std::string length;  // the figure then shown
    };
    const Case cases[] = {
        {"1 is taken", "1", 1, " 0.50"},
        {"8 is taken: 959 dots", "8", 1, " 4.00"},
        {"0.99 is asked again", "0.99 <Enter> 2", 2, " 1.00"},
        {"8.01 is asked again", "8.01 <Enter> 2", 2, " 1.00"},
        {"3x reads 0 and is asked again", "3x <Enter> 3", 2, " 1.50"},
        {"a blank after the number reads 0", "3<Space> <Enter> 3", 2, " 1.50"},
    };
    for (const Case& c : cases) {
        PlotRun r(kSmallArea + "V " + c.answers + " <Enter> <Esc> <Esc>");
        EXPECT_EQ(r.run(), 2) << c.name;
        EXPECT_EQ(asked(r, 5, kWidthPrompt), c.asked) << c.name;
        EXPECT_EQ(r.screensShowing(7, "Length = " + c.length + " in." + kScalePrompt), 1) << c.name;
        EXPECT_FALSE(r.screen.textMode) << c.name;
    }

    // An empty answer goes back to the PLOT screen.
    PlotRun r(kSmallArea + "V <Enter> H 2 <Enter>");
    EXPECT_EQ(r.run(), 2);
    EXPECT_EQ(r.screensShowing(3, kPlotMenu), 2);  // the PLOT screen, first and again
    EXPECT_EQ(r.screens().back()[2], kPlotMenu + "  H");
}

TEST(PlotScreen, LengthAnswers) {
    struct Case {
        const char* name;
        std::string answers;
        int asked;
        std::string record;  // the area's left edge in the plot file
    };
    const Case cases[] = {
        {"20 is taken", "20", 1, "PD 19999,0;"},
        {"1 is taken", "1", 1, "PD 1000,0;"},
        {"12x is asked again", "12x <Enter> 1", 2, "PD 1000,0;"},
        {"21 and 0.5 are asked again", "21 <Enter> 0.5 <Enter> 2.5", 3, "PD 2500,0;"},
        {"without a length: as worked out", "", 0, "PD 2500,0;"},
    };
    for (const Case& c : cases) {
        const std::string length = c.answers.empty() ? "<Enter> " : "l " + c.answers + " <Enter> ";
        PlotRun r(kSmallArea + "P 4 V 5 <Enter> " + length + "t <Enter>");
        EXPECT_EQ(r.run([](zx::Editor& ed) { ed.drawing.appendLine(0, 86, 0, 36); }), 2) << c.name;
        EXPECT_EQ(asked(r, 7, kLengthPrompt), c.asked) << c.name;
        EXPECT_EQ(zxtest::readText(r.dir / "t.PLT"), "IN SP 1;\r\n" + c.record + "\r\nPU 0,0; SP;\r\n")
            << c.name;
    }

    // Empty: the PLOT screen again, the area unchanged for the next output.
    PlotRun r(kSmallArea + "P 4 V 5 <Enter> L <Enter> V 5 <Enter> <Enter> t <Enter>");
    EXPECT_EQ(r.run([](zx::Editor& ed) { ed.drawing.appendLine(0, 86, 0, 36); }), 2);
    // The PLOT screen's row 3 at its first key, in the device menu, after it, after the empty
    // length and after the file.
    EXPECT_EQ(r.screensShowing(3, kPlotMenu), 5);
    EXPECT_EQ(zxtest::readText(r.dir / "t.PLT"), "IN SP 1;\r\nPD 2500,0;\r\nPU 0,0; SP;\r\n");
}

TEST(PlotScreen, AnswersStandRightAfterTheirPrompts) {
    // The prompts end in their blanks: each answer is echoed one or two columns after them.
    PlotRun r(kSmallArea + "V 5 <Enter> L 12 <Enter> 0 <Enter> 0 <Enter> <Esc> <Esc>");
    EXPECT_EQ(r.run(), 2);
    EXPECT_GE(r.screensShowing(5, kWidthPrompt + "  5"), 1);
    EXPECT_GE(r.screensShowing(7, kLengthPrompt + "  12"), 1);
    EXPECT_GE(r.screensShowing(9, "Enter distance across to start (in.): 0"), 1);
    EXPECT_GE(r.screensShowing(11, "Enter distance down to start (in.): 0"), 1);
    EXPECT_EQ(r.screensShowing(13, "Hit any key to start   <ESC> to exit"), 1);
    EXPECT_TRUE(r.printed().empty());  // Esc there: nothing printed
}

TEST(PlotScreen, EscInTheWidthOrLengthFieldTakesWhatWasTyped) {
    // Only an empty answer goes back to the PLOT screen; Esc ends the field like Enter.
    struct Case {
        const char* name;
        std::string answers;
        std::string record;  // the area's left edge in the plot file
    };
    const Case cases[] = {
        {"a width ended by Esc", "5 <Esc> <Enter>", "PD 2500,0;"},
        {"a length ended by Esc", "5 <Enter> L 5 <Esc>", "PD 5000,0;"},
        {"Esc at once: the PLOT screen, then a width", "<Esc> V 5 <Enter> <Enter>", "PD 2500,0;"},
    };
    for (const Case& c : cases) {
        PlotRun r(kSmallArea + "P 4 V " + c.answers + " t <Enter>");
        EXPECT_EQ(r.run([](zx::Editor& ed) { ed.drawing.appendLine(0, 86, 0, 36); }), 2) << c.name;
        EXPECT_EQ(zxtest::readText(r.dir / "t.PLT"), "IN SP 1;\r\n" + c.record + "\r\nPU 0,0; SP;\r\n")
            << c.name;
    }
}

TEST(PlotScreen, TheDeviceMenuAndItsMark) {
    // Device 3 chosen; the menu again (3 marked) left with Enter, and with Esc; a digit out of
    // range and a letter are ignored; then, after leaving PLOT, a second PLOT shows 3 marked.
    // The menu's highlight stays on Plot: the second PLOT is Enter alone.
    PlotRun r(plottest::plotWholeWorld() + "P 3 P <Enter> P 5 x <Esc> <Esc> <Enter> " +
              plottest::cornerKeys(0, 0, 299, 335) + "P 1");
    EXPECT_EQ(r.run(), 2);
    const auto& s = r.screens();
    std::vector<size_t> menus;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i][9] == "  Select:") menus.push_back(i);
    ASSERT_EQ(menus.size(), 6u);  // the last three keys of the second menu read on the same screen
    const std::vector<std::string> rows = {"  <1> Epson 216", "  <2> Epson 144", "  <3> IBM", "  <4> HPGL file"};
    auto marked = [&](size_t screen) {
        int mark = 0;
        for (int d = 0; d < 4; ++d) {
            std::string want = rows[static_cast<size_t>(d)];
            const std::string got = s[screen][static_cast<size_t>(4 + d)];
            if (got == "*" + want.substr(1)) {
                mark = d + 1;
            } else {
                EXPECT_EQ(got, want) << screen;
            }
        }
        return mark;
    };
    EXPECT_EQ(marked(menus[0]), 1);
    EXPECT_EQ(marked(menus[1]), 3);
    EXPECT_EQ(marked(menus[2]), 3);
    EXPECT_EQ(marked(menus[5]), 3);  // the later PLOT command
    EXPECT_EQ(s[menus[0]][0], kPlotTitle);
    EXPECT_EQ(s[menus[0] + 1][4], "");  // the PLOT screen drawn again after the choice
    EXPECT_EQ(r.ed->settings.plotDevice, 1);

    // The device from the command line.
    PlotRun arg(plottest::plotWholeWorld() + "P", {"linechar", "electron", "15", "4"});
    EXPECT_EQ(arg.run(), 2);
    EXPECT_EQ(arg.screens().back()[7], "* <4> HPGL file");
}

TEST(PlotScreen, ArrowKeysAreNoLetters) {
    // Up is 0 and 72 ("H"), Down 0 and 80 ("P"): neither chooses anything.
    PlotRun r(plottest::plotWholeWorld() + "<Up> <Down> <Left> <Right> v");
    EXPECT_EQ(r.run(), 2);
    EXPECT_EQ(r.screensShowing(10, "  Select:"), 0);
    EXPECT_EQ(r.screens().back()[2], kPlotMenu + "  V");
}

TEST(PlotScreen, ProgressOnRowThirteen) {
    PlotRun r("");
    r.run([&](zx::Editor& ed) {
        ed.gfx.restoreCrtMode();
        zx::ScreenMonitor printing(ed, "Line: ", true);
        printing.walkStarting();
        EXPECT_EQ(plottest::textRow(r.screen, 13), "Line:");
        printing.segmentsCounted(12);
        EXPECT_EQ(plottest::textRow(r.screen, 13), "Line:    12");
        printing.segmentsCounted(123456);
        EXPECT_EQ(plottest::textRow(r.screen, 13), "Line: 123456");
        printing.walkEnded();
        EXPECT_EQ(plottest::textRow(r.screen, 13), "<ESC> to stop printer");
        EXPECT_FALSE(printing.stopRequested());
        r.console->pushKeys({27});
        EXPECT_TRUE(printing.stopRequested());

        zx::ScreenMonitor file(ed, "Line:", false);
        file.walkStarting();
        file.segmentsCounted(24);
        file.walkEnded();
        EXPECT_EQ(plottest::textRow(r.screen, 13), "Line:    24");
        r.console->pushKeys({27});
        EXPECT_FALSE(file.stopRequested());
    });
}

// The adapters: the geometry of the pick, and the colours after the PLOT screen.
TEST(PlotCommand, OnEveryAdapter) {
    struct Case {
        const char* name;
        std::string driver;
        std::string before;  // keys before PLOT
    };
    const Case cases[] = {
        {"EGA", "3", ""},
        {"EGA after F2", "3", "<F2> "},
        {"EGA with the grid's colour changed", "3", "<F4> <F2> <F4> "},
        {"VGA", "9", ""},
        {"CGA after F2", "1", "<F2> <F2> "},
        {"MCGA", "2", ""},
        {"Hercules", "7", ""},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> args = {"linechar", "electron", "15", "4", c.driver};
        zxtest::HeadlessRun probe(c.before, args);
        ASSERT_EQ(probe.run(), 2) << c.name;
        const zx::ViewWindow w = probe.ed->win;
        // The whole full view, then the file and back to graphics.
        PlotRun r(c.before + plottest::plotArea(0, 0, w.width, w.height, w.halfWidth, w.halfHeight) +
                      "V 8 <Enter> <Enter> t <Enter> <Esc>",
                  args);
        EXPECT_EQ(r.run([](zx::Editor& ed) { ed.drawing.appendLine(0, 999, 999, 999); }), 2) << c.name;
        EXPECT_EQ(zxtest::readText(r.dir / "t.PLT"), "IN SP 1;\r\nPD 0,7991;\r\nPU 0,0; SP;\r\n") << c.name;
        EXPECT_FALSE(r.screen.textMode) << c.name;
        for (size_t i = 0; i < 16; ++i)
            EXPECT_EQ(r.screen.rgb[i], probe.screen.rgb[i]) << c.name << " colour " << i;
        EXPECT_EQ(r.gfx.getColor(), r.ed->settings.drawColour) << c.name;
        EXPECT_EQ(r.gfx.getBkColor(), probe.gfx.getBkColor()) << c.name;
        EXPECT_EQ(r.ed->cursorX, w.halfWidth) << c.name;
        EXPECT_EQ(r.ed->cursorY, w.halfHeight) << c.name;
    }
}

TEST(PlotCommand, ByMouse) {
    // Corners by mouse: each movement is one step of 10; the buttons are Enter and Esc. On the
    // PLOT screen a movement chooses nothing; the right button leaves it.
    PlotRun r(zxtest::menuKeys("Plot") +
                  "<mouse 20 0> <lclick> <mouse 20 -20> <lclick> <mouse 0 -20> <mouse 0 20> "
                  "V 5 <Enter> <lclick> t <lclick> <rclick>",
              {"linechar", "electron", "15", "4"}, true);
    EXPECT_EQ(r.run([](zx::Editor& ed) { ed.drawing.appendLine(535, 531, 568, 531); }), 2);
    EXPECT_EQ(r.screensShowing(10, "  Select:"), 0);
    // The area from (160, 168) to (170, 178): (535, 501) to (568, 531); its top edge at 5 inches.
    EXPECT_EQ(zxtest::readText(r.dir / "t.PLT"), "IN SP 1;\r\nPD 0,5000;\r\nPU 0,0; SP;\r\n");
    EXPECT_FALSE(r.screen.textMode);
}

}  // namespace
