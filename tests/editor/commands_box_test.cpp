// ERBOX, COBOX and MOBOX driven through the menu with key scripts (and the mouse) on the
// headless platform; the results read back from the saved drawing file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "menu.h"
#include "testutil.h"

namespace {

using zx::Drawing;
using zxtest::HeadlessRun;
using zxtest::menuKeys;
using zxtest::menuRow;
using zxtest::readStatusFile;
using zxtest::redrawAsMainLoop;
using zxtest::statusFile;
using zxtest::TempCwd;

// Drives ERBOX, COBOX and MOBOX with scripted input and compares the resulting lines, placements,
// labels and pixels with worked-out values. Setup functions fill the drawing, and a script must
// begin from the place where they leave the cursor, since its moves are relative. The key helpers
// are joined into one script: menu item, two box corners, a new corner where one is asked for,
// then Esc and SAVE. The saved OUT.PIC is read back from the current directory, so tests that save
// hold a TempCwd first. Where a state in the middle matters, a shorter script stops just there.
std::string arrows(int n, const char* up, const char* down) {
    if (n == 0) return "";
    return "<" + std::string(n > 0 ? up : down) + "*" + std::to_string(n > 0 ? n : -n) + "> ";
}

// Keys that take the cursor from one point to another: steps of ten, then single steps with
// stepping off, and stepping on again.
std::string moveKeys(int fromX, int fromY, int toX, int toY) {
    // Division and remainder both take the sign of the difference, so the tens and the single
    // steps go the same way. From (150, 168) to (50, 90) the differences are -100 and -78: Left
    // ten times, Down seven times, then Tab, Down eight times, Tab. Stepping must be on when the
    // keys begin, and it is on again when they end.
    const int dx = toX - fromX, dy = toY - fromY;
    std::string s = arrows(dx / 10, "Right", "Left") + arrows(dy / 10, "Up", "Down");
    if (dx % 10 != 0 || dy % 10 != 0)
        s += "<Tab> " + arrows(dx % 10, "Right", "Left") + arrows(dy % 10, "Up", "Down") + "<Tab> ";
    return s;
}

// A box picked from the cursor's place: corner 1, then corner 2, each ended with Enter.
std::string boxKeys(int fromX, int fromY, int x1, int y1, int x2, int y2) {
    // The cursor ends on the second corner, so the next move must start from there. If it is
    // already on corner 1, the first move is empty and only its Enter is sent.
    return moveKeys(fromX, fromY, x1, y1) + "<Enter> " + moveKeys(x1, y1, x2, y2) + "<Enter> ";
}

// After a command that ended on its item, SAVE the drawing as OUT.
std::string saveKeys(const std::string& from) { return menuKeys("Save", from) + "D OUT <Enter> "; }

Drawing savedDrawing() {
    const std::vector<uint8_t> bytes = zxtest::readBytes("OUT.PIC");
    Drawing d;
    EXPECT_EQ(bytes.size(), static_cast<size_t>(Drawing::kImageSize));
    if (bytes.size() == d.image.size()) std::copy(bytes.begin(), bytes.end(), d.image.begin());
    return d;
}

// Slot 3 of the library: one horizontal line from -30 to 30, wider than the small boxes.
void wideSymbol(zx::Editor& ed) {
    // Placements name this symbol by its slot number, 3. At scale 10 its line is drawn at its own
    // size, so a placement at x 160 reaches from 130 to 190.
    zx::SymbolDef& def = ed.library.slots[3];
    def.name = "WS";
    def.lineCount = 1;
    def.lines[0] = zx::SymbolLine{-30, 0, 30, 0};
}

void placeCursor(zx::Editor& ed, int x, int y) {
    ed.cursorX = static_cast<int16_t>(x);
    ed.cursorY = static_cast<int16_t>(y);
}

// A level line carries orientation 1, an upright one 2 and a sloping one 0. appendLine is not
// given the code, so the expected rows also check what it worked out from the ends.
struct LineWant {
    int x1, y1, x2, y2, orientation;
};
void expectLines(const Drawing& d, const std::vector<LineWant>& want) {
    // A wrong count leaves this helper at once, so no line past the end is read, but the test that
    // called it goes on. Lines count from 1 in the drawing and from 0 in the list.
    ASSERT_EQ(d.lineCount(), static_cast<int>(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        const zx::DrawingLine l = d.line(static_cast<int>(i) + 1);
        const LineWant& w = want[i];
        EXPECT_EQ((std::vector<int>{l.x1, l.y1, l.x2, l.y2, l.orientation}),
                  (std::vector<int>{w.x1, w.y1, w.x2, w.y2, w.orientation}))
            << "line " << i + 1;
    }
}

std::vector<int> placement(const Drawing& d, int i) {
    const zx::SymbolPlacement s = d.symbol(i);
    return {s.x, s.y, s.symbol, s.orientation, s.scale};
}

// ---------------------------------------------------------------- ERBOX

// Lines 3, 5 and 9 of ten, placements 2 and 3 of four, labels 2 and 4 of five lie in the
// box (50, 90) to (190, 130); line 11 crosses the box from outside.
void erboxDrawing(zx::Editor& ed) {
    wideSymbol(ed);
    Drawing& d = ed.drawing;
    for (int i = 1; i <= 10; ++i) {
        // With x at 20 * i, the three chosen lines stand at 60, 100 and 180, inside the box; the
        // others reach no higher than y 40, below it, where a later test picks some of them with a
        // second box.
        const bool inside = i == 3 || i == 5 || i == 9;
        d.appendLine(static_cast<int16_t>(20 * i), inside ? 100 : 20, static_cast<int16_t>(20 * i),
                     inside ? 120 : 40);
    }
    d.appendLine(0, 110, 290, 110);
    d.appendSymbol(30, 150, 3, 0, 10);
    d.appendSymbol(70, 115, 3, 0, 10);  // reaches out of the box on the left
    d.appendSymbol(150, 95, 3, 0, 10);
    d.appendSymbol(200, 115, 3, 0, 10);  // reaches into the box, its reference point outside
    d.appendLabel(10, 160, 1, "L1");
    d.appendLabel(120, 125, 1, "TWO");
    d.appendLabel(210, 60, 1, "L3");
    // This label sits exactly on the lower edge of the box, y 90, and is expected to go: the edge
    // counts as inside.
    d.appendLabel(60, 90, 1, "FOUR");
    d.appendLabel(250, 60, 1, "L5");
    redrawAsMainLoop(ed);
    placeCursor(ed, 150, 168);
}

TEST(Erbox, ErasesEachListFromItsEnd) {
    TempCwd cwd;
    HeadlessRun r(menuKeys("Erbox") + boxKeys(150, 168, 50, 90, 190, 130) + "<Esc> " + saveKeys("Erbox"));
    ASSERT_EQ(r.run(erboxDrawing), 2);
    const Drawing d = savedDrawing();
    expectLines(d, {{20, 20, 20, 40, 2},
                    {40, 20, 40, 40, 2},
                    {80, 20, 80, 40, 2},
                    {120, 20, 120, 40, 2},
                    {140, 20, 140, 40, 2},
                    {160, 20, 160, 40, 2},
                    {200, 20, 200, 40, 2},
                    {0, 110, 290, 110, 1}});
    // Placements 2 and 3 were neighbours. A walk upwards that stepped on after each removal would
    // miss the second of them, as it moves into the place just freed.
    ASSERT_EQ(d.symbolCount(), 2);
    EXPECT_EQ(placement(d, 1), (std::vector<int>{30, 150, 3, 0, 10}));
    EXPECT_EQ(placement(d, 2), (std::vector<int>{200, 115, 3, 0, 10}));
    ASSERT_EQ(d.labelCount(), 3);
    EXPECT_EQ(d.labelText(1), "L1");
    EXPECT_EQ(d.labelText(2), "L3");
    EXPECT_EQ(d.labelText(3), "L5");
    EXPECT_EQ(d.label(2).x, 210);
    // The text pool closes up too. It held L1, TWO, L3, FOUR and L5; with the erased texts gone,
    // the three of two characters start at 1, 3 and 5, and 7 is the next free index.
    EXPECT_EQ(d.label(3).textStart, 5);
    EXPECT_EQ(d.nextFreeIndex(), 7);

    const int lit = r.ed->settings.drawColour;
    EXPECT_EQ(r.worldPixel(60, 105), 0) << "line 3 erased";
    EXPECT_EQ(r.worldPixel(60, 110), 0) << "shared with line 11: dark until the next redraw";
    EXPECT_EQ(r.worldPixel(40, 110), lit) << "line 11 elsewhere";
    EXPECT_EQ(r.worldPixel(45, 115), 0) << "placement 2 erased, also outside the box";
    EXPECT_EQ(r.worldPixel(185, 115), lit) << "placement 4 stays, also inside the box";
}

TEST(Erbox, GoesOnToTheNextBox) {
    const std::string next = statusFile("next");
    // The second box starts from (190, 130), where the first one left the cursor; the status is
    // written out between the two to show that ERBOX asks for its first corner again. The last
    // Down moves the menu highlight only if Esc has brought the menu back.
    HeadlessRun r(menuKeys("Erbox") + boxKeys(150, 168, 50, 90, 190, 130) + "<status " + next + "> " +
                  boxKeys(190, 130, 0, 0, 100, 60) + "<Esc> <Down>");
    ASSERT_EQ(r.run(erboxDrawing), 2);
    EXPECT_EQ(readStatusFile(next), "190  130   Command: ERBOX  Corner 1");
    EXPECT_EQ(r.ed->drawing.lineCount(), 5) << "lines 1, 2 and 4 went with the second box";
    EXPECT_EQ(r.ed->settings.menuRow, menuRow("Erbox") + 1) << "Esc at Corner 1 ended ERBOX";
    EXPECT_EQ(r.status(), "100   60   Command:");
}

// ---------------------------------------------------------------- COBOX

// Eight selected lines in the box (10, 10) to (70, 60), a placement and a label; the lines
// already there lie outside it. The new upper-left corner (110, 160) shifts by (100, 100).
void coboxDrawing(zx::Editor& ed, int preloaded) {
    wideSymbol(ed);
    Drawing& d = ed.drawing;
    for (int i = 0; i < preloaded; ++i)
        d.appendLine(static_cast<int16_t>(3 * i), 300, static_cast<int16_t>(3 * i), 310);
    for (int k = 0; k < 7; ++k)
        d.appendLine(20, static_cast<int16_t>(20 + 4 * k), 60, static_cast<int16_t>(20 + 4 * k));
    zx::DrawingLine odd{20, 50, 60, 50, 0};  // a code that does not fit its ends is copied as it is
    // The line is level, so appendLine would store orientation 1. Writing it directly past the end
    // and then raising the count keeps the 0 that the copy must carry over.
    d.setLine(preloaded + 8, odd);
    d.setLineCount(static_cast<int16_t>(preloaded + 8));
    d.appendSymbol(30, 30, 3, 1, 15);
    d.appendLabel(40, 40, 2, "AB");
    redrawAsMainLoop(ed);
    placeCursor(ed, 10, 10);
}

TEST(Cobox, LineTableFullNamesItAndGoesOnWithTheOtherKinds) {
    struct Case {
        int preloaded;  // lines outside the box; with the eight selected ones, 95, 92 and 100
        int copied;     // lines copied before the table was full
        bool message;
    };
    // The table holds 100 lines. From 95 there is room for 5 of the 8 copies; from 92 all 8 fit
    // and fill it exactly, with no message; from 100 none fits.
    for (const Case& c : {Case{87, 5, true}, Case{84, 8, false}, Case{92, 0, true}}) {
        TempCwd cwd;
        const std::string keys = menuKeys("Cobox") + boxKeys(10, 10, 10, 10, 70, 60) +
                                 moveKeys(70, 60, 110, 160) + "<Enter> ";
        HeadlessRun shown(keys);
        ASSERT_EQ(shown.run([&](zx::Editor& ed) { coboxDrawing(ed, c.preloaded); }), 2);
        EXPECT_EQ(shown.status(), c.message
                                      ? "110  160   Command: COBOX  Too many lines.  Hit any key"
                                      : "110  160   Command: COBOX  New upper left corner    <W> changes window")
            << c.preloaded;

        // The x answers Hit any key and is sent only when that message is up; Esc then ends COBOX
        // at its prompt.
        HeadlessRun r(keys + (c.message ? "x " : "") + "<Esc> " + saveKeys("Cobox"));
        ASSERT_EQ(r.run([&](zx::Editor& ed) { coboxDrawing(ed, c.preloaded); }), 2);
        const Drawing d = savedDrawing();
        const int total = c.preloaded + 8 + c.copied;
        ASSERT_EQ(d.lineCount(), total) << c.preloaded;
        for (int k = 0; k < c.copied; ++k) {
            const zx::DrawingLine src = d.line(c.preloaded + 1 + k), copy = d.line(c.preloaded + 9 + k);
            EXPECT_EQ(
                (std::vector<int>{copy.x1, copy.y1, copy.x2, copy.y2, copy.orientation}),
                (std::vector<int>{src.x1 + 100, src.y1 + 100, src.x2 + 100, src.y2 + 100, src.orientation}))
                << c.preloaded << ": copy " << k + 1 << " in list order";
        }
        if (c.copied == 8) {
            EXPECT_EQ(d.line(total).orientation, 0) << "the odd code kept";
        }
        // A full line table does not end the command: the placement and the label are copied in
        // all three cases.
        ASSERT_EQ(d.symbolCount(), 2) << c.preloaded;
        EXPECT_EQ(placement(d, 2), (std::vector<int>{130, 130, 3, 1, 15}));
        ASSERT_EQ(d.labelCount(), 2) << c.preloaded;
        EXPECT_EQ(d.label(2).x, 140);
        EXPECT_EQ(d.label(2).y, 140);
        EXPECT_EQ(d.label(2).scale, 2);
        EXPECT_EQ(d.labelText(2), "AB");
        EXPECT_EQ(d.nextFreeIndex(), 5);
        EXPECT_EQ(r.worldPixel(130, 145), r.ed->settings.drawColour) << "the copied placement drawn, turned";
        EXPECT_EQ(r.worldPixel(40, 20), r.ed->settings.drawColour) << "the selection stays";
        EXPECT_EQ(r.worldPixel(10, 35), 0) << "the frame erased at the end";
    }
}

TEST(Cobox, PlacementAndLabelTablesFullNameThemInTurn) {
    auto setup = [](zx::Editor& ed) {
        wideSymbol(ed);
        // 49 of each with the two selected ones: one copy fits.
        for (int i = 0; i < 47; ++i) ed.drawing.appendSymbol(static_cast<int16_t>(5 * i), 300, 3, 0, 10);
        for (int i = 0; i < 47; ++i) ed.drawing.appendLabel(static_cast<int16_t>(5 * i), 280, 1, "Q");
        ed.drawing.appendSymbol(30, 30, 3, 0, 10);
        ed.drawing.appendSymbol(40, 30, 3, 0, 10);
        ed.drawing.appendLabel(30, 40, 1, "A");
        ed.drawing.appendLabel(40, 40, 1, "B");
        redrawAsMainLoop(ed);
        placeCursor(ed, 10, 10);
    };
    const std::string keys = menuKeys("Cobox") + boxKeys(10, 10, 10, 10, 70, 60) + moveKeys(70, 60, 110, 160) +
                             "<Enter> ";
    struct Step {
        const char* keys;
        const char* status;
    };
    const Step steps[] = {
        {"", "110  160   Command: COBOX  Too many symbols.  Hit any key"},
        {"x", "110  160   Command: COBOX  Too many labels.  Hit any key"},
        {"x x", "110  160   Command: COBOX  New upper left corner    <W> changes window"},
    };
    // Each step replays the whole script from the start with one more key, to look at the status
    // after it. Each x dismisses one message, and placements are dealt with before labels.
    for (const Step& s : steps) {
        HeadlessRun r(keys + s.keys);
        ASSERT_EQ(r.run(setup), 2) << s.keys;
        EXPECT_EQ(r.status(), s.status) << s.keys;
    }
    TempCwd cwd;
    HeadlessRun r(keys + "x x <Esc> " + saveKeys("Cobox"));
    ASSERT_EQ(r.run(setup), 2);
    const Drawing d = savedDrawing();
    // 49 placements and 49 labels leave room for one of each in tables of 50. The first selected
    // placement, (30, 30), lands on (130, 130); the second would have given (140, 130).
    ASSERT_EQ(d.symbolCount(), 50);
    EXPECT_EQ(placement(d, 50), (std::vector<int>{130, 130, 3, 0, 10})) << "the first in list order";
    ASSERT_EQ(d.labelCount(), 50);
    EXPECT_EQ(d.labelText(50), "A");
    EXPECT_EQ(d.label(50).x, 130);
}

TEST(Cobox, PoolTestEndsTheCommandSilently) {
    struct Case {
        int length;  // of the selected label; the pool's next free index is 290
        bool copied;
    };
    for (const Case& c : {Case{9, true}, Case{10, false}}) {
        TempCwd cwd;
        auto setup = [&](zx::Editor& ed) {
            // The first text takes what the second leaves of 289 characters, so the next free
            // index is 290 in both cases: for length 9 that is 280 and 9. T then takes one more,
            // making 291.
            ed.drawing.appendLabel(200, 300, 1, std::string(static_cast<size_t>(289 - c.length), 'P'));
            ed.drawing.appendLine(20, 20, 60, 20);
            ed.drawing.appendLabel(30, 40, 1, std::string(static_cast<size_t>(c.length), 'S'));
            ed.drawing.appendLabel(50, 40, 1, "T");  // after the one that does not fit
            ASSERT_EQ(ed.drawing.nextFreeIndex(), 291);
            redrawAsMainLoop(ed);
            placeCursor(ed, 10, 10);
        };
        // A third label brings the next free index to 291: take it out of the count first.
        auto setup290 = [&](zx::Editor& ed) {
            setup(ed);
            ed.drawing.removeLabel(3);
            ASSERT_EQ(ed.drawing.nextFreeIndex(), 290);
        };
        const std::string keys = menuKeys("Cobox") + boxKeys(10, 10, 10, 10, 70, 60) +
                                 moveKeys(70, 60, 110, 160) + "<Enter> ";
        HeadlessRun shown(keys);
        ASSERT_EQ(shown.run(setup290), 2);
        // Copying 9 characters moves the next free index from 290 to 299, which is allowed; 10
        // would bring it to 300, and there COBOX goes back to the menu instead.
        EXPECT_EQ(shown.status(), c.copied
                                      ? "110  160   Command: COBOX  New upper left corner    <W> changes window"
                                      : "110  160   Command:")
            << c.length << ": COBOX ended without a message";
        EXPECT_EQ(shown.worldPixel(10, 35), c.copied ? shown.ed->settings.drawColour : 0)
            << c.length << ": the frame stays while COBOX goes on";

        // No Esc when COBOX has ended by itself: the menu already has the keys, and SAVE is picked
        // from there.
        HeadlessRun r(keys + (c.copied ? "<Esc> " : "") + saveKeys("Cobox"));
        ASSERT_EQ(r.run(setup290), 2);
        const Drawing d = savedDrawing();
        EXPECT_EQ(d.lineCount(), 2) << c.length << ": the line was copied before";
        ASSERT_EQ(d.labelCount(), c.copied ? 3 : 2) << c.length;
        if (c.copied) {
            EXPECT_EQ(d.labelText(3), std::string(9, 'S'));
            EXPECT_EQ(d.label(3).x, 130);
        }
        EXPECT_EQ(d.nextFreeIndex(), c.copied ? 299 : 290);
    }
}

// ---------------------------------------------------------------- COBOX and MOBOX

// The box (700, 10) to (750, 40), seen through the window at (700, 0); a line in it.
void rangeDrawing(zx::Editor& ed) {
    ed.drawing.appendLine(710, 20, 740, 30);
    ed.win.originX = 700;
    redrawAsMainLoop(ed);
    placeCursor(ed, 700, 10);
}

TEST(BoxCommands, RangeTestOnTheRightAndAtTheBottom) {
    struct Case {
        int nx, ny;
        bool accepted;
    };
    // The box is 50 wide and 30 high, and (nx, ny) is its new upper-left corner. At x 950 its
    // right side would be at 1000, at 949 it is at 999; at y 29 the bottom would be at -1, at 30
    // it is at 0. The last case touches both limits together.
    const Case cases[] = {{950, 40, false}, {949, 40, true}, {700, 29, false}, {700, 30, true}, {949, 30, true}};
    for (const std::string item : {"Cobox", "Mobox"}) {
        const std::string name = item == "Cobox" ? "COBOX" : "MOBOX";
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << name << " at " << c.nx << "," << c.ny);
            TempCwd cwd;
            const std::string at = statusFile("at"), again = statusFile("again");
            // The status is taken before and after the x. After a refusal the x clears the
            // message; after an accepted corner it changes nothing, so one script and one final
            // prompt serve both.
            HeadlessRun r(menuKeys(item) + boxKeys(700, 10, 700, 10, 750, 40) + moveKeys(750, 40, c.nx, c.ny) +
                          "<Enter> <status " + at + "> x <status " + again + "> <Esc> " + saveKeys(item));
            ASSERT_EQ(r.run(rangeDrawing), 2);
            const std::string coords = std::to_string(c.nx) + "   " + std::to_string(c.ny) + "   Command: ";
            const std::string prompt = coords + name + "  New upper left corner    <W> changes window";
            EXPECT_EQ(readStatusFile(at), c.accepted ? prompt : coords + name + "  Out of range.  Hit any key");
            EXPECT_EQ(readStatusFile(again), prompt);
            const Drawing d = savedDrawing();
            // The box's upper-left corner is (700, 40), not the (700, 10) picked first, so dy is
            // measured from 40: a new corner at (700, 30) takes the line down by 10.
            const int dx = c.nx - 700, dy = c.ny - 40;
            std::vector<LineWant> want;
            // COBOX keeps the source line and appends the copy. MOBOX changes the line itself, so
            // after an accepted corner only the shifted one is wanted.
            if (item == "Cobox" || !c.accepted) want.push_back({710, 20, 740, 30, 0});
            if (c.accepted) want.push_back({710 + dx, 20 + dy, 740 + dx, 30 + dy, 0});
            expectLines(d, want);
        }
    }
}

