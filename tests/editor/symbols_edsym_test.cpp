// EDSYM end to end: key scripts through the menu on a library file of the test's own; the
// library file's records, the saved drawing and the StatusLine read back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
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
using zxtest::kEdsymKeys;
using zxtest::LibraryWorkspace;
using zxtest::readStatusFile;
using zxtest::recordOf;
using zxtest::statusFile;
using zxtest::SymLine;
using zxtest::SymRecord;
using zxtest::symRecord;

const std::string kIdle = "Command:";  // what the main loop shows from column 12

// AB's entries: two lines, and an entry beyond its lineCount that the file keeps.
std::vector<SymLine> abEntries() {
    std::vector<SymLine> e(30, SymLine{0, 0, 0, 0});
    e[0] = {0, 0, 10, 0};
    e[1] = {0, 0, 0, 10};
    e[29] = {7, 7, 7, 7};
    return e;
}

// Ten lines from (-5, 2k) to (2k, 2k).
std::vector<SymLine> tenLines() {
    std::vector<SymLine> lines;
    for (int16_t k = 0; k < 10; ++k)
        lines.push_back(
            {-5, static_cast<int16_t>(2 * k), static_cast<int16_t>(2 * k), static_cast<int16_t>(2 * k)});
    return lines;
}

const std::vector<SymLine> kScaleLines = {{0, 0, 3, 0}, {0, 0, 6, 0}, {0, 0, -15, 0}, {0, 0, 0, -25}};

// Slots: 1 AB (a description), 2 free (a removed symbol's bytes), 3 CD (no description),
// 4 TN (ten lines), 5 SC (lines for the rounding).
std::vector<SymRecord> testRecords() {
    return {
        symRecord("AB", "Npn transistor", 2, abEntries()),
        symRecord("", "old one", 0, {{1, 2, 3, 4}}),
        symRecord("CD", "", {{-10, 0, 10, 0}}),
        symRecord("TN", "Ten lines", tenLines()),
        symRecord("SC", "Scale test", kScaleLines),
    };
}

std::vector<int> sortedSlots(const zx::SymbolLibrary& lib) {
    return std::vector<int>(lib.sortedIndex.begin() + 1, lib.sortedIndex.begin() + 1 + lib.count);
}

class Edsym : public ::testing::Test {
protected:
    LibraryWorkspace ws{testRecords()};
    const std::vector<uint8_t> original = ws.libraryBytes();

    // The file with record slot replaced.
    std::vector<uint8_t> withRecord(int slot, const SymRecord& r) const {
        std::vector<uint8_t> bytes = original;
        std::copy(r.begin(), r.end(), bytes.begin() + 271 * (slot - 1));
        return bytes;
    }
};

// ------------------------------------------------------------------ choosing the symbol

TEST_F(Edsym, TheDescriptionComesBeforeTheActionMenu) {
    struct Case {
        const char* keys;    // after EDSYM has started
        std::string status;  // from column 21 then; kIdle: the command has ended
    };
    const Case cases[] = {
        {"AB<Enter>", "EDSYM  Npn transistor   Hit any key"},
        {"AB<Enter> x", "EDSYM  Select:  <N>ame  <D>esc.  <L>ines  <R>emove"},
        {"cd<Enter>", "EDSYM  Select:  <N>ame  <D>esc.  <L>ines  <R>emove"},
        {"QQ<Enter>", "EDSYM  Symbol does not exist.  Hit any key"},
        {"QQ<Enter> x", kIdle},
        {"A<Enter>", "EDSYM  <RET> list  <ESC> exit   Name (2): A_"},
        {"A-<Enter>", "EDSYM  <RET> list  <ESC> exit   Name (2): A-_"},
        {"A-<Enter> Q", "EDSYM  <RET> list  <ESC> exit   Name (2): Q_"},
        {"<Enter> <Down> <Enter>", "EDSYM  Select:  <N>ame  <D>esc.  <L>ines  <R>emove"},  // CD
        {"<Enter> <Esc>", kIdle},  // the list yields no name
        {"<Esc>", kIdle},
    };
    for (const Case& c : cases) {
        const std::string s = statusFile("s");
        HeadlessRun r = ws.editor(kEdsymKeys + c.keys + " <status " + s + ">");
        ASSERT_EQ(r.run(), 2) << c.keys;
        if (c.status == kIdle)
            EXPECT_EQ(readStatusFile(s).substr(11), kIdle) << c.keys;
        else
            EXPECT_EQ(fromColumn21(readStatusFile(s)), c.status) << c.keys;
        EXPECT_EQ(ws.libraryBytes(), original) << c.keys;
    }
}

