// DRSYM and ERSYM driven through the menu with key scripts on the headless platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/symbols/symbols.h"
#include "harness.h"
#include "menu.h"

namespace {

using zxtest::HeadlessRun;

const std::string kDrsym = zxtest::menuKeys("Drsym");
const std::string kErsym = zxtest::menuKeys("Ersym");
// The rows a Down typed after the command ends reaches.
const int kBelowDrsym = zxtest::menuRow("Drsym") + 1, kBelowErsym = zxtest::menuRow("Ersym") + 1;

// Slots are numbered from 1, and an empty name marks a free one. The slot is reset first so that
// no lines of an earlier definition stay behind. The caller sets library.count and sorts the index
// after the last define, and must not pass more lines than d.lines holds.
void define(zx::Editor& ed, int slot, const std::string& name, std::vector<zx::SymbolLine> lines) {
    zx::SymbolDef& d = ed.library.slots[static_cast<size_t>(slot)];
    d = zx::SymbolDef{};
    d.name = name;
    d.description = "Test " + name;
    d.lineCount = static_cast<int16_t>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) d.lines[i] = lines[i];
}

// Slots: 1 AB, 2 free, 3 CD, 4 AA; listed in the order AA, AB, CD. Each is one line from the
// reference point, in a different direction.
void testLibrary(zx::Editor& ed) {
    ed.library = zx::SymbolLibrary{};
    ed.library.count = 4;
    define(ed, 1, "AB", {{0, 0, 10, 0}});
    define(ed, 2, "", {});
    define(ed, 3, "CD", {{0, 0, 0, 10}});
    define(ed, 4, "AA", {{0, 0, -10, 0}});
    zx::sortSymbolIndex(ed.library);
}

// RDRAW as the main loop runs it: the StatusLine is tidied from column 21 afterwards.
void redraw(zx::Editor& ed) {
    zx::rdraw(ed);
    ed.gfx.moveTo(0, zx::statusY(ed));
    zx::clearStatusFrom(ed, 21);
}

// Counts the pixels that are not colour 0, leaving out column areaRight and row areaBottom. Zero
// means that nothing drawn is left in the area.
int litInArea(const HeadlessRun& r) {
    int n = 0;
    for (int y = 0; y < r.ed->geo.areaBottom; ++y)
        for (int x = 0; x < r.ed->geo.areaRight; ++x) n += r.pixel(x, y) != 0;
    return n;
}

uint8_t worldPixel(const HeadlessRun& r, int x, int y) {
    return r.pixel(zx::worldToScreenX(*r.ed, x), zx::worldToScreenY(*r.ed, y));
}

// ---------------------------------------------------------------- DRSYM

TEST(Drsym, CodeWithTurnLetterOrListChoiceWithTurnKey) {
    struct Case {
        const char* keys;  // after DRSYM has started, up to the code's end
        int slot, orientation;
        int endDx, endDy;  // screen offset of the line's far end from the reference point
    };
    const Case cases[] = {
        {"AB<Enter>", 1, 0, 20, 0},
        {"ABU<Enter>", 1, 1, 0, -10},
        {"ABL<Enter>", 1, 2, -20, 0},
        {"ABD<Enter>", 1, 3, 0, 10},
        {"ABX<Enter>", 1, 0, 20, 0},
        {"abu<Enter>", 1, 1, 0, -10},
        {"ABUX<Enter>", 1, 1, 0, -10},  // the field holds three characters
        {"CDL<Enter>", 3, 2, 0, 10},
        {"AAD<Enter>", 4, 3, 0, -10},
        {"A<Enter> ABD<Enter>", 1, 3, 0, 10},    // one letter names no symbol: asked again
        {"ZZU<Enter> CD<Enter>", 3, 0, 0, -10},  // an unknown code: asked again
        {"<Enter> <Down> <Enter> <Down>", 1, 3, 0, 10},
        {"<Enter> <Down> <Enter> <Up>", 1, 1, 0, -10},
        {"<Enter> <Down> <Enter> <Left>", 1, 2, -20, 0},
        {"<Enter> <Down> <Enter> <Right>", 1, 0, 20, 0},
        {"<Enter> <Down> <Enter> <Enter>", 1, 0, 20, 0},
        {"<Enter> <Enter> u", 4, 1, 0, 10},
        {"<Enter> <Enter> x", 4, 0, -20, 0},
        {"<Enter> <Down*2> <Enter> L", 3, 2, 0, 10},
    };
    for (const Case& c : cases) {
        HeadlessRun r(kDrsym + c.keys + " <Enter> <Enter> <Esc> <Down>");
        ASSERT_EQ(r.run(testLibrary), 2) << c.keys;
        const zx::Drawing& d = r.ed->drawing;
        ASSERT_EQ(d.symbolCount(), 1) << c.keys;
        const zx::SymbolPlacement p = d.symbol(1);
        EXPECT_EQ(p.symbol, c.slot) << c.keys;
        EXPECT_EQ(p.orientation, c.orientation) << c.keys;
        EXPECT_EQ(p.x, 150) << c.keys;
        EXPECT_EQ(p.y, 168) << c.keys;
        EXPECT_EQ(p.scale, 10) << c.keys;
        EXPECT_EQ(r.ed->settings.menuRow, kBelowDrsym) << c.keys << ": Esc ended DRSYM";

        // The placed symbol stays on the screen as drawn last: one line of 11 (turned) units.
        const int sx = zx::worldToScreenX(*r.ed, 150), sy = zx::worldToScreenY(*r.ed, 168);
        EXPECT_EQ(r.pixel(sx + c.endDx, sy + c.endDy), r.ed->settings.drawColour) << c.keys;
        EXPECT_EQ(litInArea(r), c.endDx != 0 ? 21 : 11) << c.keys;
    }
}

