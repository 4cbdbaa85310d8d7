// DFSYM end to end: a box framed with the cursor, a reference point, a name and a
// description typed; the library file's records and the library in memory checked after.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "childprocess.h"
#include "editor/core/screen.h"
#include "editor/symbols/symbols.h"
#include "files_fixtures.h"
#include "harness.h"
#include "symbols_fixtures.h"

namespace {

namespace fs = std::filesystem;
using zxtest::fromColumn21;
using zxtest::HeadlessRun;
using zxtest::kDfsymKeys;
using zxtest::LibraryWorkspace;
using zxtest::readBytes;
using zxtest::readStatusFile;
using zxtest::recordOf;
using zxtest::statusFile;
using zxtest::SymLine;
using zxtest::SymRecord;
using zxtest::symRecord;

// A position in drawing units. The box corners, the reference point and the cursor's start are
// given this way, 10 units to one arrow step.
struct Point {
    int x, y;
};

// Arrow keys that move the cursor (10 units a step) from one point to another.
std::string moves(Point from, Point to) {
    std::string keys;
    // Integer division drops any remainder, so both points must lie whole steps of 10 apart or the
    // cursor stops short. From (80, 80) to (120, 120) both counts are 4, which gives "<Right*4>
    // <Up*4> ".
    const int dx = (to.x - from.x) / 10, dy = (to.y - from.y) / 10;
    // A distance of zero adds no token at all. Each token ends in a space, so that further keys
    // can be joined straight on.
    if (dx != 0) keys += (dx > 0 ? "<Right*" : "<Left*") + std::to_string(std::abs(dx)) + "> ";
    // Y grows upwards in the drawing, so a positive difference needs Up.
    if (dy != 0) keys += (dy > 0 ? "<Up*" : "<Down*") + std::to_string(std::abs(dy)) + "> ";
    return keys;
}

// DFSYM with a box from corner 1 (where the cursor starts) to corner 2 and the reference
// point; then the keys for the name, the description and the question.
std::string frame(Point c1, Point c2, Point ref) {
    // The first Enter fixes corner 1 where the cursor stands, the second corner 2 and the third
    // the reference point. The moves are relative, so the caller must have put the cursor on c1
    // beforehand. The closing space lets the name follow directly.
    return kDfsymKeys + "<Enter> " + moves(c1, c2) + "<Enter> " + moves(c2, ref) + "<Enter> ";
}

// Eight lines (k, 0)-(k, 5); the line (0, 0)-(3, 1); the line (0, 0)-(3, 0); a free slot; EX.
std::vector<SymLine> eightLines() {
    std::vector<SymLine> v;
    // The loop variable is int16_t because brace initialisation of a SymLine refuses a narrowing
    // conversion from int.
    for (int16_t k = 0; k < 8; ++k) v.push_back({k, 0, k, 5});
    return v;
}
std::vector<SymRecord> testRecords() {
    // A record's place in this list is its slot, counted from 1, so the free slot is 4 and EX is
    // 5. The tests name these slots by number, so a change of order or an inserted record breaks
    // them. The free record keeps a description and a line on purpose: a definition that takes the
    // slot must overwrite both.
    return {
        symRecord("P8", "Eight lines", eightLines()),
        symRecord("TS", "Turned and scaled", {{0, 0, 3, 1}}),
        symRecord("R5", "Rounded", {{0, 0, 3, 0}, {0, 0, 0, 15}}),
        symRecord("", "removed", 0, {{9, 9, 9, 9}}),
        symRecord("EX", "Exists", {{0, 0, 1, 1}}),
    };
}

std::vector<int> sortedSlots(const zx::SymbolLibrary& lib) {
    // The index counts from 1, so element 0 is skipped and the last one in use is
    // sortedIndex[count]. The values are slot numbers in order of name.
    return std::vector<int>(lib.sortedIndex.begin() + 1, lib.sortedIndex.begin() + 1 + lib.count);
}

std::vector<SymLine> entriesOf(const zx::SymbolDef& d) {
    std::vector<SymLine> v;
    // Only the first lineCount lines are copied. What lies beyond them in the array is left out,
    // so the result compares directly with a list of expected entries.
    for (int i = 0; i < d.lineCount; ++i) {
        const zx::SymbolLine& l = d.lines[static_cast<size_t>(i)];
        v.push_back({l.x1, l.y1, l.x2, l.y2});
    }
    return v;
}

// ------------------------------------------------------------------ the lines taken

struct EntryCase {
    const char* what;
    // Fills the drawing before the first key is handled.
    std::function<void(zx::Drawing&)> drawing;
    // The cursor starts on c1, and c2 is the opposite corner. They may come in either order: one
    // case goes from (60, 60) down to (10, 10).
    Point c1, c2, ref;
    // Expected lines relative to ref, in the order in which the record stores them.
    std::vector<SymLine> entries;
};
// GoogleTest finds this overload by the argument's type and shows the case's text in place of a
// dump of its bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.what; }

class DfsymEntries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(DfsymEntries, LinesThenPlacementsAsDrawnUpToThirty) {
    const EntryCase& c = GetParam();
    // Each case gets its own workspace, as the command writes to the library file.
    LibraryWorkspace ws{testRecords()};
    const std::vector<uint8_t> before = ws.libraryBytes();
    HeadlessRun r = ws.editor(frame(c.c1, c.c2, c.ref) + "NW<Enter> New<Space>one<Enter> Y");
    ASSERT_EQ(r.run([&](zx::Editor& ed) {
        c.drawing(ed.drawing);
        // The arrow keys from frame() count from here, so the cursor must stand on corner 1 before
        // they are played.
        ed.cursorX = static_cast<int16_t>(c.c1.x);
        ed.cursorY = static_cast<int16_t>(c.c1.y);
        zxtest::redrawAsMainLoop(ed);
    }),
              2);
    // The free slot 4 takes it; the record holds the entries and zeros beyond them.
    const SymRecord want = symRecord("NW", "New one", c.entries);
    const std::vector<uint8_t> file = ws.libraryBytes();
    // An unchanged length shows that a slot was reused and no record appended. It is an ASSERT
    // because the record comparisons below rely on it.
    ASSERT_EQ(file.size(), before.size());
    EXPECT_EQ(recordOf(file, 4), want);
    // The write may touch record 4 only.
    for (int slot : {1, 2, 3, 5}) EXPECT_EQ(recordOf(file, slot), recordOf(before, slot)) << slot;
    const zx::SymbolDef& def = r.ed->library.slots[4];
    EXPECT_EQ(def.name, "NW");
    EXPECT_EQ(def.description, "New one");
    EXPECT_EQ(entriesOf(def), c.entries);
    // Element 29 is the last of the thirty places. A full symbol must reach it, and a shorter one
    // must leave it zero in memory as well as in the file.
    EXPECT_EQ(def.lines[29].x1, c.entries.size() == 30 ? c.entries[29][0] : 0);
    EXPECT_EQ(sortedSlots(r.ed->library), (std::vector<int>{5, 4, 1, 3, 2}));  // EX NW P8 R5 TS
}

void linesAcross(zx::Drawing& d, int n) {
    // Upright lines one unit apart from x = 20. Even 35 of them end at x = 54, inside the box (10,
    // 10)-(60, 60) of the cases that use them.
    for (int i = 0; i < n; ++i) d.appendLine(static_cast<int16_t>(20 + i), 20, static_cast<int16_t>(20 + i), 30);
}
std::vector<SymLine> linesAcrossEntries(int n, int refX, int refY) {
    std::vector<SymLine> v;
    // The same lines less the reference point: with (10, 10) the first one, (20, 20)-(20, 30),
    // becomes (10, 10)-(10, 20).
    for (int i = 0; i < n; ++i)
        v.push_back({static_cast<int16_t>(20 + i - refX), static_cast<int16_t>(20 - refY),
                     static_cast<int16_t>(20 + i - refX), static_cast<int16_t>(30 - refY)});
    return v;
}

std::vector<EntryCase> entryCases() {
    std::vector<EntryCase> cases;
    {
        // 25 lines and a placement of an eight-line symbol: the first five of its lines.
        std::vector<SymLine> want = linesAcrossEntries(25, 10, 10);
        // The placement at (40, 40) lies (30, 30) from the reference point, so line k becomes (30
        // + k, 30)-(30 + k, 35). With 25 lines taken only five of the thirty places are left, so k
        // stops at 4.
        for (int16_t k = 0; k < 5; ++k)
            want.push_back({static_cast<int16_t>(30 + k), 30, static_cast<int16_t>(30 + k), 35});
        cases.push_back({"twenty-five lines and a placement",
                         [](zx::Drawing& d) {
                             linesAcross(d, 25);
                             d.appendSymbol(40, 40, 1, 0, 10);
                         },
                         {10, 10},
                         {60, 60},
                         {10, 10},
                         want});
    }
    // The box is drawn from its upper right corner to its lower left one. The placement is added
    // first, yet the lines alone fill all thirty places and nothing of it is taken.
    cases.push_back({"thirty-five lines",
                     [](zx::Drawing& d) {
                         d.appendSymbol(40, 40, 1, 0, 10);  // placements come after the lines
                         linesAcross(d, 35);
                     },
                     {60, 60},
                     {10, 10},
                     {10, 10},
                     linesAcrossEntries(30, 10, 10)});
    // The scale is in tenths, so 20 doubles, and turn 1 is a quarter turn anticlockwise. The end
    // (3, 1) turns to (-1, 3) and doubles to (-2, 6). The placement lies (10, 0) from the
    // reference point, which gives (10, 0)-(8, 6).
    cases.push_back({"turned and scaled placement",
                     [](zx::Drawing& d) { d.appendSymbol(100, 100, 2, 1, 20); },
                     {80, 80},
                     {120, 120},
                     {90, 100},
                     {{10, 0, 8, 6}}});
    // At half size 3 becomes 1.5 and is stored as 2, and 15 becomes 7.5 and is stored as 8. Turn 2
    // reverses both signs, giving -2 and -8. The offset of 50 is added to the rounded length: 50 -
    // 2 = 48.
    cases.push_back({"rounded at scale 0.5",
                     [](zx::Drawing& d) {
                         d.appendSymbol(100, 100, 3, 0, 5);
                         d.appendSymbol(150, 100, 3, 2, 5);
                     },
                     {80, 80},
                     {170, 120},
                     {100, 100},
                     {{0, 0, 2, 0}, {0, 0, 0, 8}, {50, 0, 48, 0}, {50, 0, 50, -8}}});
    // 15 * 4.1 falls just below 61.5 in double precision and rounds to 61. In single precision, or
    // as 15 * 41 / 10, it would come to exactly 61.5 and round to 62, so this case pins the
    // arithmetic. Turn 3 is clockwise: (0, 15) points right and ends at 50 + 61 = 111, and (3, 0)
    // points down to -12.
    cases.push_back({"rounded in double precision at scale 4.1",
                     [](zx::Drawing& d) {
                         d.appendSymbol(100, 100, 3, 0, 41);
                         d.appendSymbol(150, 100, 3, 3, 41);
                     },
                     {80, 80},
                     {170, 120},
                     {100, 100},
                     {{0, 0, 12, 0}, {0, 0, 0, 61}, {50, 0, 50, -12}, {50, 0, 111, 0}}});
    // Slot numbers below 1 or above 100 and turns outside 0 to 3 must be passed over without
    // ending the command. Only the last placement is usable, so its single line is the whole
    // result.
    cases.push_back({"placements the editor never stores",
                     [](zx::Drawing& d) {
                         d.appendSymbol(100, 100, 0, 0, 10);
                         d.appendSymbol(100, 100, 101, 0, 10);
                         d.appendSymbol(100, 100, -5, 0, 10);
                         d.appendSymbol(100, 100, 2, 4, 10);
                         d.appendSymbol(100, 100, 2, -1, 10);
                         d.appendSymbol(100, 100, 4, 0, 10);  // a free slot: no lines
                         d.appendSymbol(100, 100, 2, 0, 10);
                     },
                     {80, 80},
                     {120, 120},
                     {100, 100},
                     {{0, 0, 3, 1}}});
    // The label lies in the box but adds no entry. The line with an end at x = 130 is left out,
    // since the box stops at 120. The other line comes before the placement's, although it was
    // appended after it.
    cases.push_back({"a line beside a placement and a label",
                     [](zx::Drawing& d) {
                         d.appendLabel(110, 110, 1, "R1");
                         d.appendSymbol(100, 100, 5, 3, 10);  // (0,0)-(1,1) turned clockwise
                         d.appendLine(90, 90, 110, 90);
                         d.appendLine(90, 90, 130, 90);  // one end outside
                     },
                     {80, 80},
                     {120, 120},
                     {100, 100},
                     {{-10, -10, 10, -10}, {0, 0, 1, -1}}});
    return cases;
}

// The cases are built once by entryCases(), and each becomes a test of its own with a name made
// from its text.
INSTANTIATE_TEST_SUITE_P(Cases, DfsymEntries, ::testing::ValuesIn(entryCases()),
                         [](const ::testing::TestParamInfo<EntryCase>& p) {
                             std::string name = p.param.what;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "rounded at scale 0.5" becomes "rounded_at_scale_0_5".
                             // The names must also differ from one another, so two texts may not
                             // differ in punctuation alone.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// ------------------------------------------------------------------ prompts and slots

// One line (100, 100)-(110, 100), the cursor at (90, 90); boxed() frames it in the box
// (90, 90)-(120, 120) with the reference point at the line's start.
void oneLine(zx::Editor& ed) {
    ed.drawing.appendLine(100, 100, 110, 100);
    ed.cursorX = 90;
    ed.cursorY = 90;
    zxtest::redrawAsMainLoop(ed);
}
// From (120, 120) the cursor goes two steps left and two down to the line's start. A symbol
// defined this way therefore holds the one entry (0, 0)-(10, 0), which the tests below look for.
std::string boxed() { return frame({90, 90}, {120, 120}, {100, 100}); }

// Every test gets a fresh copy of the five test records and the file's bytes as they were before
// the run.
class Dfsym : public ::testing::Test {
protected:
    LibraryWorkspace ws{testRecords()};
    // Must stay below ws: members are initialised in the order of their declaration, and this one
    // reads the file that ws has made.
    const std::vector<uint8_t> original = ws.libraryBytes();
};

TEST_F(Dfsym, PromptsInTurn) {
    struct Case {
        const char* keys;  // after the box
        std::string status;
    };
    // A name needs two characters, each a letter or a digit, so Enter after "A" or "A-" leaves the
    // prompt standing with the text typed. Small letters are accepted, and "ex" finds EX. An empty
    // name opens the list, where the next Enter takes EX. At a yes or no question other keys, here
    // x and F1, change nothing.
    const Case cases[] = {
        {"", "DFSYM  <RET> list  <ESC> exit  Name (2): _"},
        {"A<Enter>", "DFSYM  <RET> list  <ESC> exit  Name (2): A_"},
        {"A-<Enter>", "DFSYM  <RET> list  <ESC> exit  Name (2): A-_"},
        {"a1<Enter>", "DFSYM  Description (25 max.): _"},
        {"a1<Enter> Npn", "DFSYM  Description (25 max.): Npn_"},
        {"a1<Enter> <Enter>", "DFSYM  Save symbol?  <Y>/<N>"},
        {"ex<Enter> <Enter>", "DFSYM  Symbol exists.  Do you wish to replace?  <Y>/<N>"},
        {"<Enter> <Enter> <Enter>",
         "DFSYM  Symbol exists.  Do you wish to replace?  <Y>/<N>"},  // EX from the list
        {"a1<Enter> <Enter> x <F1>", "DFSYM  Save symbol?  <Y>/<N>"},
    };
    for (const Case& c : cases) {
        const std::string s = statusFile("s");
        // The status line is saved while the command still waits, as no keys follow to finish it.
        HeadlessRun r = ws.editor(boxed() + c.keys + " <status " + s + ">");
        ASSERT_EQ(r.run(oneLine), 2) << c.keys;
        EXPECT_EQ(fromColumn21(readStatusFile(s)), c.status) << c.keys;
        // Nothing may reach the file before the question is answered with Y.
        EXPECT_EQ(ws.libraryBytes(), original) << c.keys;
    }
    // The reference point's prompt, after the box frame is drawn.
    const std::string s = statusFile("ref");
    // The keys stop after corner 2, at (120, 120), because boxed() would go on to fix the
    // reference point.
    HeadlessRun r = ws.editor(kDfsymKeys + "<Enter> <Right*3> <Up*3> <Enter> <status " + s + ">");
    ASSERT_EQ(r.run(oneLine), 2);
    EXPECT_EQ(fromColumn21(readStatusFile(s)), "DFSYM  Reference point");
    // The point (90, 105) is on the frame's left side and clear of the drawn line at y = 100, so
    // its colour can only come from the frame.
    EXPECT_EQ(r.worldPixel(90, 105), r.ed->settings.drawColour) << "the frame's left side";
}

TEST_F(Dfsym, EscOrNoEndsWithoutWritingAndTakesTheFrameAway) {
    const char* const endings[] = {
        "<Esc>",                        // reference point
        "<Enter> <Esc>",                // name
        "<Enter> AB<Enter> <Esc>",      // description
        "<Enter> AB<Enter> <Enter> N",  // save
        "<Enter> EX<Enter> <Enter> n",  // replace
    };
    for (const char* keys : endings) {
        // The box is the one boxed() draws, but the reference point is left to the endings. Those
        // that go on from there press Enter at once and so take corner 2 itself.
        HeadlessRun r = ws.editor(kDfsymKeys + "<Enter> <Right*3> <Up*3> <Enter> " + keys);
        ASSERT_EQ(r.run(oneLine), 2) << keys;
        EXPECT_EQ(ws.libraryBytes(), original) << keys;
        EXPECT_EQ(r.worldPixel(90, 105), 0) << keys << ": the frame is erased";
        // This point is on the frame's lower side, so two different sides are seen to be erased.
        EXPECT_EQ(r.worldPixel(105, 90), 0) << keys;
        // Slot 4 is where a new name would have gone, so it shows that the library in memory was
        // not changed either.
        EXPECT_EQ(r.ed->library.slots[4].name, "") << keys;
        EXPECT_EQ(fromColumn21(r.status()), "") << keys << ": the command has ended";
    }
}

TEST_F(Dfsym, ABoxWithNothingToTakeEndsAtOnce) {
    // In the third box the cursor goes from (90, 90) to (120, 90). This flat box meets the label
    // at (100, 90) but not the line at y = 100, and a label alone does not count as something to
    // take.
    const char* const boxes[] = {
        "<Esc>",                      // at corner 1
        "<Enter> <Esc>",              // at corner 2
        "<Enter> <Right*3> <Enter>",  // a box holding only a label
        "<Enter> <Enter>",            // a box of one point, where nothing lies
    };
    for (const char* keys : boxes) {
        const std::string s = statusFile("s");
        HeadlessRun r = ws.editor(kDfsymKeys + keys + " <status " + s + ">");
        ASSERT_EQ(r.run([](zx::Editor& ed) {
            ed.drawing.appendLabel(100, 90, 1, "R1");
            ed.drawing.appendLine(100, 100, 110, 100);
            ed.cursorX = 90;
            ed.cursorY = 90;
            zxtest::redrawAsMainLoop(ed);
        }),
                  2)
            << keys;
        // The plain command prompt is back, so the command never asked for a reference point or a
        // name.
        EXPECT_EQ(readStatusFile(s).substr(11), "Command:") << keys;
        EXPECT_EQ(ws.libraryBytes(), original) << keys;
    }
}

TEST_F(Dfsym, ReplacingKeepsTheSlotOfTheName) {
    for (const char* name : {"EX<Enter>", "ex<Enter>", "<Enter> <Enter>"}) {  // typed, or from the list
        // Each round writes to the file, so it needs a library of its own. It is built from the
        // same records as the fixture's, which is why original still serves for the comparison.
        LibraryWorkspace w{testRecords()};
        HeadlessRun r = w.editor(boxed() + name + " Mine<Enter> Y");
        ASSERT_EQ(r.run(oneLine), 2) << name;
        const std::vector<uint8_t> file = w.libraryBytes();
        ASSERT_EQ(file.size(), original.size()) << name;
        // The old description and the old line (0, 0)-(1, 1) are both replaced, while the record
        // stays in slot 5.
        EXPECT_EQ(recordOf(file, 5), symRecord("EX", "Mine", {{0, 0, 10, 0}})) << name;
        EXPECT_EQ(recordOf(file, 4), recordOf(original, 4)) << name << ": the free slot stays free";
        EXPECT_EQ(r.ed->library.slots[5].description, "Mine");
        EXPECT_EQ(r.ed->library.count, 5);
    }
}

// A library of n slots named 00, 01, ... with the given slots free.
std::vector<SymRecord> numbered(int n, const std::vector<int>& freeSlots) {
    std::vector<SymRecord> v;
    for (int k = 1; k <= n; ++k) {
        const bool isFree = std::find(freeSlots.begin(), freeSlots.end(), k) != freeSlots.end();
        // Two digits of k - 1: slot 1 is "00", slot 12 is "11" and slot 100 is "99". This limits n
        // to 100, and all the names sort before "ZZ".
        const std::string name = {static_cast<char>('0' + (k - 1) / 10), static_cast<char>('0' + (k - 1) % 10)};
        // A free slot loses only its name and keeps its description and line, so a record that was
        // wrongly touched shows up in the comparison.
        v.push_back(symRecord(isFree ? "" : name, "record " + std::to_string(k), {{1, 1, 2, 2}}));
    }
    return v;
}

TEST_F(Dfsym, ANewNameTakesTheLowestFreeSlotOrAppends) {
    struct Case {
        int slots;
        std::vector<int> freeSlots;
        int slot;  // written; 0: the library is full
    };
    // The free slots 9, 7, 11 are listed out of order to show that the lowest one is taken. An
    // empty library gets record 1, 99 records still leave room for the hundredth, and a full
    // library with slot 100 free can reuse it.
    const Case cases[] = {
        {12, {7}, 7},  {12, {9, 7, 11}, 7}, {12, {}, 13}, {0, {}, 1},
        {99, {}, 100}, {100, {100}, 100},   {100, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slots) + " slots, slot " + std::to_string(c.slot));
        ws.writeLibrary(numbered(c.slots, c.freeSlots));
        const std::vector<uint8_t> before = ws.libraryBytes();
        const std::string s = statusFile("s");
        // The status is saved after the description and before the last key. That key is the
        // answer to the question, or the "any key" that ends the message of a full library, so the
        // same keys serve both outcomes.
        HeadlessRun r = ws.editor(boxed() + "ZZ<Enter> <Enter> <status " + s + "> Y");
        ASSERT_EQ(r.run(oneLine), 2);
        const std::vector<uint8_t> file = ws.libraryBytes();
        if (c.slot == 0) {
            EXPECT_EQ(fromColumn21(readStatusFile(s)), "DFSYM  Library full.  Hit any key");
            EXPECT_EQ(file, before);
            EXPECT_EQ(fromColumn21(r.status()), "");
            continue;
        }
        EXPECT_EQ(fromColumn21(readStatusFile(s)), "DFSYM  Save symbol?  <Y>/<N>");
        // Reusing a slot keeps the number of records and appending adds one: 12 slots with slot 7
        // free give 12, and 12 full ones give 13. Each record takes 271 bytes.
        const size_t records = static_cast<size_t>(std::max(c.slots, c.slot));
        ASSERT_EQ(file.size(), 271 * records);
        EXPECT_EQ(recordOf(file, c.slot), symRecord("ZZ", "", {{0, 0, 10, 0}}));
        for (int k = 1; k <= c.slots; ++k)
            if (k != c.slot) {
                EXPECT_EQ(recordOf(file, k), recordOf(before, k)) << k;
            }
        // The count covers free slots too, as it equals the number of records in the file.
        EXPECT_EQ(r.ed->library.count, static_cast<int>(records));
        EXPECT_EQ(zx::findSymbol(r.ed->library, "ZZ"), c.slot);
        EXPECT_EQ(r.ed->library.sortedIndex[r.ed->library.count], c.slot) << "ZZ sorts last";
    }
}

// A file that ends in part of a record holds the whole records before it; a record written
// after them makes it whole again, and a failed one leaves it exactly as it was.
TEST_F(Dfsym, AFileWithAPartRecordIsNeverMadeWorse) {
    std::vector<uint8_t> damaged = zxtest::symFile(numbered(5, {}));
    // Five records take 1355 bytes, and the 100 filler bytes make 1455. The filler is not zero, so
    // losing or changing it is noticed.
    damaged.resize(damaged.size() + 100, 0x5a);
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "failing" : "succeeding");
        // Both rounds must start from the damaged file, and the first one may have changed it.
        zxtest::writeBytes(ws.libraryPath(), damaged);
        // A key after the message lets the command go on to its end.
        const std::string s = statusFile("s");
        HeadlessRun r = ws.editor(boxed() + "ZZ<Enter> <Enter> Y <status " + s + "> x");
        int rc = 0;
        {
            // The limit ends with this block, so it does not affect the checks that follow.
            std::optional<zxtest::FileSizeLimit> limit;
            rc = r.run([&](zx::Editor& ed) {
                oneLine(ed);
                // Set only once the editor is ready, so that it acts on the keys alone. The new
                // record starts at 1355 and the limit is 1505, so 150 of its 271 bytes fit. These
                // cover the filler, which must therefore be put back after the failure.
                if (fails) limit.emplace(damaged.size() + 50);
            });
        }
        ASSERT_EQ(rc, 2);
        // The part record is never counted: there are five symbols before the command and six
        // after it succeeds.
        ASSERT_EQ(r.ed->library.count, fails ? 5 : 6);
        if (fails) {
            EXPECT_EQ(fromColumn21(readStatusFile(s)), "DFSYM  Unable to save record.  Hit any key");
            EXPECT_EQ(ws.libraryBytes(), damaged);
            EXPECT_EQ(zx::findSymbol(r.ed->library, "ZZ"), 0);
            EXPECT_EQ(r.ed->library.slots[6].name, "");
            continue;
        }
        // The new record begins where the part record began, so six whole records remain and
        // nothing of the filler.
        std::vector<uint8_t> want = zxtest::symFile(numbered(5, {}));
        const SymRecord added = symRecord("ZZ", "", {{0, 0, 10, 0}});
        want.insert(want.end(), added.begin(), added.end());
        EXPECT_EQ(ws.libraryBytes(), want);
    }
}

