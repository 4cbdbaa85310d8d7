// Object files: SVOBJ from SAVE's <O> and DROBJ driven through the menu on the headless
// platform, the files checked word by word; the object file reader on its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/files/objectfile.h"
#include "files_fixtures.h"
#include "harness.h"
#include "menu.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;
using zx::Drawing;
using zxtest::HeadlessRun;
using zxtest::menuKeys;
using zxtest::menuRow;
using zxtest::readStatusFile;
using zxtest::redrawAsMainLoop;
using zxtest::statusFile;
using zxtest::TempCwd;

// Drives SAVE's object command and DROBJ through scripts of keys or mouse steps and compares
// files, drawing, status line and single pixels with values worked out by hand. A test builds its
// script from menuKeys, moveKeys or svobjKeys, runs it in a temporary current directory after a
// setup function has filled the editor, and looks at the results once the run has returned. An
// object file is a list of 16-bit words, which bytesOf and wordsOf convert from and to the integer
// lists in the tests. The last two tests use the encoder and decoder without the editor.
const std::string kSvobj = menuKeys("Save") + "O ";
const std::string kDrobj = menuKeys("Drobj");

// Writes one repeated key, chosen by the sign: with Right and Left, 5 gives Right*5 and -3 gives
// Left*3. Zero gives an empty string, so callers can add the result without a test.
std::string arrows(int n, const char* up, const char* down) {
    if (n == 0) return "";
    return "<" + std::string(n > 0 ? up : down) + "*" + std::to_string(n > 0 ? n : -n) + "> ";
}

// Keys that take the cursor from one point to another: steps of ten, then single steps with
// stepping off, and stepping on again.
std::string moveKeys(int fromX, int fromY, int toX, int toY) {
    const int dx = toX - fromX, dy = toY - fromY;
    // Division truncates towards zero and the remainder keeps the sign: from 100 to 87 is -13, one
    // step of ten to the left and then three single ones. Up raises y.
    std::string s = arrows(dx / 10, "Right", "Left") + arrows(dy / 10, "Up", "Down");
    // Tab is sent in pairs, so stepping is on again for the next part of the script, and not at
    // all where both distances are multiples of ten.
    if (dx % 10 != 0 || dy % 10 != 0)
        s += "<Tab> " + arrows(dx % 10, "Right", "Left") + arrows(dy % 10, "Up", "Down") + "<Tab> ";
    return s;
}

// SVOBJ of the box (x1, y1) to (x2, y2) with the reference point (rx, ry), the cursor
// starting at the first corner; then the name.
std::string svobjKeys(int x1, int y1, int x2, int y2, int rx, int ry, const std::string& name) {
    // The first three Enter keys fix corner 1, corner 2 and the reference point. The cursor stays
    // at (rx, ry) afterwards, so a following command starts there.
    return kSvobj + "<Enter> " + moveKeys(x1, y1, x2, y2) + "<Enter> " + moveKeys(x2, y2, rx, ry) + "<Enter> " +
           name + " <Enter> ";
}

// The words of a file, 16-bit little-endian.
std::vector<int> wordsOf(const std::vector<uint8_t>& bytes) {
    std::vector<int> w;
    // An odd last byte is dropped. The pair is put together unsigned and then made signed, so FF
    // FF reads as -1.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        w.push_back(static_cast<int16_t>(static_cast<uint16_t>(bytes[i] | (bytes[i + 1] << 8))));
    return w;
}

std::vector<uint8_t> bytesOf(const std::vector<int>& words) {
    std::vector<uint8_t> b;
    for (int v : words) {
        // Narrowing to 16 bits first keeps negative numbers: -3 becomes FD FF. A value beyond 16
        // bits would lose its upper part.
        const uint16_t u = static_cast<uint16_t>(static_cast<int16_t>(v));
        b.push_back(static_cast<uint8_t>(u & 0xff));
        b.push_back(static_cast<uint8_t>(u >> 8));
    }
    return b;
}

void placeCursor(zx::Editor& ed, int x, int y) {
    ed.cursorX = static_cast<int16_t>(x);
    ed.cursorY = static_cast<int16_t>(y);
}

// Slot 3 of the library: one horizontal line from -10 to 10.
void smallSymbol(zx::Editor& ed) {
    zx::SymbolDef& def = ed.library.slots[3];
    def.name = "SS";
    def.lineCount = 1;
    def.lines[0] = zx::SymbolLine{-10, 0, 10, 0};
}

std::vector<int> lineOf(const Drawing& d, int i) {
    const zx::DrawingLine l = d.line(i);
    return {l.x1, l.y1, l.x2, l.y2, l.orientation};
}
std::vector<int> placementOf(const Drawing& d, int i) {
    const zx::SymbolPlacement s = d.symbol(i);
    return {s.x, s.y, s.symbol, s.orientation, s.scale};
}

// ---------------------------------------------------------------- SVOBJ

TEST(Svobj, EmptyBoxWritesThreeZeroWords) {
    TempCwd cwd;
    HeadlessRun r(svobjKeys(150, 168, 200, 200, 160, 170, "EMPTY"));
    ASSERT_EQ(r.run([](zx::Editor& ed) { redrawAsMainLoop(ed); }), 2);
    // Even an empty object has its three counts, for lines, placements and labels, each a zero
    // word: 3 * 2 = 6 bytes.
    EXPECT_EQ(zxtest::readBytes("EMPTY.OBJ"), std::vector<uint8_t>(6, 0));
    EXPECT_EQ(r.ed->settings.objectName, "EMPTY");
    EXPECT_EQ(r.status(), "160  170   Command:");
}