TEST_F(Edsym, AnEmptyLibraryEndsAtOnce) {
    ws.writeLibrary({});
    const std::string s = statusFile("s");
    // The first Down after EDSYM moves the menu highlight: EDSYM asked for nothing.
    HeadlessRun r = ws.editor(kEdsymKeys + "<Down> <status " + s + ">");
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(r.ed->settings.menuRow, zxtest::menuRow("Edsym") + 1);
    EXPECT_EQ(readStatusFile(s).substr(11), "Command:");
}

TEST_F(Edsym, TheActionMenuTakesNDLROrEndsOnEnterAndEsc) {
    struct Case {
        const char* keys;
        std::string status;  // from column 21, once the keys are typed
    };
    const Case cases[] = {
        {"<Enter>", ""},
        {"<Esc>", ""},
        {"q <F1> 5 <Esc>", ""},
        {"n", "EDSYM  <RET> list  <ESC> exit   Name (2): _"},
        {"d", "EDSYM  Description (25 max.): _"},
        {"l", "EDSYM  Scale (0.1 .. 10): _"},
        {"r", "EDSYM  Delete CD ?   <Y>/<N>"},
        {"x N", "EDSYM  <RET> list  <ESC> exit   Name (2): _"},
    };
    for (const Case& c : cases) {
        const std::string s = statusFile("s");
        HeadlessRun r = ws.editor(kEdsymKeys + "CD<Enter> " + c.keys + " <status " + s + ">");
        ASSERT_EQ(r.run(), 2) << c.keys;
        if (c.status.empty())
            EXPECT_EQ(readStatusFile(s).substr(11), kIdle) << c.keys;
        else
            EXPECT_EQ(fromColumn21(readStatusFile(s)), c.status) << c.keys;
    }
}

// ------------------------------------------------------------------ N: renaming

TEST_F(Edsym, RenamingWritesTheNewNameIntoTheSameSlot) {
    struct Case {
        const char* keys;  // after N
        const char* name;  // written, or empty for nothing
    };
    const Case cases[] = {
        {"ZQ<Enter>", "ZQ"}, {"zq<Enter>", "ZQ"}, {"Z-<Enter> ZQ<Enter>", "ZQ"},
        {"00<Enter>", "00"}, {"<Esc>", ""},
    };
    for (const Case& c : cases) {
        LibraryWorkspace w{testRecords()};
        HeadlessRun r = w.editor(kEdsymKeys + "AB<Enter> x N " + c.keys);
        ASSERT_EQ(r.run([](zx::Editor& ed) { ed.drawing.appendSymbol(100, 100, 1, 0, 10); }), 2) << c.keys;
        const zx::SymbolLibrary& lib = r.ed->library;
        if (*c.name == '\0') {
            EXPECT_EQ(w.libraryBytes(), original) << c.keys;
            EXPECT_EQ(lib.slots[1].name, "AB");
            continue;
        }
        // Only the name changed: the description and every line entry, beyond lineCount too.
        EXPECT_EQ(w.libraryBytes(), withRecord(1, symRecord(c.name, "Npn transistor", 2, abEntries())))
            << c.keys;
        EXPECT_EQ(lib.slots[1].name, c.name);
        EXPECT_EQ(lib.count, 5);
        EXPECT_EQ(zx::findSymbol(lib, c.name), 1);
        EXPECT_EQ(zx::findSymbol(lib, "AB"), 0);
        // The placement still names slot 1; the list shows the new name in its place.
        EXPECT_EQ(r.ed->drawing.symbol(1).symbol, 1);
        const std::vector<int> order = std::string(c.name) == "00" ? std::vector<int>{2, 1, 3, 5, 4}
                                                                   : std::vector<int>{2, 3, 5, 4, 1};
        EXPECT_EQ(sortedSlots(lib), order) << c.keys;
    }
}

