// Unsaved changes: the window title's mark, and the recovery file written when the run ends
// with them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/app/app.h"
#include "editor/app/undo.h"
#include "editor/files/picimage.h"
#include "harness.h"
#include "menu.h"
#include "testutil.h"

namespace fs = std::filesystem;

namespace {

using zxtest::EnvVar;
using zxtest::HeadlessRun;
using zxtest::TempCwd;
using zxtest::TempDir;

using zxtest::menuKeys;
using zxtest::menuMoves;

// From the main loop with Drlin highlighted: a line from the centre three steps right.
const std::string kDrawLine = menuKeys("Drlin") + "<Enter> <Right*3> <Enter> <Esc> ";
// From Drlin: SAVE as DEMO (the highlight then rests on Save).
const std::string kSaveDemo = menuKeys("Save") + "D DEMO <Enter> ";
// From Drlin: LOAD of DEMO, then back to Drlin.
const std::string kLoadDemo = menuKeys("Load") + "DEMO <Enter> " + menuMoves("Drlin", "Load");
// SAVE leaves the highlight on Save, while the key strings above count their moves from Drlin.
// This goes between kSaveDemo and any string that follows it, or the moves would end on another
// item.
const std::string kBackFromSave = menuMoves("Drlin", "Save");
// From Drlin: ERPIC, whose question the caller answers.
const std::string kErpic = menuKeys("Erpic");

// The script must run out by itself: run() then returns 2, where a Dos Exit gives 0 and <close>
// throws.
std::string titleAfter(const std::string& script) {
    HeadlessRun r(script);
    EXPECT_EQ(r.run(), 2) << script;
    return r.console->title();
}

TEST(WindowTitle, ShowsTheNameAndAMarkWhileChangesAreUnsaved) {
    // The cases share one directory, so a case that saves DEMO writes over the one left by the
    // case before.
    TempCwd cwd;
    struct Case {
        const char* what;
        std::string script;
        const char* title;
    } cases[] = {
        {"fresh", "", "ZELTORIX"},
        {"menu, grid and colour keys change no drawing", "<Down> <Up> <F4> <F2> <F4>", "ZELTORIX"},
        {"a line drawn", kDrawLine, "ZELTORIX *"},
        {"saved", kDrawLine + kSaveDemo, "ZELTORIX - DEMO"},
        {"changed after the save", kDrawLine + kSaveDemo + kBackFromSave + kDrawLine, "ZELTORIX - DEMO *"},
        {"loaded again", kDrawLine + kSaveDemo + kBackFromSave + kDrawLine + kLoadDemo, "ZELTORIX - DEMO"},
        {"erased with ERPIC", kDrawLine + kErpic + "Y", "ZELTORIX"},
        {"ERPIC answered no", kDrawLine + kErpic + "N", "ZELTORIX *"},
    };
    // The mark is about the drawing and not the keys pressed: a changed colour or an ERPIC
    // answered N alters nothing, and an ERPIC answered Y leaves no work to lose.
    for (const Case& c : cases) EXPECT_EQ(titleAfter(c.script), c.title) << c.what;
}

// Runs the script, which ends with <close>, and keeps the unsaved work as the program does.
struct ClosedRun {
    // Kept after the close, so that a test can compare the file with the drawing still in this
    // editor.
    HeadlessRun run;
    // Empty when no file was written, both when there was nothing to keep and when the write
    // failed; said tells the two apart.
    std::string path;
    std::string said;  // standard error
    explicit ClosedRun(const std::string& script) : run(script) {
        // <close> leaves run() by an exception, with the editor as it was at that moment, and
        // keepUnsavedDrawing then works on it.
        EXPECT_THROW(run.run(), plat::QuitRequested);
        // Capturing starts only after the run, so said holds nothing but the words of
        // keepUnsavedDrawing. Google Test allows one capture of stderr at a time, so it must end
        // before the next ClosedRun.
        testing::internal::CaptureStderr();
        path = zx::keepUnsavedDrawing(*run.ed);
        said = testing::internal::GetCapturedStderr();
    }
};

TEST(Recovery, AClosedRunWithChangesWritesAFileThatLoadsBackToTheSameDrawing) {
    TempCwd cwd;
    TempDir state;
    // Recovery files go to zeltorix under XDG_STATE_HOME; this keeps them out of the user's own
    // state directory.
    EnvVar xdg("XDG_STATE_HOME", state.path().c_str());
    const std::time_t before = std::time(nullptr);
    ClosedRun closed(kDrawLine + kDrawLine + "<close>");
    ASSERT_FALSE(closed.path.empty());
    EXPECT_EQ(fs::path(closed.path).parent_path(), fs::path(state.path()) / "zeltorix");
    const std::string name = fs::path(closed.path).filename();
    const std::time_t after = std::time(nullptr);
    // The name holds the time to the second, and the clock may tick during the run: started at 09
    // and written at 10, the file bears the later time. Names for both ends are accepted, with
    // attempt 1 because the directory is new.
    EXPECT_TRUE(name == zx::recoveryFileName("", before, 1) || name == zx::recoveryFileName("", after, 1))
        << name;
    EXPECT_EQ(closed.said, "zeltorix: the unsaved drawing was written to " + closed.path + "\n");
    // The file is the drawing's image byte for byte, with nothing before or after it, which is
    // what lets LOAD read it as a picture below.
    EXPECT_EQ(zxtest::readBytes(closed.path),
              std::vector<uint8_t>(closed.run.ed->drawing.image.begin(), closed.run.ed->drawing.image.end()));

    // LOAD in a new run gives the very Drawing that was open.
    fs::copy_file(closed.path, "BACK.PIC");
    // LOAD takes the name without its extension and finds the copy, BACK.PIC, in the current
    // directory.
    HeadlessRun loaded(menuKeys("Load") + "BACK <Enter>");
    ASSERT_EQ(loaded.run(), 2);
    // kDrawLine leaves the highlight on Drlin and the cursor at the line's end, so it can be
    // repeated: with steps of ten the first line runs from x = 150 to 180 and the second from 180
    // to 210.
    EXPECT_EQ(loaded.ed->drawing.lineCount(), 2);
    EXPECT_EQ(loaded.ed->drawing.image, closed.run.ed->drawing.image);
}

TEST(Recovery, NothingIsWrittenWithoutChanges) {
    TempCwd cwd;
    TempDir state;
    EnvVar xdg("XDG_STATE_HOME", state.path().c_str());
    for (const std::string& script :
         {std::string("<Down> <close>"), kDrawLine + kSaveDemo + "<close>", kDrawLine + kErpic + "Y <close>"}) {
        ClosedRun closed(script);
        EXPECT_EQ(closed.path, "") << script;
        EXPECT_EQ(closed.said, "") << script;
    }
    // The state directory is shared by the three runs, so one look at the end covers them all: not
    // even the subdirectory is made.
    EXPECT_FALSE(fs::exists(state / "zeltorix"));
}

// Dos, Exit ends the run at once, as ever, and keeps unsaved changes first as a close does.
TEST(Recovery, DosExitKeepsUnsavedChangesAsACloseDoes) {
    const std::string exit = menuKeys("Dos") + "E";  // from Drlin
    struct Case {
        const char* what;
        std::string script;
        bool kept;
    } cases[] = {
        {"a line drawn", kDrawLine + exit, true},
        {"nothing drawn", exit, false},
        {"saved after drawing", kDrawLine + kSaveDemo + kBackFromSave + exit, false},
        {"drawn and undone", kDrawLine + "<Code 26> " + exit, false},
        {"changed after a save", kDrawLine + kSaveDemo + kBackFromSave + kDrawLine + exit, true},
    };
    // Code 26 is Ctrl-Z. Undoing the only line brings back the empty drawing the run began with,
    // so that case has nothing to keep.
    for (const Case& c : cases) {
        // A fresh pair of directories for each case, so that the files counted below are its own.
        TempCwd cwd;
        TempDir state;
        EnvVar xdg("XDG_STATE_HOME", state.path().c_str());
        HeadlessRun r(c.script);
        // Here the capture must surround the run, as Exit writes the file inside run() and not in
        // a call made afterwards.
        testing::internal::CaptureStderr();
        const int rc = r.run();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, 0) << c.what;
        const fs::path dir = state / "zeltorix";
        std::vector<fs::path> files;
        // Without changes the directory does not exist, and directory_iterator would throw on it.
        if (fs::exists(dir))
            for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path());
        if (!c.kept) {
            EXPECT_TRUE(files.empty()) << c.what;
            EXPECT_EQ(said, "") << c.what;
            continue;
        }
        ASSERT_EQ(files.size(), 1u) << c.what;
        EXPECT_EQ(said, "zeltorix: the unsaved drawing was written to " + files[0].string() + "\n") << c.what;
        EXPECT_EQ(zxtest::readBytes(files[0]),
                  std::vector<uint8_t>(r.ed->drawing.image.begin(), r.ed->drawing.image.end()))
            << c.what;
    }
}