TEST(Svobj, SelectedElementsRelativeToTheReferencePoint) {
    TempCwd cwd;
    auto setup = [](zx::Editor& ed) {
        smallSymbol(ed);
        Drawing& d = ed.drawing;
        d.appendLine(10, 10, 20, 20);  // outside
        d.appendLine(100, 100, 150, 100);
        d.appendLine(120, 90, 130, 140);
        d.appendSymbol(110, 120, 3, 1, 15);
        d.appendLabel(30, 30, 1, "OUT");
        d.appendLabel(120, 130, 2, "R1\xe9");  // a character above 127 too
        redrawAsMainLoop(ed);
        placeCursor(ed, 90, 80);
    };
    // The file holds coordinates less the reference point (100, 100): the line (120, 90) to (130,
    // 140) is stored as 20, -10, 30, 40 and the label at (120, 130) as 20, 30. A label goes on
    // with its scale, its length and one word for each character; 0xe9 must come out as 233 and
    // not as a negative number. The name typed in small letters makes PART.OBJ.
    HeadlessRun r(svobjKeys(90, 80, 160, 150, 100, 100, "part"));
    ASSERT_EQ(r.run(setup), 2);
    EXPECT_EQ(wordsOf(zxtest::readBytes("PART.OBJ")),
              (std::vector<int>{2, 0,  0,  50, 0, 1,   20,  -10, 30, 40, 0,  //
                                1, 10, 20, 3,  1, 15,                        //
                                1, 20, 30, 2,  3, 'R', '1', 0xe9}));
    EXPECT_EQ(r.ed->settings.objectName, "PART");
    // (90, 120) is on the left edge of the box and (125, 100) on a line inside it, so erasing the
    // frame must not take the drawing with it.
    EXPECT_EQ(r.worldPixel(90, 120), 0) << "the frame erased";
    EXPECT_EQ(r.worldPixel(125, 100), r.ed->settings.drawColour) << "the drawing stays";
}

TEST(Svobj, PromptsTheDefaultNameAndTheWindowChange) {
    TempCwd cwd;
    const std::string c1 = statusFile("c1"), ref = statusFile("ref"), win = statusFile("win"),
                      name = statusFile("name"), again = statusFile("again");
    // The box, W at the reference point, NEWIN left with Esc; the name; SVOBJ again offers it.
    HeadlessRun r(kSvobj + "<status " + c1 + "> <Enter> <Right*5> <Enter> <status " + ref +
                  "> W <Esc> <status " + win + "> <Enter> <status " + name + "> ONE <Enter> " +
                  menuKeys("Save", "Save") + "O " + "<Enter> <Enter> <Enter> <status " + again + "> <Esc>");
    ASSERT_EQ(r.run([](zx::Editor& ed) { redrawAsMainLoop(ed); }), 2);
    EXPECT_EQ(readStatusFile(c1), "150  168   Command: SAVE   Corner 1");
    EXPECT_EQ(readStatusFile(ref), "200  168   Command: SAVE   Reference point     <W> changes window");
    EXPECT_EQ(readStatusFile(win), "200  168   Command: SVOBJ  Reference point     <W> changes window");
    EXPECT_EQ(readStatusFile(name), "<ESC> exit  Name (no ext.): _");
    EXPECT_EQ(readStatusFile(again), "<ESC> exit  Name (no ext.): ONE_");
    EXPECT_EQ(r.ed->settings.objectName, "ONE") << "Esc at the name keeps it";
    EXPECT_EQ(r.status(), "200  168   Command:");
    EXPECT_EQ(zxtest::dirEntries(cwd.path()), std::vector<std::string>{"ONE.OBJ"});
}

TEST(Svobj, EscOrEmptyNameWritesNothing) {
    struct Case {
        const char* what;
        std::string keys;
        const char* status;
    };
    const Case cases[] = {
        {"Esc at Corner 1", kSvobj + "<Esc>", "150  168   Command:"},
        {"Esc at Corner 2", kSvobj + "<Enter> <Right*5> <Esc>", "200  168   Command:"},
        {"Esc at the reference point", kSvobj + "<Enter> <Right*5> <Enter> <Esc>", "200  168   Command:"},
        {"Esc at the name", kSvobj + "<Enter> <Right*5> <Enter> <Enter> <Esc>", "200  168   Command:"},
        {"an empty name asks again", kSvobj + "<Enter> <Right*5> <Enter> <Enter> <Enter>",
         "<ESC> exit  Name (no ext.): _"},
    };
    for (const Case& c : cases) {
        TempCwd cwd;
        HeadlessRun r(c.keys);
        ASSERT_EQ(r.run([](zx::Editor& ed) {
            ed.drawing.appendLine(160, 150, 190, 150);
            redrawAsMainLoop(ed);
        }),
                  2)
            << c.what;
        EXPECT_EQ(r.status(), c.status) << c.what;
        EXPECT_TRUE(zxtest::dirEntries(cwd.path()).empty()) << c.what;
        EXPECT_TRUE(r.ed->settings.objectName.empty()) << c.what;
        // (175, 168) is on the frame between the corners (150, 168) and (200, 168). After an empty
        // name the command is still waiting, so the frame is tested only where the command has
        // ended.
        if (std::string(c.status) != "<ESC> exit  Name (no ext.): _") {
            EXPECT_EQ(r.worldPixel(175, 168), 0) << c.what << ": no frame left behind";
        }
    }
}

