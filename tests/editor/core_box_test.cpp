// Box selection: the corners and their guide lines, the records inside the box, the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/box.h"
#include "editor/core/input.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "harness.h"

namespace {

using zx::BoxSelection;
using zx::Drawing;
using zxtest::HeadlessRun;
using zxtest::redrawAsMainLoop;

// The rows of the screen above the StatusLine: the DrawingArea, its frame and the menu.
std::vector<uint8_t> aboveStatus(const HeadlessRun& r) {
    const auto& px = r.screen.fb.pixels;
    // Rows run from 0 to maxY, so this count drops the bottom eight, the height of the StatusLine.
    // Its text differs between runs that should otherwise look alike.
    const size_t rows = static_cast<size_t>(r.ed->geo.maxY - 7);
    return {px.begin(), px.begin() + static_cast<long>(rows * static_cast<size_t>(r.ed->geo.maxX + 1))};
}

// The main loop's state when it has started a command: the pen at column 21, its name written.
void asCommand(zx::Editor& ed, const char* name) {
    // Characters are 8 pixels wide. The coordinates take 11 columns and "Command: " takes 9, so
    // the name starts after 20 columns.
    ed.gfx.moveTo(8 * 20, zx::statusY(ed));
    zx::writeStatus(ed, name);
}

// A line counts when both its ends are inside or on the edge of the box; a symbol or label counts
// by its own point. The records left out of the box (100, 50) to (200, 150) miss it by exactly one
// unit.
TEST(BoxSelection, RecordsInsideTheBoxBoundsInclusive) {
    Drawing d;
    d.appendLine(100, 50, 200, 150);     // 1: corner to corner
    d.appendLine(99, 60, 150, 60);       // 2: one end left of the box
    d.appendLine(150, 150, 150, 50);     // 3: ends in the other order
    d.appendLine(100, 50, 201, 50);      // 4: one end right of the box
    d.appendLine(120, 151, 130, 140);    // 5: one end above
    d.appendLine(120, 49, 120, 60);      // 6: one end below
    d.appendLine(110, 60, 190, 140);     // 7: well inside
    d.appendSymbol(100, 150, 1, 0, 10);  // 1: on the upper-left corner, lines reach outside
    d.appendSymbol(201, 100, 1, 0, 10);  // 2
    d.appendSymbol(150, 49, 1, 0, 10);   // 3
    d.appendSymbol(200, 50, 1, 0, 10);   // 4: lower-right corner
    d.appendLabel(100, 50, 1, "A");
    d.appendLabel(99, 100, 1, "B");
    d.appendLabel(200, 150, 1, "C");
    d.appendLabel(150, 151, 1, "D");

    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        int left, bottom, right, top;
        std::vector<int> lines, symbols, labels;
    };
    // The numbers after each name are the two corners as picked, then the expected left, bottom,
    // right and top, then the record numbers, which count from 1. The "one unit wider" box takes
    // in every near miss.
    const Case cases[] = {
        {"corners from lower right to upper left", 200, 50, 100, 150, 100, 50, 200, 150, {1, 3, 7}, {1, 4}, {1, 3}},
        {"corners from lower left to upper right", 100, 50, 200, 150, 100, 50, 200, 150, {1, 3, 7}, {1, 4}, {1, 3}},
        {"one point", 200, 50, 200, 50, 200, 50, 200, 50, {}, {4}, {}},
        {"one point on a label", 100, 50, 100, 50, 100, 50, 100, 50, {}, {}, {1}},
        {"one unit wider", 99, 49, 201, 151, 99, 49, 201, 151, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"empty", 500, 500, 600, 600, 500, 500, 600, 600, {}, {}, {}},
    };
    for (const Case& c : cases) {
        BoxSelection box;
        zx::collectBox(d, c.x1, c.y1, c.x2, c.y2, box);
        EXPECT_EQ(box.x1, c.left) << c.what;
        EXPECT_EQ(box.y1, c.bottom) << c.what;
        EXPECT_EQ(box.x2, c.right) << c.what;
        EXPECT_EQ(box.y2, c.top) << c.what;
        EXPECT_EQ(box.upperLeftX, c.left) << c.what;
        // World y grows upwards, so the upper corner has the larger y.
        EXPECT_EQ(box.upperLeftY, c.top) << c.what;
        EXPECT_EQ(box.lines, c.lines) << c.what;
        EXPECT_EQ(box.symbols, c.symbols) << c.what;
        EXPECT_EQ(box.labels, c.labels) << c.what;
    }
}

