// The screen layout on CGA, EGA and Hercules: title screen, frame, menu rows, StatusLine,
// grid dots, and what the redraw puts into the DrawingArea.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/core/input.h"
#include "editor/core/label.h"
#include "editor/core/screen.h"
#include "editor/core/window.h"
#include "harness.h"
#include "menu.h"
#include "platform/graphics.h"

namespace {

using zxtest::HeadlessRun;

// Whether text in the built-in font is at (x, y) at the given size: every pixel of every
// cell lit exactly where the glyph has a bit (inverted: exactly where it has none).
::testing::AssertionResult textAt(const plat::Screen& s, int x, int y, const std::string& text, int size = 1,
                                  bool inverted = false) {
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* rows = plat::font8x8(static_cast<unsigned char>(text[i]));
        for (int r = 0; r < 8 * size; ++r) {
            for (int c = 0; c < 8 * size; ++c) {
                const bool bit = (rows[r / size] >> (7 - c / size)) & 1;
                const int px = x + static_cast<int>(i) * 8 * size + c, py = y + r;
                const bool lit = s.fb.at(px, py) != 0;
                if (lit != (bit != inverted))
                    return ::testing::AssertionFailure()
                           << "'" << text[i] << "' differs at (" << px << "," << py << ")";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

struct Layout {
    const char* driver;
    int width, height;  // framebuffer
    int areaRight, areaBottom, rowHeight, menuTextTop;
    const char* status;
};

const Layout kLayouts[] = {
    {"1", 640, 200, 598, 191, 8, 0, "150   96   Command:"},
    {"3", 640, 350, 598, 335, 14, 3, "150  168   Command:"},
    {"7", 720, 348, 678, 335, 14, 3, "170  168   Command:"},
};

TEST(ScreenLayout, FrameMenuAndStatusLine) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(std::string("driver ") + l.driver);
        HeadlessRun r("", {"linechar", "electron", "15", "1", l.driver});
        ASSERT_EQ(r.run(), 2);
        ASSERT_EQ(r.screen.fb.width, l.width);
        ASSERT_EQ(r.screen.fb.height, l.height);

        // Frame: the right line and the bottom line, nothing else in the area.
        for (int y = 0; y <= l.areaBottom; ++y) EXPECT_NE(r.pixel(l.areaRight, y), 0) << y;
        for (int x = 0; x <= l.areaRight; ++x) EXPECT_NE(r.pixel(x, l.areaBottom), 0) << x;
        for (int y = 0; y < l.areaBottom; ++y)
            for (int x = 0; x < l.areaRight; ++x) ASSERT_EQ(r.pixel(x, y), 0) << x << "," << y;

        // Menu: item i's label at (areaRight + 2, i * row height + menu text top); item 1
        // highlighted: its whole row inverted, from areaRight + 1 to the right edge.
        for (int i = 0; i < zx::kMenuItems; ++i) {
            const int top = i * l.rowHeight;
            EXPECT_TRUE(
                textAt(r.screen, l.areaRight + 2, top + l.menuTextTop, zx::kCommandTable[i].label, 1, i == 0))
                << zx::kCommandTable[i].label;
            EXPECT_EQ(r.pixel(l.areaRight + 1, top) != 0, i == 0);
            EXPECT_EQ(r.pixel(l.width - 1, top + l.rowHeight - 1) != 0, i == 0);
        }
        EXPECT_EQ(r.pixel(l.areaRight + 1, l.rowHeight), 0);  // row 2 starts below the highlight

        // StatusLine: the bottom 8 pixel rows, full width.
        EXPECT_EQ(r.status(), l.status);
        EXPECT_TRUE(textAt(r.screen, 88, l.height - 8, "Command:"));
    }
}

TEST(ScreenLayout, GridDots) {
    struct Case {
        const char* driver;
        int step;
        int areaRight, areaBottom;
        const char* keys;
        bool shown;
    };
    // Dots reach the frame lines where a row or column falls on them: step 10 on EGA puts a
    // row on the bottom line, step 1 puts dots on both; hiding the grid clears them there too.
    const Case cases[] = {{"3", 20, 598, 335, "<F4>", true},     {"1", 20, 598, 191, "<F4>", true},
                          {"7", 13, 678, 335, "<F4>", true},     {"3", 1, 598, 335, "<F4>", true},
                          {"3", 10, 598, 335, "<F4>", true},     {"3", 10, 598, 335, "<F4> <F4>", false},
                          {"1", 1, 598, 191, "<F4> <F4>", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "driver " << c.driver << " step " << c.step << " " << c.keys);
        HeadlessRun r(c.keys, {"linechar", "electron", "15", "1", c.driver});
        r.run([&](zx::Editor& ed) { ed.settings.gridStep = c.step; });
        const int colour = c.shown ? r.ed->settings.gridColourIndex : 0;
        const int frame = r.ed->settings.drawColour;
        // Rows from step div 2 every step up to areaBottom, columns from step every 2 steps up
        // to areaRight; the rest of the area dark, the rest of the frame lit.
        for (int y = 0; y <= c.areaBottom; ++y) {
            for (int x = 0; x <= c.areaRight; ++x) {
                const bool dot = y % c.step == (c.step / 2) % c.step && x >= c.step &&
                                 (x - c.step) % (2 * c.step) == 0;
                const bool onFrame = x == c.areaRight || y == c.areaBottom;
                ASSERT_EQ(r.pixel(x, y), dot ? colour : onFrame ? frame : 0) << x << "," << y;
            }
        }
    }
    // The example dots on EGA with step 20.
    HeadlessRun r("<F4>");
    r.run();
    for (auto [x, y] : {std::pair{20, 10}, {60, 10}, {100, 10}, {20, 30}, {20, 50}, {20, 330}, {580, 330}})
        EXPECT_EQ(r.pixel(x, y), 1) << x << "," << y;
    EXPECT_EQ(r.pixel(40, 10), 0);
    EXPECT_EQ(r.pixel(20, 20), 0);
}

TEST(ScreenLayout, TitleScreenBeforeTheHold) {
    // A console that looks at the screen when start-up holds the title.
    struct TitleConsole : plat::HeadlessConsole {
        using plat::HeadlessConsole::HeadlessConsole;
        std::vector<int> delays;
        std::function<void()> onHold;
        void delay(int ms) override {
            delays.push_back(ms);
            if (ms == 3000 && onHold) onHold();
        }
    };
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(std::string("driver ") + l.driver);
        plat::Screen screen;
        plat::Graphics gfx(screen);
        plat::TextScreen text(screen);
        plat::Printer printer("/dev/null");
        TitleConsole console(screen, plat::KeyScript{});
        zx::Editor ed(zx::Platform{screen, console, gfx, text, printer});
        ed.programDataDir = TEST_BUILD_DIR "/data";
        bool seen = false;
        console.onHold = [&] {
            seen = true;
            const int cx = (l.width - 1) / 2, cy = (l.height - 1) / 2;
            EXPECT_TRUE(textAt(screen, cx - 160, cy - 40, "ZELTORIX", 5));
            EXPECT_TRUE(textAt(screen, cx - 48, cy + 30, "Version 1.3GR"));
            // The third line: one line of text, within the screen.
            int lit = 0;
            for (int y = cy + 50; y < cy + 58; ++y)
                for (int x = cx - 120; x < cx + 120; ++x) lit += screen.fb.at(x, y) != 0;
            EXPECT_GT(lit, 100);
        };
        EXPECT_EQ(zx::startUp(ed, {"linechar", "electron", "15", "1", l.driver}), 0);
        EXPECT_TRUE(seen);
        EXPECT_EQ(console.delays, (std::vector<int>{500, 3000}));
        EXPECT_TRUE(ed.library.count > 0);  // loaded before the hold
    }
}

// A font whose A and B are one upright stroke 6 units high; space has none.
zx::StrokeFont barFont() {
    zx::StrokeFont f;
    for (int c : {'A', 'B'}) {
        zx::Glyph& g = f.glyphs[c - 32];
        g.strokeCount = 1;
        g.strokes[0][0] = 0, g.strokes[0][1] = 0, g.strokes[0][2] = 0, g.strokes[0][3] = 6;
    }
    return f;
}

TEST(Redraw, DrawsTheDrawingIntoTheArea) {
    HeadlessRun r("");
    r.run([&](zx::Editor& ed) {
        ed.font = barFont();
        ed.drawing.appendLine(10, 10, 400, 10);     // drawn and clipped at the frame
        ed.drawing.appendLine(350, 20, 400, 20);    // right of the window
        ed.drawing.appendLine(100, 400, 120, 400);  // above it
        ed.drawing.appendLabel(50, 20, 2, "AB");    // A at x 100, B at 114
        ed.drawing.appendLabel(100, 100, 1,
                               "A B\x01"
                               "A");
        zx::SymbolDef& def = ed.library.slots[3];
        def.name = "R1";
        def.lineCount = 1;
        def.lines[0] = zx::SymbolLine{0, 0, 10, 0};
        ed.drawing.appendSymbol(100, 250, 3, 0, 10);
        zx::rdraw(ed);

        for (int x = 20; x <= 598; ++x) EXPECT_NE(r.pixel(x, 325), 0) << x;
        EXPECT_EQ(r.pixel(599, 325), 0);                                     // clipped at the frame
        for (int x = 624; x < 640; ++x) EXPECT_EQ(r.pixel(x, 325), 0) << x;  // right of "Dos"
        for (int x = 0; x < 598; ++x) EXPECT_EQ(r.pixel(x, 315), x == 100 || x == 114 ? 15 : 0) << x;
        for (int y = 303; y <= 315; ++y) EXPECT_NE(r.pixel(100, y), 0) << y;
        EXPECT_EQ(r.pixel(100, 302), 0);
        // "A B\x01A": the space and the code 1 leave gaps of 7 pixels each.
        for (int x = 190; x < 240; ++x)
            EXPECT_EQ(r.pixel(x, 232), x == 200 || x == 214 || x == 228 ? 15 : 0) << x;
        // The symbol through the symbol drawing: x 200 to 220 at y 85.
        EXPECT_NE(r.pixel(210, 85), 0);
        EXPECT_EQ(r.gfx.getX(), 0);
        EXPECT_EQ(r.gfx.getY(), 342);
        EXPECT_EQ(r.gfx.getViewSettings().x2, 639);
    });
    EXPECT_EQ(r.status(), "150  168   Command: RDRAW  Wait ...");
}

TEST(Redraw, WindowAwayFromTheOrigin) {
    // Hercules, window at (660, 664): world x 660 to 999 and y 664 to 999.
    HeadlessRun r("", {"linechar", "electron", "15", "1", "7"});
    r.run([&](zx::Editor& ed) {
        ed.font = barFont();
        ed.win.originX = 660;
        ed.win.originY = 664;
        ed.drawing.appendLine(660, 700, 999, 700);    // y 299, x 0 to 678
        ed.drawing.appendLine(660, 999, 999, 999);    // the top row
        ed.drawing.appendLine(600, 600, 650, 650);    // left of and below the window
        ed.drawing.appendLabel(650, 800, 1, "AAAA");  // starts left of the window, reaches in
        zx::rdraw(ed);
        EXPECT_NE(r.pixel(0, 299), 0);
        EXPECT_NE(r.pixel(677, 299), 0);
        EXPECT_NE(r.pixel(0, 0), 0);
        EXPECT_NE(r.pixel(677, 0), 0);
        // Glyphs at x -20, -13, -6 and 1: only the last is inside.
        EXPECT_NE(r.pixel(1, 335 - 136 - 3), 0);
        EXPECT_EQ(r.pixel(2, 335 - 136 - 3), 0);
    });
}

TEST(Redraw, DropsKeysTypedDuringTheRedraw) {
    HeadlessRun r("");
    r.run([&](zx::Editor& ed) {
        r.console->pushKeys({'a', 0, 72, 13});
        ASSERT_TRUE(zx::keyWaiting(ed));
        zx::rdraw(ed);
        EXPECT_FALSE(zx::keyWaiting(ed));
    });
}

// Everything outside the DrawingArea: the frame, the menu and the StatusLine.
std::vector<uint8_t> outsideTheArea(const HeadlessRun& r) {
    std::vector<uint8_t> px;
    const zx::Geometry& g = r.ed->geo;
    for (int y = 0; y <= g.maxY; ++y)
        for (int x = 0; x <= g.maxX; ++x)
            if (x >= g.areaRight || y >= g.areaBottom) px.push_back(r.pixel(x, y));
    return px;
}

// A loaded drawing passes the image check on its counts and label texts, but its
// coordinates, scales, slots and orientations may hold anything.
void extremeDrawing(zx::Editor& ed) {
    zx::Drawing& d = ed.drawing;
    d.setLine(1, {-32768, -32768, 32767, 32767, 0});
    d.setLine(2, {32767, 100, -32768, 100, 1});
    d.setLine(3, {100, -32768, 100, 32767, 2});
    d.setLine(4, {5, 5, 5, 5, 9});
    d.setLineCount(4);
    d.setSymbol(1, {100, 100, 1, 3, 32767});
    d.setSymbol(2, {-32768, 32767, 1, 1, -32768});
    d.setSymbol(3, {100, 100, -7, 0, 10});
    d.setSymbol(4, {100, 100, 32767, 9, 10});
    d.setSymbolCount(4);
    d.appendLabel(100, 100, 1, std::string(80, 'W'));
    d.appendLabel(-32768, 32767, 32767, std::string(120, 'M'));
    d.appendLabel(150, 150, -32768, "NEGATIVE");
    d.appendLabel(32767, -32768, 0, "Z");
    zx::SymbolDef& def = ed.library.slots[1];
    def.name = "XX";
    def.lineCount = 2;
    def.lines[0] = {-32768, -32768, 32767, 32767};
    def.lines[1] = {32767, -32768, -32768, 32767};
    if (ed.library.count < 1) ed.library.count = 1;
}

TEST(Redraw, ExtremeValuesOfALoadedDrawingStayInTheArea) {
    for (const char* driver : {"1", "3", "7"}) {
        SCOPED_TRACE(std::string("driver ") + driver);
        HeadlessRun plain("", {"linechar", "electron", "15", "1", driver});
        ASSERT_EQ(plain.run([](zx::Editor& ed) { zx::rdraw(ed); }), 2);
        HeadlessRun r("", {"linechar", "electron", "15", "1", driver});
        ASSERT_EQ(r.run([](zx::Editor& ed) {
            extremeDrawing(ed);
            ASSERT_TRUE(ed.drawing.isSound());
            zx::rdraw(ed);
        }),
                  2);
        EXPECT_EQ(outsideTheArea(r), outsideTheArea(plain));
        EXPECT_EQ(r.status(), plain.status());
        int lit = 0;
        for (int y = 0; y < r.ed->geo.areaBottom; ++y)
            for (int x = 0; x < r.ed->geo.areaRight; ++x) lit += r.pixel(x, y) != 0;
        EXPECT_GT(lit, 0) << "the lines through the window are drawn";
    }
}

// The full view clips nothing itself; the whole screen's viewport, which its StatusLine
// clearing leaves, does. An extreme drawing is drawn to the screen's edges and no further,
// and the StatusLine from column 21 is cleared after it.
TEST(FullView, ExtremeValuesOfALoadedDrawingAreClippedAtTheScreen) {
    for (const char* driver : {"1", "3", "7"}) {
        SCOPED_TRACE(std::string("driver ") + driver);
        HeadlessRun r("", {"linechar", "electron", "15", "1", driver});
        ASSERT_EQ(r.run([&](zx::Editor& ed) {
            extremeDrawing(ed);
            // Symbols reaching past the bottom of the world, labels past its right edge.
            ed.drawing.appendSymbol(500, 0, 1, 0, 10);
            ed.drawing.appendLabel(990, 10, 5, std::string(60, 'E'));
            zx::setScreenViewport(ed);
            zx::fullView(ed, true);
            EXPECT_EQ(ed.gfx.getViewSettings().x2, ed.geo.maxX);
            EXPECT_EQ(ed.gfx.getViewSettings().y2, ed.geo.maxY);
        }),
                  2);
        const zx::Geometry& g = r.ed->geo;
        int menu = 0, status = 0;
        for (int y = 0; y <= g.areaBottom; ++y)
            for (int x = g.areaRight + 1; x <= g.maxX; ++x) menu += r.pixel(x, y) != 0;
        for (int y = g.maxY - 7; y <= g.maxY; ++y)
            for (int x = 0; x < 160; ++x) status += r.pixel(x, y) != 0;
        EXPECT_GT(menu, 0) << "lines through the whole world run on into the menu column";
        EXPECT_GT(status, 0) << "and down over the StatusLine";
        for (int y = g.maxY - 7; y <= g.maxY; ++y)
            for (int x = 160; x <= g.maxX; ++x) ASSERT_EQ(r.pixel(x, y), 0) << x << "," << y;
    }
}

// After a pick the viewport is the whole screen: a label bar at the world's right edge runs
// on into the emptied menu column, up to the screen's edge.
TEST(FullView, LabelBarAtTheWorldsRightEdgeRunsIntoTheMenuColumn) {
    struct Case {
        const char* driver;
        int x0, y0, bars;  // the bar's left end, its lowest row and the rows it takes
    };
    const Case cases[] = {{"3", 592, 332, 10}, {"1", 592, 189, 5}, {"7", 671, 332, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("driver ") + c.driver);
        // Newin, W: the full view, then the script ends at its pick.
        HeadlessRun r(zxtest::menuKeys("Newin") + "W", {"linechar", "electron", "15", "1", c.driver});
        ASSERT_EQ(r.run([](zx::Editor& ed) { ed.drawing.appendLabel(990, 10, 5, "EEEEEEEEEE"); }), 2);
        const zx::Geometry& g = r.ed->geo;
        for (int y = c.y0 - c.bars + 1; y <= c.y0; ++y)
            for (int x = c.x0; x <= g.maxX; ++x) ASSERT_NE(r.pixel(x, y), 0) << x << "," << y;
        for (int x = g.areaRight + 1; x <= g.maxX; ++x) {
            EXPECT_EQ(r.pixel(x, c.y0 - c.bars), 0) << x;
            EXPECT_EQ(r.pixel(x, c.y0 + 1), 0) << x;
        }
    }
}

// A bar taller than the screen, from below the world: every one of its rows that falls on the
// screen is drawn (EGA: y0 = 335 + 168 = 503, 600 rows up to y -96, x 0 to 628).
TEST(FullView, TallLabelBarCoversTheScreenRowsItCrosses) {
    HeadlessRun r("");
    ASSERT_EQ(r.run([](zx::Editor& ed) {
        ed.drawing.appendLabel(0, -500, 300, "W");
        zx::setScreenViewport(ed);
        zx::fullView(ed, false);
    }),
              2);
    for (int y = 0; y < r.ed->geo.maxY - 7; ++y) {
        ASSERT_NE(r.pixel(0, y), 0) << y;
        ASSERT_NE(r.pixel(628, y), 0) << y;
        ASSERT_EQ(r.pixel(629, y), 0) << y;
    }
}

}  // namespace