TEST(Svobj, FailedSaveKeepsTheOldFileAndTheName) {
    struct Case {
        const char* what;
        const char* name;
        bool diskFull;
    };
    const Case cases[] = {
        {"disk full", "OLD", true},
        {"missing directory", "NODIR/OLD", false},
        {"name of a directory", "FOLDER", false},
    };
    // Enough elements that the new file is larger than the old one and the limit.
    auto setup = [](zx::Editor& ed) {
        // The box from (150, 168) to (250, 188) takes in these lines and the labels below. With
        // the counts they make 1 + 90 * 5 + 1 + 1 + 40 * 10 = 853 words or 1,706 bytes, above the
        // limit of 1,024.
        for (int i = 0; i < 90; ++i)
            ed.drawing.appendLine(static_cast<int16_t>(150 + i), 170, static_cast<int16_t>(150 + i), 180);
        for (int i = 0; i < 40; ++i) ed.drawing.appendLabel(static_cast<int16_t>(150 + i), 175, 1, "ABCDEF");
        ed.settings.objectName = "KEEP";
        redrawAsMainLoop(ed);
    };
    for (const Case& c : cases) {
        TempCwd cwd;
        const std::vector<uint8_t> old = bytesOf({1, 0, 0, 5, 5, 0, 0, 0});
        zxtest::writeBytes("OLD.OBJ", old);
        fs::create_directory("FOLDER.OBJ");
        const std::string script = kSvobj + "<Enter> <Right*10> <Up*2> <Enter> <Enter> <Bksp*4> " + c.name +
                                   " <Enter>";
        // Each case runs twice in the same directory, once ending at the message and once with a
        // key that dismisses it. The second run also needs the old file as the first one left it.
        for (const std::string& tail : {std::string(), std::string(" x")}) {
            HeadlessRun r(script + tail);
            int rc = 0;
            {
                // The optional lets a case run without a limit, and the block lifts the limit
                // before the checks, which may have to write a report.
                std::optional<zxtest::FileSizeLimit> limit;
                if (c.diskFull) limit.emplace(1024);
                rc = r.run(setup);
            }
            ASSERT_EQ(rc, 2) << c.what;
            EXPECT_EQ(r.status(), tail.empty() ? "  Unable to save file.  Hit any key" : "250  188   Command:")
                << c.what;
            EXPECT_EQ(r.ed->settings.objectName, "KEEP") << c.what;
            EXPECT_EQ(zxtest::readBytes("OLD.OBJ"), old) << c.what << ": the old file kept";
            EXPECT_EQ(zxtest::dirEntries(cwd.path()).size(), 2u) << c.what << ": nothing left behind";
            EXPECT_TRUE(fs::is_directory("FOLDER.OBJ")) << c.what;
        }
    }
}

// ---------------------------------------------------------------- DROBJ

// The object of one line from (0, 0) to (50, 0).
const std::vector<int> kOneLine = {1, 0, 0, 50, 0, 1, 0, 0};

void farWindow(zx::Editor& ed) {
    // Shows a part of the world near its right edge, where an object put down at the cursor can
    // reach past the end. The redraw has to follow the new origin.
    ed.win.originX = 700;
    ed.win.originY = 332;
    redrawAsMainLoop(ed);
    placeCursor(ed, 900, 500);
}

TEST(Drobj, InsertsAtOnePositionAfterAnotherAndSkipsWhatLeavesTheWorld) {
    TempCwd cwd;
    zxtest::writeBytes("LINE.OBJ", bytesOf(kOneLine));
    const std::string next = statusFile("next");
    // At (900, 500), then at (960, 500) where the line would end at 1010, then at (700, 340).
    HeadlessRun r(kDrobj + "<Enter> line <Enter> <status " + next + "> <Right*6> <Enter> LINE <Enter> " +
                  moveKeys(960, 500, 700, 340) + "<Enter> LINE <Enter> <Esc> <Down>");
    ASSERT_EQ(r.run(farWindow), 2);
    EXPECT_EQ(readStatusFile(next), "900  500   Command: DROBJ  Position object");
    const Drawing& d = r.ed->drawing;
    // The second insertion would reach x = 1010. Its line is left out whole, neither cut at the
    // edge nor ending the command.
    ASSERT_EQ(d.lineCount(), 2);
    EXPECT_EQ(lineOf(d, 1), (std::vector<int>{900, 500, 950, 500, 1}));
    EXPECT_EQ(lineOf(d, 2), (std::vector<int>{700, 340, 750, 340, 1}));
    EXPECT_EQ(r.worldPixel(925, 500), r.ed->settings.drawColour) << "drawn at once";
    EXPECT_EQ(r.worldPixel(980, 500), 0);
    // Down moves the menu row when no command is taking the keys, so a row one further shows that
    // the main loop is back.
    EXPECT_EQ(r.ed->settings.menuRow, menuRow("Drobj") + 1) << "Esc at the position ended DROBJ";
    EXPECT_TRUE(r.ed->settings.objectName.empty()) << "DROBJ leaves the object name alone";
}

TEST(Drobj, ObjectSavedHereInsertsIntoAnotherDrawing) {
    TempCwd cwd;
    HeadlessRun save(svobjKeys(90, 80, 160, 150, 100, 100, "PART"));
    ASSERT_EQ(save.run([](zx::Editor& ed) {
        smallSymbol(ed);
        ed.drawing.appendLine(100, 100, 150, 100);
        ed.drawing.appendSymbol(110, 120, 3, 1, 15);
        ed.drawing.appendLabel(120, 130, 2, "R1\xe9");
        redrawAsMainLoop(ed);
        placeCursor(ed, 90, 80);
    }),
              2);
    ASSERT_TRUE(fs::exists("PART.OBJ"));

    // Another drawing with elements of its own; the object goes in at (200, 50).
    HeadlessRun r(kDrobj + "<Enter> PART <Enter> <Esc> " + menuKeys("Save", "Drobj") + "D OUT <Enter>");
    ASSERT_EQ(r.run([](zx::Editor& ed) {
        smallSymbol(ed);
        ed.drawing.appendLine(10, 10, 10, 90);
        ed.drawing.appendSymbol(30, 30, 3, 0, 10);
        ed.drawing.appendLabel(40, 40, 1, "AB");
        redrawAsMainLoop(ed);
        placeCursor(ed, 200, 50);
    }),
              2);
    Drawing d;
    const std::vector<uint8_t> bytes = zxtest::readBytes("OUT.PIC");
    ASSERT_EQ(bytes.size(), d.image.size());
    // The saved image is copied in directly, without the PIC reader, so the checks below do not
    // depend on it.
    std::copy(bytes.begin(), bytes.end(), d.image.begin());
    ASSERT_EQ(d.lineCount(), 2);
    // The object holds offsets from its reference point, so at (200, 50) the line starts at the
    // cursor, the placement with offset (10, 20) lands at (210, 70) and the label with (20, 30) at
    // (220, 80).
    EXPECT_EQ(lineOf(d, 2), (std::vector<int>{200, 50, 250, 50, 1}));
    ASSERT_EQ(d.symbolCount(), 2);
    EXPECT_EQ(placementOf(d, 2), (std::vector<int>{210, 70, 3, 1, 15}));
    ASSERT_EQ(d.labelCount(), 2);
    EXPECT_EQ(d.label(2).x, 220);
    EXPECT_EQ(d.label(2).y, 80);
    EXPECT_EQ(d.label(2).scale, 2);
    // AB takes characters 1 and 2, so the new text starts at 3 and its three characters leave 6 as
    // the next free index.
    EXPECT_EQ(d.label(2).textStart, 3);
    EXPECT_EQ(d.labelText(2), "R1\xe9");
    EXPECT_EQ(d.nextFreeIndex(), 6);
    const int lit = r.ed->settings.drawColour;
    EXPECT_EQ(r.worldPixel(225, 50), lit) << "the line drawn";
    // Slot 3 is a horizontal line; turned once it stands upright through x = 210, so the pixel
    // eight above its centre is lit. Without the turn it would be dark.
    EXPECT_EQ(r.worldPixel(210, 78), lit) << "the placement drawn, turned";
}