TEST_F(Edsym, ANameAlreadyUsedIsRefused) {
    const char* const answers[] = {"AB<Enter>", "ab<Enter>", "CD<Enter>", "<Enter> <Enter>",
                                   "<Enter> <Down*2> <Enter>"};
    for (const char* answer : answers) {
        const std::string s = statusFile("s"), after = statusFile("after");
        HeadlessRun r = ws.editor(kEdsymKeys + "AB<Enter> x N " + answer + " <status " + s + "> x <status " +
                                  after + ">");
        ASSERT_EQ(r.run(), 2) << answer;
        EXPECT_EQ(fromColumn21(readStatusFile(s)), "EDSYM  Name is already used.  Hit any key") << answer;
        EXPECT_EQ(readStatusFile(after).substr(11), kIdle) << answer << ": one key ends the command";
        EXPECT_EQ(ws.libraryBytes(), original) << answer;
        EXPECT_EQ(r.ed->library.slots[1].name, "AB");
    }
}

// The refusal takes a key typed ahead with the name as its answer and drops the rest: the
// Down typed after them moves the menu highlight.
TEST_F(Edsym, ANameAlreadyUsedTakesAKeyTypedAheadAndDropsTheRest) {
    HeadlessRun r = ws.editor(kEdsymKeys + "AB<Enter> x N {CD<Enter> q <Right> z} <Down>");
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(r.ed->settings.menuRow, zxtest::menuRow("Edsym") + 1);
    EXPECT_EQ(ws.libraryBytes(), original);
}

// ------------------------------------------------------------------ D: a new description

TEST_F(Edsym, ANewDescriptionKeepsItsCaseAndMayBeEmpty) {
    struct Case {
        const char* keys;                        // after D
        std::optional<std::string> description;  // written, or nothing
    };
    const Case cases[] = {
        {"Npn<Enter>", "Npn"},
        {"Small<Space>pnp,<Space>0.5<Space>W<Space>(TO-92)<Enter>", "Small pnp, 0.5 W (TO-92)"},
        {"abcdefghijklmnopqrstuvwxyzABC<Enter>", "abcdefghijklmnopqrstuvwxy"},
        {"<Enter>", ""},
        {"pnp<Esc>", std::nullopt},
    };
    for (const Case& c : cases) {
        LibraryWorkspace w{testRecords()};
        HeadlessRun r = w.editor(kEdsymKeys + "AB<Enter> x D " + c.keys);
        ASSERT_EQ(r.run(), 2) << c.keys;
        EXPECT_TRUE(r.ed->settings.upperCaseEntry) << "turned back on after the field";
        if (!c.description) {
            EXPECT_EQ(w.libraryBytes(), original) << c.keys;
            EXPECT_EQ(r.ed->library.slots[1].description, "Npn transistor");
            continue;
        }
        EXPECT_EQ(w.libraryBytes(), withRecord(1, symRecord("AB", *c.description, 2, abEntries()))) << c.keys;
        EXPECT_EQ(r.ed->library.slots[1].description, *c.description);
        EXPECT_EQ(r.ed->library.slots[1].name, "AB");
    }
}

// ------------------------------------------------------------------ L: copying the lines

struct CopyCase {
    const char* what;
    const char* symbol;          // typed with its Enter, and the key for a description's message
    const char* keys;            // the scale answer and the reference point's pick
    int lines;                   // in the Drawing before
    int16_t refX, refY;          // the reference point (the cursor, Enter picks it)
    std::vector<SymLine> added;  // relative to the reference point; empty: nothing
};
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.what; }