TEST(BoxCommands, WindowChangeAtTheNewCornerDrawsTheFrameAgain) {
    for (const std::string item : {"Cobox", "Mobox"}) {
        const std::string name = item == "Cobox" ? "COBOX" : "MOBOX";
        const std::string after = statusFile("after");
        // W, then NEWIN centred on (160, 60) (the window stays at the origin) and left with Esc.
        HeadlessRun r(menuKeys(item) + boxKeys(150, 168, 100, 50, 150, 100) + "W <Enter> <Esc> <status " +
                      after + ">");
        ASSERT_EQ(r.run([](zx::Editor& ed) {
            ed.drawing.appendLine(110, 60, 140, 90);
            redrawAsMainLoop(ed);
        }),
                  2)
            << name;
        EXPECT_EQ(readStatusFile(after),
                  "150  100   Command: " + name + "  New upper left corner    <W> changes window");
        const int lit = r.ed->settings.drawColour;
        // (100, 75) is on the frame's left edge and (125, 50) on its bottom edge; neither is on
        // the line, so only a redrawn frame lights them.
        EXPECT_EQ(r.worldPixel(100, 75), lit) << name << ": frame after the redraw";
        EXPECT_EQ(r.worldPixel(125, 50), lit) << name;
        EXPECT_EQ(r.worldPixel(140, 60), 0) << name;
    }
}