TEST(Drobj, CountTestsComeBeforeAnyElementOfTheirKind) {
    struct Case {
        const char* what;
        int lines, symbols, labels;  // in the drawing before
        std::vector<int> object;
        const char* message;
        int linesAfter, symbolsAfter, labelsAfter;
    };
    // Ten lines, five of which would land outside the world at (900, 500).
    std::vector<int> tenLines = {10};
    for (int i = 0; i < 10; ++i) {
        // With the cursor at x = 900, offset 0 gives 900 to 930 and offset 80 gives 980 to 1010,
        // past the edge.
        const int x = i < 5 ? 0 : 80;  // 980 to 1010: out of the world
        for (int v : {x, i, x + 30, i, 1}) tenLines.push_back(v);
    }
    std::vector<int> withRest = tenLines;
    for (int v : std::vector<int>{2, 0, 0, 3, 0, 10, 5, 5, 3, 0, 10, 1, 0, 0, 1, 1, 'Q'}) withRest.push_back(v);
    tenLines.push_back(0);
    tenLines.push_back(0);
    const std::vector<int> twoSymbols = {1, 0, 0, 5, 0,  1, 2, 0, 0, 3, 0,  10,
                                         5, 5, 3, 0, 10, 1, 0, 0, 1, 1, 'Q'};
    const std::vector<int> twoLabels = {1, 0, 0, 5, 0, 1,   1, 0, 0, 3, 0,  10,
                                        2, 0, 0, 1, 1, 'Q', 0, 8, 1, 1, 'R'};
    // Objects larger than any drawing's limits, each part whole: as SVOBJ writes them from a
    // loaded drawing that holds more.
    auto many = [](int lines, int symbols, int labels, int length) {
        // Puts the count in front of each part and then that many elements: upright lines,
        // placements of slot 3, and labels of the given length. The words therefore agree with the
        // counts, however large these are.
        std::vector<int> o = {lines};
        for (int i = 0; i < lines; ++i)
            for (int v : {i, 0, i, 5, 2}) o.push_back(v);
        o.push_back(symbols);
        for (int i = 0; i < symbols; ++i)
            for (int v : {i, 0, 3, 0, 10}) o.push_back(v);
        o.push_back(labels);
        for (int i = 0; i < labels; ++i) {
            for (int v : {i, 20, 1, length}) o.push_back(v);
            for (int k = 0; k < length; ++k) o.push_back('a' + k % 26);
        }
        return o;
    };
    // The count word and three lines of five words: the count still says ten.
    std::vector<int> tenCut(tenLines.begin(), tenLines.begin() + 1 + 5 * 3);  // three of the ten lines
    // Parts go in as lines, placements, labels, so a refused count keeps what the parts before it
    // inserted. The count is tested before elements out of the world are skipped: 95 + 10 is
    // refused though five would be left out, while 90 + 10 passes and ends at 95. A part cut off
    // in the file is a read failure even where its count is over the limit too.
    const Case cases[] = {
        {"150 lines", 0, 0, 0, many(150, 0, 0, 1), "  Too many lines.  Hit any key", 0, 0, 0},
        {"1000 lines", 0, 0, 0, many(1000, 2, 2, 1), "  Too many lines.  Hit any key", 0, 0, 0},
        {"60 placements", 0, 0, 0, many(1, 60, 0, 1), "  Too many symbols.  Hit any key", 1, 0, 0},
        {"500 labels", 0, 0, 0, many(1, 1, 500, 1), "  Too many labels.  Hit any key", 1, 1, 0},
        {"a label of 400 characters", 0, 0, 0, many(1, 1, 1, 400), "  Too many characters.  Hit any key", 1, 1,
         0},
        {"a label of 3000 characters", 0, 0, 0, many(0, 0, 2, 3000), "  Too many characters.  Hit any key", 0, 0,
         0},
        {"95 lines and ten more of which three are in the file", 95, 0, 0, tenCut,
         "  Unable to read file.  Hit any key", 95, 0, 0},
        {"60 labels, the last one cut", 0, 0, 0,
         [&] {
             std::vector<int> o = many(1, 0, 60, 2);
             o.pop_back();
             return o;
         }(),
         "  Unable to read file.  Hit any key", 1, 0, 0},
        {"95 lines and ten more, five out of the world", 95, 0, 0, withRest, "  Too many lines.  Hit any key",
         95, 0, 0},
        {"90 lines and ten more fit", 90, 0, 0, withRest, nullptr, 95, 2, 1},
        {"49 placements and two more", 0, 49, 0, twoSymbols, "  Too many symbols.  Hit any key", 1, 49, 0},
        {"49 labels and two more", 0, 0, 49, twoLabels, "  Too many labels.  Hit any key", 1, 1, 49},
        {"48 labels and two more fit", 0, 0, 48, twoLabels, nullptr, 1, 1, 50},
    };
    for (const Case& c : cases) {
        TempCwd cwd;
        zxtest::writeBytes("OB.OBJ", bytesOf(c.object));
        HeadlessRun r(kDrobj + "<Enter> OB <Enter>");
        ASSERT_EQ(r.run([&](zx::Editor& ed) {
            smallSymbol(ed);
            for (int i = 0; i < c.lines; ++i)
                ed.drawing.appendLine(static_cast<int16_t>(i), 350, static_cast<int16_t>(i), 360);
            for (int i = 0; i < c.symbols; ++i) ed.drawing.appendSymbol(static_cast<int16_t>(i), 370, 3, 0, 10);
            for (int i = 0; i < c.labels; ++i) ed.drawing.appendLabel(static_cast<int16_t>(i), 380, 1, "L");
            farWindow(ed);
        }),
                  2)
            << c.what;
        EXPECT_EQ(r.status(),
                  std::string("900  500   Command: DROBJ") + (c.message ? c.message : "  Position object"))
            << c.what;
        EXPECT_EQ(r.ed->drawing.lineCount(), c.linesAfter) << c.what;
        EXPECT_EQ(r.ed->drawing.symbolCount(), c.symbolsAfter) << c.what;
        EXPECT_EQ(r.ed->drawing.labelCount(), c.labelsAfter) << c.what;
    }
}

