// The editor program itself, headless, with its keys coming through a pipe as a person would
// type them: it acts on each key as it arrives, and a termination or fault signal, Exit or the
// window's close in any state keeps unsaved work and ends the run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "editor/core/drawing.h"
#include "editor/files/picimage.h"
#include "menu.h"
#include "testutil.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
using zxtest::TempDir;

// The editor running headless in dir with XDG_STATE_HOME at dir/state; standard input is a
// pipe the test writes keys into, standard error goes to dir/stderr.txt.
class Program {
public:
    explicit Program(const TempDir& dir, std::vector<std::string> extraEnv = {}) : dir_(dir) {
        int in[2];
        if (pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        const std::string err = dir / "stderr.txt";
        posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&fa, dir.path().c_str());
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string v = *e;
            if (v.rfind("XDG_STATE_HOME=", 0) != 0 && v.rfind("COMSPEC=", 0) != 0) env.push_back(v);
        }
        env.push_back("XDG_STATE_HOME=" + dir / "state");
        for (std::string& v : extraEnv) env.push_back(std::move(v));
        std::vector<char*> envp;
        for (std::string& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::string program = TEST_BUILD_DIR "/zeltorix", video = "--video=headless", keys = "--keys=-";
        char* argv[] = {program.data(), video.data(), keys.data(), nullptr};
        const int rc = posix_spawn(&pid_, program.c_str(), &fa, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&fa);
        close(in[0]);
        keys_ = in[1];
        if (rc != 0) throw std::runtime_error("cannot start " + program);
    }
    ~Program() {
        closeKeys();
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    void type(const std::string& keys) {
        ASSERT_EQ(write(keys_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    void closeKeys() {
        if (keys_ >= 0) close(keys_);
        keys_ = -1;
    }
    // Waits up to the limit for the program to end; false if it is still running.
    bool ended(std::chrono::milliseconds limit, int& status) {
        const auto until = Clock::now() + limit;
        for (;;) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                return true;
            }
            if (Clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    pid_t pid() const { return pid_; }
    std::string said() const { return zxtest::readText(dir_ / "stderr.txt"); }

private:
    const TempDir& dir_;
    pid_t pid_ = -1;
    int keys_ = -1;
    bool ended_ = false;
};

// Waits up to five seconds for a file to exist and hold something.
bool appears(const std::string& path) {
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < until) {
        std::error_code ec;
        if (fs::exists(path, ec) && fs::file_size(path, ec) > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::vector<std::string> recoveryFiles(const TempDir& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir / "state/zeltorix", ec)) out.push_back(e.path());
    return out;
}

// From the main loop with Drlin highlighted: a line from the centre three steps right.
const std::string kDrawLine = zxtest::menuKeys("Drlin") + "<Enter> <Right*3> <Enter> <Esc> ";
// DOS's choice, from Drlin.
const std::string kDos = zxtest::menuKeys("Dos");

TEST(Program, ActsOnEachKeyAsItArrives) {
    TempDir dir;
    Program p(dir);
    // The DOS choice is on the StatusLine while the pipe is still open and E not yet typed.
    p.type(kDos + "<status " + dir / "dos.txt" + ">");
    ASSERT_TRUE(appears(dir / "dos.txt"));
    EXPECT_NE(zxtest::readText(dir / "dos.txt").find("DOS   <E>xit   <S>hell   <RET> menu"), std::string::npos);
    int status = 0;
    EXPECT_FALSE(p.ended(std::chrono::milliseconds(50), status)) << "waits for the next key";
    p.type("E");
    ASSERT_TRUE(p.ended(std::chrono::seconds(5), status));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(recoveryFiles(dir).empty()) << "Exit keeps nothing";
}

TEST(Program, TheStreamsEndIsTheScriptsEnd) {
    TempDir dir;
    Program p(dir);
    p.type("<Down>");
    p.closeKeys();
    int status = 0;
    ASSERT_TRUE(p.ended(std::chrono::seconds(5), status));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST(Program, AFaultyKeyEndsTheRunWithItsMessage) {
    TempDir dir;
    Program p(dir);
    p.type("<Down> <Nokey>");
    int status = 0;
    ASSERT_TRUE(p.ended(std::chrono::seconds(5), status));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(p.said(), "zeltorix: key script line 1: unknown key name <Nokey>\n");
}

// Draws a line, types the keys that bring the program to a state, sends it the signal there:
// it ends by that signal, and a file holds the Drawing with the line.
void signalAfterALine(const TempDir& dir, Program& p, const std::string& keys, int sig) {
    p.type(kDrawLine + keys + " <status " + dir / "there.txt" + ">");
    ASSERT_TRUE(appears(dir / "there.txt"));
    kill(p.pid(), sig);
    int status = 0;
    ASSERT_TRUE(p.ended(std::chrono::seconds(5), status)) << "still running";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), sig);
    const std::vector<std::string> files = recoveryFiles(dir);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(p.said(), "zeltorix: the unsaved drawing was written to " + files[0] + "\n");
    zx::Drawing back;
    ASSERT_EQ(zx::readPicFile(files[0], back), zx::PicResult::kOk);
    ASSERT_EQ(back.lineCount(), 1);
    EXPECT_EQ(back.line(1).x1, 150);
    EXPECT_EQ(back.line(1).x2, 180);
}

// In each state a command can wait in, SIGTERM and SIGHUP end the run at once by that
// signal, and unsaved work is kept in a file that holds the Drawing.
struct WaitingState {
    const char* name;
    std::string keys;  // after a line was drawn, with Drlin highlighted
};
void PrintTo(const WaitingState& s, std::ostream* os) { *os << s.name; }

class ProgramSignal : public ::testing::TestWithParam<WaitingState> {};

TEST_P(ProgramSignal, KeepsTheWorkAndEnds) {
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(sig));
        TempDir dir;
        Program p(dir, {"COMSPEC=/bin/sh"});
        signalAfterALine(dir, p, GetParam().keys, sig);
    }
}

INSTANTIATE_TEST_SUITE_P(States, ProgramSignal,
                         ::testing::Values(WaitingState{"Menu", ""},
                                           WaitingState{"Pick", zxtest::menuKeys("Drlin")},
                                           WaitingState{"TextField", zxtest::menuKeys("Save") + "D AB"},
                                           WaitingState{"FilePicker", zxtest::menuKeys("Load") + "<Enter>"},
                                           WaitingState{"DosChoice", kDos}, WaitingState{"DosShell", kDos + "S"},
                                           WaitingState{"CommandInTheShell", kDos + "S sleep<Space>30 <Enter>"}),
                         [](const ::testing::TestParamInfo<WaitingState>& i) {
                             return std::string(i.param.name);
                         });

// A fault's signal, here sent from outside while the editor waits in the menu or in a pick,
// keeps the work as well and ends the run by that signal. (SIGABRT and SIGILL: a sanitizer
// build reports the other fault signals its own way, after the file is written.)
TEST(Program, AFaultSignalKeepsTheWorkAndEndsByIt) {
    for (int sig : {SIGABRT, SIGILL}) {
        for (const char* state : {"", "<Enter>"}) {
            SCOPED_TRACE("signal " + std::to_string(sig) + " after '" + state + "'");
            TempDir dir;
            Program p(dir);
            signalAfterALine(dir, p, state, sig);
        }
    }
}

TEST(Program, DosExitKeepsUnsavedWork) {
    TempDir dir;
    Program p(dir);
    p.type(kDrawLine + zxtest::menuKeys("Dos") + "E");
    int status = 0;
    ASSERT_TRUE(p.ended(std::chrono::seconds(5), status));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::vector<std::string> files = recoveryFiles(dir);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(p.said(), "zeltorix: the unsaved drawing was written to " + files[0] + "\n");
}

TEST(Program, ASignalWithoutChangesKeepsNothing) {
    TempDir dir;
    Program p(dir);
    p.type("<Down> <status " + dir / "there.txt" + ">");
    ASSERT_TRUE(appears(dir / "there.txt"));
    kill(p.pid(), SIGTERM);
    int status = 0;
    ASSERT_TRUE(p.ended(std::chrono::seconds(5), status));
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_TRUE(recoveryFiles(dir).empty());
    EXPECT_EQ(p.said(), "");
}

TEST(Program, TheCloseButtonKeepsTheWorkAndEndsWithCodeZero) {
    TempDir dir;
    Program p(dir);
    p.type(kDrawLine + "<close>");
    int status = 0;
    ASSERT_TRUE(p.ended(std::chrono::seconds(5), status));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(recoveryFiles(dir).size(), 1u);
}

}  // namespace
