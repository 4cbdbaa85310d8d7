// Window control: NEWIN centring and clamping, the full view's mapping and its pick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/core/window.h"
#include "harness.h"
#include "menu.h"

namespace {

using zxtest::HeadlessRun;

TEST(Newin, CentresTheWindowOnThePickedPoint) {
    struct Case {
        int cursorX, cursorY;
        int originX, originY;
    };
    // EGA: width 299 (half 150), height 335 (half 168).
    const Case cases[] = {
        {900, 500, 700, 332}, {100, 100, 0, 0}, {500, 900, 350, 664}, {850, 832, 700, 664}, {851, 833, 700, 664},
        {150, 168, 0, 0},     {149, 167, 0, 0}, {999, 999, 700, 664}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cursorX << "," << c.cursorY);
        HeadlessRun r("<Enter><Esc>");
        r.run([&](zx::Editor& ed) {
            ed.cursorX = static_cast<int16_t>(c.cursorX);
            ed.cursorY = static_cast<int16_t>(c.cursorY);
            zx::newin(ed);
            EXPECT_EQ(ed.win.originX, c.originX);
            EXPECT_EQ(ed.win.originY, c.originY);
            EXPECT_EQ(ed.cursorX, c.cursorX);  // the cursor stays where it was picked
        });
    }
}

TEST(Newin, GoesOnOfferingCentresAndRedraws) {
    HeadlessRun r("<Enter><Right*10><Enter><Esc>");
    r.run([&](zx::Editor& ed) {
        ed.drawing.appendLine(400, 100, 420, 100);  // right of the first window
        ed.cursorX = 450;
        ed.cursorY = 100;
        zx::newin(ed);
        EXPECT_EQ(ed.win.originX, 400);  // centred on 450, then on 550
        EXPECT_EQ(ed.win.originY, 0);
        EXPECT_EQ(ed.cursorX, 550);
        // Redrawn for the last window: the line now starts at the left edge.
        EXPECT_NE(r.pixel(20, 235), 0);
        EXPECT_EQ(r.pixel(220, 235), 0);
    });
}

TEST(Newin, EscAtFirstPromptLeavesScreenAndWindow) {
    HeadlessRun r("<Right><Esc>");
    r.run([&](zx::Editor& ed) {
        ed.drawing.appendLine(10, 10, 200, 100);
        zx::rdraw(ed);
        ed.gfx.moveTo(0, zx::statusY(ed));
        zx::clearStatusFrom(ed, 21);
        const std::vector<uint8_t> before(r.screen.fb.pixels.begin(),
                                          r.screen.fb.pixels.begin() + ed.geo.areaBottom * 640);
        zx::newin(ed);
        EXPECT_EQ(ed.win.originX, 0);
        EXPECT_EQ(ed.win.originY, 0);
        EXPECT_EQ(ed.cursorX, 160);  // where the pick left it
        const std::vector<uint8_t> after(r.screen.fb.pixels.begin(),
                                         r.screen.fb.pixels.begin() + ed.geo.areaBottom * 640);
        EXPECT_EQ(after, before);
    });
}

TEST(Newin, PromptsOfBothWaysToChooseACentre) {
    const std::string first = zxtest::statusFile("first"), full = zxtest::statusFile("full");
    // From the menu: Newin, Enter on a new centre (the prompt comes again), then W and Esc.
    HeadlessRun r(zxtest::menuKeys("Newin") + "<status " + first + "> <Enter> W <status " + full + "> <Esc>");
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(zxtest::readStatusFile(first),
              "150  168   Command: NEWIN  Select new center    <W> for full view");
    EXPECT_EQ(zxtest::readStatusFile(full), "           Command: NEWIN   Select new center");
}

struct FullCase {
    const char* name;
    int cursorX, cursorY;
    const char* keys;  // typed in the full view
    int originX, originY;
    int endX, endY;
};

TEST(Newin, FullViewChoice) {
    // EGA: ix = 999 / 299, iy = 999 / 335. World (500, 500) is full-view point (150, 168).
    const FullCase cases[] = {
        {"enter without moving keeps the centre", 500, 500, "<Enter>", 350, 332, 500, 500},
        {"moved right only: x from the full view, y from the old cursor", 500, 500, "<Right><Enter>", 385, 332,
         535, 500},
        {"moved up only", 500, 500, "<Up><Enter>", 350, 363, 500, 531},
        {"clamped at the top right", 500, 500, "<Right*20><Up*20><Enter>", 700, 664, 850, 832},
        {"clamped at the bottom left", 100, 100, "<Left*5><Down*5><Enter>", 0, 0, 150, 168},
        {"old centre near the edge is clamped", 990, 10, "<Enter>", 700, 0, 850, 168},
        {"esc puts the cursor back", 500, 500, "<Right*3><Esc>", 0, 0, 500, 500},
    };
    for (const FullCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun r(std::string("W") + c.keys);
        r.run([&](zx::Editor& ed) {
            ed.settings.stepping = false;
            ed.settings.showCoordinates = true;
            ed.cursorX = static_cast<int16_t>(c.cursorX);
            ed.cursorY = static_cast<int16_t>(c.cursorY);
            zx::newin(ed);
            EXPECT_EQ(ed.win.originX, c.originX);
            EXPECT_EQ(ed.win.originY, c.originY);
            EXPECT_EQ(ed.cursorX, c.endX);
            EXPECT_EQ(ed.cursorY, c.endY);
            EXPECT_TRUE(ed.settings.stepping);
            EXPECT_TRUE(ed.settings.showCoordinates);
        });
        // Redrawn: the menu is back and the StatusLine is the redraw's.
        EXPECT_NE(r.status().find("Command: RDRAW"), std::string::npos);
    }
}