// The editor takes a drawing beyond its own limits from a file, writes an object of it with
// SVOBJ and then gives DROBJ's limit message for it, not a read failure.
TEST(Drobj, ObjectOfALoadedLargeDrawingIsTooManyNotUnreadable) {
    TempCwd cwd;
    Drawing big;
    for (int i = 0; i < 150; ++i) {
        const int16_t x = static_cast<int16_t>(100 + i % 50), y = static_cast<int16_t>(100 + 10 * (i / 50));
        // The lines stand in three rows of 50, at x 100 to 149 and y 100, 110 and 120, which is
        // within the box taken below. The count is set after the loop.
        big.setLine(i + 1, zx::DrawingLine{x, y, x, static_cast<int16_t>(y + 5), 2});
    }
    big.setLineCount(150);
    zxtest::writeBytes("BIG.PIC", std::vector<uint8_t>(big.image.begin(), big.image.end()));
    // LOAD, SVOBJ of the box (90, 90) to (160, 140) with the reference point at its corner,
    // then DROBJ of the object at (160, 140).
    HeadlessRun r(menuKeys("Load") + "BIG <Enter> " + menuKeys("Save", "Load") + "O <Enter> " +
                  moveKeys(90, 90, 160, 140) + "<Enter> <Enter> BIG <Enter> " + menuKeys("Drobj", "Save") +
                  "<Enter> BIG <Enter>");
    ASSERT_EQ(r.run([](zx::Editor& ed) { placeCursor(ed, 90, 90); }), 2);
    const zx::DecodedObject written = zx::decodeObject(zxtest::readBytes("BIG.OBJ"));
    // The object is whole, so the refusal below comes from the count: 150 lines are more than the
    // 100 DROBJ allows in a drawing.
    ASSERT_TRUE(written.sound());
    ASSERT_EQ(written.object.lines.size(), 150u);
    // The last line is at x = 100 + 49 = 149, stored relative to the reference point at 160 as
    // -11.
    EXPECT_EQ(written.object.lines[149].x1, 149 % 50 + 100 - 160);
    EXPECT_EQ(r.status(), "160  140   Command: DROBJ  Too many lines.  Hit any key");
    EXPECT_EQ(r.ed->drawing.lineCount(), 150) << "nothing of the object inserted";
}

TEST(Drobj, StopEndsTheCommandAndKeepsWhatWasInserted) {
    TempCwd cwd;
    // One line, then a label count the drawing has no room for.
    zxtest::writeBytes("OB.OBJ", bytesOf({1, 0, 0, 5, 0, 1, 0, 2, 0, 0, 1, 1, 'A', 0, 9, 1, 1, 'B'}));
    zxtest::writeBytes("LINE.OBJ", bytesOf(kOneLine));
    // Left*10 goes back 100, to x = 800. The x answers the message, and Down then goes to the
    // menu.
    HeadlessRun r(kDrobj + "<Enter> LINE <Enter> <Left*10> <Enter> OB <Enter> x <Down>");
    ASSERT_EQ(r.run([](zx::Editor& ed) {
        for (int i = 0; i < 49; ++i) ed.drawing.appendLabel(static_cast<int16_t>(i), 380, 1, "L");
        farWindow(ed);
    }),
              2);
    const Drawing& d = r.ed->drawing;
    ASSERT_EQ(d.lineCount(), 2);
    EXPECT_EQ(lineOf(d, 1), (std::vector<int>{900, 500, 950, 500, 1}));
    EXPECT_EQ(lineOf(d, 2), (std::vector<int>{800, 500, 805, 500, 1}));
    EXPECT_EQ(d.labelCount(), 49);
    EXPECT_EQ(r.ed->settings.menuRow, menuRow("Drobj") + 1) << "the key after the message ends DROBJ";
    EXPECT_EQ(r.worldPixel(802, 500), r.ed->settings.drawColour) << "the inserted line stays on the screen";
}