// ------------------------------------------------------------------ a fault ends the run

// Deliberate faults, each of its own signal, as a command of the menu would meet them.
void segmentationFault() {
    // A page without access rights makes the store a real memory fault. The volatile access keeps
    // the compiler from dropping it. If the mapping fails, the function returns and the child
    // exits with 99.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page != MAP_FAILED) *static_cast<volatile char*>(page) = 1;
}
void busError() {
    // A mapping past the end of an empty file.
    const int fd = open(".", O_TMPFILE | O_RDWR, 0600);
    // The unnamed file has length zero, so no file data lies behind the page, and reading it gives
    // SIGBUS where a page without rights gives SIGSEGV. Where O_TMPFILE is not supported, open
    // fails and the function just returns.
    void* page = fd < 0 ? MAP_FAILED : mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
    if (page != MAP_FAILED) (void)*static_cast<volatile char*>(page);
}
void illegalInstruction() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_trap();
#else
    // On other processors the trap may come as another signal, such as SIGTRAP on AArch64, and the
    // test expects exactly SIGILL.
    raise(SIGILL);
#endif
}
// Raised and not computed: an integer division by zero is undefined in C++ and does not trap on
// every processor. Unlike a faulting instruction, a raised signal does not recur when a handler
// returns.
void arithmeticFault() { raise(SIGFPE); }
void abortedRun() { std::abort(); }