TEST(BoxSelection, LoadedTablesBeyondTheLimitsAreSearchedToTheirCounts) {
    Drawing d;
    // Line n stands at x = n - 1. The count of 150 is above the 100 lines the editor offers room
    // for, and the search must still go on to the last one.
    for (int i = 0; i < 150; ++i) d.appendLine(static_cast<int16_t>(i), 10, static_cast<int16_t>(i), 20);
    d.setSymbolCount(-3);  // a damaged count reads as no records
    BoxSelection box;
    zx::collectBox(d, 140, 0, 999, 999, box);
    std::vector<int> want;
    for (int i = 141; i <= 150; ++i) want.push_back(i);
    EXPECT_EQ(box.lines, want);
    EXPECT_TRUE(box.symbols.empty());
}

TEST(BoxSelection, PicksTwoCornersThroughTheCursor) {
    const std::string wait = zxtest::statusFile("wait");
    // Corner 1 is taken at (300, 50). The cursor then goes left by 100 single steps to 200 and by
    // ten steps of ten to 100, and up by ten steps of ten to 150.
    HeadlessRun r("<Enter> <Tab> <Left*100> <Tab> <Left*10> <Up*10> <Enter>");
    BoxSelection got;
    uint8_t key = 0;
    bool stepping = false;
    ASSERT_EQ(r.run([&](zx::Editor& ed) {
        ed.drawing.appendLine(150, 60, 160, 140);
        ed.drawing.appendSymbol(100, 150, 1, 0, 10);
        ed.drawing.appendLabel(180, 100, 1, "X");
        ed.drawing.appendLabel(201, 100, 1, "Y");
        redrawAsMainLoop(ed);
        // Stepping starts off to show that selectBox turns it on. If it stayed off, the first Tab
        // would turn it on and the 100 Lefts would be steps of ten.
        ed.settings.stepping = false;
        ed.cursorX = 300;
        ed.cursorY = 50;
        asCommand(ed, "ERBOX");
        zx::selectBox(ed, "ERBOX");
        // The results are copied as soon as selectBox returns, because the main loop goes on after
        // this function and may change the editor's state.
        got = ed.box;
        key = ed.pickKey;
        stepping = ed.settings.stepping;
        EXPECT_EQ(ed.cursorX, 100);
        EXPECT_EQ(ed.cursorY, 150);
        EXPECT_EQ(r.status(), "100  150   Command: ERBOX  Wait ...");
    }),
              2);
    // Stepping is on for Corner 1 (the first Enter at 300); Tab turns it off for 100 single
    // steps, on again for ten steps of ten.
    EXPECT_EQ(key, zx::kEnter);
    EXPECT_TRUE(stepping);
    EXPECT_EQ(got.x1, 100);
    EXPECT_EQ(got.x2, 300);
    EXPECT_EQ(got.y1, 50);
    EXPECT_EQ(got.y2, 150);
    EXPECT_EQ(got.lines, std::vector<int>{1});
    // The symbol sits exactly on the upper-left corner, so this also checks the inclusive edge for
    // a picked box.
    EXPECT_EQ(got.symbols, std::vector<int>{1});
    EXPECT_EQ(got.labels, (std::vector<int>{1, 2}));
}

TEST(BoxSelection, PromptsAtBothCornersAndAfterAWindowChange) {
    const std::string c1 = zxtest::statusFile("c1"), c2 = zxtest::statusFile("c2"), w = zxtest::statusFile("w");
    // The files are written while a corner is awaited: before Corner 1, after it, and after a
    // window change left with Esc. The last must show the Corner 2 prompt again.
    HeadlessRun r("<status " + c1 + "> <Enter> <status " + c2 + "> W <Esc> <status " + w + "> <Right>");
    ASSERT_EQ(r.run([](zx::Editor& ed) {
        redrawAsMainLoop(ed);
        asCommand(ed, "COBOX");
        zx::selectBox(ed, "COBOX");
    }),
              2);
    EXPECT_EQ(zxtest::readStatusFile(c1), "150  168   Command: COBOX  Corner 1");
    EXPECT_EQ(zxtest::readStatusFile(c2), "150  168   Command: COBOX  Corner 2     <W> changes window");
    EXPECT_EQ(zxtest::readStatusFile(w), "150  168   Command: COBOX  Corner 2     <W> changes window");
}