TEST(BoxCommands, EscAtTheNewCornerErasesTheFrame) {
    for (const std::string item : {"Cobox", "Mobox"}) {
        // The same script is run without and with Esc. Nothing is put into the drawing, so the
        // pixels lit in the first run belong to the frame, and the second run must find them dark.
        HeadlessRun shown(menuKeys(item) + boxKeys(150, 168, 100, 50, 150, 100));
        ASSERT_EQ(shown.run(), 2);
        EXPECT_EQ(shown.worldPixel(100, 75), shown.ed->settings.drawColour) << item;
        EXPECT_EQ(shown.worldPixel(125, 50), shown.ed->settings.drawColour) << item;
        HeadlessRun r(menuKeys(item) + boxKeys(150, 168, 100, 50, 150, 100) + "<Esc> <Down>");
        ASSERT_EQ(r.run(), 2);
        EXPECT_EQ(r.worldPixel(100, 75), 0) << item;
        EXPECT_EQ(r.worldPixel(125, 50), 0) << item;
        EXPECT_EQ(r.ed->settings.menuRow, menuRow(item) + 1) << item;
    }
}

// ---------------------------------------------------------------- MOBOX

TEST(Mobox, SecondMoveStartsFromTheBoxsNewPlace) {
    TempCwd cwd;
    auto setup = [](zx::Editor& ed) {
        wideSymbol(ed);
        Drawing& d = ed.drawing;
        d.appendLine(10, 300, 50, 300);
        d.appendLine(110, 60, 140, 90);
        d.appendLine(200, 300, 250, 300);
        d.appendSymbol(20, 250, 3, 0, 10);
        d.appendSymbol(120, 70, 3, 2, 10);
        d.appendLabel(20, 200, 1, "XY");
        d.appendLabel(130, 80, 1, "AB");
        d.appendLabel(60, 200, 1, "Z");
        redrawAsMainLoop(ed);
        placeCursor(ed, 100, 50);
    };
    // Box (100, 50) to (150, 100); moved to upper-left (200, 150): by (100, 50); then to
    // (230, 120): by (30, -30) from there.
    const std::string moves = menuKeys("Mobox") + boxKeys(100, 50, 100, 50, 150, 100) +
                              moveKeys(150, 100, 200, 150) + "<Enter> " + moveKeys(200, 150, 230, 120) +
                              "<Enter> ";
    HeadlessRun shown(moves);
    Drawing before;
    ASSERT_EQ(shown.run([&](zx::Editor& ed) {
        setup(ed);
        before = ed.drawing;
    }),
              2);
    const int lit = shown.ed->settings.drawColour;
    // The two moves add up to (130, 20), so the box now spans (230, 70) to (280, 120): x 280 is
    // its right edge and y 70 its bottom. After the first move it spanned (200, 100) to (250,
    // 150), with x 200 as its left edge.
    EXPECT_EQ(shown.worldPixel(280, 95), lit) << "the frame at the box's place after two moves";
    EXPECT_EQ(shown.worldPixel(255, 70), lit);
    EXPECT_EQ(shown.worldPixel(200, 125), 0) << "and not where the first move left it";

    HeadlessRun r(moves + "<Esc> " + saveKeys("Mobox"));
    ASSERT_EQ(r.run(setup), 2);
    const Drawing d = savedDrawing();
    expectLines(d, {{10, 300, 50, 300, 1}, {240, 80, 270, 110, 0}, {200, 300, 250, 300, 1}});
    ASSERT_EQ(d.symbolCount(), 2);
    EXPECT_EQ(placement(d, 2), (std::vector<int>{250, 90, 3, 2, 10}));
    ASSERT_EQ(d.labelCount(), 3);
    EXPECT_EQ(d.label(2).x, 260);
    EXPECT_EQ(d.label(2).y, 100);
    EXPECT_EQ(d.label(2).textStart, 3);
    // Counts, pool and every other byte as before: only the moved coordinates differ.
    Drawing expected = before;
    // Putting the three moved records into the copy from before and comparing whole images catches
    // a stray change that the checks above do not look at.
    expected.setLine(2, d.line(2));
    expected.setSymbol(2, d.symbol(2));
    expected.setLabel(2, d.label(2));
    EXPECT_TRUE(d.image == expected.image);

    EXPECT_EQ(r.worldPixel(125, 75), 0) << "the old place";
    EXPECT_EQ(r.worldPixel(225, 125), 0) << "the place after the first move";
    EXPECT_EQ(r.worldPixel(255, 95), lit) << "the line at its new place";
    EXPECT_EQ(r.worldPixel(225, 90), lit) << "the placement's line, reaching out of the box";
}