struct Fault {
    const char* what;
    int signal;
    void (*body)();
};
// The order matters: tests take SIGSEGV as kFaults[0] and SIGABRT as kFaults[4].
const Fault kFaults[] = {
    {"SIGSEGV", SIGSEGV, segmentationFault}, {"SIGBUS", SIGBUS, busError},
    {"SIGILL", SIGILL, illegalInstruction},  {"SIGFPE", SIGFPE, arithmeticFault},
    {"SIGABRT", SIGABRT, abortedRun},
};

// The command table with Space run as the fault: each child takes its own copy.
zx::MenuItem faultyTable[zx::kMenuItems];
// A menu command receives only the editor, so the fault to run reaches faultCommand through this
// variable, set in the child before its run.
void (*faultBody)() = nullptr;
void faultCommand(zx::Editor&) {
    faultBody();
    _exit(99);  // no fault came
}
const std::string kFaultKeys = menuKeys("Space");  // from Drlin

struct FaultedRun {
    // As waitpid gives it, to be read with WIFSIGNALED, WIFEXITED and their companions.
    int status = 0;
    std::string said;
};

// What a sanitizer or a fuzzer would have installed before the editor: it reports, and ends
// the program its own way.
void earlierHandler(int) {
    // Inside a signal handler only async-signal-safe calls are allowed, hence write and _exit in
    // place of streams and exit. The length leaves out the closing null.
    static const char said[] = "earlier handler\n";
    (void)!write(STDERR_FILENO, said, sizeof said - 1);
    _exit(42);
}

