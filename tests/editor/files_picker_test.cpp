// The FilePicker driven through Dir and through LOAD's name prompt on the headless platform,
// in a fresh directory of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/core/picker.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/files/files.h"
#include "editor/files/picimage.h"
#include "files_fixtures.h"
#include "files_screentext.h"
#include "harness.h"
#include "menu.h"
#include "platform/directory.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;
using zxtest::HeadlessRun;
using zxtest::TempCwd;

const std::string kDir = zxtest::menuKeys("Dir");
const std::string kLoad = zxtest::menuKeys("Load");
// LOAD, Enter on the empty name (the picker opens), Enter on the offered mask.
const std::string kLoadList = kLoad + "<Enter> <Enter> ";

// The content is no drawing image, so such files serve for listing and for choices that load
// nothing.
void touch(const std::string& name) { zxtest::writeText(name, "x"); }

void makePics(int n) {
    for (int i = 0; i < n; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "D%02d.PIC", i);
        // A failed ASSERT leaves this helper but not the test that called it, which is why the
        // caller counts the files afterwards.
        ASSERT_TRUE(zx::writePicFile(name, zx::Drawing{}));
    }
}

// Cuts at the last dot; a name without one comes back whole, since substr then gets npos as its
// length.
std::string stem(const std::string& name) { return name.substr(0, name.rfind('.')); }

// Text read back from the pixels in 8 by 8 cells from (x, y); inverted cells read as they
// show. Trailing blanks removed.
std::string textAt(const HeadlessRun& r, int x, int y, int cells, bool inverted = false) {
    return zxtest::readCells(r.screen.fb.pixels, r.screen.fb.width, x, y, cells, inverted);
}

// Positions run from 1 to 40, row by row in five columns 128 pixels wide, below two rows that hold
// no names. Position 7 is column 2 of the second row: x = 128 and y = 3 row heights.
int cellX(int pos) { return 128 * ((pos - 1) % 5); }
int cellTop(const HeadlessRun& r, int pos) { return r.ed->geo.rowHeight * ((pos - 1) / 5 + 2); }
// The cell's top row lies above its text: lit only when the cell is inverted.
bool highlighted(const HeadlessRun& r, int pos) { return r.pixel(cellX(pos), cellTop(r, pos)) != 0; }

std::vector<int> highlightedCells(const HeadlessRun& r) {
    std::vector<int> out;
    // All 40 positions are looked at, so an expected {1} also says that no earlier highlight was
    // left behind.
    for (int p = 1; p <= 40; ++p)
        if (highlighted(r, p)) out.push_back(p);
    return out;
}

std::string cellName(const HeadlessRun& r, int pos) {
    const int y = cellTop(r, pos) + r.ed->geo.menuTextTop;
    // The highlight has to be known before reading, because an inverted cell must be read
    // inverted. A name gets 12 cells, 96 of the column's 128 pixels.
    return textAt(r, cellX(pos), y, 12, highlighted(r, pos));
}

int messageY(const HeadlessRun& r) { return r.ed->geo.maxY / 2 - 7; }
std::string messageRow(const HeadlessRun& r) { return textAt(r, 0, messageY(r), 80); }
// The picker's top row, left of the CommandMenu.
std::string pathRow(const HeadlessRun& r) { return textAt(r, 0, r.ed->geo.menuTextTop, 74); }

// 56 characters, or 448 pixels. On a screen with maxX 639 a free-space figure of up to 9 digits
// starts at 463, so both fit on the one row.
const char* const kKeyLine = "PgUp   PgDn   <RET> select   <ESC> exit   <F> disk space";

// ---------------------------------------------------------------- the path field

