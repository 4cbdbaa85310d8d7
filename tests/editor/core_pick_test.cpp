// The PickCursor: moving, stepping, clamping at the window edge, ending keys, the cross.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/pick.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "harness.h"

namespace {

using zxtest::HeadlessRun;

// Enter, Esc and W as the keys that end a pick. The W is listed as a capital, yet a typed w ends
// the pick too and is reported as 'W'. A hex escape takes in whatever hex digits follow it: W is
// not one, so \x1b stops there, but a letter from A to F in its place would become part of the
// number.
const std::string kEnterEscW = "\r\x1bW";

// One pick from start to end. The origin and start are put into the editor before the keys are
// played; the rest is what the editor must hold afterwards. The window's width and height are not
// set here, so the far edges expected in the table rest on the 299 by 335 window of start-up.
struct PickCase {
    const char* name;
    int originX, originY;
    int startX, startY;
    const char* script;
    int endX, endY;
    int key;
    bool stepping;
    int step;
};

// World y grows upwards, so Up adds the step and Down takes it away. A move that would leave the
// window ends on its edge: from x 295 a step of 10 gives 305, which becomes 299. The edges move
// with the origin, so an origin of 700, 664 puts the far corner at 700 + 299 and 664 + 335, which
// is 999, 999.
TEST(PickCursor, MovesStepsAndStaysInTheWindow) {
    // A digit waits for one more key. A second digit completes the step, so 25 moves x from 150 to
    // 175. An ordinary key is used up and the old step stays: the first Enter after 2 does not end
    // the pick. An extended key is used up as well: the Right after 3 moves nothing, and the Up
    // that follows moves by 10.
    const PickCase cases[] = {
        {"left stops at the window edge", 0, 0, 5, 100, "<Left><Enter>", 0, 100, 13, true, 10},
        {"arrows move by the step", 0, 0, 150, 168, "<Right><Up><Up><Enter>", 160, 188, 13, true, 10},
        {"down by the step", 0, 0, 150, 168, "<Down><Left><Enter>", 140, 158, 13, true, 10},
        {"right stops at originX + width", 0, 0, 295, 10, "<Right><Enter>", 299, 10, 13, true, 10},
        {"up stops at originY + height", 0, 0, 10, 330, "<Up><Enter>", 10, 335, 13, true, 10},
        {"down stops at originY", 0, 0, 10, 3, "<Down><Enter>", 10, 0, 13, true, 10},
        {"edges of a moved window", 100, 200, 105, 205, "<Left><Down><Enter>", 100, 200, 13, true, 10},
        {"far edges of a moved window", 700, 664, 995, 995, "<Right><Up><Enter>", 999, 999, 13, true, 10},
        {"two digits set the step", 0, 0, 150, 168, "25<Right><Enter>", 175, 168, 13, true, 25},
        {"a digit then a non-digit keeps the step and goes on", 0, 0, 150, 168, "2<Enter><Right><Enter>", 160,
         168, 13, true, 10},
        {"a digit then an extended key drops both", 0, 0, 150, 168, "3<Right><Up><Enter>", 150, 178, 13, true,
         10},
        {"step 0 does not move", 0, 0, 150, 168, "00<Up><Enter>", 150, 168, 13, true, 0},
        {"tab turns stepping off: moves by 1", 0, 0, 150, 168, "00<Tab><Up><Enter>", 150, 169, 13, false, 0},
        {"tab twice: stepping on again", 0, 0, 150, 168, "<Tab><Tab><Up><Enter>", 150, 178, 13, true, 10},
        {"lower-case w ends with W", 0, 0, 150, 168, "<Right>w", 160, 168, 'W', true, 10},
        {"space ends as Esc", 0, 0, 150, 168, "<Space>", 150, 168, 27, true, 10},
        {"keys outside the set do nothing", 0, 0, 150, 168, "xs<Esc>", 150, 168, 27, true, 10},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Step and stepping live in the editor's settings, so each case gets its own run and
        // starts again from step 10 with stepping on.
        HeadlessRun r(c.script);
        r.run([&](zx::Editor& ed) {
            ed.win.originX = static_cast<int16_t>(c.originX);
            ed.win.originY = static_cast<int16_t>(c.originY);
            ed.cursorX = static_cast<int16_t>(c.startX);
            ed.cursorY = static_cast<int16_t>(c.startY);
            zx::pickPoint(ed, kEnterEscW);
            EXPECT_EQ(ed.cursorX, c.endX);
            EXPECT_EQ(ed.cursorY, c.endY);
            EXPECT_EQ(ed.pickKey, c.key);
            EXPECT_EQ(ed.settings.stepping, c.stepping);
            EXPECT_EQ(ed.settings.step, c.step);
            // The pick must hand back the pen at the left end of the StatusLine.
            EXPECT_EQ(ed.gfx.getX(), 0);
            EXPECT_EQ(ed.gfx.getY(), zx::statusY(ed));
        });
    }
}

TEST(PickCursor, EndingKeysAreTheCallersOwn) {
    // If w ended this pick, the key would be 'W' and the Enter would never be reached. The blank
    // in the script is no key press either, since a typed space would end the pick as Esc.
    HeadlessRun r("w <Enter>");
    r.run([&](zx::Editor& ed) {
        zx::pickPoint(ed, "\r\x1b");  // W is not an ending key here
        EXPECT_EQ(ed.pickKey, 13);
    });
}

// Every pixel above the StatusLine.
std::vector<uint8_t> areaPixels(const HeadlessRun& r, int maxY) {
    std::vector<uint8_t> px;
    // The last row taken is maxY - 8. With maxY at 349 that is rows 0 to 341, which leaves out the
    // bottom eight, where the readout is meant to change.
    for (int y = 0; y < maxY - 7; ++y)
        for (int x = 0; x < r.screen.fb.width; ++x) px.push_back(r.pixel(x, y));
    return px;
}

TEST(PickCursor, LeavesTheScreenAsItWasAndUpdatesTheReadout) {
    // From 150, 168 the keys lead to 160, 178, then back to 150, 158 and on to 160, 158, with the
    // cross changing its shape twice on the way.
    HeadlessRun r("<Right><Up><F3><Left><Down><Down><F3><Right><Enter>");
    bool smallAfter = true;
    r.run([&](zx::Editor& ed) {
        ed.drawing.appendLine(100, 100, 200, 150);
        zx::rdraw(ed);
        zx::showCommandPrompt(ed);
        // Taken after the redraw and the prompt, so that a difference can come from the pick
        // alone. A cross left behind, or a gap torn in the line it passed over, would show.
        const std::vector<uint8_t> before = areaPixels(r, ed.geo.maxY);
        zx::pickPoint(ed, kEnterEscW);
        EXPECT_EQ(areaPixels(r, ed.geo.maxY), before);
        smallAfter = ed.settings.smallCross;
    });
    EXPECT_FALSE(smallAfter);  // F3 twice
    EXPECT_EQ(r.status(), "160  158   Command:");
}

TEST(PickCursor, ReadoutIsLeftAloneWhenSwitchedOff) {
    HeadlessRun r("<Right><Up><Enter>");
    r.run([&](zx::Editor& ed) {
        // The cursor still moves to 160; the text on the StatusLine stays at the start-up
        // position.
        ed.settings.showCoordinates = false;
        zx::pickPoint(ed, kEnterEscW);
        EXPECT_EQ(ed.cursorX, 160);
    });
    EXPECT_EQ(r.status(), "150  168   Command:");
}

TEST(PickCursor, ShapeChangeLastsForLaterPicks) {
    // F3 is pressed in the first pick alone, so a small cross after the second one shows that the
    // shape is kept in the settings.
    HeadlessRun r("<F3><Enter> <Enter>");
    r.run([&](zx::Editor& ed) {
        zx::pickPoint(ed, kEnterEscW);
        EXPECT_TRUE(ed.settings.smallCross);
        zx::pickPoint(ed, kEnterEscW);
        EXPECT_TRUE(ed.settings.smallCross);
    });
}

TEST(PickCursor, WriteModeIsCopyAfterThePick) {
    HeadlessRun r("<Enter>");
    r.run([&](zx::Editor& ed) {
        zx::pickPoint(ed, kEnterEscW);
        // In XOR mode the second line would wipe out the first and leave pixel 20, 20 dark.
        ed.gfx.line(10, 20, 30, 20);
        ed.gfx.line(10, 20, 30, 20);  // twice: still lit in copy mode
        EXPECT_NE(r.pixel(20, 20), 0);
    });
}

// The two cross shapes, at the screen point of the world point, on each geometry.
TEST(PickCursor, CrossShapes) {
    struct Case {
        const char* driver;
        int halfW, halfH;
    };
    const Case cases[] = {{"1", 9, 4}, {"3", 9, 7}, {"7", 10, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        HeadlessRun r("", {"linechar", "electron", "15", "1", c.driver});
        r.run([&](zx::Editor& ed) {
            ed.gfx.clearDevice();
            ed.gfx.setColor(ed.settings.drawColour);
            ed.win.originX = 100;
            ed.win.originY = 50;
            // A world unit is two pixels wide and one high, and screen y runs downwards. World
            // 120, 80 is thus at x 40 and 30 rows above the area's bottom: row 305 where
            // areaBottom is 335.
            const int sx = 2 * (120 - 100), sy = ed.geo.areaBottom - (80 - 50);
            ed.settings.smallCross = true;
            zx::drawCross(ed, 120, 80);
            EXPECT_NE(r.pixel(sx - c.halfW, sy), 0);
            EXPECT_NE(r.pixel(sx + c.halfW, sy), 0);
            // The pixel past each tip must be dark, which fixes the arm's length exactly and not
            // just as a minimum.
            EXPECT_EQ(r.pixel(sx - c.halfW - 1, sy), 0);
            EXPECT_EQ(r.pixel(sx + c.halfW + 1, sy), 0);
            EXPECT_NE(r.pixel(sx, sy - c.halfH), 0);
            EXPECT_NE(r.pixel(sx, sy + c.halfH), 0);
            EXPECT_EQ(r.pixel(sx, sy - c.halfH - 1), 0);
            EXPECT_EQ(r.pixel(sx, sy + c.halfH + 1), 0);

            // Without a second clearing, the small cross could fill a gap in the middle of the
            // large one.
            ed.gfx.clearDevice();
            ed.settings.smallCross = false;
            zx::drawCross(ed, 120, 80);
            // The large cross reaches both ends of the drawing area, edges included, and must not
            // run into the StatusLine or the menu.
            for (int y = 0; y <= ed.geo.areaBottom; ++y) EXPECT_NE(r.pixel(sx, y), 0) << y;
            for (int x = 0; x <= ed.geo.areaRight; ++x) EXPECT_NE(r.pixel(x, sy), 0) << x;
            EXPECT_EQ(r.pixel(sx, ed.geo.areaBottom + 1), 0);
            EXPECT_EQ(r.pixel(ed.geo.areaRight + 1, sy), 0);
        });
    }
}

}  // namespace