// Runs the script in a child process whose stderr goes to a file; the script ends with the
// fault, else the child exits with 98. earlier: the fault's signal has a handler beforehand.
FaultedRun runToFault(const std::string& script, const Fault& fault, bool earlier = false) {
    const std::string errFile = "stderr.txt";
    // Text still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The child inherits the handlers of the test program, such as a sanitizer's. They are
        // reset first, so that the signal itself ends the child, and earlierHandler goes in after
        // the reset but before the editor starts.
        for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) std::signal(sig, SIG_DFL);
        if (earlier) std::signal(fault.signal, earlierHandler);
        const int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The descriptor itself is redirected, so output written from a signal handler is caught
        // too and outlives the child. 97 marks a failed redirection, apart from 98 and 99.
        if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(97);
        faultBody = fault.body;
        HeadlessRun r(script);
        r.run([](zx::Editor& ed) {
            // The whole table is copied and only the command of Space replaced, so the moves and
            // the commands before the fault work as usual.
            for (int i = 0; i < zx::kMenuItems; ++i) faultyTable[i] = ed.menu[i];
            faultyTable[zxtest::menuRow("Space")].command = faultCommand;
            ed.menu = faultyTable;
        });
        // _exit and not return: the child must not go on with the parent's tests or remove its
        // temporary directories.
        _exit(98);
    }
    FaultedRun run;
    waitpid(pid, &run.status, 0);
    run.said = zxtest::readText(errFile);
    return run;
}

TEST(Recovery, AFaultWritesTheChangedDrawingAndEndsByItsSignal) {
    // The child's memory is out of reach, so the expected image comes from the same keys run here
    // without a fault.
    const zx::DrawingImage drawn = [] {
        HeadlessRun r(kDrawLine);
        EXPECT_EQ(r.run(), 2);
        return r.ed->drawing.image;
    }();
    for (const Fault& f : kFaults) {
        TempCwd cwd;
        TempDir state;
        EnvVar xdg("XDG_STATE_HOME", (state / "new/state").c_str());  // made by the handler
        const FaultedRun run = runToFault(kDrawLine + kFaultKeys, f);
        ASSERT_TRUE(WIFSIGNALED(run.status)) << f.what << ": status " << run.status;
        EXPECT_EQ(WTERMSIG(run.status), f.signal) << f.what;
        const fs::path dir = state / "new/state/zeltorix";
        std::vector<fs::path> files;
        if (fs::exists(dir))
            for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path());
        ASSERT_EQ(files.size(), 1u) << f.what;
        // rfind from position 0 asks whether the name starts with the prefix; untitled stands for
        // a drawing never saved.
        EXPECT_EQ(files[0].filename().string().rfind("untitled-", 0), 0u) << files[0];
        EXPECT_EQ(run.said, "zeltorix: the unsaved drawing was written to " + files[0].string() + "\n")
            << f.what;
        EXPECT_EQ(zxtest::readBytes(files[0]), std::vector<uint8_t>(drawn.begin(), drawn.end())) << f.what;
    }
}

TEST(Recovery, AFaultGoesOnToTheHandlerThatWasThereBefore) {
    for (const Fault& f : {kFaults[0], kFaults[4]}) {
        TempCwd cwd;
        TempDir state;
        EnvVar xdg("XDG_STATE_HOME", state.path().c_str());
        const FaultedRun run = runToFault(kDrawLine + kFaultKeys, f, true);
        ASSERT_TRUE(WIFEXITED(run.status)) << f.what << ": status " << run.status;
        EXPECT_EQ(WEXITSTATUS(run.status), 42) << f.what;
        const std::string written = "zeltorix: the unsaved drawing was written to ";
        EXPECT_EQ(run.said.rfind(written, 0), 0u) << run.said;
        // The path lies between the fixed words and the first newline. What follows must be
        // exactly the other handler's line, which shows that the drawing was written before the
        // signal was passed on.
        const size_t end = run.said.find('\n');
        ASSERT_NE(end, std::string::npos) << run.said;
        EXPECT_TRUE(fs::exists(run.said.substr(written.size(), end - written.size()))) << run.said;
        EXPECT_EQ(run.said.substr(end + 1), "earlier handler\n") << f.what;
    }
}

TEST(Recovery, AFaultWithoutChangesWritesNothing) {
    for (const std::string& script : {std::string(), kDrawLine + kSaveDemo + kBackFromSave}) {
        TempCwd cwd;
        TempDir state;
        EnvVar xdg("XDG_STATE_HOME", state.path().c_str());
        const FaultedRun run = runToFault(script + kFaultKeys, kFaults[0]);
        ASSERT_TRUE(WIFSIGNALED(run.status)) << script << ": status " << run.status;
        EXPECT_EQ(WTERMSIG(run.status), SIGSEGV) << script;
        EXPECT_EQ(run.said, "") << script;
        EXPECT_FALSE(fs::exists(state / "zeltorix")) << script;
    }
}