// ------------------------------------------------------------------ failed writes

// The file grows by a record and cannot: a file-size limit cuts the write part-way, and a
// small file system fills up. The file keeps its length and bytes, memory stays.
TEST_F(Dfsym, AWriteThatCannotGrowTheFileChangesNothing) {
    ws.writeLibrary(numbered(12, {}));
    const std::vector<uint8_t> before = ws.libraryBytes();
    const std::string s = statusFile("s");
    HeadlessRun r = ws.editor(boxed() + "ZZ<Enter> <Enter> Y <status " + s + "> x");
    int rc = 0;
    zx::SymbolLibrary lib;
    {
        std::optional<zxtest::FileSizeLimit> limit;
        rc = r.run([&](zx::Editor& ed) {
            oneLine(ed);
            // A copy of the library as loaded, taken before any key, against which the sort order
            // is compared after the failure.
            lib = ed.library;
            // The thirteenth record needs 271 bytes and the limit leaves room for 100, so the
            // write starts but cannot finish.
            limit.emplace(before.size() + 100);
        });
    }
    ASSERT_EQ(rc, 2);
    EXPECT_EQ(fromColumn21(readStatusFile(s)), "DFSYM  Unable to save record.  Hit any key");
    EXPECT_EQ(fromColumn21(r.status()), "") << "one key ended the command";
    EXPECT_EQ(ws.libraryBytes(), before);
    EXPECT_EQ(r.ed->library.count, 12);
    EXPECT_EQ(r.ed->library.slots[13].name, "");
    EXPECT_EQ(r.ed->library.sortedIndex, lib.sortedIndex);
    EXPECT_EQ(zx::findSymbol(r.ed->library, "ZZ"), 0);
}