// ---------------------------------------------------------------- all three

// Placements with slots and turns that only a damaged file holds, and a placement whose
// reference point lies outside the box though its line crosses it.
TEST(BoxCommands, DamagedPlacementsGoWithTheBoxWithoutDrawing) {
    auto setup = [](zx::Editor& ed) {
        wideSymbol(ed);
        ed.drawing.appendSymbol(110, 60, 0, 0, 10);
        ed.drawing.appendSymbol(120, 70, 101, 0, 10);
        ed.drawing.appendSymbol(130, 80, 3, 7, 10);
        ed.drawing.appendSymbol(160, 75, 3, 0, 10);  // outside; its line reaches x 130 to 190
        redrawAsMainLoop(ed);
        placeCursor(ed, 100, 50);
    };
    struct Case {
        std::string item;
        std::string tail;  // after the box
        std::vector<std::vector<int>> placements;
    };
    // The box's upper-left corner goes from (100, 100) to (200, 150), a shift of (100, 50). Esc
    // then leaves the command, since COBOX and MOBOX go on to ask for another corner.
    const std::string corner = moveKeys(150, 100, 200, 150) + "<Enter> <Esc> ";
    const Case cases[] = {
        {"Erbox", "<Esc> ", {{160, 75, 3, 0, 10}}},
        {"Cobox",
         corner,
         {{110, 60, 0, 0, 10},
          {120, 70, 101, 0, 10},
          {130, 80, 3, 7, 10},
          {160, 75, 3, 0, 10},
          {210, 110, 0, 0, 10},
          {220, 120, 101, 0, 10},
          {230, 130, 3, 7, 10}}},
        {"Mobox",
         corner,
         {{210, 110, 0, 0, 10}, {220, 120, 101, 0, 10}, {230, 130, 3, 7, 10}, {160, 75, 3, 0, 10}}},
    };
    for (const Case& c : cases) {
        TempCwd cwd;
        // The choice goes by the reference point alone: slot 0, slot 101 and turn 7 are erased,
        // copied or moved like other placements, and the fourth stays although its line crosses
        // the box. Copies are added at the end, while moved placements keep their position in the
        // list.
        HeadlessRun r(menuKeys(c.item) + boxKeys(100, 50, 100, 50, 150, 100) + c.tail + saveKeys(c.item));
        ASSERT_EQ(r.run(setup), 2) << c.item;
        const Drawing d = savedDrawing();
        ASSERT_EQ(d.symbolCount(), static_cast<int>(c.placements.size())) << c.item;
        for (size_t i = 0; i < c.placements.size(); ++i)
            EXPECT_EQ(placement(d, static_cast<int>(i) + 1), c.placements[i]) << c.item << ": " << i + 1;
        EXPECT_EQ(r.worldPixel(180, 75), r.ed->settings.drawColour) << c.item << ": the outside placement";
    }
}