TEST(Recovery, AFaultAfterASaveNamesTheFileAfterTheDrawingAndKeepsEarlierOnes) {
    TempCwd cwd;
    TempDir state;
    EnvVar xdg("XDG_STATE_HOME", state.path().c_str());
    const std::string script = kDrawLine + kSaveDemo + kBackFromSave + kDrawLine + kFaultKeys;
    // Both runs use the same state directory, so the second finds the first one's file there.
    const FaultedRun first = runToFault(script, kFaults[4]);
    const FaultedRun second = runToFault(script, kFaults[4]);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(state / "zeltorix")) names.push_back(e.path().filename());
    ASSERT_EQ(names.size(), 2u) << first.said << second.said;
    for (const std::string& name : names) EXPECT_EQ(name.rfind("DEMO-", 0), 0u) << name;
    EXPECT_NE(first.said, second.said);
}

TEST(Recovery, TheFileIsNamedAfterTheDrawingAndNeverReplacesAnEarlierOne) {
    TempCwd cwd;
    TempDir state;
    EnvVar xdg("XDG_STATE_HOME", state.path().c_str());
    ClosedRun first(kDrawLine + kSaveDemo + kBackFromSave + kDrawLine + "<close>");
    ClosedRun second(kDrawLine + kSaveDemo + kBackFromSave + kDrawLine + "<close>");
    ASSERT_FALSE(first.path.empty());
    ASSERT_FALSE(second.path.empty());
    // Two runs may fall within one second, and then only the attempt number separates the names,
    // as in DEMO-20240305-070809.PIC and DEMO-20240305-070809-2.PIC.
    EXPECT_NE(first.path, second.path);
    EXPECT_EQ(fs::path(first.path).filename().string().rfind("DEMO-", 0), 0u) << first.path;
    EXPECT_TRUE(fs::exists(first.path));
    EXPECT_TRUE(fs::exists(second.path));
}

TEST(Recovery, ADirectoryThatCannotBeMadeIsReported) {
    TempCwd cwd;
    TempDir state;
    // A plain file stands where the state directory should be, so nothing can be made below it,
    // even by a user whom permissions would not stop.
    zxtest::writeText(state / "file", "in the way");
    EnvVar xdg("XDG_STATE_HOME", (state / "file").c_str());
    ClosedRun closed(kDrawLine + "<close>");
    EXPECT_EQ(closed.path, "");
    EXPECT_EQ(closed.said,
              "zeltorix: the unsaved drawing could not be written to " + state / "file/zeltorix" + "\n");
}

TEST(RecoveryFileName, PlainNameTimeAndAttempt) {
    std::tm t{};
    // tm counts years from 1900 and months from 0, so month 2 is March and the date reads
    // 20240305.
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    t.tm_isdst = -1;
    // mktime reads the fields as local time, with -1 leaving daylight saving to the library. The
    // expected digits hold in any time zone because the name is in local time too.
    const std::time_t when = std::mktime(&t);
    struct Case {
        const char* drawing;
        int attempt;
        const char* name;
    } cases[] = {
        {"DEMO", 1, "DEMO-20240305-070809.PIC"},           {"", 1, "untitled-20240305-070809.PIC"},
        {"sub/dir/PLAN", 2, "PLAN-20240305-070809-2.PIC"}, {"B:\\PICS\\AMP", 1, "AMP-20240305-070809.PIC"},
        {"A B*?", 1, "A_B__-20240305-070809.PIC"},         {"..", 1, "untitled-20240305-070809.PIC"},
        {"dir/", 1, "untitled-20240305-070809.PIC"},
    };
    // Only the part after the last slash or backslash counts, and a space, * or ? becomes an
    // underscore: "A B*?" gives A_B__. An empty last part or ".." gives untitled. Attempt 1 adds
    // no number, attempt 2 adds -2.
    for (const Case& c : cases) EXPECT_EQ(zx::recoveryFileName(c.drawing, when, c.attempt), c.name) << c.drawing;
}

}  // namespace
