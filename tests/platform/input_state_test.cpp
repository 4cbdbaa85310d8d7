// A window's or a page's mouse motion as the driver units the editor reads: one unit per
// pixel of the picture however large it is shown, the parts of a unit carried on.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input_state.h"
#include "platform/screen.h"

namespace {

struct Motion {
    double dx, dy;
    int x, y;  // the mouse's position after it
};

struct Case {
    const char* what;
    bool textMode;
    double shownWidth, shownHeight;
    std::vector<Motion> motions;
};

TEST(InputState, MotionOverTheShownPictureBecomesDriverUnits) {
    const Case cases[] = {
        // 640 by 350 shown at twice its size: half a unit a point, the halves adding up.
        {"graphics at 2x", false, 1280, 700, {{1, 1, 0, 0}, {1, 1, 1, 1}, {3, -1, 2, 1}, {1, -1, 3, 0}}},
        // Backwards, a part of a unit is kept with its sign.
        {"graphics at 2x, left", false, 1280, 700, {{-3, -3, -1, -1}, {-1, -1, -2, -2}}},
        // Shown smaller than its pixels: more than a unit a point.
        {"graphics at 1/2", false, 320, 175, {{1, 1, 2, 2}, {5, -2, 12, -2}}},
        // The text screen counts 640 by 200, whatever the framebuffer holds.
        {"text", true, 1280, 800, {{2, 4, 1, 1}, {1, 2, 1, 1}, {1, 2, 2, 2}}},
        // A window with no room for the picture moves nothing.
        {"no picture", false, 0, 700, {{50, 50, 0, 0}}},
    };
    for (const Case& c : cases) {
        plat::Screen screen;
        screen.textMode = c.textMode;
        plat::InputState input;
        for (const Motion& m : c.motions) {
            input.moveMouseOver(m.dx, m.dy, c.shownWidth, c.shownHeight, screen);
            EXPECT_EQ(input.mouseX, m.x) << c.what << " after " << m.dx << "," << m.dy;
            EXPECT_EQ(input.mouseY, m.y) << c.what << " after " << m.dx << "," << m.dy;
        }
    }
}

}  // namespace