TEST(Picker, FirstOpeningOffersTheCurrentDirectoryThenTheLastMask) {
    TempCwd cwd;
    touch("A.TXT");
    HeadlessRun first(kDir);
    ASSERT_EQ(first.run(), 2);
    EXPECT_EQ(pathRow(first), "Path: " + zxtest::currentDir() + "*.*_");

    // The typed mask replaces the offered text instead of being added to it, and its letters are
    // stored as capitals. Esc leaves the list with the menu still on Dir, so the last Enter opens
    // the picker again, now with the stored mask.
    HeadlessRun again(kDir + "*.txt <Enter> <Esc> <Enter> ");
    ASSERT_EQ(again.run(), 2);
    EXPECT_EQ(again.ed->settings.fileMask, zxtest::currentDir() + "*.TXT") << "stored expanded";
    EXPECT_EQ(pathRow(again), "Path: " + zxtest::currentDir() + "*.TXT_");
}

TEST(Picker, ListShowsTheExpandedPathNamesAndKeyLine) {
    TempCwd cwd;
    touch("B.TXT");
    touch("a.pic");
    HeadlessRun r(kDir + "<Enter> ");
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(pathRow(r), "Path: " + zxtest::currentDir() + "*.*");
    EXPECT_EQ(messageRow(r), kKeyLine);
    // The picker shows names in the order the system returns them, unsorted, so the expected order
    // is read from the disk and not written down here.
    const std::vector<std::string> names = zxtest::dirEntries(cwd.path(), true);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(cellName(r, 1), names[0]) << "on-disk case, directory order";
    EXPECT_EQ(cellName(r, 2), names[1]);
    EXPECT_EQ(cellName(r, 3), "");
    EXPECT_EQ(highlightedCells(r), std::vector<int>{1});
}

TEST(Picker, BareDriveLetterListsTheRoot) {
    TempCwd cwd;
    HeadlessRun r(kDir + "b: <Enter> ");
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(r.ed->settings.fileMask, "/*.*");
    EXPECT_EQ(pathRow(r), "Path: /*.*");
}

TEST(Picker, PathLongerThanTheFieldIsOfferedWhole) {
    TempCwd cwd;
    const std::string deep(70, 'q');
    fs::create_directory(deep);
    fs::current_path(deep);
    ASSERT_TRUE(zx::writePicFile("IN.PIC", zx::Drawing{}));
    // The offered mask is taken unchanged. Were the 70-letter directory cut to the width of the
    // field, the list would not find the drawing and no name would be set.
    HeadlessRun r(kLoadList + "<Enter> ");
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(r.ed->settings.drawingName, zxtest::currentDir() + "IN");
}

// A directory whose path is longer than 255 characters: the picker lists it, LOAD through
// the picker takes its file, and SAVE of the name offered then writes that very file.
TEST(Picker, DirectoryPathsLongerThan255Characters) {
    TempCwd cwd;
    for (int i = 0; i < 3; ++i) {
        const std::string part(100, static_cast<char>('a' + i));
        fs::create_directory(part);
        fs::current_path(part);
    }
    const std::string here = zxtest::currentDir();
    ASSERT_GT(here.size(), 310u);
    zx::Drawing saved;
    saved.appendLine(1, 2, 3, 4);
    ASSERT_TRUE(zx::writePicFile("IN.PIC", saved));

    HeadlessRun list(kDir + "<Enter> ");
    ASSERT_EQ(list.run(), 2);
    EXPECT_EQ(list.ed->settings.fileMask, here + "*.*");
    EXPECT_EQ(cellName(list, 1), "IN.PIC");
    EXPECT_EQ(messageRow(list), kKeyLine);

    // LOAD through the picker, then SAVE the offered name after a change.
    HeadlessRun r(kLoadList + "<Enter> " + zxtest::menuKeys("Save", "Load") + "D <Enter> ");
    ASSERT_EQ(r.run([](zx::Editor& ed) { ed.settings.gridStep = 7; }), 2);
    EXPECT_EQ(r.ed->settings.drawingName, here + "IN");
    EXPECT_EQ(r.status(), "150  168   Command:");
    EXPECT_EQ(zxtest::dirEntries(here), std::vector<std::string>{"IN.PIC"});
    zx::Drawing back;
    ASSERT_EQ(zx::readPicFile("IN.PIC", back), zx::PicResult::kOk);
    EXPECT_EQ(back.image, saved.image);
    for (const std::string& dir :
         {cwd.path(), cwd / std::string(100, 'a'), cwd / (std::string(100, 'a') + "/" + std::string(100, 'b'))})
        EXPECT_EQ(zxtest::dirEntries(dir).size(), 1u) << "nothing written higher up: " << dir;
}