TEST(Drobj, PoolTestPerLabel) {
    struct Case {
        int length;  // of the object's second label; the pool's next free index is then 290
        const char* message;
        int labels;
    };
    // The pool holds 285 characters beforehand, so its next free index is 286, and 290 after ABCD.
    // Nine more characters give 299 and fit; ten would give 300 and are refused. Merging a drawing
    // (PicMerge) accepts 300, so the two limits differ by one.
    for (const Case& c : {Case{9, nullptr, 3}, Case{10, "  Too many characters.  Hit any key", 2}}) {
        TempCwd cwd;
        std::vector<int> object = {1, 0, 0, 5, 0, 1, 0, 2, 0, 0, 1, 4, 'A', 'B', 'C', 'D', 0, 9, 1, c.length};
        for (int k = 0; k < c.length; ++k) object.push_back('a' + k);
        zxtest::writeBytes("OB.OBJ", bytesOf(object));
        HeadlessRun r(kDrobj + "<Enter> OB <Enter>");
        ASSERT_EQ(r.run([](zx::Editor& ed) {
            ed.drawing.appendLabel(10, 380, 1, std::string(285, 'P'));
            farWindow(ed);
        }),
                  2)
            << c.length;
        const Drawing& d = r.ed->drawing;
        EXPECT_EQ(r.status(),
                  std::string("900  500   Command: DROBJ") + (c.message ? c.message : "  Position object"))
            << c.length;
        // Room is tested label by label and not for the object as a whole, so what came before the
        // refused label remains.
        EXPECT_EQ(d.lineCount(), 1) << c.length << ": the line stays";
        ASSERT_EQ(d.labelCount(), c.labels) << c.length;
        EXPECT_EQ(d.labelText(2), "ABCD") << c.length << ": the label before stays";
        EXPECT_EQ(d.nextFreeIndex(), c.labels == 3 ? 299 : 290) << c.length;
        if (c.labels == 3) {
            EXPECT_EQ(d.labelText(3), "abcdefghi");
            EXPECT_EQ(d.label(3).y, 509);
        }
    }
}

// Damaged object files: each ends the insertion with the read failure, or skips elements,
// keeping what was inserted before; a file that is not there is a read failure too.
TEST(Drobj, DamagedFiles) {
    struct Case {
        const char* what;
        std::optional<std::vector<uint8_t>> bytes;  // none: no file
        bool failure;
        int lines, symbols, labels;  // inserted
    };
    auto w = bytesOf;
    std::vector<uint8_t> odd = w(kOneLine);
    odd.push_back(7);
    std::vector<uint8_t> halfWord = w({1, 0, 0, 50});
    halfWord.push_back(0);
    // Counts of 101 and 51 fail here because the elements they announce are missing; with the
    // elements present, the message is the one for too many. Whole but unusable elements are
    // skipped: a slot outside 1 to 100, a turn outside 0 to 3, an empty text, or a label landing
    // at x = 900 + 100 = 1000. The insertion then goes on with the next element.
    const Case cases[] = {
        {"no file", std::nullopt, true, 0, 0, 0},
        {"empty file", std::vector<uint8_t>{}, true, 0, 0, 0},
        {"one byte", std::vector<uint8_t>{1}, true, 0, 0, 0},
        {"ends inside a line", halfWord, true, 0, 0, 0},
        {"ends after the lines", w({1, 0, 0, 50, 0, 1}), true, 1, 0, 0},
        {"ends inside a label's characters", w({1, 0, 0, 50, 0, 1, 1, 0, 0, 3, 0, 10, 1, 0, 0, 1, 3, 'A'}), true,
         1, 1, 0},
        {"an odd byte after the last element", odd, false, 1, 0, 0},
        {"negative line count", w({-1, 0, 0}), true, 0, 0, 0},
        {"negative placement count", w({1, 0, 0, 50, 0, 1, -1, 0}), true, 1, 0, 0},
        {"negative label count", w({0, 0, -32768}), true, 0, 0, 0},
        {"line count above 100", w({101, 0, 0}), true, 0, 0, 0},
        {"placement count above 50", w({0, 51}), true, 0, 0, 0},
        {"label count above 50", w({0, 0, 51}), true, 0, 0, 0},
        {"negative label length", w({0, 0, 1, 0, 0, 1, -2, 'A'}), true, 0, 0, 0},
        {"label length above 300", w({0, 0, 1, 0, 0, 1, 301}), true, 0, 0, 0},
        {"slots 0 and 101 and turns -1 and 4 are skipped",
         w({0, 5, 0, 0, 0, 0, 10, 0, 0, 101, 0, 10, 0, 0, 3, -1, 10, 0, 0, 3, 4, 10, 0, 0, 3, 3, 10, 0}), false,
         0, 1, 0},
        {"a label without characters is skipped", w({0, 0, 2, 0, 0, 1, 0, 0, 0, 1, 1, 'Z'}), false, 0, 0, 1},
        {"a label out of the world is skipped", w({0, 0, 2, 100, 0, 1, 2, 'X', 'Y', 0, 0, 1, 1, 'Z'}), false, 0,
         0, 1},
    };
    for (const Case& c : cases) {
        TempCwd cwd;
        if (c.bytes) zxtest::writeBytes("BAD.OBJ", *c.bytes);
        HeadlessRun r(kDrobj + "<Enter> BAD <Enter>");
        ASSERT_EQ(r.run([](zx::Editor& ed) {
            smallSymbol(ed);
            farWindow(ed);
        }),
                  2)
            << c.what;
        EXPECT_EQ(r.status(), std::string("900  500   Command: DROBJ  ") +
                                  (c.failure ? "Unable to read file.  Hit any key" : "Position object"))
            << c.what;
        const Drawing& d = r.ed->drawing;
        EXPECT_EQ(d.lineCount(), c.lines) << c.what;
        EXPECT_EQ(d.symbolCount(), c.symbols) << c.what;
        EXPECT_EQ(d.labelCount(), c.labels) << c.what;
        // Stopping half-way must still leave a drawing that passes its own soundness test.
        EXPECT_TRUE(d.isSound()) << c.what;
        for (int i = 1; i <= d.symbolCount(); ++i) {
            EXPECT_GE(d.symbol(i).symbol, 1) << c.what;
            EXPECT_LE(d.symbol(i).symbol, 100) << c.what;
            EXPECT_GE(d.symbol(i).orientation, 0) << c.what;
            EXPECT_LE(d.symbol(i).orientation, 3) << c.what;
        }
        // The label inserted is the second one in the file, so the characters of a skipped label,
        // such as X and Y, must be stepped over to find it.
        if (c.labels == 1) {
            EXPECT_EQ(d.labelText(1), "Z") << c.what;
        }
    }
}

