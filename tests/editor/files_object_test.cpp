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
#include "testutil.h"

namespace {

namespace fs = std::filesystem;
using zx::Drawing;
using zxtest::HeadlessRun;
using zxtest::readStatusFile;
using zxtest::redrawAsMainLoop;
using zxtest::statusFile;
using zxtest::TempCwd;

const std::string kSvobj = "<Down*14> <Enter> O ";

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

// SVOBJ of the box (x1, y1) to (x2, y2) with the reference point (rx, ry), the cursor
// starting at the first corner; then the name.
std::string svobjKeys(int x1, int y1, int x2, int y2, int rx, int ry, const std::string& name) {
    return kSvobj + "<Enter> " + moveKeys(x1, y1, x2, y2) + "<Enter> " + moveKeys(x2, y2, rx, ry) + "<Enter> " +
           name + " <Enter> ";
}

// The words of a file, 16-bit little-endian.
std::vector<int> wordsOf(const std::vector<uint8_t>& bytes) {
    std::vector<int> w;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        w.push_back(static_cast<int16_t>(static_cast<uint16_t>(bytes[i] | (bytes[i + 1] << 8))));
    return w;
}

std::vector<uint8_t> bytesOf(const std::vector<int>& words) {
    std::vector<uint8_t> b;
    for (int v : words) {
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


// ---------------------------------------------------------------- SVOBJ

TEST(Svobj, EmptyBoxWritesThreeZeroWords) {
    TempCwd cwd;
    HeadlessRun r(svobjKeys(150, 168, 200, 200, 160, 170, "EMPTY"));
    ASSERT_EQ(r.run([](zx::Editor& ed) { redrawAsMainLoop(ed); }), 2);
    EXPECT_EQ(zxtest::readBytes("EMPTY.OBJ"), std::vector<uint8_t>(6, 0));
    EXPECT_EQ(r.ed->settings.objectName, "EMPTY");
    EXPECT_EQ(r.status(), "160  170   Command:");
}

TEST(Svobj, SelectedElementsRelativeToTheReferencePoint) {
    TempCwd cwd;
    auto setup = [](zx::Editor& ed) {
        smallSymbol(ed);
        Drawing& d = ed.drawing;
        d.appendLine(10, 10, 20, 20);     // outside
        d.appendLine(100, 100, 150, 100);
        d.appendLine(120, 90, 130, 140);
        d.appendSymbol(110, 120, 3, 1, 15);
        d.appendLabel(30, 30, 1, "OUT");
        d.appendLabel(120, 130, 2, "R1\xe9");  // a character above 127 too
        redrawAsMainLoop(ed);
        placeCursor(ed, 90, 80);
    };
    HeadlessRun r(svobjKeys(90, 80, 160, 150, 100, 100, "part"));
    ASSERT_EQ(r.run(setup), 2);
    EXPECT_EQ(wordsOf(zxtest::readBytes("PART.OBJ")),
              (std::vector<int>{2, 0, 0, 50, 0, 1, 20, -10, 30, 40, 0,  //
                                1, 10, 20, 3, 1, 15,                   //
                                1, 20, 30, 2, 3, 'R', '1', 0xe9}));
    EXPECT_EQ(r.ed->settings.objectName, "PART");
    EXPECT_EQ(r.worldPixel(90, 120), 0) << "the frame erased";
    EXPECT_EQ(r.worldPixel(125, 100), r.ed->settings.drawColour) << "the drawing stays";
}

TEST(Svobj, PromptsTheDefaultNameAndTheWindowChange) {
    TempCwd cwd;
    const std::string c1 = statusFile("c1"), ref = statusFile("ref"), win = statusFile("win"),
                      name = statusFile("name"), again = statusFile("again");
    // The box, W at the reference point, NEWIN left with Esc; the name; SVOBJ again offers it.
    HeadlessRun r(kSvobj + "<status " + c1 + "> <Enter> <Right*5> <Enter> <status " + ref + "> W <Esc> <status " +
                  win + "> <Enter> <status " + name + "> ONE <Enter> " + kSvobj.substr(10) +
                  "<Enter> <Enter> <Enter> <status " + again + "> <Esc>");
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
        for (int i = 0; i < 90; ++i) ed.drawing.appendLine(static_cast<int16_t>(150 + i), 170, static_cast<int16_t>(150 + i), 180);
        for (int i = 0; i < 40; ++i) ed.drawing.appendLabel(static_cast<int16_t>(150 + i), 175, 1, "ABCDEF");
        ed.settings.objectName = "KEEP";
        redrawAsMainLoop(ed);
    };
    for (const Case& c : cases) {
        TempCwd cwd;
        const std::vector<uint8_t> old = bytesOf({1, 0, 0, 5, 5, 0, 0, 0});
        zxtest::writeBytes("OLD.OBJ", old);
        fs::create_directory("FOLDER.OBJ");
        const std::string script = kSvobj + "<Enter> <Right*10> <Up*2> <Enter> <Enter> <Bksp*4> " + c.name + " <Enter>";
        for (const std::string& tail : {std::string(), std::string(" x")}) {
            HeadlessRun r(script + tail);
            int rc = 0;
            {
                std::optional<zxtest::FileSizeLimit> limit;
                if (c.diskFull) limit.emplace(1024);
                rc = r.run(setup);
            }
            ASSERT_EQ(rc, 2) << c.what;
            EXPECT_EQ(r.status(), tail.empty() ? "  Unable to save file.  Hit any key" : "250  188   Command:") << c.what;
            EXPECT_EQ(r.ed->settings.objectName, "KEEP") << c.what;
            EXPECT_EQ(zxtest::readBytes("OLD.OBJ"), old) << c.what << ": the old file kept";
            EXPECT_EQ(zxtest::dirEntries(cwd.path()).size(), 2u) << c.what << ": nothing left behind";
            EXPECT_TRUE(fs::is_directory("FOLDER.OBJ")) << c.what;
        }
    }
}

// ---------------------------------------------------------------- the file format alone

TEST(ObjectFile, EncodesAndReadsBackWordForWord) {
    zx::Object o;
    o.lines.push_back({-5, 0, 50, -999, 2});
    o.placements.push_back({1, 2, 100, 3, 25});
    o.labels.push_back({-1, -2, 5, "A\xff"});
    const std::vector<uint8_t> bytes = zx::encodeObject(o);
    EXPECT_EQ(bytes, bytesOf({1, -5, 0, 50, -999, 2, 1, 1, 2, 100, 3, 25, 1, -1, -2, 5, 2, 'A', 0xff}));
    TempCwd cwd;
    ASSERT_TRUE(zx::writeObjectFile("X.OBJ", o));
    zx::Object back;
    ASSERT_TRUE(zx::readObjectFile("x.obj", back));
    EXPECT_EQ(zx::encodeObject(back), bytes);
    EXPECT_EQ(back.labels[0].text, "A\xff");

    zxtest::writeBytes("T.OBJ", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
    zx::Object untouched;
    untouched.lines.push_back({7, 7, 7, 7, 7});
    EXPECT_FALSE(zx::readObjectFile("T.OBJ", untouched)) << "a truncated file";
    EXPECT_EQ(untouched.lines.size(), 1u) << "left as it was";
}

}  // namespace