class EdsymCopy : public Edsym, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(EdsymCopy, LinesGoIntoTheDrawingScaledAndChecked) {
    const CopyCase& c = GetParam();
    // Drawn lines out of the way of the copies, along the bottom of the world.
    zx::Drawing before;
    for (int i = 0; i < c.lines; ++i) before.appendLine(static_cast<int16_t>(i), 0, static_cast<int16_t>(i), 5);
    const std::string out = ws.cwd / "OUT.PIC";
    // Then SAVE.
    HeadlessRun r = ws.editor(kEdsymKeys + c.symbol + " L " + c.keys + " " + zxtest::menuKeys("Save", "Edsym") +
                              "D OUT<Enter>");
    ASSERT_EQ(r.run([&](zx::Editor& ed) {
        ed.drawing = before;
        // A window that shows the reference point, and the cursor on it.
        ed.win.originX = static_cast<int16_t>(c.refX >= 700 ? 700 : 0);
        ed.win.originY = static_cast<int16_t>(c.refY >= 300 ? 300 : 0);
        ed.cursorX = c.refX;
        ed.cursorY = c.refY;
        zxtest::redrawAsMainLoop(ed);
    }),
              2);

    zx::Drawing want = before;
    for (const SymLine& l : c.added)
        want.appendLine(static_cast<int16_t>(c.refX + l[0]), static_cast<int16_t>(c.refY + l[1]),
                        static_cast<int16_t>(c.refX + l[2]), static_cast<int16_t>(c.refY + l[3]));
    EXPECT_EQ(zxtest::readBytes(out), std::vector<uint8_t>(want.image.begin(), want.image.end()));
    // Each copied line is drawn: both its ends are lit.
    for (const SymLine& l : c.added) {
        EXPECT_NE(r.worldPixel(c.refX + l[0], c.refY + l[1]), 0);
        EXPECT_NE(r.worldPixel(c.refX + l[2], c.refY + l[3]), 0);
    }
    EXPECT_EQ(ws.libraryBytes(), original) << "copying writes nothing";
    EXPECT_EQ(r.ed->drawing.symbolCount(), 0) << "no placement is made";
}