TEST(Drobj, LineOrientationCodeIsKeptAsRead) {
    // Codes no line is stored with: kept and drawn. ERLIN's pick on them is sound and never
    // hits such a line (ERBOX can still erase it).
    TempCwd cwd;
    zxtest::writeBytes("ODD.OBJ", bytesOf({2, 0, 0, 50, 0, 7, 0, 0, 0, 30, -300, 0, 0}));
    HeadlessRun r(kDrobj + "<Enter> ODD <Enter> <Esc> " + menuKeys("Erlin", "Drobj") +
                  "<Right*2> <Enter> <Esc>");
    ASSERT_EQ(r.run(farWindow), 2);
    // Two steps to the right put the cursor at (920, 500), on the first line itself, so a pick
    // that went by place alone would have erased it.
    ASSERT_EQ(r.ed->drawing.lineCount(), 2);
    EXPECT_EQ(lineOf(r.ed->drawing, 1), (std::vector<int>{900, 500, 950, 500, 7}));
    EXPECT_EQ(lineOf(r.ed->drawing, 2), (std::vector<int>{900, 500, 900, 530, -300}));
    EXPECT_EQ(r.worldPixel(930, 500), r.ed->settings.drawColour);
}

TEST(Drobj, NameFromThePickerOnlyAsAnObjectFile) {
    TempCwd cwd;
    zxtest::writeBytes("part.obj", bytesOf(kOneLine));
    zxtest::writeBytes("other.pic", std::vector<uint8_t>(Drawing::kImageSize, 0));
    const std::string asked = statusFile("asked");
    // The picker lists other.pic before or after part.obj: choose each by its place.
    const std::vector<std::string> names = zxtest::dirEntries(cwd.path());
    // Both names must be there before names[0] is used. The order of a directory listing is up to
    // the file system, so the test reads it instead of assuming one.
    ASSERT_EQ(names.size(), 2u);
    const bool objFirst = names[0] == "part.obj";
    const std::string pic = objFirst ? "<Right>" : "", obj = objFirst ? "" : "<Right>";
    // The drawing file is chosen first and refused, so the name is asked for again; the object
    // file chosen then goes in at the position already given.
    HeadlessRun r(kDrobj + "<Enter> <Enter> <Enter> " + pic + " <Enter> <status " + asked +
                  "> <Enter> <Enter> " + obj + " <Enter>");
    ASSERT_EQ(r.run(farWindow), 2);
    EXPECT_EQ(readStatusFile(asked), "<RET> dir  <ESC> exit  Name (no ext.): _")
        << "a drawing file is no answer";
    ASSERT_EQ(r.ed->drawing.lineCount(), 1);
    EXPECT_EQ(lineOf(r.ed->drawing, 1), (std::vector<int>{900, 500, 950, 500, 1}));
}

TEST(Drobj, EscAtTheNameEndsTheCommand) {
    TempCwd cwd;
    // Esc after two typed letters drops the name and DROBJ with it, without a return to the
    // position prompt; Down then moves the menu row.
    HeadlessRun r(kDrobj + "<Enter> AB <Esc> <Down>");
    ASSERT_EQ(r.run(farWindow), 2);
    EXPECT_EQ(r.status(), "900  500   Command:");
    EXPECT_EQ(r.ed->settings.menuRow, menuRow("Drobj") + 1);
}

// SVOBJ and DROBJ by mouse on every driver: SAVE and DROBJ reached by moving the mouse, the
// corners, the reference point and the positions given by moving and clicking.
TEST(ObjectFiles, ByMouseOnEveryDriver) {
    auto moves = [](int n, const char* step) {
        std::string s;
        for (int i = 0; i < n; ++i) s += std::string("<mouse ") + step + "> ";
        return s;
    };
    // From (100, 50): box (100, 50) to (150, 100), reference (100, 50) by moving back; then
    // DROBJ, up from SAVE's row, at (150, 100), after moving there again.
    const std::string script = moves(menuRow("Save"), "0 10") + "<lclick> O <lclick> " + moves(5, "20 0") +
                               moves(5, "0 -10") + "<lclick> " + moves(5, "-20 0") + moves(5, "0 10") +
                               "<lclick> M <lclick> " + moves(menuRow("Save") - menuRow("Drobj"), "0 -10") +
                               "<lclick> " + moves(5, "20 0") + moves(5, "0 -10") +
                               "<lclick> M <lclick> <rclick>";
    for (const char* driver : {"1", "3", "7"}) {
        SCOPED_TRACE(::testing::Message() << "driver " << driver);
        TempCwd cwd;
        // The right click that ends the script leaves DROBJ as Esc does, and the added step down
        // then reaches the menu.
        HeadlessRun r(script + " <mouse 0 10>", {"linechar", "electron", "15", "1", driver}, true);
        ASSERT_EQ(r.run([](zx::Editor& ed) {
            ed.drawing.appendLine(110, 60, 140, 90);
            redrawAsMainLoop(ed);
            placeCursor(ed, 100, 50);
        }),
                  2);
        // (110, 60) to (140, 90) less the reference point (100, 50) is 10, 10, 40, 40. Put down at
        // (150, 100) it becomes (160, 110) to (190, 140), whose midpoint (175, 125) is tested
        // below.
        EXPECT_EQ(wordsOf(zxtest::readBytes("M.OBJ")), (std::vector<int>{1, 10, 10, 40, 40, 0, 0, 0}));
        ASSERT_EQ(r.ed->drawing.lineCount(), 2);
        EXPECT_EQ(lineOf(r.ed->drawing, 2), (std::vector<int>{160, 110, 190, 140, 0}));
        EXPECT_EQ(r.ed->settings.menuRow, menuRow("Drobj") + 1) << "DROBJ ended";
        EXPECT_EQ(r.worldPixel(175, 125), r.ed->settings.drawColour);
    }
}