TEST_F(Dfsym, AFullDiskChangesNothing) {
    const std::string mountPoint = ws.cwd / "small";
    fs::create_directory(mountPoint);
    // Fifteen records fill all but 31 bytes of the file system's first page.
    const std::vector<uint8_t> before = zxtest::symFile(numbered(15, {}));
    const std::string s = statusFile("child");
    // The mount and the run happen in a child process. Failures there are passed back as numbers,
    // because GoogleTest checks made in the child would not be counted in this process.
    const int rc = zxtest::inChild([&] {
        if (!zxtest::mountSmallTmpfs(mountPoint, 4 * 4096)) return zxtest::kChildSkipped;
        zxtest::writeBytes(mountPoint + "/full.sym", before);
        {
            std::FILE* f = std::fopen((mountPoint + "/filler").c_str(), "wb");
            if (f == nullptr) return 1;
            // Without a buffer each fwrite goes straight to the file system, so the loop sees at
            // once that it is full. With one, blocks would seem written until a later flush.
            std::setvbuf(f, nullptr, _IONBF, 0);
            const std::vector<uint8_t> block(512, 0xAA);
            // Stops at the first short write, when the remaining pages are used up. The sixteenth
            // record needs 271 bytes, and only the 31 left in the library's own page are to be
            // had.
            while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
            }
            std::fclose(f);
        }
        // The library is named without its .sym ending.
        HeadlessRun r(boxed() + "ZZ<Enter> <Enter> Y <status " + s + "> x", {"linechar", mountPoint + "/full"});
        if (r.run(oneLine) != 2) return 2;
        if (fromColumn21(readStatusFile(s)) != "DFSYM  Unable to save record.  Hit any key") return 3;
        if (readBytes(mountPoint + "/full.sym") != before) return 4;
        if (r.ed->library.count != 15 || !r.ed->library.slots[16].name.empty()) return 5;
        return 0;
    });
    if (rc == zxtest::kChildSkipped) GTEST_SKIP() << "no tmpfs of our own here";
    EXPECT_EQ(rc, 0) << "2 the run, 3 the message, 4 the file, 5 the library in memory";
}

