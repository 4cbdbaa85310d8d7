// A pointer that is followed (--pointer=follow): during a pick the cross-hair goes to the
// world point under it on the current step, within the ViewWindow; in the main loop the
// highlight goes to the menu row under it; keys and clicks work as ever. Without the option a
// pointer means nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "menu.h"

namespace {

using zxtest::HeadlessRun;

// With a mouse, and the pointer followed unless told otherwise.
struct PointerRun : HeadlessRun {
    explicit PointerRun(const std::string& script, bool follows = true)
        : HeadlessRun(script, {}, true, "/dev/null", follows) {}
};

TEST(PointerFollow, TheHighlightGoesToTheMenuRowUnderThePointer) {
    struct Case {
        const char* what;
        std::string script;
        int row;
    } cases[] = {
        {"down to row 5", "<pointer 620 75>", 5},  // 75 / 14 = row 5
        {"up again", "<pointer 620 75> <pointer 639 20>", 1},
        {"the last row", "<pointer 639 330>", 23},
        {"below the menu's rows", "<pointer 620 340>", 0},
        {"over the drawing area", "<pointer 300 75>", 0},
        {"then a key from there", "<pointer 620 75> <Down>", 6},
    };
    for (const Case& c : cases) {
        PointerRun r(c.script);
        ASSERT_EQ(r.run(), 2) << c.what;
        EXPECT_EQ(r.ed->settings.menuRow, c.row) << c.what;
    }
}

// DRLIN's picks through the pointer: each case draws one line, and DRLIN ends on its row.
TEST(PointerFollow, TheCrossHairFollowsWithinTheWindowAndKeysAndClicksWork) {
    struct Case {
        const char* what;
        const char* keys;  // after DRLIN is picked
        int x1, y1, x2, y2;
    } cases[] = {
        // Pixel (400, 100) is world (200, 235): from the centre (150, 168) in steps of 10 the
        // nearest point is (200, 238); with stepping off (Tab) exactly under the pointer.
        {"the start on the step, the end exactly with Tab",
         "<pointer 400 100> <Enter> <Tab> <pointer 500 200> <Enter> <Esc>", 200, 238, 250, 135},
        // Over the menu and the status line: the nearest points inside, on the window's edges.
        {"within the window", "<Tab> <pointer 639 349> <Enter> <pointer 0 0> <Enter> <Esc>", 299, 0, 0, 335},
        // The pointer places the start, an arrow key moves on from there, a click ends the
        // pick, the right button leaves DRLIN.
        {"keys and clicks as ever", "<pointer 400 100> <Right> <lclick> <Left*2> <lclick> <rclick>", 210, 238,
         190, 238},
    };
    for (const Case& c : cases) {
        PointerRun r(zxtest::menuKeys("Drlin") + c.keys);
        ASSERT_EQ(r.run(), 2) << c.what;
        ASSERT_EQ(r.ed->drawing.lineCount(), 1) << c.what;
        const zx::DrawingLine l = r.ed->drawing.line(1);
        EXPECT_EQ((std::vector<int>{l.x1, l.y1, l.x2, l.y2}), (std::vector<int>{c.x1, c.y1, c.x2, c.y2}))
            << c.what;
        EXPECT_EQ(r.ed->settings.menuRow, zxtest::menuRow("Drlin")) << c.what;
    }
}

TEST(PointerFollow, AMoveBeforeThePickDoesNotCount) {
    // Moved in the main loop over the drawing area, the pointer moves nothing; the pick that
    // follows starts where the cross-hair was.
    PointerRun r("<pointer 400 100> " + zxtest::menuKeys("Drlin") + "<Enter> <Esc>");
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(r.ed->cursorX, 150);
    EXPECT_EQ(r.ed->cursorY, 168);
}

TEST(PointerFollow, WithoutTheOptionThePointerMeansNothing) {
    PointerRun menu("<pointer 620 75>", false);
    ASSERT_EQ(menu.run(), 2);
    EXPECT_EQ(menu.ed->settings.menuRow, 0);
    PointerRun pick(zxtest::menuKeys("Drlin") + "<pointer 400 100> <Enter> <Esc>", false);
    ASSERT_EQ(pick.run(), 2);
    EXPECT_EQ(pick.ed->cursorX, 150);
    EXPECT_EQ(pick.ed->cursorY, 168);
}

}  // namespace
