// The main loop: the menu highlight, F2, F4, grid-step digits, dispatch and the DOS choice.
#include <gtest/gtest.h>

#include <string>

#include "editor/core/screen.h"
#include "harness.h"
#include "menu.h"
#include "platform/graphics.h"

namespace {

using zxtest::HeadlessRun;

// Whether menu row (0..23) shows inverted: its top and bottom pixel rows are lit.
bool highlighted(const HeadlessRun& r, int row) {
    // Column maxX - 1 lies near the screen's right edge, which the inverted bar reaches. The first
    // and the last pixel row must both be lit, so a stray glyph pixel in just one of them does not
    // count as a highlight.
    const zx::Geometry& g = r.ed->geo;
    const int x = g.maxX - 1;
    return r.pixel(x, row * g.rowHeight) != 0 && r.pixel(x, row * g.rowHeight + g.rowHeight - 1) != 0;
}

// Counting all rows catches a highlight that was drawn on the new row but not removed from the old
// one, which highlighted() on a single row would miss.
int highlightedRows(const HeadlessRun& r) {
    int n = 0;
    for (int row = 0; row < zx::kMenuItems; ++row) n += highlighted(r, row) ? 1 : 0;
    return n;
}

// Each script runs until its keys are used up, which run() reports as 2. The stored row and the
// pixels are then checked separately, since either could move without the other.
TEST(MainLoop, HighlightMovesAndWrapsAround) {
    struct Case {
        std::string script;
        int row;
    };
    // As many Downs as there are rows lead from row 0 back to row 0. One fewer stops on the last
    // row, so the two extra Downs in the case below step to row 0 and then to row 1.
    const std::string round = "<Down*" + std::to_string(zx::kMenuItems) + ">";
    const std::string roundButOne = "<Down*" + std::to_string(zx::kMenuItems - 1) + ">";
    const Case cases[] = {
        {"", 0},
        {"<Up>", zx::kMenuItems - 1},  // from the first row round to the last
        {"<Up><Down>", 0},             // and back
        {"<Up><Up>", zx::kMenuItems - 2},
        {"<Down*5>", 5},
        {round, 0},
        {roundButOne + "<Down><Down>", 1},
        {"{<Down><Down><Down>}", 1},  // type-ahead is dropped before each key
        {"<Esc>x<Left><Right><PgUp><F1>", 0},
    };
    // The adapters differ in row height (8 pixel rows on driver 1, 14 on 3 and 7) and in width, so
    // the highlight is measured on each.
    for (const char* driver : {"1", "3", "7"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.script + " driver " + driver);
            HeadlessRun r(c.script, {"linechar", "electron", "15", "1", driver});
            EXPECT_EQ(r.run(), 2);
            EXPECT_EQ(r.ed->settings.menuRow, c.row);
            EXPECT_TRUE(highlighted(r, c.row));
            EXPECT_EQ(highlightedRows(r), 1);
        }
    }
}