// The mouse: the menu, both corners and the reference point moved to and clicked, Enter on
// the empty description; the name and the answer are keys.
TEST_F(Dfsym, DefiningByMouse) {
    // Writes a token n times, each followed by a space.
    auto repeat = [](const std::string& token, int n) {
        std::string keys;
        for (int k = 0; k < n; ++k) keys += token + " ";
        return keys;
    };
    // The first click chooses the command in the menu and the second fixes corner 1 at (90, 90). A
    // mouse step of 16 across or 8 down counts as 10 units, and a negative second number moves up,
    // so three of each reach (120, 120). Two of each back lead to the line's start at (100, 100).
    // The click after the name stands for Enter.
    HeadlessRun r = ws.editor(repeat("<mouse 0 8>", 18) + "<lclick> <lclick> " + repeat("<mouse 16 0>", 3) +
                                  repeat("<mouse 0 -8>", 3) + "<lclick> " + repeat("<mouse -16 0>", 2) +
                                  repeat("<mouse 0 8>", 2) + "<lclick> MS<Enter> <lclick> Y",
                              true);
    ASSERT_EQ(r.run(oneLine), 2);
    EXPECT_EQ(recordOf(ws.libraryBytes(), 4), symRecord("MS", "", {{0, 0, 10, 0}}));
    EXPECT_EQ(r.ed->library.slots[4].name, "MS");
}

