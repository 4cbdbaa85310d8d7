/*
 * Checks how the command interpreter is chosen from the environment and what running it promises:
 * its result, the calls of idle() during the wait and the signal settings on both sides. The run
 * tests point COMSPEC at a system program, a small script or a path that cannot be run, then call
 * runCommandInterpreter with an IdleConsole and a fresh Screen. Child and test talk through files
 * in a temporary directory, as nothing is read from the screen. COMSPEC has to stay set until the
 * run has started its program.
 */
#include "platform/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "platform/console.h"
#include "testutil.h"

namespace fs = std::filesystem;

namespace {

// A console with nothing behind it but idle(), which runs an action the test chooses.
struct IdleConsole : plat::Console {
    int idles = 0;
    std::function<void()> onIdle;
    bool openDisplay(std::string&) override { return true; }
    bool keyWaiting() override { return false; }
    // Answers at once with Escape's code, so a caller that reads without asking keyWaiting() does
    // not block.
    uint8_t readKey() override { return 27; }
    void waitForInput() override {}
    bool mouseReset() override { return false; }
    void mousePosition(int& x, int& y, int& buttons) override { x = y = buttons = 0; }
    void mouseSetPosition(int, int) override {}
    int mouseReleases(plat::MouseButton) override { return 0; }
    void delay(int) override {}
    void refresh() override {}
    void idle() override {
        ++idles;
        if (onIdle) onIdle();
    }
};

using zxtest::TempDir;

std::string script(const TempDir& t, const std::string& name, const std::string& body) {
    std::string p = t / name;
    // The temporary stream closes at the end of this statement. Were the file still open for
    // writing, Linux would refuse to execute it.
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    chmod(p.c_str(), 0755);
    return p;
}

}  // namespace

TEST(CommandInterpreter, ComspecThenShellThenBinSh) {
    struct Case {
        std::optional<std::string> comspec, shell;
        std::string expected;
    } cases[] = {
        {"/usr/bin/env", "/bin/bash", "/usr/bin/env"}, {"", "/bin/bash", "/bin/bash"},
        {std::nullopt, "/bin/bash", "/bin/bash"},      {std::nullopt, "", "/bin/sh"},
        {std::nullopt, std::nullopt, "/bin/sh"},
    };
    for (const auto& c : cases) {
        // A null pointer leaves the variable unset while "" sets it empty; the table expects both
        // to fall through to the next choice.
        zxtest::EnvVar comspec("COMSPEC", c.comspec ? c.comspec->c_str() : nullptr);
        zxtest::EnvVar shell("SHELL", c.shell ? c.shell->c_str() : nullptr);
        EXPECT_EQ(plat::commandInterpreter(), c.expected)
            << "COMSPEC=" << c.comspec.value_or("(unset)") << " SHELL=" << c.shell.value_or("(unset)");
    }
}

TEST(RunCommandInterpreter, ZeroWhenItRanWhateverItsExitStatus) {
    // /bin/false exits with 1 and the result is still 0: it tells whether the program could be
    // run, not how it ended.
    for (const char* program : {"/bin/true", "/bin/false"}) {
        zxtest::EnvVar comspec("COMSPEC", program);
        IdleConsole console;
        plat::Screen screen;
        EXPECT_EQ(plat::runCommandInterpreter(console, screen), 0) << program;
    }
}

TEST(RunCommandInterpreter, NonZeroWhenItCannotBeStarted) {
    TempDir t;
    std::ofstream(t / "plain.txt") << "not a program\n";
    chmod((t / "plain.txt").c_str(), 0644);
    struct Case {
        std::string comspec;
        // 2 where the path leads nowhere, be it the file or a directory on the way that is
        // missing; 5 where something is there but cannot be executed, as a file without the
        // execute bit or a directory.
        int expected;
    } cases[] = {
        {t / "missing-interpreter", 2},
        {t / "no/such/dir/sh", 2},
        {t / "plain.txt", 5},
        {t.path(), 5},
    };
    for (const auto& c : cases) {
        zxtest::EnvVar comspec("COMSPEC", c.comspec.c_str());
        IdleConsole console;
        plat::Screen screen;
        EXPECT_EQ(plat::runCommandInterpreter(console, screen), c.expected) << c.comspec;
    }
}

