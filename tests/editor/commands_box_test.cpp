// ERBOX, COBOX and MOBOX driven through the menu with key scripts (and the mouse) on the
// headless platform; the results read back from the saved drawing file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "testutil.h"

namespace {

using zx::Drawing;
using zxtest::HeadlessRun;
using zxtest::readStatusFile;
using zxtest::redrawAsMainLoop;
using zxtest::statusFile;
using zxtest::TempCwd;

constexpr int kErboxRow = 8, kCoboxRow = 9, kMoboxRow = 10, kSaveRow = 14;

std::string menuKeys(int row) { return "<Down*" + std::to_string(row) + "> <Enter> "; }

std::string arrows(int n, const char* up, const char* down) {
    if (n == 0) return "";
    return "<" + std::string(n > 0 ? up : down) + "*" + std::to_string(n > 0 ? n : -n) + "> ";
}

// Keys that take the cursor from one point to another: steps of ten, then single steps with
// stepping off, and stepping on again.
std::string moveKeys(int fromX, int fromY, int toX, int toY) {
    const int dx = toX - fromX, dy = toY - fromY;
    std::string s = arrows(dx / 10, "Right", "Left") + arrows(dy / 10, "Up", "Down");
    if (dx % 10 != 0 || dy % 10 != 0)
        s += "<Tab> " + arrows(dx % 10, "Right", "Left") + arrows(dy % 10, "Up", "Down") + "<Tab> ";
    return s;
}

// A box picked from the cursor's place: corner 1, then corner 2, each ended with Enter.
std::string boxKeys(int fromX, int fromY, int x1, int y1, int x2, int y2) {
    return moveKeys(fromX, fromY, x1, y1) + "<Enter> " + moveKeys(x1, y1, x2, y2) + "<Enter> ";
}

// After a command that ended on its row, SAVE the drawing as OUT.
std::string saveKeys(int row) { return menuKeys(kSaveRow - row) + "D OUT <Enter> "; }

Drawing savedDrawing() {
    const std::vector<uint8_t> bytes = zxtest::readBytes("OUT.PIC");
    Drawing d;
    EXPECT_EQ(bytes.size(), static_cast<size_t>(Drawing::kImageSize));
    if (bytes.size() == d.image.size()) std::copy(bytes.begin(), bytes.end(), d.image.begin());
    return d;
}

// Slot 3 of the library: one horizontal line from -30 to 30, wider than the small boxes.
void wideSymbol(zx::Editor& ed) {
    zx::SymbolDef& def = ed.library.slots[3];
    def.name = "WS";
    def.lineCount = 1;
    def.lines[0] = zx::SymbolLine{-30, 0, 30, 0};
}

void placeCursor(zx::Editor& ed, int x, int y) {
    ed.cursorX = static_cast<int16_t>(x);
    ed.cursorY = static_cast<int16_t>(y);
}

struct LineWant {
    int x1, y1, x2, y2, orientation;
};
void expectLines(const Drawing& d, const std::vector<LineWant>& want) {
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
        const bool inside = i == 3 || i == 5 || i == 9;
        d.appendLine(static_cast<int16_t>(20 * i), inside ? 100 : 20, static_cast<int16_t>(20 * i), inside ? 120 : 40);
    }
    d.appendLine(0, 110, 290, 110);
    d.appendSymbol(30, 150, 3, 0, 10);
    d.appendSymbol(70, 115, 3, 0, 10);  // reaches out of the box on the left
    d.appendSymbol(150, 95, 3, 0, 10);
    d.appendSymbol(200, 115, 3, 0, 10);  // reaches into the box, its reference point outside
    d.appendLabel(10, 160, 1, "L1");
    d.appendLabel(120, 125, 1, "TWO");
    d.appendLabel(210, 60, 1, "L3");
    d.appendLabel(60, 90, 1, "FOUR");
    d.appendLabel(250, 60, 1, "L5");
    redrawAsMainLoop(ed);
    placeCursor(ed, 150, 168);
}

TEST(Erbox, ErasesEachListFromItsEnd) {
    TempCwd cwd;
    HeadlessRun r(menuKeys(kErboxRow) + boxKeys(150, 168, 50, 90, 190, 130) + "<Esc> " + saveKeys(kErboxRow));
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
    ASSERT_EQ(d.symbolCount(), 2);
    EXPECT_EQ(placement(d, 1), (std::vector<int>{30, 150, 3, 0, 10}));
    EXPECT_EQ(placement(d, 2), (std::vector<int>{200, 115, 3, 0, 10}));
    ASSERT_EQ(d.labelCount(), 3);
    EXPECT_EQ(d.labelText(1), "L1");
    EXPECT_EQ(d.labelText(2), "L3");
    EXPECT_EQ(d.labelText(3), "L5");
    EXPECT_EQ(d.label(2).x, 210);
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
    HeadlessRun r(menuKeys(kErboxRow) + boxKeys(150, 168, 50, 90, 190, 130) + "<status " + next + "> " +
                  boxKeys(190, 130, 0, 0, 100, 60) + "<Esc> <Down>");
    ASSERT_EQ(r.run(erboxDrawing), 2);
    EXPECT_EQ(readStatusFile(next), "190  130   Command: ERBOX  Corner 1");
    EXPECT_EQ(r.ed->drawing.lineCount(), 5) << "lines 1, 2 and 4 went with the second box";
    EXPECT_EQ(r.ed->settings.menuRow, kErboxRow + 1) << "Esc at Corner 1 ended ERBOX";
    EXPECT_EQ(r.status(), "100   60   Command:");
}

}  // namespace
