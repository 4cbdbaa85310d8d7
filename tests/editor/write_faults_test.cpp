// Every writing command run once for each of its file steps failing in turn (each write,
// sync, close, rename and undo of the file layer), until the run in which no step fails.
// After every failed run: the command's failure message on the StatusLine, every file the
// command may touch byte for byte as before, no file left beside them, the Drawing and the
// library in memory as before. The run that succeeds ends as a run without faults does.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/core/library.h"
#include "editor/files/picimage.h"
#include "faultsweep.h"
#include "harness.h"
#include "menu.h"
#include "symbols_fixtures.h"

namespace {

namespace fs = std::filesystem;
using plat::FileStep;
using zxtest::HeadlessRun;
using zxtest::SymRecord;
using zxtest::symRecord;

// --------------------------------------------------------------- the places written

// The directories a command may write: the current directory (with the font and the
// library test.sym), the user's data directory, and a program data directory of the test's
// own for the shipped library.
struct Workspace {
    explicit Workspace(const std::vector<SymRecord>& records) : lib(records) {}
    zxtest::LibraryWorkspace lib;
    zxtest::TempDir shipped{"zxshipped"};

    // Each root with the name it goes by in Files, so that two workspaces compare.
    std::vector<std::pair<std::string, std::string>> roots() const {
        return {{"cwd", lib.cwd.path()}, {"user", lib.userData.path()}, {"shipped", shipped.path()}};
    }
    // A path with its root's name in place of the root.
    std::string relative(std::string path) const {
        for (const auto& [name, root] : roots())
            if (path.compare(0, root.size(), root) == 0) return "$" + name + path.substr(root.size());
        return path;
    }
};

// Every ordinary file (and symbolic link) under the roots, by its relative name.
using Files = std::map<std::string, std::vector<uint8_t>>;

Files filesOf(const Workspace& ws) {
    Files out;
    for (const auto& [name, root] : ws.roots())
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (!e.is_directory()) out[ws.relative(e.path().string())] = zxtest::readBytes(e.path().string());
    return out;
}

std::string describe(const Files& files) {
    std::string s;
    for (const auto& [name, bytes] : files) s += " " + name + " (" + std::to_string(bytes.size()) + ")";
    return s;
}

// --------------------------------------------------------------- memory

// What the commands may change in memory: the Drawing, the library, the names of the files.
struct Memory {
    std::vector<uint8_t> image;
    std::string libraryName, libraryFile;
    int count = 0;
    std::vector<int16_t> sortedIndex;
    std::vector<SymRecord> slots;  // every slot as its record bytes
    std::string drawingName, objectName, settingsLibrary;