std::vector<SymLine> tenLinesCopied(int upTo) {
    std::vector<SymLine> v = tenLines();
    v.resize(static_cast<size_t>(upTo));
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EdsymCopy,
    ::testing::Values(
        CopyCase{"ten lines into ninety", "TN<Enter> x", "<Enter> <Enter>", 90, 150, 168, tenLines()},
        CopyCase{"near the right edge", "TN<Enter> x", "<Enter> <Enter>", 0, 990, 500, tenLinesCopied(5)},
        CopyCase{"near the left edge", "CD<Enter>", "<Enter> <Enter>", 0, 9, 100, {}},
        CopyCase{"at scale 2", "CD<Enter>", "2<Enter> <Enter>", 3, 100, 100, {{-20, 0, 20, 0}}},
        CopyCase{"at scale 0.5",
                 "SC<Enter> x",
                 ".5<Enter> <Enter>",
                 0,
                 150,
                 168,
                 {{0, 0, 2, 0}, {0, 0, 3, 0}, {0, 0, -8, 0}, {0, 0, 0, -13}}},
        CopyCase{"at scale 0.1",
                 "SC<Enter> x",
                 "0.1<Enter> <Enter>",
                 0,
                 150,
                 168,
                 {{0, 0, 1, 0}, {0, 0, -2, 0}, {0, 0, 0, -3}}},
        CopyCase{"at scale 4.1 in double precision",
                 "SC<Enter> x",
                 "4.1<Enter> <Enter>",
                 0,
                 150,
                 168,
                 {{0, 0, 12, 0}, {0, 0, 25, 0}, {0, 0, -61, 0}, {0, 0, 0, -102}}},
        CopyCase{"Esc at the scale", "CD<Enter>", "<Esc>", 0, 150, 168, {}},
        CopyCase{"Esc at the reference point", "CD<Enter>", "<Enter> <Esc>", 0, 150, 168, {}}),
    [](const ::testing::TestParamInfo<CopyCase>& p) {
        std::string name = p.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(Edsym, ACopyThatWouldPassAHundredLinesAsksNothing) {
    const std::string s = statusFile("s");
    HeadlessRun r = ws.editor(kEdsymKeys + "TN<Enter> x L <status " + s + ">");
    ASSERT_EQ(r.run([](zx::Editor& ed) {
        for (int i = 0; i < 91; ++i) ed.drawing.appendLine(10, 10, 20, static_cast<int16_t>(i));
    }),
              2);
    EXPECT_EQ(readStatusFile(s).substr(11), kIdle);
    EXPECT_EQ(r.ed->drawing.lineCount(), 91);
}

// The mouse stands in for the arrows, Enter and Esc: the menu, the list, the scale and the
// reference point; the action is a letter.
TEST_F(Edsym, CopyingByMouse) {
    std::string toEdsym;  // down the menu from its top
    for (int k = 0; k < zxtest::menuRow("Edsym"); ++k) toEdsym += "<mouse 0 8> ";
    HeadlessRun r = ws.editor(
        toEdsym + "<lclick> <lclick> <mouse 0 8> <lclick> L <lclick> <mouse 16 0> <lclick>", true);
    ASSERT_EQ(r.run(), 2);
    ASSERT_EQ(r.ed->drawing.lineCount(), 1);
    const zx::DrawingLine l = r.ed->drawing.line(1);
    EXPECT_EQ(std::vector<int>({l.x1, l.y1, l.x2, l.y2}), std::vector<int>({150, 168, 170, 168}))
        << "CD at (160, 168)";
    EXPECT_EQ(r.ed->settings.menuRow, zxtest::menuRow("Edsym"));
}

// ------------------------------------------------------------------ R: removal

TEST_F(Edsym, RemovalEmptiesTheNameAndKeepsTheLinesUntilTheNextLoad) {
    const std::string ask = statusFile("ask"), after = statusFile("after");
    // Remove AB (a placement of it in the drawing), redraw, load the library again, redraw.
    HeadlessRun r = ws.editor(kEdsymKeys + "AB<Enter> x R <status " + ask + "> q <F1> Y <status " + after + ">");
    ASSERT_EQ(r.run([](zx::Editor& ed) { ed.drawing.appendSymbol(100, 100, 1, 0, 10); }), 2);
    EXPECT_EQ(fromColumn21(readStatusFile(ask)), "EDSYM  Delete AB ?   <Y>/<N>");
    EXPECT_EQ(readStatusFile(after).substr(11), kIdle);

    // The record: no name, no lines; the description and the line bytes stay.
    EXPECT_EQ(ws.libraryBytes(), withRecord(1, symRecord("", "Npn transistor", 0, abEntries())));
    // In memory only the name goes.
    const zx::SymbolDef& def = r.ed->library.slots[1];
    EXPECT_EQ(def.name, "");
    EXPECT_EQ(def.description, "Npn transistor");
    EXPECT_EQ(def.lineCount, 2);
    EXPECT_EQ(def.lines[0].x2, 10);
    EXPECT_EQ(sortedSlots(r.ed->library), (std::vector<int>{1, 2, 3, 5, 4}));
    EXPECT_EQ(zx::findSymbol(r.ed->library, ""), 1) << "the lowest free slot now";

    // The placement shows the symbol until the library is loaded again.
    zxtest::redrawAsMainLoop(*r.ed);
    EXPECT_NE(r.worldPixel(105, 100), 0);
    zx::loadSymbolLibrary(*r.ed, "test");
    ASSERT_FALSE(r.ed->escFlag);
    zxtest::redrawAsMainLoop(*r.ed);
    EXPECT_EQ(r.worldPixel(105, 100), 0);
    EXPECT_EQ(r.ed->library.slots[1].lineCount, 0);
}

TEST_F(Edsym, RemovalAnsweredNWritesNothing) {
    HeadlessRun r = ws.editor(kEdsymKeys + "AB<Enter> x R n");
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(ws.libraryBytes(), original);
    EXPECT_EQ(r.ed->library.slots[1].name, "AB");
}

// ------------------------------------------------------------------ failed writes

struct WriteCase {
    const char* what;
    const char* keys;  // after EDSYM, up to the write
};
const WriteCase kWrites[] = {
    {"rename", "SC<Enter> x N ZZ<Enter>"},
    {"description", "SC<Enter> x D new<Space>one<Enter>"},
    {"removal", "SC<Enter> x R Y"},
};

// A file-size limit cuts the write of record 5 part-way (as an I/O error would): the old
// bytes come back, the message is shown, memory stays.
TEST_F(Edsym, AWriteCutShortLeavesFileAndMemory) {
    for (const WriteCase& c : kWrites) {
        SCOPED_TRACE(c.what);
        const std::string s = statusFile("s");
        HeadlessRun r = ws.editor(kEdsymKeys + c.keys + " <status " + s + "> x");
        int rc = 0;
        zx::SymbolLibrary before;
        {
            std::optional<zxtest::FileSizeLimit> limit;
            rc = r.run([&](zx::Editor& ed) {
                before = ed.library;
                limit.emplace(271 * 4 + 100);
            });
        }
        ASSERT_EQ(rc, 2);
        EXPECT_EQ(fromColumn21(readStatusFile(s)), "EDSYM  Unable to save record.  Hit any key");
        EXPECT_EQ(fromColumn21(r.status()), "") << "one key ended the command";
        EXPECT_EQ(ws.libraryBytes(), original);
        const zx::SymbolDef& def = r.ed->library.slots[5];
        EXPECT_EQ(def.name, "SC");
        EXPECT_EQ(def.description, "Scale test");
        EXPECT_EQ(def.lineCount, 4);
        EXPECT_EQ(r.ed->library.sortedIndex, before.sortedIndex);
        EXPECT_EQ(r.ed->library.count, 5);
    }
}

// A library outside the program's data directory is changed where it is: in place when the
// user may write the file, also in a directory they may not write, and otherwise refused
// with the message, nothing changed and no copy made. The next run finds the change in the
// same file. Run as an unprivileged user, since root may write anything.
TEST_F(Edsym, ALibraryIsChangedWhereItIsOrNotAtAll) {
    for (const bool fileWritable : {true, false}) {
        for (const WriteCase& c : kWrites) {
            SCOPED_TRACE(std::string(c.what) + (fileWritable ? ", the file writable" : ", read-only"));
            LibraryWorkspace w{testRecords()};
            const std::string copy = w.userData / "zeltorix/test.sym";
            if (geteuid() == 0) {
                ASSERT_EQ(chown(w.libraryPath().c_str(), 65534, 65534), 0);
                ASSERT_EQ(chown(w.userData.path().c_str(), 65534, 65534), 0);
            }
            ASSERT_EQ(chmod(w.libraryPath().c_str(), fileWritable ? 0644 : 0444), 0);
            ASSERT_EQ(chmod(w.cwd.path().c_str(), 0555), 0);

            const std::string s = statusFile("child");
            const int rc = zxtest::inChild([&] {
                if (!zxtest::dropToUnprivileged()) return zxtest::kChildSkipped;
                if ((access(w.libraryPath().c_str(), W_OK) == 0) != fileWritable) return zxtest::kChildSkipped;
                if (access(w.cwd.path().c_str(), W_OK) == 0) return zxtest::kChildSkipped;
                HeadlessRun r = w.editor(kEdsymKeys + c.keys + " <status " + s + "> x");
                if (r.run() != 2) return 1;
                const std::string status = fromColumn21(readStatusFile(s));
                const bool failed = status == "EDSYM  Unable to save record.  Hit any key";
                if (failed == fileWritable) return 2;
                const zx::SymbolDef& def = r.ed->library.slots[5];
                const bool unchanged = def.name == "SC" && def.description == "Scale test";
                if (unchanged != failed) return 3;
                // The next run loads the same file: a change made is there.
                HeadlessRun next = w.editor("<Esc>");
                next.run();
                const zx::SymbolDef& again = next.ed->library.slots[5];
                if ((again.name == def.name && again.description == def.description) != true) return 4;
                return 0;
            });
            if (rc == zxtest::kChildSkipped) GTEST_SKIP() << "no unprivileged user here";
            EXPECT_EQ(rc, 0) << "1 the run, 2 the message, 3 the slot in memory, 4 the next run";
            EXPECT_FALSE(fs::exists(copy)) << "no copy is made of a library of the user's own";
            const std::vector<uint8_t> now = w.libraryBytes();
            if (fileWritable) {
                ASSERT_EQ(now.size(), original.size());
                EXPECT_NE(now, original) << "the write landed in the file itself";
                EXPECT_TRUE(std::equal(original.begin(), original.begin() + 4 * 271, now.begin()));
            } else {
                EXPECT_EQ(now, original) << "the read-only file is never written";
            }
            chmod(w.cwd.path().c_str(), 0755);
        }
    }
}

}  // namespace