TEST(Drsym, PromptsAndScaleDisplay) {
    struct Case {
        const char* keys;
        int symbolScale;
        const char* status;
    };
    const Case cases[] = {
        {"", 10, "150  168   Command: DRSYM  Enter code:  _      <RET> list       Scale =  1.0"},
        {"", 100, "150  168   Command: DRSYM  Enter code:  _      <RET> list       Scale = 10.0"},
        {"", 5, "150  168   Command: DRSYM  Enter code:  _      <RET> list       Scale =  0.5"},
        {"AB<Enter>", 10, "150  168   Command: DRSYM   Position   <S>cale                  Scale =  1.0"},
        {"AB<Enter> S", 10, "150  168   Command: DRSYM  Scale (0.1 .. 10): _"},
        {"AB<Enter> S 2.34<Enter>", 10,
         "150  168   Command: DRSYM   Position   <S>cale                  Scale =  2.3"},
        {"AB<Enter> <Enter>", 10,
         "150  168   Command: DRSYM   Position   <RET> enter              Scale =  1.0"},
        {"<Enter> <Down>  <Enter>", 10,
         "150  168   Command: DRSYM  Enter code:  AB     <RET> list       Scale =  1.0"},
        {"AB<Enter> <Enter> <Enter>", 10,
         "150  168   Command: DRSYM  Enter code:  _      <RET> list       Scale =  1.0"},
    };
    for (const Case& c : cases) {
        HeadlessRun r(kDrsym + c.keys);
        ASSERT_EQ(r.run([&](zx::Editor& ed) {
            testLibrary(ed);
            ed.settings.symbolScale = static_cast<int16_t>(c.symbolScale);
        }),
                  2);
        EXPECT_EQ(r.status(), c.status) << c.keys;
    }
}

TEST(Drsym, ScaleAnswers) {
    struct Case {
        const char* answer;  // typed at the scale prompt, up to its Enter
        int scale;
    };
    const Case cases[] = {
        {"<Enter>", 10},
        {".5<Enter>", 5},
        {"10<Enter>", 100},
        {"0.1<Enter>", 1},
        {"2.34<Enter>", 23},
        {"9.96<Enter>", 100},
        {"1.04<Enter>", 10},
        {".99<Enter>", 10},
        {"<Esc>", 25},
        {"0.05<Enter> 3<Enter>", 30},
        {"11<Enter> 3<Enter>", 30},
        {"A<Enter> 3<Enter>", 30},
        {"-1<Enter> 3<Enter>", 30},
        {"1.2.3<Enter> 3<Enter>", 30},
        {"10.01<Enter> .7<Enter>", 7},
    };
    for (const Case& c : cases) {
        HeadlessRun r(kDrsym + "AB<Enter> S " + c.answer + " <Enter> <Enter> <Esc> <Down>");
        ASSERT_EQ(r.run([](zx::Editor& ed) {
            testLibrary(ed);
            ed.settings.symbolScale = 25;
        }),
                  2)
            << c.answer;
        ASSERT_EQ(r.ed->drawing.symbolCount(), 1) << c.answer;
        EXPECT_EQ(r.ed->drawing.symbol(1).scale, c.scale) << c.answer;
        EXPECT_EQ(r.ed->settings.symbolScale, c.scale) << c.answer << ": remembered for the next DRSYM";
        EXPECT_EQ(r.ed->settings.menuRow, kBelowDrsym) << c.answer;
    }
}