// The child ends only once idle() has created its flag file: the runner must keep calling
// idle() while it waits.
TEST(RunCommandInterpreter, KeepsTheConsoleIdlingWhileTheChildRuns) {
    TempDir t;
    std::string flag = t / "flag";
    const std::string waiter = script(t, "wait.sh", "while [ ! -e '" + flag + "' ]; do sleep 0.01; done");
    zxtest::EnvVar comspec("COMSPEC", waiter.c_str());
    IdleConsole console;
    console.onIdle = [&] { std::ofstream(flag) << "go"; };
    plat::Screen screen;
    // A runner that waited without calling idle() would hang here rather than fail, since the
    // script loops until the flag exists.
    EXPECT_EQ(plat::runCommandInterpreter(console, screen), 0);
    EXPECT_GE(console.idles, 1);
}

// The child gets Ctrl-C, Ctrl-\ and broken pipes at their defaults although the program
// ignores SIGPIPE (for its printer) and handles SIGINT and SIGQUIT its own way, which stays
// as it was.
TEST(RunCommandInterpreter, ChildStartsWithDefaultSignalsAndParentGetsItsOwnBack) {
    TempDir t;
    std::string out = t / "sigign";
    // $$ is the script's own process, so the mask is the one the interpreter started with, not
    // that of grep.
    const std::string reporter = script(t, "sig.sh", "grep SigIgn /proc/$$/status > '" + out + "'");
    zxtest::EnvVar comspec("COMSPEC", reporter.c_str());

    // An ignored signal stays ignored across exec, so the child shows this one unless it is reset
    // before. Handlers, as set below for SIGINT and SIGQUIT, fall back to the default at exec;
    // their bits could be set only by ignoring them around the run.
    auto oldPipe = std::signal(SIGPIPE, SIG_IGN);
    struct sigaction mine {
    }, beforeInt{}, beforeQuit{}, afterInt{}, afterQuit{};
    mine.sa_handler = [](int) {};
    sigemptyset(&mine.sa_mask);
    sigaction(SIGINT, &mine, &beforeInt);
    sigaction(SIGQUIT, &mine, &beforeQuit);

    IdleConsole console;
    plat::Screen screen;
    int rc = plat::runCommandInterpreter(console, screen);
    // The handlers are read before the old ones return, and all are put back before the first
    // ASSERT, which would leave the function early and keep them changed for later tests.
    sigaction(SIGINT, nullptr, &afterInt);
    sigaction(SIGQUIT, nullptr, &afterQuit);
    sigaction(SIGINT, &beforeInt, nullptr);
    sigaction(SIGQUIT, &beforeQuit, nullptr);
    std::signal(SIGPIPE, oldPipe);

    ASSERT_EQ(rc, 0);
    EXPECT_EQ(afterInt.sa_handler, mine.sa_handler);
    EXPECT_EQ(afterQuit.sa_handler, mine.sa_handler);
    std::istringstream line(zxtest::readText(out));
    std::string label;
    // Starts with all bits set, so a report without a number cannot pass as nothing ignored.
    unsigned long long mask = ~0ULL;
    line >> label >> std::hex >> mask;
    ASSERT_EQ(label, "SigIgn:");
    // Signal n is bit n - 1 of the mask: SIGINT (2) is 0x2, SIGQUIT (3) is 0x4 and SIGPIPE (13) is
    // 0x1000.
    EXPECT_EQ(mask & (1ULL << (SIGINT - 1)), 0u) << "SIGINT ignored in the child";
    EXPECT_EQ(mask & (1ULL << (SIGQUIT - 1)), 0u) << "SIGQUIT ignored in the child";
    EXPECT_EQ(mask & (1ULL << (SIGPIPE - 1)), 0u) << "SIGPIPE ignored in the child";
}
