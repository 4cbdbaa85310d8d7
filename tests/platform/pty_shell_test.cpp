// The command interpreter on its pseudo-terminal, driven by a key script as a person would
// type: keys reach it, its output and colours show in the text screen, its end returns, and a
// run that ends meanwhile hangs it up.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/headless/headless_console.h"
#include "platform/keyscript.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/snapshot.h"
#include "platform/termination.h"
#include "testutil.h"

namespace {

using zxtest::EnvVar;
using zxtest::TempDir;

// Rows and columns count from 1. On a blank row find_last_not_of gives npos, and npos + 1 wraps to
// 0, so the result is an empty string.
std::string row(const plat::Screen& s, int r) {
    std::string line;
    for (int c = 1; c <= plat::kTextCols; ++c) line.push_back(s.text.at(c, r));
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

// Runs /bin/sh (a plain prompt, no start-up files) through the script; the text screen then
// holds what it showed last.
struct ShellRun {
    // Declared before the console that is built on it, so it is destroyed after it.
    plat::Screen screen;
    std::unique_ptr<plat::HeadlessConsole> console;
    // Stays -1 when the run is cut short, because the exception skips the assignment; 0 therefore
    // means the interpreter really returned.
    int result = -1;
    bool scriptEnded = false;

    explicit ShellRun(const std::string& script) {
        // These must be set before the interpreter starts, since it inherits them. COMSPEC selects
        // it, PS1 gives the "$ " that the row checks expect, and without ENV a POSIX sh reads no
        // start-up file.
        EnvVar comspec("COMSPEC", "/bin/sh");
        EnvVar ps1("PS1", "$ ");
        EnvVar env("ENV", nullptr);
        plat::KeyScript ks;
        std::string error;
        if (!plat::parseKeyScript(script, ks, error)) throw std::runtime_error(error);
        console = std::make_unique<plat::HeadlessConsole>(screen, std::move(ks));
        // Only the script's end is caught; QuitRequested passes out of the constructor to the
        // termination test, which waits for it.
        try {
            result = plat::runCommandInterpreter(*console, screen);
        } catch (const plat::ScriptEnded&) {
            scriptEnded = true;
        }
    }
};

TEST(ShellOnPty, TypedKeysReachItAndItsOutputShows) {
    TempDir t;
    // Blanks only separate tokens, so a typed blank is <Space>. The <text> token saves the text
    // screen between the two commands.
    ShellRun r("echo<Space>hello <Enter> <text " + t / "mid.txt" + "> exit <Enter>");
    EXPECT_EQ(r.result, 0);
    EXPECT_FALSE(r.scriptEnded);
    const std::string mid = zxtest::readText(t / "mid.txt");
    // A saved row is 80 characters and a line end, so row n starts at 81 * (n - 1): row 2 at 81,
    // row 3 at 162.
    EXPECT_EQ(mid.substr(0, 81), "$ echo hello" + std::string(80 - 12, ' ') + "\n");
    EXPECT_EQ(mid.substr(81, 81), "hello" + std::string(80 - 5, ' ') + "\n");
    EXPECT_EQ(mid.substr(162, 2), "$ ");
    EXPECT_EQ(row(r.screen, 3), "$ exit");
    EXPECT_TRUE(r.console->scriptUsedUp()) << "every key went to the shell";
}

TEST(ShellOnPty, OutputStartsBelowWhatTheScreenHeld) {
    plat::Screen screen;
    const std::string line = "Type EXIT to return ...";
    for (size_t i = 0; i < line.size(); ++i) screen.text.cells[i] = line[i];
    screen.text.cursorRow = 2;
    screen.text.cursorCol = 1;
    EnvVar comspec("COMSPEC", "/bin/sh");
    EnvVar ps1("PS1", "$ ");
    plat::KeyScript ks;
    std::string error;
    ASSERT_TRUE(plat::parseKeyScript("exit <Enter>", ks, error));
    plat::HeadlessConsole console(screen, std::move(ks));
    ASSERT_EQ(plat::runCommandInterpreter(console, screen), 0);
    EXPECT_EQ(row(screen, 1), line);
    EXPECT_EQ(row(screen, 2), "$ exit");
}

TEST(ShellOnPty, ColoursTheTerminalSizeAndTheCursor) {
    ShellRun r(
        "printf<Space>'\\033[1;33;44mWARN\\033[0m<Space>%s\\n'<Space>\"$TERM\" <Enter> "
        "stty<Space>size <Enter> exit <Enter>");
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(row(r.screen, 2), "WARN xterm");
    // ANSI yellow (3) is text colour 6, and bold adds 8, giving 14; ANSI blue (4) is text colour
    // 1. Background in the high half makes 0x1E.
    for (int col = 1; col <= 4; ++col)
        EXPECT_EQ(static_cast<int>(r.screen.text.attributeAt(col, 2)), 0x1E) << "bright yellow on blue";
    EXPECT_EQ(static_cast<int>(r.screen.text.attributeAt(6, 2)), 0x07);
    EXPECT_EQ(row(r.screen, 4), "25 80") << "the terminal is the text screen's size";
    EXPECT_EQ(row(r.screen, 5), "$ exit");
    EXPECT_EQ(r.screen.text.cursorRow, 6) << "on the line after exit's Enter";
    EXPECT_EQ(r.screen.text.cursorCol, 1);

    // The colours are what the text screen shows.
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    r.screen.textMode = true;
    plat::renderScreen(r.screen, px, w, h);
    // Row 2 starts one cell height down. Pixel 7 of its top line is the last column of the W cell,
    // which the glyph leaves unlit.
    const int cellTop = 1 * plat::kTextCellHeight;
    EXPECT_EQ(px[static_cast<size_t>(cellTop) * w + 7], plat::textColourRgb(1)) << "blue behind W";
}

TEST(ShellOnPty, BackspaceAndCtrlCWorkAsInATerminal) {
    // Ctrl-C ends the foreground sleep, not the shell; the shell then goes on.
    ShellRun r(
        "echp<Bksp>o<Space>ok <Enter> sleep<Space>30 <Enter> <Code 3> echo<Space>back <Enter> exit <Enter>");
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(row(r.screen, 2), "ok");
    bool back = false;
    // The interrupt may leave a varying number of lines, so the rows are searched. The typed line
    // reads "$ echo back" and cannot match.
    for (int i = 3; i <= plat::kTextRows; ++i) back = back || row(r.screen, i) == "back";
    EXPECT_TRUE(back);
}

TEST(ShellOnPty, ARunThatEndsMeanwhileHangsTheShellUp) {
    TempDir t;
    const std::string pidFile = t / "pid";
    // There is no exit here: the keys run out while the shell waits for more.
    ShellRun r("echo<Space>$$<Space>><Space>" + pidFile + " <Enter>");
    EXPECT_TRUE(r.scriptEnded);
    const pid_t pid = static_cast<pid_t>(std::stol(zxtest::readText(pidFile)));
    ASSERT_GT(pid, 0);
    // Signal 0 only tests whether the process exists. A zombie still exists, so this also requires
    // that the shell was reaped. The check above matters because pid 0 would name the test's own
    // process group.
    EXPECT_NE(kill(pid, 0), 0) << "the shell is gone";
}

TEST(ShellOnPty, ATerminationSignalEndsItAtOnce) {
    // The shell runs a long command that reads nothing; the signal comes meanwhile.
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        plat::requestTermination(SIGTERM);
    });
    const auto start = std::chrono::steady_clock::now();
    int signal = 0;
    try {
        ShellRun r("sleep<Space>30 <Enter> exit <Enter>");
    } catch (const plat::QuitRequested& q) {
        signal = q.signal;
    }
    // Joined before the request is cleared, or a late thread could set it again for the tests that
    // follow.
    later.join();
    plat::requestTermination(0);
    EXPECT_EQ(signal, SIGTERM);
    // Well under the 30 seconds of the sleep, so waiting for the child to finish would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