// ---------------------------------------------------------------- ways out

// Each way out of the picker leaves the screen exactly as it was.
TEST(Picker, EveryWayOutPutsTheScreenBack) {
    auto drawing = [](zx::Editor& ed) {
        for (int i = 0; i < 30; ++i)
            ed.drawing.appendLine(static_cast<int16_t>(10 * i), 0, static_cast<int16_t>(299 - 10 * i), 335);
        ed.drawing.appendLabel(20, 300, 2, "PICKER");
        zx::rdraw(ed);
        ed.gfx.moveTo(0, zx::statusY(ed));
        zx::clearStatusFrom(ed, 21);
    };
    struct Case {
        const char* what;
        std::string keys;  // after Dir
        std::string message;
    };
    const Case cases[] = {
        {"Esc in the path field", "<Esc>", ""},
        {"Esc in the list", "<Enter> <Down> <Esc>", ""},
        {"Enter in the list", "<Enter> <Right> <Enter>", ""},
        {"no match", "*.XYZ <Enter>", "** No filenames found **    Hit any key"},
        {"bad directory", "/NONEXISTENT/ZX/*.* <Enter>", "Unable to read directory.  Hit any key"},
    };
    for (const Case& c : cases) {
        TempCwd cwd;
        touch("ONE.TXT");
        touch("TWO.TXT");
        HeadlessRun reference(zxtest::menuMoves("Dir"));
        ASSERT_EQ(reference.run(drawing), 2);

        if (!c.message.empty()) {
            HeadlessRun waiting(kDir + c.keys);
            ASSERT_EQ(waiting.run(drawing), 2) << c.what;
            EXPECT_EQ(messageRow(waiting), c.message) << c.what;
        }
        HeadlessRun r(kDir + c.keys + (c.message.empty() ? "" : " x"));
        ASSERT_EQ(r.run(drawing), 2) << c.what;
        EXPECT_TRUE(r.screen.fb.pixels == reference.screen.fb.pixels) << c.what;
        EXPECT_EQ(r.status(), "150  168   Command:") << c.what;
        EXPECT_EQ(r.ed->settings.menuRow, zxtest::menuRow("Dir")) << c.what;
    }
}

TEST(Picker, NoDrawingFileChosenBringsTheNamePromptBack) {
    TempCwd cwd;
    touch("NOTE.OBJ");
    struct Case {
        const char* what;
        std::string keys;  // in the path field
    };
    const Case cases[] = {
        {"an object file", "<Enter> <Enter>"},
        {"Esc in the list", "<Enter> <Esc>"},
        {"Esc in the path field", "<Esc>"},
        // The arrow key at "Hit any key" is taken whole: its second code types nothing.
        {"no match, an arrow key", "*.XYZ <Enter> <Left>"},
        {"bad directory, an arrow key", "/NONEXISTENT/*.* <Enter> <Right>"},
    };
    for (const Case& c : cases) {
        // Enter on the empty name opens the picker, and every case must lead back to that prompt
        // with the name still empty. For the object file it is the extension that rules it out as
        // a drawing.
        HeadlessRun r(kLoad + "<Enter> " + c.keys);
        ASSERT_EQ(r.run(), 2) << c.what;
        EXPECT_EQ(r.status(), "<RET> dir  <ESC> exit  Name (no ext.): _") << c.what;
        EXPECT_EQ(pathRow(r), "") << c.what << ": the picker closed";
        EXPECT_EQ(r.ed->settings.drawingName, "") << c.what;
    }
}