    bool operator==(const Memory& o) const {
        return image == o.image && libraryName == o.libraryName && libraryFile == o.libraryFile &&
               count == o.count && sortedIndex == o.sortedIndex && slots == o.slots &&
               drawingName == o.drawingName && objectName == o.objectName &&
               settingsLibrary == o.settingsLibrary;
    }
};

Memory memoryOf(const zx::Editor& ed, const Workspace& ws) {
    Memory m;
    m.image.assign(ed.drawing.image.begin(), ed.drawing.image.end());
    m.libraryName = ws.relative(ed.library.libraryName);
    m.libraryFile = ws.relative(ed.library.filePath);
    m.count = ed.library.count;
    m.sortedIndex.assign(ed.library.sortedIndex.begin(), ed.library.sortedIndex.end());
    for (const zx::SymbolDef& def : ed.library.slots) {
        SymRecord r{};
        zx::encodeSymbolRecord(def, r.data());
        m.slots.push_back(r);
    }
    m.drawingName = ed.settings.drawingName;
    m.objectName = ed.settings.objectName;
    m.settingsLibrary = ws.relative(ed.settings.libraryName);
    return m;
}

std::ostream& operator<<(std::ostream& os, const Memory& m) {
    return os << "library " << m.libraryName << " at " << m.libraryFile << " with " << m.count
              << " symbols, drawing " << m.drawingName << " (" << m.image.size() << " bytes), object "
              << m.objectName;
}

// --------------------------------------------------------------- the commands

const std::string kSaveKeys = zxtest::menuKeys("Save");
const std::string kSvobjKeys = kSaveKeys + "O ";

// The libraries: slot 1 AB (a description), 2 CD, 3 EX; no free slot, so a new symbol is
// appended and the file grows.
std::vector<SymRecord> testRecords() {
    return {
        symRecord("AB", "Across", {{0, 0, 10, 0}}),
        symRecord("CD", "", {{0, 0, 0, 10}, {0, 10, 10, 10}}),
        symRecord("EX", "Exists", {{0, 0, 5, 5}}),
    };
}
std::vector<SymRecord> otherRecords() { return {symRecord("QQ", "Other", {{1, 1, 2, 2}})}; }

// One line (100, 100)-(110, 100), the cursor at (90, 90); the DFSYM keys frame it in the box
// (90, 90)-(120, 120) with the reference point at the line's start.
void oneLine(zx::Editor& ed) {
    ed.drawing.appendLine(100, 100, 110, 100);
    ed.cursorX = 90;
    ed.cursorY = 90;
    zxtest::redrawAsMainLoop(ed);
}
const std::string kDfsymBoxed = zxtest::kDfsymKeys +
                                "<Enter> <Right*3> <Up*3> <Enter> <Left*2> <Down*2> <Enter> ";

// Lines and labels inside the box SVOBJ takes from the cursor's start (150, 168).
void someElements(zx::Editor& ed) {
    for (int i = 0; i < 20; ++i)
        ed.drawing.appendLine(static_cast<int16_t>(155 + i), 170, static_cast<int16_t>(155 + i), 180);
    for (int i = 0; i < 5; ++i) ed.drawing.appendLabel(static_cast<int16_t>(160 + i), 175, 1, "AB");
    ed.settings.objectName = "KEEP";
    zxtest::redrawAsMainLoop(ed);
}

// Some 1,600 segments for PLOT, more than one block of the plot file: 50 placements of a
// symbol of 30 lines, and 100 lines. The cursor stays at the window's centre.
void manySegments(zx::Editor& ed) {
    zx::SymbolDef& def = ed.library.slots[1];
    def.lineCount = 30;
    for (int j = 0; j < 30; ++j)
        def.lines[static_cast<size_t>(j)] = {static_cast<int16_t>(j), 0, static_cast<int16_t>(j), 20};
    for (int i = 0; i < 50; ++i)
        ed.drawing.appendSymbol(static_cast<int16_t>(20 * i), static_cast<int16_t>(10 * i), 1, 0, 10);
    for (int i = 0; i < 100; ++i)
        ed.drawing.appendLine(static_cast<int16_t>(9 * i), 0, static_cast<int16_t>(9 * i), 999);
    zxtest::redrawAsMainLoop(ed);
}
// PLOT of the whole world on EGA (full-view corners (0, 0) and (299, 335), the cursor moved
// in single units from the centre), the HP-GL device, 5 inches, the name T.
const std::string kPlotToFile = zxtest::menuKeys("Plot") +
                                "01 <Left*150> <Down*168> <Enter> <Right*299> <Up*335> <Enter> "
                                "P 4 V 5 <Enter> <Enter> T <Enter>";

zx::Drawing oldDrawing() {
    zx::Drawing d;
    d.appendLine(1, 2, 3, 4);
    return d;
}

struct WriteCase {
    const char* name;
    std::string keys;                                  // from the main menu to the wait of the failure message
    std::string message;                               // the StatusLine during that wait
    std::set<FileStep> kinds;                          // the kinds of step that are made to fail
    long points;                                       // the file steps of the run that succeeds
    std::function<void(zx::Editor&)> setup = oneLine;  // after start-up
    std::function<void(const Workspace&)> files = {};  // more files before the run
    bool shipped = false;                              // the library lies in the program's data directory
    int textRow = 0;                                   // the message's row on the text screen; 0: the StatusLine
};

const std::set<FileStep> kAtomic = {FileStep::kWrite, FileStep::kSync, FileStep::kClose, FileStep::kRename};
const std::set<FileStep> kInPlace = {FileStep::kWrite, FileStep::kSync, FileStep::kClose};
const std::string kRecordFailed = "100  100   Command: DFSYM  Unable to save record.  Hit any key";
const std::string kEdsymFailed = " 90   90   Command: EDSYM  Unable to save record.  Hit any key";

std::vector<WriteCase> writeCases() {
    return {
        {"SAVE over an existing drawing", kSaveKeys + "D OLD <Enter>", "  Unable to save file.  Hit any key",
         kAtomic, 4, oneLine,
         [](const Workspace& ws) { ASSERT_TRUE(zx::writePicFile(ws.lib.cwd / "OLD.PIC", oldDrawing())); }},
        {"SVOBJ over an existing object file",
         kSvobjKeys + "<Enter> <Right*10> <Up*2> <Enter> <Enter> <Bksp*4> OLD <Enter>",
         "  Unable to save file.  Hit any key", kAtomic, 4, someElements,
         [](const Workspace& ws) {
             zxtest::writeBytes(ws.lib.cwd / "OLD.OBJ", {1, 0, 0, 0, 5, 0, 5, 0});
         }},
        {"SVOBJ a new object file",
         kSvobjKeys + "<Enter> <Right*10> <Up*2> <Enter> <Enter> <Bksp*4> NEW <Enter>",
         "  Unable to save file.  Hit any key", kAtomic, 4, someElements},
        {"DFSYM a new symbol", kDfsymBoxed + "ZZ<Enter> New<Enter> Y", kRecordFailed, kInPlace, 3},
        {"DFSYM replacing a symbol", kDfsymBoxed + "EX<Enter> Again<Enter> Y", kRecordFailed, kInPlace, 3},
        {"EDSYM N", zxtest::kEdsymKeys + "AB<Enter> x N ZZ<Enter>", kEdsymFailed, kInPlace, 3},
        {"EDSYM D", zxtest::kEdsymKeys + "AB<Enter> x D new<Space>one<Enter>", kEdsymFailed, kInPlace, 3},
        {"EDSYM R", zxtest::kEdsymKeys + "AB<Enter> x R Y", kEdsymFailed, kInPlace, 3},
        {"CHLBR Create over an existing library",
         zxtest::kChlbrKeys + "C other <Enter> Y",
         "   Unable to create file.  Hit any key",
         {FileStep::kSync, FileStep::kClose, FileStep::kRename},
         3,
         oneLine,
         [](const Workspace& ws) {
             zxtest::writeBytes(ws.lib.cwd / "Other.Sym", zxtest::symFile(otherRecords()));
         }},
        {"CHLBR Create a new library",
         zxtest::kChlbrKeys + "C fresh <Enter>",
         "   Unable to create file.  Hit any key",
         {FileStep::kSync, FileStep::kClose, FileStep::kRename},
         3},
        // The shipped library is copied into the user's data directory, and the record is
        // written into the copy: the copy's steps, then the record's.
        {"EDSYM D on the shipped library (the library copy)",
         zxtest::kEdsymKeys + "AB<Enter> x D new<Space>one<Enter>",
         kEdsymFailed,
         kAtomic,
         7,
         oneLine,
         {},
         true},
        // Three blocks of the file, its sync, close and rename.
        {"PLOT the HP-GL file over an existing one", kPlotToFile, "Unable to save file. Hit any key", kAtomic, 6,
         manySegments,
         [](const Workspace& ws) {
             zxtest::writeText(ws.lib.cwd / "T.PLT", "IN SP 1;\r\nPD 5,5;\r\nPU 0,0; SP;\r\n");
         },
         false, 13},
    };
}

// The editor on the workspace's library, and what the test sets up after start-up.
std::unique_ptr<HeadlessRun> startEditor(const WriteCase& c, const Workspace& ws, const std::string& script) {
    const std::string library = c.shipped ? ws.shipped / "test" : std::string("test");
    return std::make_unique<HeadlessRun>(script, std::vector<std::string>{"linechar", library});
}

std::unique_ptr<Workspace> makeWorkspace(const WriteCase& c) {
    plat::FaultPlan none;  // the files are made without the sweep's faults
    plat::ScopedFaultPlan off(none);
    auto ws = std::make_unique<Workspace>(testRecords());
    if (c.shipped) fs::rename(ws->lib.libraryPath(), ws->shipped / "test.sym");
    if (c.files) c.files(*ws);
    return ws;
}

// A run of the command: the workspace it ran in, the editor, the memory before the command
// and the StatusLine at the failure message's wait.
struct Attempt {
    std::unique_ptr<Workspace> ws;
    std::unique_ptr<HeadlessRun> run;
    Memory before;
    Files filesBefore;
    std::string status;
};

void runCommand(const WriteCase& c, Attempt& a, const std::string& statusPath) {
    a.run.reset();
    a.ws.reset();  // the old workspace gives the current directory back first
    a.ws = makeWorkspace(c);
    a.filesBefore = filesOf(*a.ws);
    a.run = startEditor(c, *a.ws, c.keys + (c.textRow > 0 ? " <text " : " <status ") + statusPath + "> x");
    const Workspace& ws = *a.ws;
    ASSERT_EQ(a.run->run([&](zx::Editor& ed) {
        if (c.shipped) ed.programDataDir = ws.shipped.path();
        c.setup(ed);
        a.before = memoryOf(ed, ws);
    }),
              2);
    if (c.textRow == 0) {
        a.status = zxtest::readStatusFile(statusPath);
        return;
    }
    // The text screen: 25 lines of 80 characters; the message's row without its blanks.
    const std::string text = zxtest::readText(statusPath);
    size_t at = 0;
    for (int row = 1; row < c.textRow && at != std::string::npos; ++row) {
        at = text.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    a.status = at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
    a.status.erase(a.status.find_last_not_of(" \r") + 1);
}

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WriteFaults : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteFaults, EveryFailedStepChangesNothing) {
    const WriteCase& c = GetParam();
    // The run without faults: what the command makes of the files and of memory.
    Attempt reference;
    runCommand(c, reference, zxtest::statusFile("reference"));
    const Files referenceFiles = filesOf(*reference.ws);
    const Memory referenceMemory = memoryOf(*reference.run->ed, *reference.ws);
    ASSERT_NE(reference.status, c.message);
    ASSERT_NE(referenceFiles, reference.filesBefore) << "the command writes";
    reference = Attempt();

    Attempt a;
    const zxtest::FaultSweep sweep = zxtest::sweepFileFaults(
        [&](long n) { runCommand(c, a, zxtest::statusFile("s" + std::to_string(n))); },
        [&](long, const plat::FaultPlan&) {
            EXPECT_EQ(a.status, c.message);
            Files now = filesOf(*a.ws);
            if (c.shipped) {
                // A copy made before the record failed holds the shipped library's bytes,
                // and is found again by the next write.
                const auto copy = now.find("$user/zeltorix/test.sym");
                if (copy != now.end()) {
                    EXPECT_EQ(copy->second, a.filesBefore.at("$shipped/test.sym"));
                    now.erase(copy);
                }
            }
            EXPECT_EQ(now, a.filesBefore) << "now:" << describe(now) << "\nbefore:" << describe(a.filesBefore);
            const Memory after = memoryOf(*a.run->ed, *a.ws);
            EXPECT_EQ(after, a.before);
        },
        100);
    EXPECT_EQ(sweep.failed, c.kinds);
    EXPECT_EQ(sweep.steps, c.points) << "write-failure points";
    std::cout << "[ points   ] " << c.name << ": " << sweep.steps << " write-failure points\n";
    // The run that succeeded ends as the one without faults.
    EXPECT_EQ(filesOf(*a.ws), referenceFiles);
    EXPECT_EQ(memoryOf(*a.run->ed, *a.ws), referenceMemory);
}

INSTANTIATE_TEST_SUITE_P(Commands, WriteFaults, ::testing::ValuesIn(writeCases()),
                         [](const ::testing::TestParamInfo<WriteCase>& p) {
                             std::string name = p.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