TEST(FullView, Factors) {
    HeadlessRun r("", {"linechar", "electron", "15", "1", "7"});
    r.run([&](zx::Editor& ed) {
        EXPECT_DOUBLE_EQ(zx::fullViewKx(ed), 0.678);
        EXPECT_DOUBLE_EQ(zx::fullViewKy(ed), 0.335);
        EXPECT_DOUBLE_EQ(zx::fullViewIx(ed), 999.0 / 339);
        EXPECT_DOUBLE_EQ(zx::fullViewIy(ed), 999.0 / 335);
    });
}

// Pixels of the full view on EGA: kx 0.598, ky 0.335.
TEST(FullView, MapsTheWholeWorldIntoTheArea) {
    HeadlessRun r("");
    r.run([&](zx::Editor& ed) {
        ed.drawing.appendLine(500, 500, 600, 500);  // x 299..359, y 335 - 168 = 167
        ed.drawing.appendLabel(100, 100, 1, "AB");  // bar x 60..64 at y 301 and 300
        ed.drawing.appendLabel(800, 900, 2, "X");   // bar x 478..483, y 33 down to 30
        zx::SymbolDef& def = ed.library.slots[7];
        def.name = "T1";
        def.lineCount = 1;
        def.lines[0] = zx::SymbolLine{0, 0, 10, 0};
        ed.drawing.appendSymbol(200, 300, 7, 1, 10);  // turned up: x 120, y 234 to 231
        ed.drawing.appendSymbol(300, 300, 7, 4, 10);  // bad orientation: nothing
        ed.drawing.appendSymbol(300, 300, 0, 0, 10);  // bad slots: nothing
        ed.drawing.appendSymbol(300, 300, 101, 0, 10);
        ed.win.originX = 350;
        ed.win.originY = 332;
        zx::setScreenViewport(ed);
        zx::fullView(ed, true);

        auto lit = [&](int x, int y) { return r.pixel(x, y) != 0; };
        EXPECT_TRUE(lit(299, 167));
        EXPECT_TRUE(lit(359, 167));
        EXPECT_FALSE(lit(360, 167));
        EXPECT_FALSE(lit(330, 166));
        EXPECT_TRUE(lit(60, 301));
        EXPECT_TRUE(lit(64, 300));
        EXPECT_FALSE(lit(62, 299));
        EXPECT_FALSE(lit(65, 301));
        for (int y = 30; y <= 33; ++y) EXPECT_TRUE(lit(479, y)) << y;
        EXPECT_FALSE(lit(479, 29));
        EXPECT_TRUE(lit(120, 234));
        EXPECT_TRUE(lit(120, 231));
        EXPECT_FALSE(lit(121, 234));
        EXPECT_FALSE(lit(120, 230));
        for (int x = 170; x <= 190; ++x) EXPECT_FALSE(lit(x, 234)) << x;  // (300, 300) is x 179

        // The frame rectangle and the outline of the window at (350, 332):
        // left 2*350/ix = 209.5 -> 210, bottom 335 - Round(111.3) = 224, top 224 - 112 = 112,
        // right 210 + 179 = 389.
        EXPECT_TRUE(lit(0, 0));
        EXPECT_TRUE(lit(598, 335));
        EXPECT_TRUE(lit(210, 112));
        EXPECT_TRUE(lit(389, 224));
        EXPECT_TRUE(lit(300, 112));
        EXPECT_FALSE(lit(300, 111));
        EXPECT_FALSE(lit(390, 150));

        // The menu column is cleared.
        for (int y = 0; y < 336; ++y)
            for (int x = 600; x < 640; ++x) ASSERT_FALSE(lit(x, y)) << x << "," << y;
        EXPECT_EQ(ed.gfx.getX(), 160);
    });
    EXPECT_EQ(r.status(), "           Command:");
}

TEST(FullView, LabelBarsAreOnePixelPerStepOnLowScreens) {
    HeadlessRun r("", {"linechar", "electron", "15", "1", "1"});
    r.run([&](zx::Editor& ed) {
        ed.drawing.appendLabel(100, 100, 3, "A");  // CGA: x 60..66, y 191 - 19 = 172 up to 170
        zx::setScreenViewport(ed);
        zx::fullView(ed, false);
        for (int y = 170; y <= 172; ++y) EXPECT_NE(r.pixel(63, y), 0) << y;
        EXPECT_EQ(r.pixel(63, 169), 0);
    });
}

}  // namespace