// The three commands by mouse alone on every driver: movement for the arrows, the left
// button for Enter, the right one for Esc.
TEST(BoxCommands, ByMouseOnEveryDriver) {
    // A movement of 20 across counts as 10 world units to the right and one of -10 down as 10 up,
    // so mouseMoves(5, 5) goes by (50, 50), from (100, 50) to (150, 100).
    auto mouseMoves = [](int right, int up) {
        std::string s;
        for (int i = 0; i < right; ++i) s += "<mouse 20 0> ";
        for (int i = 0; i < up; ++i) s += "<mouse 0 -10> ";
        return s;
    };
    // The item's row down from the top, where the highlight starts.
    auto menu = [](const std::string& item) {
        std::string s;
        for (int i = 0; i < menuRow(item); ++i) s += "<mouse 0 10> ";
        return s + "<lclick> ";
    };
    // From the cursor at (100, 50): corners (100, 50) and (150, 100).
    const std::string box = "<lclick> " + mouseMoves(5, 5) + "<lclick> ";
    const std::string corner = mouseMoves(5, 5) + "<lclick> <rclick> ";  // to (200, 150)
    struct Case {
        std::string item;
        std::string keys;
        std::vector<LineWant> lines;
    };
    const Case cases[] = {
        {"Erbox", menu("Erbox") + box + "<rclick> ", {{10, 20, 40, 20, 1}}},
        {"Cobox",
         menu("Cobox") + box + corner,
         {{10, 20, 40, 20, 1}, {110, 60, 140, 90, 0}, {210, 110, 240, 140, 0}}},
        {"Mobox", menu("Mobox") + box + corner, {{10, 20, 40, 20, 1}, {210, 110, 240, 140, 0}}},
    };
    for (const char* driver : {"1", "3", "7"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "driver " << driver << ", " << c.item);
            // The extra movement at the end comes after the command; the highlight one row below
            // the item then shows that the menu was back.
            HeadlessRun r(c.keys + "<mouse 0 10>", {"linechar", "electron", "15", "1", driver}, true);
            ASSERT_EQ(r.run([](zx::Editor& ed) {
                ed.drawing.appendLine(10, 20, 40, 20);
                ed.drawing.appendLine(110, 60, 140, 90);
                redrawAsMainLoop(ed);
                placeCursor(ed, 100, 50);
            }),
                      2);
            expectLines(r.ed->drawing, c.lines);
            EXPECT_EQ(r.ed->settings.menuRow, menuRow(c.item) + 1) << "the command ended";
            const int lit = r.ed->settings.drawColour;
            // (125, 75) is the middle of the old line and (225, 125) the middle of the shifted
            // one: COBOX leaves both lit, MOBOX only the second, ERBOX neither.
            EXPECT_EQ(r.worldPixel(125, 75), c.item == "Cobox" ? lit : 0);
            EXPECT_EQ(r.worldPixel(225, 125), c.item == "Erbox" ? 0 : lit);
        }
    }
}

}  // namespace