TEST(BoxSelection, GuideLinesShowTheFirstCorner) {
    // Corner 1 at (200, 50): screen x 400, y 285 on EGA. The cursor then moves away.
    HeadlessRun r("<Enter> <Left*10> <Up*10>");
    ASSERT_EQ(r.run([](zx::Editor& ed) {
        redrawAsMainLoop(ed);
        ed.cursorX = 200;
        // World x is doubled on the screen and y is counted up from areaBottom: 2 * 200 = 400 and
        // 335 - 50 = 285. The script never picks Corner 2, so the guides are still drawn when the
        // run stops.
        ed.cursorY = 50;
        asCommand(ed, "ERBOX");
        zx::selectBox(ed, "ERBOX");
    }),
              2);
    const int lit = r.ed->settings.drawColour;
    const int right = r.ed->geo.areaRight, bottom = r.ed->geo.areaBottom;
    // The samples near both ends show that the guides span the whole DrawingArea and do not stop
    // at the cursor.
    for (int x : {0, 150, right - 1}) EXPECT_EQ(r.pixel(x, 285), lit) << "horizontal guide at x " << x;
    for (int y : {0, 100, bottom - 1}) EXPECT_EQ(r.pixel(400, y), lit) << "vertical guide at y " << y;
    // The pixels beside the guides are dark, so the guides are one pixel wide.
    EXPECT_EQ(r.pixel(401, 100), 0);
    EXPECT_EQ(r.pixel(150, 284), 0);
}

// After the selection the screen above the StatusLine is as before it, whichever way it ended.
TEST(BoxSelection, GuidesDisappearAndEscLeavesTheScreen) {
    struct Case {
        const char* what;
        const char* keys;
        uint8_t pickKey;
        bool renewed;
    };
    // Space ends the selection as Esc does and reports kEsc. Esc inside a window change ends just
    // that change, and the corner is still awaited.
    const Case cases[] = {
        {"Enter at Corner 2", "<Enter> <Left*10> <Up*10> <Enter>", zx::kEnter, true},
        {"Esc at Corner 2", "<Enter> <Left*10> <Up*10> <Esc>", zx::kEsc, false},
        {"Space at Corner 2", "<Enter> <Left*10> <Up*10> <Space>", zx::kEsc, false},
        {"Esc at Corner 1", "<Left*10> <Esc>", zx::kEsc, false},
        {"Esc at a window change, then Enter", "<Enter> W <Esc> <Left*10> <Up*10> <Enter>", zx::kEnter, true},
        {"Esc at a window change, then Esc", "<Enter> W <Esc> <Esc>", zx::kEsc, false},
    };
    auto drawing = [](zx::Editor& ed) {
        // Removing a guide also clears pixels it shares with the drawing, so a record across a
        // guide would spoil the comparison with the reference.
        ed.drawing.appendLine(20, 60, 80, 90);  // off both guides of corner (200, 50)
        ed.drawing.appendLabel(250, 200, 2, "R1");
        ed.drawing.appendSymbol(60, 250, 1, 0, 10);
        redrawAsMainLoop(ed);
    };
    // This run shows the same drawing without any selection and gives the pixels that each case
    // must end with.
    HeadlessRun reference("");
    ASSERT_EQ(reference.run(drawing), 2);

    for (const Case& c : cases) {
        HeadlessRun r(c.keys);
        BoxSelection before;
        // The drawing has a single line, so a 7 cannot come from a search. Finding it afterwards
        // means the old selection was left alone.
        before.lines = {7};
        BoxSelection after;
        uint8_t key = 0;
        ASSERT_EQ(r.run([&](zx::Editor& ed) {
            drawing(ed);
            ed.box = before;
            ed.cursorX = 200;
            ed.cursorY = 50;
            asCommand(ed, "ERBOX");
            zx::selectBox(ed, "ERBOX");
            key = ed.pickKey;
            after = ed.box;
        }),
                  2)
            << c.what;
        EXPECT_EQ(key, c.pickKey) << c.what;
        // A completed selection spans (100, 50) to (200, 150), where no line lies, so a renewed
        // box has an empty list. A cancelled one keeps the 7.
        EXPECT_EQ(after.lines, c.renewed ? std::vector<int>{} : std::vector<int>{7}) << c.what;
        EXPECT_TRUE(aboveStatus(r) == aboveStatus(reference)) << c.what;
    }
}

TEST(BoxSelection, NothingIsRemovedAfterAWindowChangeRedrew) {
    // A line runs along corner 1's horizontal guide. NEWIN's Enter keeps the window at the
    // origin but redraws; removing the guides afterwards would cut the line.
    auto drawing = [](zx::Editor& ed) {
        // The two lines lie along both guides of corner (100, 50), so removing either guide after
        // the redraw would leave a visible gap.
        ed.drawing.appendLine(0, 50, 290, 50);
        ed.drawing.appendLine(100, 0, 100, 300);
        redrawAsMainLoop(ed);
    };
    HeadlessRun reference("");
    ASSERT_EQ(reference.run(drawing), 2);
    // Enter accepts the window and Esc leaves the window change. Five steps right and ten up then
    // put Corner 2 at (150, 150).
    HeadlessRun r("<Enter> W <Enter> <Esc> <Right*5> <Up*10> <Enter>");
    ASSERT_EQ(r.run([&](zx::Editor& ed) {
        drawing(ed);
        ed.cursorX = 100;
        ed.cursorY = 50;
        asCommand(ed, "ERBOX");
        zx::selectBox(ed, "ERBOX");
        // Both lines run through the box but have an end outside it, so neither is selected.
        EXPECT_EQ(ed.box.lines, std::vector<int>{});
        EXPECT_EQ(ed.box.x2, 150);
    }),
              2);
    // The origin must not move, or the points below and the reference picture would no longer
    // match this screen.
    EXPECT_EQ(r.ed->win.originX, 0);
    EXPECT_EQ(r.worldPixel(200, 50), r.ed->settings.drawColour);
    EXPECT_EQ(r.worldPixel(100, 250), r.ed->settings.drawColour);
    EXPECT_TRUE(aboveStatus(r) == aboveStatus(reference));
}