// ------------------------------------------------------------------ with the other commands

TEST_F(Dfsym, CreateThenDefineWritesRecordOne) {
    // CHLBR creates NEW; DFSYM defines.
    HeadlessRun r = ws.editor(zxtest::kChlbrKeys + "C new<Enter> " + zxtest::menuKeys("Dfsym", "Chlbr") +
                              "<Enter> <Right*3> <Up*3> <Enter> " + moves({120, 120}, {100, 100}) +
                              "<Enter> N1<Enter> First<Enter> Y");
    ASSERT_EQ(r.run(oneLine), 2);
    // The name typed as "new" gives the file NEW.sym, which holds exactly one record.
    EXPECT_EQ(readBytes(ws.cwd / "NEW.sym"), zxtest::symFile({symRecord("N1", "First", {{0, 0, 10, 0}})}));
    EXPECT_EQ(r.ed->library.count, 1);
    EXPECT_EQ(r.ed->library.libraryName, "NEW");
    // Once NEW is the current library, the one loaded at the start must not be written.
    EXPECT_EQ(ws.libraryBytes(), original);
}

TEST_F(Dfsym, RemovedThenReloadedThenDefinedReusesTheSlot) {
    // EDSYM removes P8 in slot 1; CHLBR loads the library again; DFSYM defines NW, which
    // takes slot 1 (below the free slot 4).
    HeadlessRun r = ws.editor(zxtest::kEdsymKeys + "P8<Enter> x R Y " + zxtest::menuKeys("Chlbr", "Edsym") +
                              "L test<Enter> " + zxtest::menuKeys("Dfsym", "Chlbr") +
                              "<Enter> <Right*3> <Up*3> <Enter> " + moves({120, 120}, {100, 100}) +
                              "<Enter> NW<Enter> <Enter> Y");
    ASSERT_EQ(r.run([](zx::Editor& ed) {
        oneLine(ed);
        ed.drawing.appendSymbol(200, 200, 1, 0, 10);  // a placement of P8
    }),
              2);
    const std::vector<uint8_t> file = ws.libraryBytes();
    // The definition went to the slot freed by EDSYM, which shows that CHLBR read the removal back
    // from the file.
    EXPECT_EQ(recordOf(file, 1), symRecord("NW", "", {{0, 0, 10, 0}}));
    EXPECT_EQ(recordOf(file, 4), recordOf(original, 4));
    EXPECT_EQ(r.ed->library.slots[1].name, "NW");
    // The placement of the removed symbol now shows the new definition.
    zxtest::redrawAsMainLoop(*r.ed);
    // A placement refers to its slot and not to a name. The new line runs right from (200, 200) to
    // (210, 200), while (200, 205) was the end of the first of P8's upright lines and must now be
    // empty.
    EXPECT_NE(r.worldPixel(210, 200), 0);
    EXPECT_EQ(r.worldPixel(200, 205), 0);
}

