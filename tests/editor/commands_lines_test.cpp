// DRLIN and ERLIN driven through the menu with key scripts on the headless platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "menu.h"

namespace {

using zxtest::HeadlessRun;

// Keys appended to these prefixes go to the command they start. Unless a callback moves it, the
// cursor begins at (150, 168), and one arrow step is 10 units.
const std::string kDrlin = zxtest::menuKeys("Drlin");
const std::string kErlin = zxtest::menuKeys("Erlin");
// The command's row (still running), and the row a Down typed after it has ended reaches.
const int kDrlinRow = zxtest::menuRow("Drlin"), kBelowDrlin = kDrlinRow + 1;
const int kErlinRow = zxtest::menuRow("Erlin"), kBelowErlin = kErlinRow + 1;

using zxtest::readStatusFile;
using zxtest::redrawAsMainLoop;
using zxtest::statusFile;

// The order of the table counts, because new lines are appended at its end and ERLIN searches the
// newest first. Line numbers start at 1. The ASSERT on the count ends this helper before a missing
// line could be read.
void expectLines(const zx::Drawing& d, const std::vector<zx::DrawingLine>& want) {
    ASSERT_EQ(d.lineCount(), static_cast<int>(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        const zx::DrawingLine l = d.line(static_cast<int>(i) + 1);
        const zx::DrawingLine& w = want[i];
        EXPECT_EQ(l.x1, w.x1) << "line " << i + 1;
        EXPECT_EQ(l.y1, w.y1) << "line " << i + 1;
        EXPECT_EQ(l.x2, w.x2) << "line " << i + 1;
        EXPECT_EQ(l.y2, w.y2) << "line " << i + 1;
        EXPECT_EQ(l.orientation, w.orientation) << "line " << i + 1;
    }
}

// ---------------------------------------------------------------- DRLIN

TEST(Drlin, StoresAndDrawsLinesWithTheirOrientationCodes) {
    // Each pair of Enters gives a start and an end. The arrows lead from (10, 40) to (60, 40),
    // back and up to (10, 90), then back and on to (60, 90), which yields the codes 1, 2 and 0 in
    // that order. After each line DRLIN asks for a new start, so an Esc is needed to leave it.
    HeadlessRun r(kDrlin +
                  "<Enter> <Right*5> <Enter>"
                  " <Left*5> <Enter> <Up*5> <Enter>"
                  " <Down*5> <Enter> <Right*5> <Up*5> <Enter> <Esc> <Down>");
    ASSERT_EQ(r.run([](zx::Editor& ed) {
        ed.cursorX = 10;
        ed.cursorY = 40;
    }),
              2);
    expectLines(r.ed->drawing, {{10, 40, 60, 40, 1}, {10, 40, 10, 90, 2}, {10, 40, 60, 90, 0}});
    const int colour = r.ed->settings.drawColour;
    EXPECT_EQ(r.worldPixel(35, 40), colour);
    EXPECT_EQ(r.worldPixel(60, 40), colour);
    EXPECT_EQ(r.worldPixel(10, 65), colour);
    EXPECT_EQ(r.worldPixel(35, 65), colour);  // the oblique line's middle
    // This point lies 5 below the oblique line and 20 above the horizontal one, so it must stay
    // dark.
    EXPECT_EQ(r.worldPixel(35, 60), 0);
    EXPECT_EQ(r.ed->settings.menuRow, kBelowDrlin) << "Esc at Start ends DRLIN; Down reaches the menu";
}

// The table holds 100 lines. When it is full DRLIN ends at once; with 99 it stores one more and
// then ends. With 98 a place remains after storing, so DRLIN asks for another start and takes the
// Down itself, leaving the menu row unchanged.
TEST(Drlin, FullLineTableEndsTheCommand) {
    struct Case {
        int preloaded;
        int lines;
        int menuRow;  // kBelowDrlin: the Down after the keys reached the menu, so DRLIN had ended
    };
    const Case cases[] = {{100, 100, kBelowDrlin}, {99, 100, kBelowDrlin}, {98, 99, kDrlinRow}};
    for (const Case& c : cases) {
        const std::string script = kDrlin + (c.preloaded == 100 ? "<Down>" : "<Enter> <Right*5> <Enter> <Down>");
        HeadlessRun r(script);
        ASSERT_EQ(r.run([&](zx::Editor& ed) {
            // The preloaded lines stand at y 900 to 950, far from row 168, so they cannot light
            // the pixel checked below.
            for (int i = 0; i < c.preloaded; ++i)
                ed.drawing.appendLine(static_cast<int16_t>(i), 900, static_cast<int16_t>(i), 950);
        }),
                  2);
        EXPECT_EQ(r.ed->drawing.lineCount(), c.lines) << c.preloaded << " lines before";
        EXPECT_EQ(r.ed->settings.menuRow, c.menuRow) << c.preloaded << " lines before";
        if (c.preloaded < 100) {
            const zx::DrawingLine last = r.ed->drawing.line(c.preloaded + 1);
            EXPECT_EQ(last.x1, 150);
            EXPECT_EQ(last.x2, 200);
            EXPECT_EQ(r.worldPixel(175, 168), r.ed->settings.drawColour) << "drawn before ending";
        }
    }
}

TEST(Drlin, StartMarkerShowsWhileTheEndIsPicked) {
    // The script runs out while the end is still being picked. The cursor has moved on to (200,
    // 218), as the status shows, while the marker stays at the start point.
    HeadlessRun r(kDrlin + "<Enter> <Right*5> <Up*5>");
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(r.worldPixel(150, 168), r.ed->settings.drawColour);
    EXPECT_EQ(r.status(), "200  218   Command: DRLIN   End    <W> changes window");
}

// A single Esc ends DRLIN at either prompt. An end equal to the start only drops that start and
// returns to the Start prompt, so the third script needs an Esc of its own before the Down can
// reach the menu.
TEST(Drlin, SamePointOrEscClearsTheMarkerAndStoresNothing) {
    struct Case {
        const char* what;
        const char* script;  // after DRLIN is picked
    };
    const Case cases[] = {
        {"Esc at Start", "<Esc> <Down>"},
        {"Esc at End", "<Enter> <Right*5> <Up*5> <Esc> <Down>"},
        {"end on the start point, then Esc at Start", "<Enter> <Enter> <Esc> <Down>"},
    };
    for (const Case& c : cases) {
        HeadlessRun r(kDrlin + c.script);
        ASSERT_EQ(r.run(), 2) << c.what;
        EXPECT_EQ(r.ed->drawing.lineCount(), 0) << c.what;
        EXPECT_EQ(r.worldPixel(150, 168), 0) << c.what;
        EXPECT_EQ(r.ed->settings.menuRow, kBelowDrlin) << c.what;
    }
}

TEST(Drlin, SamePointAsksForTheStartAgain) {
    const std::string f = statusFile("again");
    HeadlessRun r(kDrlin + "<Enter> <Enter> <status " + f + "> <Right*5> <Enter> <Up*5> <Enter> <Esc>");
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(readStatusFile(f), "150  168   Command: DRLIN   Start");
    // The stored line begins at (200, 168), so the dropped first start at (150, 168) has left
    // nothing behind.
    expectLines(r.ed->drawing, {{200, 168, 200, 218, 2}});
}

TEST(Drlin, WindowChangeAtTheEndPointKeepsTheStartPoint) {
    const std::string f = statusFile("window");
    // W, then NEWIN centres the window on (200, 168) and is left with Esc.
    HeadlessRun r(kDrlin + "<Enter> W <Right*5> <Enter> <Esc> <status " + f + "> <Right*5> <Enter> <Esc>");
    ASSERT_EQ(r.run(), 2);
    // The window is 300 units wide, so centring on 200 puts its left edge at 50.
    EXPECT_EQ(r.ed->win.originX, 50);
    EXPECT_EQ(r.ed->win.originY, 0);
    EXPECT_EQ(readStatusFile(f), "200  168   Command: DRLIN   End    <W> changes window");
    expectLines(r.ed->drawing, {{150, 168, 250, 168, 1}});
    // There are two pixels to a unit across: x 150 is at (150 - 50) * 2 = 200 and x 250 at 400.
    // Column 198 is one unit left of the start and must be dark.
    EXPECT_EQ(r.pixel(200, 167), r.ed->settings.drawColour) << "start point in the new window";
    EXPECT_EQ(r.pixel(400, 167), r.ed->settings.drawColour);
    EXPECT_EQ(r.pixel(198, 167), 0);
}

TEST(Drlin, MarkerOfAStartPointMovedOutOfViewLeavesTheMenuAlone) {
    // The start point (500, 323) lies at screen (600, 12) after the window change: inside
    // the highlighted menu row, outside the DrawingArea.
    HeadlessRun r(kDrlin + "<Enter> W <Left*15> <Down*20> <Enter> <Esc> <Esc>");
    // Taken in the callback, before the keys run, so it holds the menu pixel as it was without any
    // marker.
    uint8_t before = 0;
    ASSERT_EQ(r.run([&](zx::Editor& ed) {
        ed.win.originX = 300;
        ed.cursorX = 500;
        ed.cursorY = 323;
        before = r.pixel(600, 12);
    }),
              2);
    // The point falls on (600, 12) only with this origin, so the test stops if the window went
    // elsewhere. Centring on (350, 123) gives originX 350 - 150 = 200; originY would come to -45
    // and is expected to be held at 0.
    ASSERT_EQ(r.ed->win.originX, 200);
    ASSERT_EQ(r.ed->win.originY, 0);
    // The pixel has to be lit beforehand, or a marker erased to 0 there would go unnoticed.
    EXPECT_NE(before, 0);
    EXPECT_EQ(r.pixel(600, 12), before);
    EXPECT_EQ(r.ed->drawing.lineCount(), 0);
}

// ---------------------------------------------------------------- ERLIN

void twoCandidates(zx::Editor& ed) {
    // The pick at (150, 100) is on the first line and 1 unit from the second, so both are within
    // the tolerance of 2 and only their order in the table decides. An implementation that took
    // the nearest line would erase the wrong one.
    ed.drawing.appendLine(100, 100, 200, 100);
    ed.drawing.appendLine(100, 101, 200, 101);
    redrawAsMainLoop(ed);
    ed.cursorX = 150;
    ed.cursorY = 100;
}

TEST(Erlin, ErasesTheNewestLineUnderThePickFirst) {
    struct Case {
        const char* script;  // after ERLIN is picked
        std::vector<zx::DrawingLine> left;
        int menuRow;
    };
    const Case cases[] = {
        {"<Enter>", {{100, 100, 200, 100, 1}}, kErlinRow},
        // The second pick erases the other; the empty table ends ERLIN, so Down reaches the menu.
        {"<Enter> <Enter> <Down>", {}, kBelowErlin},
    };
    for (const Case& c : cases) {
        HeadlessRun r(kErlin + c.script);
        ASSERT_EQ(r.run(twoCandidates), 2) << c.script;
        expectLines(r.ed->drawing, c.left);
        EXPECT_EQ(r.ed->settings.menuRow, c.menuRow) << c.script;
    }
}

TEST(Erlin, PickThatHitsNothingAsksAgainWithoutPrompt) {
    const std::string f = statusFile("miss");
    // Five steps up take the cursor from (150, 100) to (150, 150). The script ends without Esc, so
    // the status belongs to ERLIN waiting for the next pick.
    HeadlessRun r(kErlin + "<Up*5> <Enter> <status " + f + ">");
    ASSERT_EQ(r.run(twoCandidates), 2);  // the pick at (150, 150) is 49 above both lines
    EXPECT_EQ(r.ed->drawing.lineCount(), 2);
    EXPECT_EQ(readStatusFile(f), "150  150   Command: ERLIN");
}

TEST(Erlin, EmptyTableEndsAtOnce) {
    // Without lines ERLIN returns before asking for a pick, and the Down moves the menu.
    HeadlessRun r(kErlin + "<Down>");
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(r.ed->settings.menuRow, kBelowErlin);
}

// Erasing darkens all pixels of the picked line, including the one at (150, 100) that the vertical
// line shares. The vertical line stays whole in the table, so a redraw fills the gap. It is 30
// units from the pick and cannot be hit itself.
TEST(Erlin, SharedPixelsStayDarkUntilTheNextRedraw) {
    // A horizontal line crossed by a vertical one; the pick at (120, 100) hits only the first.
    struct Case {
        std::string script;  // after ERLIN is picked
        uint8_t crossing;
    };
    const uint8_t lit = 15;
    const Case cases[] = {
        {"<Enter> <Esc>", 0}, {"<Enter> <Esc> " + zxtest::menuKeys("Rdraw", "Erlin"), lit},  // then Rdraw
    };
    for (const Case& c : cases) {
        HeadlessRun r(kErlin + c.script);
        ASSERT_EQ(r.run([](zx::Editor& ed) {
            ed.drawing.appendLine(100, 100, 200, 100);
            ed.drawing.appendLine(150, 50, 150, 150);
            redrawAsMainLoop(ed);
            ed.cursorX = 120;
            ed.cursorY = 100;
        }),
                  2);
        // The cases are built before any editor exists, so they use a fixed colour; this stops the
        // test if the drawing colour differs from it.
        ASSERT_EQ(r.ed->settings.drawColour, lit);
        expectLines(r.ed->drawing, {{150, 50, 150, 150, 2}});
        EXPECT_EQ(r.worldPixel(150, 100), c.crossing) << c.script;
        EXPECT_EQ(r.worldPixel(120, 100), 0) << c.script;
        EXPECT_EQ(r.worldPixel(180, 100), 0) << c.script;
        // A point of the vertical line away from the crossing stays lit in both cases, which shows
        // that only the shared pixel was lost.
        EXPECT_EQ(r.worldPixel(150, 120), lit) << c.script;
    }
}

}  // namespace