TEST(Picker, DrawingFileIsChosenWhateverTheCaseOrLengthOfItsName) {
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"lower.pic", "lower.pic"},
        {"Mixed.Pic", "Mixed.Pic"},
        {"averyveryverylongname.pic", "averyve~.pic"},
    };
    for (const Case& c : cases) {
        const char* name = c.name;
        TempCwd cwd;
        zx::Drawing d;
        d.appendLine(1, 2, 3, 4);
        ASSERT_TRUE(zx::writePicFile(name, d));
        HeadlessRun shown(kLoadList);
        ASSERT_EQ(shown.run(), 2);
        EXPECT_EQ(cellName(shown, 1), c.shown) << name;

        HeadlessRun r(kLoadList + "<Enter>");
        ASSERT_EQ(r.run(), 2) << name;
        EXPECT_EQ(r.ed->settings.drawingName, zxtest::currentDir() + stem(name)) << "the whole name";
        EXPECT_EQ(r.ed->drawing.lineCount(), 1) << name;
    }
}

// The example drawing and the plot file made from it differ only after the 12th character:
// each cell keeps its name's extension, so the two are told apart.
TEST(Picker, LongNamesKeepTheirExtensionInTheirCell) {
    TempCwd cwd;
    ASSERT_TRUE(zx::writePicFile("amplifier.PIC", zx::Drawing{}));
    touch("amplifier.PLT");
    const std::vector<std::string> order = zxtest::dirEntries(cwd.path(), true);
    ASSERT_EQ(order.size(), 2u);
    HeadlessRun r(kDir + "<Enter>");
    ASSERT_EQ(r.run(), 2);
    for (int pos = 1; pos <= 2; ++pos) {
        const std::string& name = order[static_cast<size_t>(pos - 1)];
        EXPECT_EQ(cellName(r, pos), "amplifi~" + name.substr(name.size() - 4)) << name;
    }
}

TEST(Picker, CellTextOfLongNames) {
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"EXACTLY12.PI", "EXACTLY12.PI"},  // 12 characters: as it is
        {"amplifier.PIC", "amplifi~.PIC"},
        {"schematic.jpeg", "schema~.jpeg"},    // four after the dot still kept
        {"schematic.backup", "schematic.b~"},  // a longer extension is not
        {"no_extension_at_all", "no_extensio~"},
        {".hidden_long_name", ".hidden_lon~"},  // a leading dot is no extension
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zx::cellText(c.name), c.shown) << c.name;
        EXPECT_LE(zx::cellText(c.name).size(), 12u) << c.name;
    }
}

TEST(Picker, NamesThatDifferOnlyInCaseAreDifferentFiles) {
    TempCwd cwd;
    // An empty drawing and one of two lines, under names that differ only in case.
    ASSERT_TRUE(zx::writePicFile("TWIN.PIC", zx::Drawing{}));
    zx::Drawing d;
    for (int i = 0; i < 2; ++i) d.appendLine(1, 2, 3, static_cast<int16_t>(4 + i));
    zxtest::writeBytes("twin.pic", std::vector<uint8_t>(d.image.begin(), d.image.end()));
    const std::vector<std::string> order = zxtest::dirEntries(cwd.path(), true);
    ASSERT_EQ(order.size(), 2u);
    for (int pos = 1; pos <= 2; ++pos) {
        const std::string& name = order[static_cast<size_t>(pos - 1)];
        for (const std::string& command : {kLoad, zxtest::menuKeys("Merge")}) {
            HeadlessRun r(command + "<Enter> <Enter> " + (pos == 2 ? "<Right> " : "") + "<Enter>");
            ASSERT_EQ(r.run(), 2) << name;
            EXPECT_EQ(r.ed->drawing.lineCount(), name == "twin.pic" ? 2 : 0) << name << " chosen, " << command;
        }
    }
}