// The whole round on the default library from a fresh start: define, rename, redescribe,
// copy the lines into the drawing, remove. Every write lands in the user's copy of the
// library; the shipped file stays as it was.
TEST(SymbolEditing, TheDefaultLibraryFromAFreshStart) {
    // OUT.PIC is saved and read by a relative path, so the test works in a temporary directory.
    zxtest::TempCwd cwd{"zxround"};
    zxtest::TempDir userData{"zxrounddata"};
    // Points the user's data directory at an empty one, so that no earlier copy of the library is
    // found and the real one is left alone.
    zxtest::EnvVar xdg{"XDG_DATA_HOME", userData.path().c_str()};
    const std::string shipped = TEST_BUILD_DIR "/data/electron.sym";
    const std::string copy = userData / "zeltorix/electron.sym";
    const std::vector<uint8_t> shippedBytes = readBytes(shipped);
    // The slot worked out below is right only if the shipped file consists of whole records.
    ASSERT_EQ(shippedBytes.size() % 271, 0u);
    const int slot = static_cast<int>(shippedBytes.size() / 271) + 1;  // appended: no free slot

    const std::string saved = statusFile("saved"), renamed = statusFile("renamed"),
                      described = statusFile("described"), asked = statusFile("asked");
    // One string of keys drives the whole session, so each step depends on where the one before
    // left the cursor and the menu. In each menuKeys call the second name is the command chosen
    // before.
    std::string keys = kDfsymKeys + "<Enter> <Right*3> <Up*3> <Enter> " + moves({120, 120}, {100, 100}) +
                       "<Enter> W1<Enter> Wire<Space>piece<Enter> <status " + saved + "> Y ";
    keys += zxtest::menuKeys("Edsym", "Dfsym") + "W1<Enter> x N W2<Enter> <status " + renamed + "> ";
    keys += "<Enter> W2<Enter> <status " + described + "> x D Two<Space>wires<Enter> ";  // EDSYM again
    // The 2 is the scale of the copy. The cursor is still on the reference point (100, 100), and
    // five steps down bring it to (100, 50).
    keys += "<Enter> W2<Enter> x L 2<Enter> <Down*5> <Enter> ";                          // copied at (100, 50)
    keys += zxtest::menuKeys("Save", "Edsym") + "D OUT<Enter> ";
    keys += zxtest::menuKeys("Edsym", "Save") + "W2<Enter> x R <status " + asked + "> Y";
    HeadlessRun r(keys);
    ASSERT_EQ(r.run(oneLine), 2);

    EXPECT_EQ(fromColumn21(readStatusFile(saved)), "DFSYM  Save symbol?  <Y>/<N>");
    EXPECT_EQ(readStatusFile(renamed).substr(11), "Command:");
    EXPECT_EQ(fromColumn21(readStatusFile(described)), "EDSYM  Wire piece   Hit any key");
    EXPECT_EQ(fromColumn21(readStatusFile(asked)), "EDSYM  Delete W2 ?   <Y>/<N>");

    EXPECT_EQ(readBytes(shipped), shippedBytes) << "the shipped library is never written";
    const std::vector<uint8_t> file = readBytes(copy);
    // The symbol was renamed, given a new description and removed, yet the file grew by one record
    // only: each change was written in place.
    ASSERT_EQ(file.size(), shippedBytes.size() + 271);
    for (int k = 1; k < slot; ++k) EXPECT_EQ(recordOf(file, k), recordOf(shippedBytes, k)) << k;
    // Removal clears the name and the line count but leaves the description and the line's data in
    // the record.
    EXPECT_EQ(recordOf(file, slot), symRecord("", "Two wires", 0, {{0, 0, 10, 0}}));
    EXPECT_EQ(r.ed->library.libraryName, "electron");
    EXPECT_EQ(r.ed->library.slots[static_cast<size_t>(slot)].lineCount, 1) << "kept in memory";

    // The copied line: (100, 50) + 2 * (0, 0)-(10, 0).
    zx::Drawing want;
    want.appendLine(100, 100, 110, 100);
    want.appendLine(100, 50, 120, 50);
    EXPECT_EQ(readBytes("OUT.PIC"), std::vector<uint8_t>(want.image.begin(), want.image.end()));
}

}  // namespace