// ---------------------------------------------------------------- the file format alone

TEST(ObjectFile, EncodesAndReadsBackWordForWord) {
    zx::Object o;
    o.lines.push_back({-5, 0, 50, -999, 2});
    o.placements.push_back({1, 2, 100, 3, 25});
    o.labels.push_back({-1, -2, 5, "A\xff", {}});
    // The length has to be given, as a plain literal would end at the zero byte. The second string
    // holds the upper bytes of the characters' words: 01 and 41 make 0x141, and B keeps an upper
    // byte of 0.
    o.labels.push_back({0, 0, 1, "AB", std::string("\x01\0", 2)});
    const std::vector<uint8_t> bytes = zx::encodeObject(o);
    EXPECT_EQ(bytes, bytesOf({1,  -5, 0, 50, -999, 2,    1, 1, 2, 100, 3,     25, 2,
                              -1, -2, 5, 2,  'A',  0xff, 0, 0, 1, 2,   0x141, 'B'}));
    TempCwd cwd;
    ASSERT_TRUE(zx::writeObjectFile("X.OBJ", o));
    zx::DecodedObject back;
    ASSERT_TRUE(zx::readObjectFile("x.obj", back));
    ASSERT_TRUE(back.sound());
    EXPECT_EQ(back.used, bytes.size());
    EXPECT_EQ(zx::encodeObject(back.object), bytes);
    EXPECT_EQ(back.object.labels[0].text, "A\xff");
    EXPECT_TRUE(back.object.labels[0].high.empty()) << "no high bytes where all are zero";
    EXPECT_EQ(back.object.labels[1].text, "AB") << "the low bytes are the characters";
    EXPECT_FALSE(zx::readObjectFile("NONE.OBJ", back));
}

// What the decoder makes of sound and damaged files: how far each part is whole, the counts
// it read, and the damage in words.
TEST(ObjectFile, DecoderTellsLargeFromDamaged) {
    std::vector<int> lines150 = {150};
    for (int i = 0; i < 150; ++i)
        for (int v : {i, 0, i, 5, 2}) lines150.push_back(v);
    std::vector<int> large = lines150;
    // No placements, then one label with a length of 400. DROBJ refuses such a text for lack of
    // room, but the decoder does not apply the drawing's limits.
    for (int v : {0, 1, 0, 0, 1, 400}) large.push_back(v);
    for (int k = 0; k < 400; ++k) large.push_back('a');
    std::vector<uint8_t> odd = bytesOf({0, 0, 1, 0, 0, 1, 1});
    // One byte of the two that the character's word needs.
    odd.push_back('A');
    std::vector<uint8_t> tail = bytesOf({0, 0, 0});
    tail.push_back(9);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string damage;             // empty: sound
        int wholeParts;                 // parts whose every element is in the file
        int lines, placements, labels;  // elements decoded
        size_t used;
    };
    const Case cases[] = {
        {"150 lines and a label of 400 characters", bytesOf(large), "", 3, 150, 0, 1, 2 * large.size()},
        {"three zero counts and a byte after them", tail, "", 3, 0, 0, 0, 6},
        {"empty", {}, "the file ends before the line count", 0, 0, 0, 0, 0},
        {"a count of lines past the end", bytesOf({101, 0, 0}), "the file ends inside line 1", 0, 0, 0, 0, 6},
        {"cut in line 2", bytesOf({2, 0, 0, 5, 0, 1, 0, 0}), "the file ends inside line 2", 0, 1, 0, 0, 16},
        {"negative symbol count", bytesOf({0, -3, 0}), "the symbol count is -3", 1, 0, 0, 0, 4},
        {"negative text length", bytesOf({0, 0, 1, 0, 0, 1, -2}), "label 1 has a text length of -2", 2, 0, 0, 0,
         14},
        {"a text past the end", bytesOf({0, 0, 1, 0, 0, 1, 301, 'A'}), "the file ends inside label 1's text", 2,
         0, 0, 0, 16},
        {"a text cut inside its last word", odd, "the file ends inside label 1's text", 2, 0, 0, 0, 14},
    };
    using zx::ObjectPart;
    for (const Case& c : cases) {
        const zx::DecodedObject d = zx::decodeObject(c.bytes);
        EXPECT_EQ(d.sound(), c.damage.empty()) << c.what;
        EXPECT_EQ(zx::describeDamage(d.damage), c.damage) << c.what;
        int whole = 0;
        // A part is whole when its count and the elements it announces were read, so a count of
        // zero is enough. The three answers add up as 0 or 1.
        for (ObjectPart p : {ObjectPart::kLines, ObjectPart::kPlacements, ObjectPart::kLabels})
            whole += d.whole(p);
        EXPECT_EQ(whole, c.wholeParts) << c.what;
        EXPECT_EQ(d.object.lines.size(), static_cast<size_t>(c.lines)) << c.what;
        EXPECT_EQ(d.object.placements.size(), static_cast<size_t>(c.placements)) << c.what;
        EXPECT_EQ(d.object.labels.size(), static_cast<size_t>(c.labels)) << c.what;
        EXPECT_EQ(d.used, c.used) << c.what;
    }
    // A count stays available as read although its elements are missing, so a caller can tell what
    // the file claimed. A negative count is not treated as read.
    const zx::DecodedObject d = zx::decodeObject(bytesOf({101, 0, 0}));
    EXPECT_TRUE(d.counted(ObjectPart::kLines));
    EXPECT_EQ(d.count(ObjectPart::kLines), 101);
    EXPECT_FALSE(d.counted(ObjectPart::kPlacements)) << "the count after the damage is not read";
    EXPECT_FALSE(zx::decodeObject(bytesOf({-1})).counted(ObjectPart::kLines));
}

}  // namespace