TEST(Drsym, RememberedScaleCarriesOverAndIsUsedAsItStands) {
    HeadlessRun r(kDrsym + "AB<Enter> S 3<Enter> <Enter> <Enter> CD<Enter> <Right> <Enter> <Enter> <Esc>" +
                  " <Enter> AB<Enter> <Up> <Enter> <Enter> <Esc>");
    ASSERT_EQ(r.run(testLibrary), 2);
    const zx::Drawing& d = r.ed->drawing;
    ASSERT_EQ(d.symbolCount(), 3);
    EXPECT_EQ(d.symbol(1).scale, 30);
    EXPECT_EQ(d.symbol(2).scale, 30) << "the scale stays for the next code";
    EXPECT_EQ(d.symbol(3).scale, 30) << "and for the next DRSYM";
    EXPECT_EQ(d.symbol(2).x, 160);
    EXPECT_EQ(d.symbol(3).y, 178);
}

TEST(Drsym, SecondEnterPlacesAMoveShowsTheSymbolAgain) {
    HeadlessRun r(kDrsym + "AB<Enter> <Enter> <Right*2> <Enter> <Up> <Enter> <Enter> <Esc> <Down>");
    ASSERT_EQ(r.run(testLibrary), 2);
    ASSERT_EQ(r.ed->drawing.symbolCount(), 1);
    EXPECT_EQ(r.ed->drawing.symbol(1).x, 170);
    EXPECT_EQ(r.ed->drawing.symbol(1).y, 178);
    const int colour = r.ed->settings.drawColour;
    EXPECT_EQ(worldPixel(r, 170, 178), colour);
    EXPECT_EQ(worldPixel(r, 180, 178), colour);
    EXPECT_EQ(litInArea(r), 21) << "the earlier showings are erased";
    EXPECT_EQ(worldPixel(r, 150, 168), 0);
    EXPECT_EQ(worldPixel(r, 170, 168), 0);
}

TEST(Drsym, EscAtEveryStepStoresNothing) {
    struct Case {
        const char* what;
        const char* keys;
    };
    const Case cases[] = {
        {"code", "<Esc>"},
        {"code after typing", "AB<Esc>"},
        {"list", "<Enter> <Down> <Esc>"},
        {"position", "AB<Enter> <Right> <Esc>"},
        {"position by space", "AB<Enter> <Space>"},
        {"preview", "AB<Enter> <Enter> <Esc>"},
        {"preview after a move", "AB<Enter> <Enter> <Right*3> <Up> <Enter> <Esc>"},
        {"preview after placing one", "AB<Enter> <Enter> <Enter> CDU<Enter> <Right*5> <Enter> <Esc>"},
    };
    for (const Case& c : cases) {
        HeadlessRun r(kDrsym + c.keys + " <Down>");
        ASSERT_EQ(r.run(testLibrary), 2) << c.what;
        const bool onePlaced = std::string(c.what) == "preview after placing one";
        EXPECT_EQ(r.ed->drawing.symbolCount(), onePlaced ? 1 : 0) << c.what;
        EXPECT_EQ(litInArea(r), onePlaced ? 21 : 0) << c.what << ": a shown symbol is taken away";
        EXPECT_EQ(r.ed->settings.menuRow, kBelowDrsym) << c.what << ": DRSYM has ended";
    }
}

TEST(Drsym, EscAtTheScalePromptKeepsTheScaleAndAsksForThePositionAgain) {
    HeadlessRun r(kDrsym + "AB<Enter> S 7<Enter> S <Esc>");
    ASSERT_EQ(r.run(testLibrary), 2);
    EXPECT_EQ(r.ed->settings.symbolScale, 70);
    EXPECT_EQ(r.status(), "150  168   Command: DRSYM   Position   <S>cale                  Scale =  7.0");
}

TEST(Drsym, FullPlacementTableEndsTheCommand) {
    struct Case {
        int preloaded;
        const char* keys;
        int count, menuRow;  // kBelowDrsym: the closing Down reached the menu
    };
    const Case cases[] = {
        {50, "", 50, kBelowDrsym},
        {49, "AB<Enter> <Enter> <Enter>", 50, kBelowDrsym},
        {48, "AB<Enter> <Enter> <Enter>", 49, zxtest::menuRow("Drsym")},
    };
    for (const Case& c : cases) {
        HeadlessRun r(kDrsym + c.keys + " <Down>");
        ASSERT_EQ(r.run([&](zx::Editor& ed) {
            testLibrary(ed);
            for (int i = 0; i < c.preloaded; ++i) ed.drawing.appendSymbol(10, 10, 1, 0, 10);
        }),
                  2);
        EXPECT_EQ(r.ed->drawing.symbolCount(), c.count) << c.preloaded << " placements before";
        EXPECT_EQ(r.ed->settings.menuRow, c.menuRow) << c.preloaded << " placements before";
    }
}

TEST(Drsym, EmptyLibraryEndsAtTheListAndKeepsTheScreen) {
    HeadlessRun r(kDrsym + "<Enter> <Down>");
    ASSERT_EQ(r.run([&](zx::Editor& ed) {
        ed.library = zx::SymbolLibrary{};
        ed.library.count = 2;  // two free slots
        zx::sortSymbolIndex(ed.library);
    }),
              2);
    EXPECT_EQ(r.ed->settings.menuRow, kBelowDrsym);
    EXPECT_EQ(r.ed->drawing.symbolCount(), 0);
    EXPECT_EQ(litInArea(r), 0);
}

