// DRTXT and ERTXT driven through the menu with key scripts on the headless platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "menu.h"

namespace {

using zxtest::HeadlessRun;

using zxtest::readStatusFile;
using zxtest::redrawAsMainLoop;
using zxtest::statusFile;

// Each script starts with one of these prefixes, so the keys appended to it go to the command just
// picked from the menu.
const std::string kDrtxt = zxtest::menuKeys("Drtxt");
const std::string kErtxt = zxtest::menuKeys("Ertxt");
// The command's row (still running), and the row a Down typed after it has ended reaches.
const int kDrtxtRow = zxtest::menuRow("Drtxt"), kBelowDrtxt = kDrtxtRow + 1;
const int kErtxtRow = zxtest::menuRow("Ertxt"), kBelowErtxt = kErtxtRow + 1;

// A StatusLine text built from pieces at their columns.
std::string columns(const std::vector<std::pair<int, std::string>>& pieces) {
    // Columns count from 1 and the pieces must come in ascending order without overlap, because
    // resize would cut off text already reaching past the next column. For {1, "150  168"} and
    // {12, ...} the line is 8 characters long, grows to 11 with three blanks, and the second piece
    // starts at column 12.
    std::string line;
    for (const auto& [column, text] : pieces) {
        line.resize(static_cast<size_t>(column - 1), ' ');
        line += text;
    }
    return line;
}

// Lit pixels in the screen box a label of n characters at world anchor (x, y) can cover.
int litInLabelBox(const HeadlessRun& r, int x, int y, int scale, int n) {
    // The anchor is the lower left corner of the text: the box reaches 8 * scale rows up and 7 *
    // scale columns right per character. Points beyond the drawing area are skipped, so menu and
    // status pixels are not counted.
    const int sx = zx::worldToScreenX(*r.ed, x), sy = zx::worldToScreenY(*r.ed, y);
    int lit = 0;
    for (int py = sy - 8 * scale; py <= sy; ++py)
        for (int px = sx; px <= sx + 7 * scale * n; ++px)
            if (px >= 0 && py >= 0 && px < r.ed->geo.areaRight && py < r.ed->geo.areaBottom &&
                r.pixel(px, py) != 0)
                ++lit;
    return lit;
}

// The expected state of one stored label. textStart is the 1-based place of its first character in
// the pool shared by the labels, so a label after "AB" at 1 starts at 3.
struct LabelWant {
    int16_t x, y, scale, textStart;
    std::string text;
};

// Compares the whole table in order, then the pool's next free index, which catches characters
// left behind or lost. The ASSERT on the count keeps the loop from reading entries that do not
// exist, but it returns only from this helper, and the calling test goes on.
void expectLabels(const zx::Drawing& d, const std::vector<LabelWant>& want, int nextFree) {
    ASSERT_EQ(d.labelCount(), static_cast<int>(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const zx::Label l = d.label(n);
        EXPECT_EQ(l.x, want[i].x) << "label " << n;
        EXPECT_EQ(l.y, want[i].y) << "label " << n;
        EXPECT_EQ(l.scale, want[i].scale) << "label " << n;
        EXPECT_EQ(l.textStart, want[i].textStart) << "label " << n;
        EXPECT_EQ(d.labelText(n), want[i].text) << "label " << n;
    }
    EXPECT_EQ(d.nextFreeIndex(), nextFree);
}

// ---------------------------------------------------------------- DRTXT

TEST(Drtxt, EnterTwiceAtOnePlaceStoresTheLabel) {
    // The first Enter ends the text, the second draws a preview, and the third, at the same place,
    // stores the label. The fourth enters an empty text, which ends DRTXT, so the Down moves the
    // menu. Text typed as "ab" is stored in capitals.
    HeadlessRun r(kDrtxt + "ab <Enter> <Enter> <Enter> <Enter> <Down>");
    ASSERT_EQ(r.run(), 2);
    expectLabels(r.ed->drawing, {{150, 168, 1, 1, "AB"}}, 3);
    EXPECT_GT(litInLabelBox(r, 150, 168, 1, 2), 0);
    EXPECT_EQ(r.ed->settings.menuRow, kBelowDrtxt) << "the empty text ended DRTXT";
}

TEST(Drtxt, MovingBetweenTheEntersMovesThePreview) {
    // An Enter away from the preview only moves it; storing takes another Enter without a move.
    // Two steps of 10 units take the anchor from 150 to 170, which is 40 pixels, so the two boxes
    // of 14 pixels cannot overlap and can be checked apart.
    HeadlessRun r(kDrtxt + "AB <Enter> <Enter> <Right*2> <Enter> <Enter> <Enter>");
    ASSERT_EQ(r.run(), 2);
    expectLabels(r.ed->drawing, {{170, 168, 1, 1, "AB"}}, 3);
    EXPECT_EQ(litInLabelBox(r, 150, 168, 1, 2), 0) << "the first preview is erased";
    EXPECT_GT(litInLabelBox(r, 170, 168, 1, 2), 0);
}

TEST(Drtxt, PromptsOfThePlacement) {
    const std::string first = statusFile("first"), second = statusFile("second");
    // The second status is taken at the first position, where S is still offered. The script then
    // runs out with DRTXT waiting at the second position, so r.status() shows the prompt that
    // offers only Enter.
    HeadlessRun r(kDrtxt + "<status " + first + "> AB <Enter> <status " + second + "> <Enter>");
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(readStatusFile(first), "Text: _");
    EXPECT_EQ(readStatusFile(second),
              columns({{1, "150  168"}, {12, "Command: DRTXT   Position   <S> scale)"}, {65, "Scale = 1"}}));
    EXPECT_EQ(r.status(), "150  168   Command: DRTXT   Position   <RET> enter");
}

// A label reaches the table and the pool only at the confirming Enter, so leaving earlier must
// keep the count at 0 and the next free index at 1. The closing Down proves that a single Esc or
// empty text ended the command, not just one prompt.
TEST(Drtxt, EscOrAnEmptyTextLeavesTheDrawingAsItWas) {
    struct Case {
        const char* what;
        std::string script;
    };
    const Case cases[] = {
        {"Esc in the text field", kDrtxt + "AB <Esc> <Down>"},
        {"empty text", kDrtxt + "<Enter> <Down>"},
        {"Esc at the first position", kDrtxt + "AB <Enter> <Esc> <Down>"},
        {"Esc at the second position", kDrtxt + "AB <Enter> <Enter> <Right*2> <Esc> <Down>"},
        {"Esc after the preview moved", kDrtxt + "AB <Enter> <Enter> <Right*2> <Enter> <Right*2> <Esc> <Down>"},
    };
    for (const Case& c : cases) {
        HeadlessRun r(c.script);
        ASSERT_EQ(r.run(), 2) << c.what;
        EXPECT_EQ(r.ed->drawing.labelCount(), 0) << c.what;
        EXPECT_EQ(r.ed->drawing.nextFreeIndex(), 1) << c.what;
        EXPECT_EQ(r.ed->settings.menuRow, kBelowDrtxt) << c.what << ": DRTXT has ended";
        // 150 and 170 are the only places where these scripts confirm a preview; the last move, to
        // 190, is left with Esc.
        for (int x : {150, 170})
            EXPECT_EQ(litInLabelBox(r, x, 168, 1, 2), 0) << c.what << ": preview at " << x << " gone";
    }
}

// Two limits are checked: 50 labels, and a pool where the next free index plus the text length may
// not exceed 300. With 290 characters stored the next free index is 291, so 9 more fit and 10 do
// not. A refused text ends DRTXT, as a full label table does.
TEST(Drtxt, LimitsOfTheLabelTableAndThePool) {
    struct Case {
        const char* what;
        int labels;     // preloaded labels of one character each
        int poolChars;  // plus one label with this many characters (0: none)
        std::string text;
        int labelsAfter;
        int menuRow;  // kBelowDrtxt: the Down reached the menu, so DRTXT had ended
    };
    const Case cases[] = {
        {"291 + 9 = 300 fits", 0, 290, "ABCDEFGHI", 2, kBelowDrtxt},
        {"291 + 10 does not fit", 0, 290, "ABCDEFGHIJ", 1, kBelowDrtxt},
        {"50 labels end at once", 50, 0, "", 50, kBelowDrtxt},
        {"49 labels ask for a text", 49, 0, "", 49, kDrtxtRow},
    };
    for (const Case& c : cases) {
        // A stored label is followed by Esc at the next "Text: "; a refused text leaves
        // the Down for the menu.
        const bool stored = c.labelsAfter > c.labels + (c.poolChars > 0 ? 1 : 0);
        std::string script = kDrtxt;
        if (!c.text.empty()) script += c.text + " <Enter>";
        // Two Enters place the label at the cursor, and Esc then leaves the next text prompt.
        // Without it the Down would go to DRTXT and the menu row would stay put.
        if (stored) script += " <Enter> <Enter> <Esc>";
        script += " <Down>";
        HeadlessRun r(script);
        ASSERT_EQ(r.run([&](zx::Editor& ed) {
            for (int i = 0; i < c.labels; ++i) ed.drawing.appendLabel(static_cast<int16_t>(10 * i), 900, 1, "X");
            if (c.poolChars > 0) ed.drawing.appendLabel(500, 900, 1, std::string(c.poolChars, 'P'));
        }),
                  2)
            << c.what;
        EXPECT_EQ(r.ed->drawing.labelCount(), c.labelsAfter) << c.what;
        EXPECT_EQ(r.ed->settings.menuRow, c.menuRow) << c.what;
        // Only the first case ends with two labels. Its text takes 291 to 299, so 300 becomes the
        // next free index.
        if (c.labelsAfter == 2) {
            EXPECT_EQ(r.ed->drawing.nextFreeIndex(), 300) << c.what;
            EXPECT_EQ(r.ed->drawing.labelText(2), c.text) << c.what;
        }
    }
}

TEST(Drtxt, ScalePromptTakesOnlyTheDigitsOneToFive) {
    struct Case {
        const char* what;
        std::string keys;  // typed at the scale prompt
        int scale;
    };
    // The braces deliver Esc and 4 together, so a key is already waiting when Esc is read; Esc
    // then does not cancel and the 4 counts. In the last case an extended key arrives as 0
    // followed by scan code 50, which is also the character code of "2", and it must not choose
    // scale 2.
    const Case cases[] = {
        {"S then 3", "3", 3},
        {"S then Esc", "<Esc>", 1},
        {"other keys ignored", "x 9 0 <Enter> 2", 2},
        {"Esc with a key waiting is ignored", "{<Esc> 4}", 4},
        {"scan code of an extended key is no digit", "<Code 0> <Code 50> <Esc>", 1},
    };
    for (const Case& c : cases) {
        // After the scale prompt the first two Enters place and store the label, and the third
        // ends DRTXT with an empty text.
        HeadlessRun r(kDrtxt + "AB <Enter> S " + c.keys + " <Enter> <Enter> <Enter>");
        ASSERT_EQ(r.run(), 2) << c.what;
        expectLabels(r.ed->drawing, {{150, 168, static_cast<int16_t>(c.scale), 1, "AB"}}, 3);
        EXPECT_EQ(r.ed->settings.labelScale, c.scale) << c.what;
    }
}

TEST(Drtxt, ChosenScaleIsShownAndKeptForTheNextRun) {
    const std::string prompt = statusFile("scale"), shown = statusFile("shown");
    // The Enter after the first run starts DRTXT again from its menu row. The second run never
    // presses S, so "CD" getting scale 3 shows that the setting was kept. Five steps left move its
    // anchor from 150 to 100.
    HeadlessRun r(kDrtxt + "AB <Enter> S <status " + prompt + "> 3 <status " + shown +
                  "> <Enter> <Enter> <Enter>"  // stored, then the empty text ends DRTXT
                  " <Enter> CD <Enter> <Left*5> <Enter> <Enter> <Enter>");
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(readStatusFile(prompt), "150  168   Command: DRTXT   Scale (1,2,3,4,5):");
    EXPECT_EQ(readStatusFile(shown),
              columns({{1, "150  168"}, {12, "Command: DRTXT   Position   <S> scale)"}, {65, "Scale = 3"}}));
    expectLabels(r.ed->drawing, {{150, 168, 3, 1, "AB"}, {100, 168, 3, 3, "CD"}}, 5);
    // At scale 3 the strokes reach higher than a scale-1 character could.
    int high = 0;
    // A scale-3 character is up to 24 rows high and a scale-1 character 8, so only rows above the
    // lower 8 are searched. The width 42 is 7 * 3 for each of the two characters of "AB".
    const int sx = zx::worldToScreenX(*r.ed, 150), sy = zx::worldToScreenY(*r.ed, 168);
    for (int y = sy - 24; y < sy - 8; ++y)
        for (int x = sx; x <= sx + 42; ++x) high += r.pixel(x, y) != 0;
    EXPECT_GT(high, 0);
}

// ---------------------------------------------------------------- ERTXT

void threeLabels(zx::Editor& ed) {
    // The pool now reads "ABCDEF": the labels start at 1, 3 and 6, and the next free index is 7.
    // The anchors lie 50 units, or 100 pixels, apart, while the widest box is 42 pixels, so each
    // label can be checked on its own.
    ed.drawing.appendLabel(50, 50, 1, "AB");
    ed.drawing.appendLabel(100, 50, 2, "CDE");
    ed.drawing.appendLabel(150, 50, 1, "F");
    // Drawing the labels before the pick gives the later pixel checks something to lose: the
    // erased label has to go dark and the others have to stay lit.
    redrawAsMainLoop(ed);
}

// Erasing takes the label's characters out of the pool and lowers the textStart of each later
// label by that length. Without "CDE", "F" moves from 6 to 3 and the next free index drops from 7
// to 4. Labels before the erased one keep their start.
TEST(Ertxt, ErasingClosesTheGapInThePool) {
    struct Case {
        const char* what;
        int16_t pickX;
        int erasedScale, erasedLength;
        std::vector<LabelWant> left;
        int nextFree;
        std::string pool;  // pool characters 1 .. nextFree - 1
    };
    const Case cases[] = {
        {"first", 50, 1, 2, {{100, 50, 2, 1, "CDE"}, {150, 50, 1, 4, "F"}}, 5, "CDEF"},
        {"middle", 100, 2, 3, {{50, 50, 1, 1, "AB"}, {150, 50, 1, 3, "F"}}, 4, "ABF"},
        {"last", 150, 1, 1, {{50, 50, 1, 1, "AB"}, {100, 50, 2, 3, "CDE"}}, 6, "ABCDE"},
    };
    for (const Case& c : cases) {
        HeadlessRun r(kErtxt + "<Enter> <Esc>");
        ASSERT_EQ(r.run([&](zx::Editor& ed) {
            threeLabels(ed);
            ed.cursorX = c.pickX;
            ed.cursorY = 50;
        }),
                  2)
            << c.what;
        SCOPED_TRACE(c.what);
        expectLabels(r.ed->drawing, c.left, c.nextFree);
        std::string pool;
        for (int j = 1; j < c.nextFree; ++j) pool += static_cast<char>(r.ed->drawing.poolChar(j));
        EXPECT_EQ(pool, c.pool);
        // The entry just past the last label must hold the next free index as well, so erasing has
        // to move this end mark along with the real labels.
        EXPECT_EQ(r.ed->drawing.label(static_cast<int>(c.left.size()) + 1).textStart, c.nextFree) << "sentinel";
        // The erased label is gone from the screen, the others are still there.
        EXPECT_EQ(litInLabelBox(r, c.pickX, 50, c.erasedScale, c.erasedLength), 0);
        for (const LabelWant& w : c.left)
            EXPECT_GT(litInLabelBox(r, w.x, w.y, w.scale, static_cast<int>(w.text.size())), 0) << w.text;
    }
}

// The pick at (100, 100) is on the first anchor and 2 units from the second in both directions,
// inside the half side of 4 at scale 1, so both labels qualify. The later one must go first. ERTXT
// then keeps running until its table is empty.
TEST(Ertxt, ErasesTheNewestLabelUnderThePickFirst) {
    struct Case {
        const char* script;
        std::vector<LabelWant> left;
        int nextFree;
        int menuRow;
    };
    const Case cases[] = {
        {"<Enter>", {{100, 100, 1, 1, "AB"}}, 3, kErtxtRow},
        {"<Enter> <Enter> <Down>", {}, 1, kBelowErtxt},  // no labels left: ERTXT ends
    };
    for (const Case& c : cases) {
        HeadlessRun r(kErtxt + c.script);
        ASSERT_EQ(r.run([](zx::Editor& ed) {
            ed.drawing.appendLabel(100, 100, 1, "AB");
            ed.drawing.appendLabel(102, 98, 1, "CD");
            ed.cursorX = 100;
            ed.cursorY = 100;
        }),
                  2)
            << c.script;
        expectLabels(r.ed->drawing, c.left, c.nextFree);
        EXPECT_EQ(r.ed->settings.menuRow, c.menuRow) << c.script;
    }
}

TEST(Ertxt, PickOutsideTheSquareChangesNothing) {
    const std::string f = statusFile("ertxt");
    // The cursor is 5 units right of the anchor, one more than scale 1 allows. No cursor key is
    // pressed after the callback sets the position, and the expected status still shows 150 and
    // 168.
    HeadlessRun r(kErtxt + "<Enter> <status " + f + "> <Esc>");
    ASSERT_EQ(r.run([](zx::Editor& ed) {
        ed.drawing.appendLabel(100, 100, 1, "AB");
        ed.cursorX = 105;
        ed.cursorY = 100;
    }),
              2);
    EXPECT_EQ(readStatusFile(f), "150  168   Command: ERTXT") << "asked again, without a prompt";
    expectLabels(r.ed->drawing, {{100, 100, 1, 1, "AB"}}, 3);
}

TEST(Ertxt, EmptyTableEndsAtOnce) {
    // With no label to erase ERTXT returns without waiting for a pick, so the Down goes straight
    // to the menu.
    HeadlessRun r(kErtxt + "<Down>");
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(r.ed->settings.menuRow, kBelowErtxt);
}

}  // namespace