// F2 steps one of two colours, depending on whether the grid is shown. The drawing colour appears
// through palette entry 15 and the grid colour through entry 1, so the pixels keep their indices
// and only the palette changes.
TEST(MainLoop, F2OnEgaColours) {
    struct Case {
        const char* name;
        const char* colourArg;
        const char* script;
        int cycleColour, gridColour;
        int entry15, entry1;  // EGA colour values shown by palette entries 15 and 1
    };
    // Both cycles run from 1 to 15 and skip 0. The grid colour starts at 3, so 12 presses reach 15
    // and the 13th gives 1. Entry 15 shows colour value 63 until F2 first changes the drawing
    // colour; a full cycle therefore ends at 15, not at 63.
    const Case cases[] = {
        {"grid hidden: the drawing colour", "15", "<F2>", 1, 3, 1, 3},
        {"after 15 the cycle goes on with 1", "14", "<F2><F2>", 1, 3, 1, 3},
        {"a full cycle", "15", "<F2*15>", 15, 3, 15, 3},
        {"grid shown: only the grid colour", "15", "<F4><F2><F2>", 15, 5, 63, 5},
        {"grid colour wraps too", "15", "<F4><F2*13>", 15, 1, 63, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun r(c.script, {"linechar", "electron", c.colourArg, "1", "3"});
        r.run();
        EXPECT_EQ(r.ed->settings.cycleColour, c.cycleColour);
        EXPECT_EQ(r.ed->settings.gridColour, c.gridColour);
        EXPECT_EQ(r.screen.rgb[15], plat::egaColourRgb(c.entry15));
        EXPECT_EQ(r.screen.rgb[1], plat::egaColourRgb(c.entry1));
    }
}

TEST(MainLoop, F2OnOtherAdapters) {
    // Here the cycle colour becomes the background colour: from 15, two presses give 1 and then 2.
    HeadlessRun cga("<F2><F2>", {"linechar", "electron", "15", "1", "1"});
    cga.run();
    EXPECT_EQ(cga.ed->settings.cycleColour, 2);
    EXPECT_EQ(cga.gfx.getBkColor(), 2);

    for (const char* driver : {"5", "7", "10"}) {
        SCOPED_TRACE(driver);
        // One F2 comes before F4 and one after, so both the hidden and the shown grid are tried;
        // neither colour may leave its starting value.
        HeadlessRun r("<F2><F4><F2>", {"linechar", "electron", "15", "1", driver});
        r.run();
        EXPECT_EQ(r.ed->settings.cycleColour, 15);
        EXPECT_EQ(r.ed->settings.gridColour, 3);
    }
}

// A pixel inside the DrawingArea that no grid dot of the cases below covers.
constexpr int kStrayX = 301, kStrayY = 201;

TEST(MainLoop, GridToggleAndStepDigits) {
    struct Case {
        const char* name;
        const char* script;
        bool shown;
        int step;
        bool redrawn;
        int dotX, dotY;  // a dot of the grid that should be lit (or, hidden, dark)
    };
    // The first dot of a grid lies at x = step, y = step / 2 rounded down, so step 37 has one at
    // (37, 18). Without a valid second digit the step stays 20, yet the area is still redrawn.
    const Case cases[] = {
        {"F4 shows the grid", "<F4>", true, 20, false, 20, 10},
        {"F4 twice clears it", "<F4><F4>", false, 20, false, 20, 10},
        {"digits while hidden do nothing", "05", false, 20, false, 5, 2},
        {"0 then 5 sets step 5 and redraws", "<F4>05", true, 5, true, 5, 2},
        {"two digits", "<F4>37", true, 37, true, 37, 18},
        {"3 then x only redraws", "<F4>3x", true, 20, true, 20, 10},
        {"a digit then an arrow only redraws", "<F4>3<Down>", true, 20, true, 20, 10},
        {"step 0 shows nothing", "<F4>00", true, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun r(c.script);
        // The stray pixel is set before the script's keys are read. A redraw wipes it, while
        // merely switching the grid leaves it lit.
        r.run([&](zx::Editor& ed) { ed.gfx.putPixel(kStrayX, kStrayY, 15); });
        EXPECT_EQ(r.ed->settings.gridShown, c.shown);
        EXPECT_EQ(r.ed->settings.gridStep, c.step);
        EXPECT_EQ(r.pixel(kStrayX, kStrayY) == 0, c.redrawn);
        if (c.step > 0) {
            EXPECT_EQ(r.pixel(c.dotX, c.dotY), c.shown ? 1 : 0);
        }
        // In the case ending in an arrow, the Down is used up as the second key of the step entry
        // and must not move the highlight as well.
        EXPECT_EQ(r.ed->settings.menuRow, 0);
        EXPECT_EQ(r.status(), "150  168   Command:");
    }
    // Step 0: no dot anywhere in the area.
    HeadlessRun r("<F4>00");
    r.run();
    // The bounds stop just short of the frame lines at x 598 and y 335, which are lit.
    for (int y = 0; y < 335; ++y)
        for (int x = 0; x < 598; ++x) ASSERT_EQ(r.pixel(x, y), 0) << x << "," << y;
}

TEST(MainLoop, EnterRunsTheItem) {
    struct Case {
        const char* name;
        std::string script;
        bool redrawn;
        int row;
    };
    // The Down after Drobj's Esc lands one row further on, which proves that the main loop is
    // reading keys again.
    const Case cases[] = {
        {"Rdraw redraws", zxtest::menuKeys("Rdraw"), true, zxtest::menuRow("Rdraw")},
        {"Drobj left with Esc, the loop goes on", zxtest::menuKeys("Drobj") + "<Esc><Down>", false,
         zxtest::menuRow("Drobj") + 1},
        {"Space runs and returns", zxtest::menuKeys("Space") + "<Enter>", false, zxtest::menuRow("Space")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun r(c.script);
        EXPECT_EQ(r.run([&](zx::Editor& ed) { ed.gfx.putPixel(kStrayX, kStrayY, 15); }), 2);
        EXPECT_EQ(r.pixel(kStrayX, kStrayY) == 0, c.redrawn);
        EXPECT_EQ(r.ed->settings.menuRow, c.row);
        EXPECT_EQ(r.status(), "150  168   Command:");
    }
}

TEST(MainLoop, DosChoice) {
    const std::string dos = zxtest::menuKeys("Dos");
    const int dosRow = zxtest::menuRow("Dos");
    struct Case {
        const char* answer;
        int rc;
    };
    const Case cases[] = {
        {"E", 0},    {"e", 0},       {"{SE}", 0},   // typed quickly: the last key counts
        {"{EQ}", 2},                                // E typed, but Q came last
        {"x", 2},    {"<Enter>", 2}, {"<Del>", 2},  // scan code 83 is not an S
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        HeadlessRun r(dos + c.answer);
        EXPECT_EQ(r.run(), c.rc);
        // Graphics mode is closed only when the answer ends the program; after any other answer
        // the menu must still be on screen.
        EXPECT_EQ(r.gfx.isOpen(), c.rc != 0);
        if (c.rc != 0) {
            EXPECT_EQ(r.status(), "150  168   Command:");
            EXPECT_EQ(r.ed->settings.menuRow, dosRow);  // the highlight stays on the item last used
            EXPECT_TRUE(highlighted(r, dosRow));
        }
    }
    // S: the shell (here one that ends at once), then the screen is redrawn and the loop goes on.
    const zxtest::EnvVar comspec("COMSPEC", "/bin/true");
    // The shell starts while run() is working through the script, so COMSPEC has to be set before
    // that. The trailing Down shows that keys are still read after the shell returns.
    HeadlessRun shell(dos + "S<Down>");
    EXPECT_EQ(shell.run([&](zx::Editor& ed) { ed.gfx.putPixel(kStrayX, kStrayY, 15); }), 2);
    EXPECT_TRUE(shell.gfx.isOpen());
    EXPECT_EQ(shell.pixel(kStrayX, kStrayY), 0);
    // The modulo keeps the expected row right even if Dos is the last item, where Down wraps to
    // row 0.
    const int belowDos = (dosRow + 1) % zx::kMenuItems;
    EXPECT_EQ(shell.ed->settings.menuRow, belowDos);
    EXPECT_TRUE(highlighted(shell, belowDos));
    EXPECT_EQ(shell.status(), "150  168   Command:");

    // With no answer in the script, the run ends while the choice is still open, so its prompt
    // stays on the StatusLine to be compared.
    HeadlessRun waiting(dos);
    waiting.run();
    EXPECT_EQ(waiting.status(), "150  168   Command: DOS   <E>xit   <S>hell   <RET> menu");
}

}  // namespace