// ---------------------------------------------------------------- ERSYM

TEST(Ersym, ToleranceAroundTheReferencePoint) {
    struct Case {
        int scale, dx, dy;
        bool erased;
    };
    const Case cases[] = {
        {1, 4, 4, true},       {1, -4, 0, true},    {1, 5, 0, false},    {1, 0, -5, false},
        {10, 6, 6, true},      {10, -6, -6, true},  {10, 7, 0, false},   {10, 0, -7, false},
        {100, 24, 24, true},   {100, -24, 0, true}, {100, 25, 0, false}, {100, 0, -25, false},
        {100, -24, 25, false},
    };
    for (const Case& c : cases) {
        HeadlessRun r(kErsym + "<Enter> <Esc> <Down>");
        ASSERT_EQ(r.run([&](zx::Editor& ed) {
            testLibrary(ed);
            ed.cursorX = 150;
            ed.cursorY = 168;
            ed.drawing.appendSymbol(static_cast<int16_t>(150 + c.dx), static_cast<int16_t>(168 + c.dy), 3, 0,
                                    static_cast<int16_t>(c.scale));
            redraw(ed);
        }),
                  2);
        const std::string what = "scale " + std::to_string(c.scale) + " at " + std::to_string(c.dx) + "," +
                                 std::to_string(c.dy);
        EXPECT_EQ(r.ed->drawing.symbolCount(), c.erased ? 0 : 1) << what;
        EXPECT_EQ(litInArea(r) == 0, c.erased) << what << ": an erased symbol goes from the screen";
        EXPECT_EQ(r.ed->settings.menuRow, kBelowErsym) << what;
    }
}

TEST(Ersym, NewestFirstAndOnePerPick) {
    // Placements 1 and 3 lie within the pick's tolerance, 2 does not.
    auto setup = [](zx::Editor& ed) {
        testLibrary(ed);
        ed.cursorX = 150;
        ed.cursorY = 168;
        ed.drawing.appendSymbol(150, 168, 1, 0, 10);
        ed.drawing.appendSymbol(200, 168, 3, 0, 10);
        ed.drawing.appendSymbol(153, 165, 4, 2, 10);
        redraw(ed);
    };
    {
        HeadlessRun r(kErsym + "<Enter>");
        ASSERT_EQ(r.run(setup), 2);
        const zx::Drawing& d = r.ed->drawing;
        ASSERT_EQ(d.symbolCount(), 2);
        EXPECT_EQ(d.symbol(1).symbol, 1);
        EXPECT_EQ(d.symbol(2).symbol, 3);
        EXPECT_EQ(r.status(), "150  168   Command: ERSYM") << "the next pick, without a prompt";
        EXPECT_EQ(worldPixel(r, 163, 165), 0) << "the newest one is erased";
        EXPECT_EQ(worldPixel(r, 200, 178), r.ed->settings.drawColour) << "the others stay";
    }
    {
        HeadlessRun r(kErsym + "<Enter> <Enter> <Enter> <Esc> <Down>");
        ASSERT_EQ(r.run(setup), 2);
        const zx::Drawing& d = r.ed->drawing;
        ASSERT_EQ(d.symbolCount(), 1) << "the third pick hits nothing";
        EXPECT_EQ(d.symbol(1).x, 200);
        EXPECT_EQ(worldPixel(r, 160, 168), 0);
        EXPECT_EQ(worldPixel(r, 163, 165), 0);
        EXPECT_EQ(worldPixel(r, 200, 178), r.ed->settings.drawColour);
        EXPECT_EQ(r.ed->settings.menuRow, kBelowErsym);
    }
}

TEST(Ersym, EndsAtOnceWithoutPlacementsOrOnEsc) {
    struct Case {
        const char* what;
        int placements;
        const char* keys;
    };
    const Case cases[] = {
        {"no placement", 0, "<Down>"},
        {"esc", 1, "<Esc> <Down>"},
        {"space", 1, "<Space> <Down>"},
        {"last one erased", 1, "<Enter> <Down>"},
    };
    for (const Case& c : cases) {
        HeadlessRun r(kErsym + c.keys);
        ASSERT_EQ(r.run([&](zx::Editor& ed) {
            testLibrary(ed);
            for (int i = 0; i < c.placements; ++i) ed.drawing.appendSymbol(ed.cursorX, ed.cursorY, 1, 0, 10);
        }),
                  2);
        EXPECT_EQ(r.ed->settings.menuRow, kBelowErsym) << c.what;
    }
}

}  // namespace