TEST(BoxSelection, GuidesTakeSharedPixelsAlongWhenRemoved) {
    // Without a redraw the guides are drawn again in colour 0, over what they crossed.
    HeadlessRun r("<Enter> <Right*5> <Up*10> <Enter>");
    ASSERT_EQ(r.run([](zx::Editor& ed) {
        // The first line lies under the horizontal guide from corner (100, 50); the second crosses
        // the vertical guide at (100, 60).
        ed.drawing.appendLine(0, 50, 290, 50);
        ed.drawing.appendLine(0, 60, 290, 60);
        redrawAsMainLoop(ed);
        ed.cursorX = 100;
        ed.cursorY = 50;
        asCommand(ed, "ERBOX");
        zx::selectBox(ed, "ERBOX");
    }),
              2);
    // The line is still in the drawing, but its pixels went with the guide and stay dark until the
    // next redraw.
    EXPECT_EQ(r.worldPixel(200, 50), 0);
    EXPECT_EQ(r.worldPixel(100, 60), 0) << "where the vertical guide crossed";
    // Away from the crossing at x 100 the second line is untouched.
    EXPECT_EQ(r.worldPixel(200, 60), r.ed->settings.drawColour);
}

TEST(BoxSelection, FrameOnEveryDriver) {
    struct Case {
        const char* driver;
        int bottom;  // areaBottom
    };
    // The vertical position is measured from each driver's own areaBottom, so the same offsets
    // serve for all three.
    for (const Case& c : {Case{"1", 191}, Case{"3", 335}, Case{"7", 335}}) {
        HeadlessRun r("", {"linechar", "electron", "15", "1", c.driver});
        ASSERT_EQ(r.run([&](zx::Editor& ed) {
            redrawAsMainLoop(ed);
            const int lit = ed.settings.drawColour;
            zx::setAreaViewport(ed);
            // Corners in any order; the frame runs through both.
            zx::drawBox(ed, 60, 10, 10, 40, true);
            // drawBox must leave the viewport it was called with, here the DrawingArea, and the
            // pen on the StatusLine's row, where the next text is written.
            const plat::ViewSettings v = ed.gfx.getViewSettings();
            EXPECT_EQ(v.x1, 0);
            EXPECT_EQ(v.x2, ed.geo.areaRight);
            EXPECT_EQ(v.y2, ed.geo.areaBottom);
            EXPECT_EQ(ed.gfx.getY(), zx::statusY(ed));
            // With x doubled, the frame runs from 20 to 120 across and from 10 to 40 above the
            // bottom. The samples are a corner, the right edge, the upper edge and the dark
            // middle.
            EXPECT_EQ(r.pixel(20, c.bottom - 10), lit) << c.driver;
            EXPECT_EQ(r.pixel(120, c.bottom - 25), lit) << c.driver;
            EXPECT_EQ(r.pixel(70, c.bottom - 40), lit) << c.driver;
            EXPECT_EQ(r.pixel(70, c.bottom - 25), 0) << c.driver;
            // Part of a frame beyond the DrawingArea is clipped at its edge.
            zx::setScreenViewport(ed);
            // The right side would fall at screen x 800. The lower edge is cut at areaRight even
            // though the viewport is the whole screen, and that viewport must be back afterwards.
            zx::drawBox(ed, 250, 100, 400, 150, true);
            EXPECT_EQ(r.pixel(ed.geo.areaRight + 1, c.bottom - 100), 0) << c.driver;
            EXPECT_EQ(ed.gfx.getViewSettings().x2, ed.geo.maxX);
            // Drawing with false clears the frame. Other corners of the same box are given, which
            // must reach the same pixels.
            zx::drawBox(ed, 10, 40, 60, 10, false);
            EXPECT_EQ(r.pixel(20, c.bottom - 10), 0) << c.driver;
            EXPECT_EQ(r.pixel(120, c.bottom - 25), 0) << c.driver;
        }),
                  2);
    }
}

}  // namespace