// ---------------------------------------------------------------- pages and moves

TEST(Picker, PagesAndMovesAtTheEdges) {
    struct Case {
        int files;
        const char* keys;
        int page;  // expected page and highlighted position
        int pos;
    };
    // Right and Left stay in their row, and Down adds 5 if a name is there. From the page's last
    // name Down turns to the next page, as PgDn does from anywhere, and lands on 1; going back
    // lands on 40. With 47 files page 2 has 7 names: from 2, Down reaches 7, but from 3 it would
    // need 8 and stays. With 40 files there is no second page, so PgDn changes nothing.
    const Case cases[] = {
        {41, "", 1, 1},
        {41, "<Up> <Left> <PgUp>", 1, 1},
        {41, "<Right*9>", 1, 5},
        {41, "<Right*4> <Down> <Left*9>", 1, 6},
        {41, "<Down*7>", 1, 36},
        {41, "<Down*8>", 1, 36},  // 36 + 5 is past the page and 36 is not its last name
        {41, "<Down*7> <Right*4>", 1, 40},
        {41, "<Down*7> <Right*4> <Down>", 2, 1},
        {41, "<Down*7> <Right*4> <Down> <Up>", 1, 40},
        {41, "<PgDn> <PgDn>", 2, 1},
        {41, "<PgDn> <Right> <Down>", 2, 1},
        {41, "<PgDn> <PgUp>", 1, 40},
        {41, "<Up*2> <Down*20> <PgDn> <Up> <Up>", 1, 35},
        {47, "<PgDn>", 2, 1},
        {47, "<PgDn> <Right> <Down>", 2, 7},
        {47, "<PgDn> <Right*2> <Down>", 2, 3},
        {47, "<PgDn> <Right> <Down> <Right> <Down>", 2, 7},
        {47, "<PgDn> <Down> <Left>", 2, 6},
        {47, "<PgDn> <Right*9>", 2, 5},
        {47, "<PgDn> <Down> <Right> <Up>", 2, 2},
        {47, "<PgDn> <Down> <Right> <PgUp>", 1, 40},
        {40, "<PgDn>", 1, 1},
        {40, "<Down*7> <Right*4> <Down>", 1, 40},
        {40, "<Down*7> <Right*4> <PgDn> <Up>", 1, 35},
    };
    for (int files : {40, 41, 47}) {
        TempCwd cwd;
        makePics(files);
        const std::vector<std::string> order = zxtest::dirEntries(cwd.path(), true);
        ASSERT_EQ(order.size(), static_cast<size_t>(files));
        for (const Case& c : cases) {
            if (c.files != files) continue;
            const std::string what = std::to_string(files) + " files, " + c.keys;
            // The place in the whole directory, from 0: page 2, position 7 gives 40 + 6 = 46, the
            // last of 47 files.
            const int index = (c.page - 1) * 40 + c.pos - 1;

            HeadlessRun shown(kLoadList + c.keys);
            ASSERT_EQ(shown.run(), 2) << what;
            EXPECT_EQ(highlightedCells(shown), std::vector<int>{c.pos}) << what;
            EXPECT_EQ(cellName(shown, 1), order[(c.page - 1) * 40]) << what;
            // For 47 files page 2 holds min(40, 7) = 7 names, so cell 7 has the last one and cell
            // 8 must be blank, with nothing left over from page 1.
            const int onPage = std::min(40, files - (c.page - 1) * 40);
            EXPECT_EQ(cellName(shown, onPage), order[(c.page - 1) * 40 + onPage - 1]) << what;
            if (onPage < 40) {
                EXPECT_EQ(cellName(shown, onPage + 1), "") << what;
            }
            EXPECT_EQ(messageRow(shown), kKeyLine) << what;

            // The same keys with Enter added show that the highlighted name is also the one taken.
            HeadlessRun chosen(kLoadList + c.keys + " <Enter>");
            ASSERT_EQ(chosen.run(), 2) << what;
            EXPECT_EQ(chosen.ed->settings.drawingName, zxtest::currentDir() + stem(order[index])) << what;
        }
    }
}

