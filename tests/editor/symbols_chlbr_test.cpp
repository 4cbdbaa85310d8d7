// CHLBR end to end: loading another library by name or from the file picker, creating a
// new one (and asking before one that exists is emptied), and the failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/core/screen.h"
#include "editor/symbols/symbols.h"
#include "files_fixtures.h"
#include "harness.h"
#include "symbols_fixtures.h"

namespace {

namespace fs = std::filesystem;
using zxtest::fromColumn21;
using zxtest::HeadlessRun;
using zxtest::kChlbrKeys;
using zxtest::LibraryWorkspace;
using zxtest::readBytes;
using zxtest::readStatusFile;
using zxtest::statusFile;
using zxtest::SymRecord;
using zxtest::symRecord;
using zxtest::writeBytes;

const std::string kIdle = "Command:";
const std::string kNamePrompt = "<RET> dir  <ESC> exit  Name (no ext.): ";

// The library the editor starts on: AB is a horizontal line; and another one, where AB is
// vertical and a second symbol follows.
std::vector<SymRecord> startRecords() { return {symRecord("AB", "Across", {{0, 0, 10, 0}})}; }
std::vector<SymRecord> otherRecords() {
    return {symRecord("AB", "Upward", {{0, 0, 0, 10}}), symRecord("QQ", "Second", {{0, 0, 5, 5}})};
}

// A placement of slot 1 at (100, 100), on the screen.
void placeSlotOne(zx::Editor& ed) {
    ed.drawing.appendSymbol(100, 100, 1, 0, 10);
    zxtest::redrawAsMainLoop(ed);
}

std::string statusPart(const std::string& status) { return status.size() > 11 ? status.substr(11) : status; }

class Chlbr : public ::testing::Test {
protected:
    LibraryWorkspace ws{startRecords()};
    void SetUp() override { writeBytes(ws.cwd / "Other.Sym", zxtest::symFile(otherRecords())); }
};

TEST_F(Chlbr, TheFirstKeyChoosesLoadOrCreate) {
    struct Case {
        const char* keys;  // after CHLBR has started
        std::string status;
    };
    const Case cases[] = {
        {"", "150  168   Command: CHLBR   <L>oad library   <C>reate library"},
        {"x <F1> <Enter>", "150  168   Command: CHLBR   <L>oad library   <C>reate library"},
        {"l", kNamePrompt + "_"},
        {"C", kNamePrompt + "_"},
        {"<Esc>", "150  168   Command:"},
        {"L <Esc>", "150  168   Command:"},
        {"C <Esc>", "150  168   Command:"},
    };
    for (const Case& c : cases) {
        const std::string s = statusFile("s");
        HeadlessRun r = ws.editor(kChlbrKeys + c.keys + " <status " + s + ">");
        ASSERT_EQ(r.run(), 2) << c.keys;
        EXPECT_EQ(readStatusFile(s), c.status) << c.keys;
        EXPECT_EQ(r.ed->library.libraryName, "test") << c.keys;
    }
}

TEST_F(Chlbr, LoadReplacesTheLibraryAndTheNextRedrawShowsIt) {
    HeadlessRun r = ws.editor(kChlbrKeys + "L other <Enter>");
    ASSERT_EQ(r.run(placeSlotOne), 2);
    EXPECT_EQ(statusPart(r.status()), kIdle);
    const zx::SymbolLibrary& lib = r.ed->library;
    EXPECT_EQ(lib.libraryName, "OTHER");
    EXPECT_EQ(r.ed->settings.libraryName, "OTHER");
    EXPECT_EQ(lib.count, 2);
    EXPECT_EQ(zx::findSymbol(lib, "QQ"), 2);
    EXPECT_EQ(lib.slots[1].description, "Upward");
    // The screen shows the old symbol until the next redraw, then the new one in its slot.
    EXPECT_NE(r.worldPixel(110, 100), 0);
    zxtest::redrawAsMainLoop(*r.ed);
    EXPECT_EQ(r.worldPixel(110, 100), 0);
    EXPECT_NE(r.worldPixel(100, 110), 0);
    EXPECT_EQ(r.ed->drawing.symbol(1).symbol, 1) << "the Drawing is not touched";
}

TEST_F(Chlbr, AFailedLoadKeepsTheOldLibraryAndItsFile) {
    fs::create_directory(ws.cwd / "folder.sym");
    for (const char* name : {"nothing", "folder"}) {
        const std::string s = statusFile("s");
        // After the failure, EDSYM renames AB: the old file is written.
        HeadlessRun r = ws.editor(kChlbrKeys + "L " + name + " <Enter> <status " + s + "> x " +
                                  zxtest::menuKeys("Edsym", "Chlbr") + "AB<Enter> x N ZZ<Enter>");
        ASSERT_EQ(r.run(), 2) << name;
        EXPECT_EQ(readStatusFile(s), "   Unable to load file.  Hit any key") << name;
        EXPECT_EQ(r.ed->library.libraryName, "test");
        EXPECT_EQ(zxtest::recordOf(ws.libraryBytes(), 1), symRecord("ZZ", "Across", {{0, 0, 10, 0}})) << name;
        EXPECT_EQ(readBytes(ws.cwd / "Other.Sym"), zxtest::symFile(otherRecords()));
        ws.writeLibrary(startRecords());
    }
}

TEST_F(Chlbr, LoadFromThePickerTakesALibraryFileOnly) {
    fs::create_directories(ws.cwd / "libs");
    writeBytes(ws.cwd / "libs/Parts.SYM", zxtest::symFile(otherRecords()));
    fs::create_directories(ws.cwd / "notes");
    zxtest::writeText(ws.cwd / "notes/readme.txt", "not a library");
    // The picker: Enter on the empty name, a mask, Enter on the only file listed.
    HeadlessRun r = ws.editor(kChlbrKeys +
                              "L <Enter> notes/*.* <Enter> <Enter> <Enter> libs/*.* <Enter> <Enter>");
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(statusPart(r.status()), kIdle);
    const std::string chosen = fs::current_path().string() + "/libs/Parts";
    EXPECT_EQ(r.ed->library.libraryName, chosen) << "the full path less its extension";
    EXPECT_EQ(r.ed->library.count, 2);
    EXPECT_EQ(r.ed->library.filePath, chosen + ".SYM");

    // Esc in the picker asks for the name again.
    const std::string s = statusFile("s");
    HeadlessRun esc = ws.editor(kChlbrKeys + "L <Enter> <Esc> <status " + s + ">");
    ASSERT_EQ(esc.run(), 2);
    EXPECT_EQ(readStatusFile(s), kNamePrompt + "_");
}

TEST_F(Chlbr, CreateMakesAnEmptyLibrary) {
    HeadlessRun r = ws.editor(kChlbrKeys + "C fresh <Enter>");
    ASSERT_EQ(r.run(placeSlotOne), 2);
    EXPECT_EQ(statusPart(r.status()), kIdle);
    ASSERT_TRUE(fs::exists(ws.cwd / "FRESH.sym"));
    EXPECT_EQ(fs::file_size(ws.cwd / "FRESH.sym"), 0u);
    EXPECT_EQ(r.ed->library.libraryName, "FRESH");
    EXPECT_EQ(r.ed->library.count, 0);
    EXPECT_EQ(r.ed->library.slots[1].lineCount, 0);
    zxtest::redrawAsMainLoop(*r.ed);
    EXPECT_EQ(r.worldPixel(110, 100), 0) << "the placement shows nothing now";
    EXPECT_EQ(ws.libraryBytes(), zxtest::symFile(startRecords()));
}

TEST_F(Chlbr, CreateAsksBeforeItEmptiesALibraryThatExists) {
    const std::string question = "   Library exists.  Do you wish to replace?  <Y>/<N>";
    const std::vector<uint8_t> other = zxtest::symFile(otherRecords());
    struct Case {
        const char* keys;  // after the name
        std::string status;
        bool emptied;
    };
    const Case cases[] = {
        {"", question, false},
        {"x <F1> <Enter>", question, false},
        {"N", kNamePrompt + "OTHER_", false},
        {"n <Esc>", "150  168   Command:", false},
        {"N <Enter> Y", "150  168   Command:", true},
        {"y", "150  168   Command:", true},
    };
    for (const Case& c : cases) {
        writeBytes(ws.cwd / "Other.Sym", other);
        const std::string s = statusFile("s");
        HeadlessRun r = ws.editor(kChlbrKeys + "C other <Enter> " + c.keys + " <status " + s + ">");
        ASSERT_EQ(r.run(), 2) << c.keys;
        EXPECT_EQ(readStatusFile(s), c.status) << c.keys;
        EXPECT_EQ(readBytes(ws.cwd / "Other.Sym"), c.emptied ? std::vector<uint8_t>{} : other) << c.keys;
        EXPECT_EQ(r.ed->library.libraryName, c.emptied ? "OTHER" : "test") << c.keys;
        EXPECT_EQ(r.ed->library.count, c.emptied ? 0 : 1) << c.keys;
        EXPECT_EQ(zxtest::dirEntries(ws.cwd.path()).size(), 3u) << c.keys << ": no second file";
    }
}

TEST_F(Chlbr, CreateTakesNoNameFromThePicker) {
    const std::string s = statusFile("s");
    HeadlessRun r = ws.editor(kChlbrKeys + "C <Enter> Other.Sym <Enter> <Enter> <status " + s + ">");
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(readStatusFile(s), kNamePrompt + "_");
    EXPECT_EQ(readBytes(ws.cwd / "Other.Sym"), zxtest::symFile(otherRecords()));
}

TEST_F(Chlbr, AFileThatCannotBeCreatedKeepsTheOldLibrary) {
    fs::create_directory(ws.cwd / "TAKEN.sym");  // the very name the field makes of "taken"
    for (const char* name : {"nodir/new", "taken"}) {
        const std::string s = statusFile("s"), after = statusFile("after");
        HeadlessRun r = ws.editor(kChlbrKeys + "C " + std::string(name) + " <Enter> <status " + s +
                                  "> x <status " + after + ">");
        ASSERT_EQ(r.run(), 2) << name;
        EXPECT_EQ(readStatusFile(s), "   Unable to create file.  Hit any key") << name;
        EXPECT_EQ(readStatusFile(after), "150  168   Command:") << name;
        EXPECT_EQ(r.ed->library.libraryName, "test") << name;
        EXPECT_EQ(r.ed->library.count, 1) << name;
    }
    EXPECT_FALSE(fs::exists(ws.cwd / "nodir"));
}

// The mouse: the menu, Enter on the empty name for the picker, a move to the second name of
// the listing and a click on it. The choice of Load is a key.
TEST_F(Chlbr, LoadByMouse) {
    fs::create_directories(ws.cwd / "libs");
    writeBytes(ws.cwd / "libs/A.SYM", zxtest::symFile(startRecords()));
    writeBytes(ws.cwd / "libs/B.SYM", zxtest::symFile(otherRecords()));
    const std::vector<std::string> listed = zxtest::dirEntries(ws.cwd / "libs", true);
    ASSERT_EQ(listed.size(), 2u);
    std::string down11;
    for (int k = 0; k < 11; ++k) down11 += "<mouse 0 8> ";
    HeadlessRun r = ws.editor(down11 + "<lclick> L <lclick> libs/*.* <lclick> <mouse 16 0> <lclick>", true);
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(r.ed->library.filePath, fs::current_path().string() + "/libs/" + listed[1]);
    EXPECT_EQ(r.ed->library.count, listed[1] == "B.SYM" ? 2 : 1);
}

}  // namespace