TEST(Picker, ListsAtMost500Names) {
    TempCwd cwd;
    for (int i = 0; i < 505; ++i) touch("N" + std::to_string(1000 + i) + ".TXT");
    const std::vector<std::string> order = zxtest::dirEntries(cwd.path(), true);
    // Of 505 files the first 500 in directory order are kept. Twelve page turns lead to index 12 *
    // 40 = 480, where 20 names remain, and a thirteenth must stay there.
    for (const char* keys : {"<PgDn*12>", "<PgDn*13>"}) {
        HeadlessRun r(kDir + "<Enter> " + keys);
        ASSERT_EQ(r.run(), 2) << keys;
        EXPECT_EQ(cellName(r, 1), order[480]) << keys;
        EXPECT_EQ(cellName(r, 20), order[499]) << keys;
        EXPECT_EQ(cellName(r, 21), "") << keys;
    }
}

// ---------------------------------------------------------------- free space

// The text starts at maxX - 176 whatever the figure's width: a figure wider than 9 digits
// runs on to the right and is clipped at the screen's edge; the key line stays whole.
TEST(Picker, FreeSpaceOfTheListedFileSystem) {
    TempCwd cwd;
    touch("A.TXT");
    HeadlessRun r(kDir + "<Enter> F");
    ASSERT_EQ(r.run(), 2);
    const int64_t now = plat::diskFree(zxtest::currentDir());
    ASSERT_GT(now, 0);
    const std::string expected = zx::freeSpaceText(now);
    const int x = r.ed->geo.maxX - 176;
    const int fits = (r.ed->geo.maxX + 1 - x) / 8;  // whole cells left of the screen's edge
    const std::string shown = textAt(r, x, messageY(r), fits);
    const std::string visible = expected.substr(0, static_cast<size_t>(fits));
    ASSERT_EQ(shown.size(), visible.find_last_not_of(' ') + 1) << shown;
    const size_t digits = expected.size() - 12;
    const std::string figure = shown.substr(0, digits);
    ASSERT_EQ(figure.find_first_not_of(" 0123456789"), std::string::npos) << figure;
    EXPECT_EQ(shown.substr(digits), visible.substr(digits, shown.size() - digits));
    // Other programs write to the same disk meanwhile: the figure is close, not equal.
    const double shownBytes = std::stod(figure);
    EXPECT_NEAR(shownBytes, static_cast<double>(now), 0.05 * static_cast<double>(now));
    EXPECT_EQ(textAt(r, 0, messageY(r), 57), kKeyLine);
}

TEST(Picker, FreeSpaceTwiceIsWrittenOverItself) {
    // A file system whose free space never changes: the figure is the same both times.
    const int64_t free = plat::diskFree("/proc/");
    if (free != 0) GTEST_SKIP() << "no /proc with no free space here";
    // The second script presses the key twice, in both cases of the letter. If the second text
    // were mixed with the pixels of the first, it would not read back as the same figure.
    for (const char* keys : {"F", "F f"}) {
        HeadlessRun r(kDir + "/proc/*.* <Enter> " + keys);
        ASSERT_EQ(r.run(), 2) << keys;
        // 21 cells of 8 pixels and the 8 pixels left free at the edge make 176.
        EXPECT_EQ(textAt(r, r.ed->geo.maxX - 176, messageY(r), 21), "        0  bytes free") << keys;
        EXPECT_EQ(textAt(r, 0, messageY(r), 56), kKeyLine) << keys;
    }
}

}  // namespace
