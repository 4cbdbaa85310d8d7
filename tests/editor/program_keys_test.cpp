// Key scripts the editor and TAVRIN are given that never end or never fit in memory: a
// device that delivers bytes for ever, a file past the size limit, a FIFO fed without end.
// Each ends at once with its message, and SIGTERM ends a run that plays a stream.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "childrun.h"
#include "menu.h"
#include "platform/options.h"
#include "testutil.h"

extern char** environ;

namespace {

using zxtest::TempDir;

struct Program {
    const char* name;
    std::vector<std::string> argv;  // before the --keys option
};
const Program kPrograms[] = {
    {"zeltorix", {TEST_BUILD_DIR "/zeltorix", "--video=headless"}},
    {"tavrin", {TEST_BUILD_DIR "/tavrin"}},
};

TEST(KeyScriptLimits, EndlessAndOversizedScriptsEndTheRunWithAMessage) {
    TempDir dir;
    const std::string big = dir / "big.keys";
    zxtest::writeText(big, std::string(plat::kMaxKeyScriptFile + 1, 'y'));
    const std::string fits = dir / "fits.keys";
    zxtest::writeText(fits, std::string(plat::kMaxKeyScriptFile - 1, ' ') + "y");
    struct Case {
        const char* what;
        std::string keys;
        int code;
        std::string message;  // in what standard error says, if anything
    } cases[] = {
        {"a device without end, played as it comes: its first byte is faulty", "/dev/zero", 1,
         "key script line 1: unexpected character code 0"},
        {"a file past the limit, refused unread", big, 2, "key script " + big + " is larger than 1024 KiB"},
        {"a file just within the limit, played to its end", fits, 2, ""},
    };
    for (const Program& p : kPrograms) {
        for (const Case& c : cases) {
            zxtest::ChildOptions o;
            o.argv = p.argv;
            o.argv.push_back("--keys=" + c.keys);
            o.cwd = dir.path();
            const zxtest::ChildResult r = zxtest::runChild(o);
            EXPECT_EQ(r.code(), c.code) << p.name << ", " << c.what << ": " << r.how() << "\n" << r.err;
            EXPECT_NE(r.err.find(c.message), std::string::npos) << p.name << ", " << c.what << ": " << r.err;
        }
    }
}

// Starts the program with its keys from the FIFO, in dir, its standard streams on /dev/null:
// its process id, or -1.
pid_t startOnFifo(const Program& p, const std::string& fifo, const std::string& dir) {
    std::vector<std::string> args = p.argv;
    args.push_back("--keys=" + fifo);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// A FIFO that a writer keeps open and full of keys, as `yes > FIFO` does: the keys are played
// as they come, before the FIFO ends (it never does), and SIGTERM ends the run by that signal.
TEST(KeyScriptLimits, AnEndlessFifoIsPlayedAsItComesAndSigtermEndsIt) {
    for (const Program& p : kPrograms) {
        TempDir dir;
        const std::string fifo = dir / "keys";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const pid_t pid = startOnFifo(p, fifo, dir.path());
        ASSERT_GT(pid, 0) << p.name;

        // Limits that only a hang reaches.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        const auto inTime = [&] { return std::chrono::steady_clock::now() < until; };
        // The program has the FIFO open once a writer that does not wait can open it.
        int w = -1;
        while ((w = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && errno == ENXIO && inTime())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_GE(w, 0) << p.name << ": the program never opened the FIFO";
        const std::string shot = "<text " + dir / "seen.txt" + "> ";
        ASSERT_EQ(write(w, shot.data(), shot.size()), static_cast<ssize_t>(shot.size()));
        // Then more keys than a key script file may hold, while the text appears.
        constexpr long kKeys = static_cast<long>(plat::kMaxKeyScriptFile) + (1L << 18);
        const std::string keys(1 << 16, 'y');
        long written = 0;
        while (written < kKeys && inTime()) {
            const ssize_t n = write(w, keys.data(), keys.size());
            if (n > 0)
                written += n;
            else if (errno == EAGAIN)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            else
                break;
        }
        EXPECT_GE(written, kKeys) << p.name << ": the program stopped reading its keys";
        while (zxtest::readText(dir / "seen.txt").empty() && inTime())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(zxtest::readText(dir / "seen.txt").empty())
            << p.name << ": the keys were not played as they came";

        kill(pid, SIGTERM);
        int st = 0;
        waitpid(pid, &st, 0);
        close(w);
        EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGTERM) << p.name << ": status " << st;
    }
}

// A FIFO that no writer has opened yet: the program waits in its open, and SIGTERM ends that
// wait and the program by that signal.
TEST(KeyScriptLimits, SigtermEndsTheWaitForAFifosWriter) {
    for (const Program& p : kPrograms) {
        TempDir dir;
        const std::string fifo = dir / "keys";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const pid_t pid = startOnFifo(p, fifo, dir.path());
        ASSERT_GT(pid, 0) << p.name;
        // The kernel names the wait of an open for a FIFO's other end; a limit only a hang reaches.
        const std::string wchan = "/proc/" + std::to_string(pid) + "/wchan";
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (zxtest::readText(wchan) != "wait_for_partner" && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(zxtest::readText(wchan), "wait_for_partner") << p.name;
        kill(pid, SIGTERM);
        int st = 0;
        waitpid(pid, &st, 0);
        EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGTERM) << p.name << ": status " << st;
    }
}

// The keys that leave the editor: Dos, Exit.
const std::string kDosExit = zxtest::menuKeys("Dos") + "E";

// Pictures and texts a script asks for, written where writing fails: each is reported and
// the run ends with exit code 1, however it would have ended.
TEST(KeyScriptOutputs, AnOutputThatCannotBeWrittenFailsTheRun) {
    struct Case {
        const char* what;
        const Program& program;
        std::string script;
        std::vector<std::string> options;
        std::string file;
    } cases[] = {
        {"editor, a text dump to a full device", kPrograms[0], "<text /dev/full> " + kDosExit, {}, "/dev/full"},
        {"editor, a status line to a full device",
         kPrograms[0],
         "<status /dev/full> " + kDosExit,
         {},
         "/dev/full"},
        {"editor, a picture past the file-size limit", kPrograms[0], "<shot big.png> " + kDosExit, {}, "big.png"},
        {"editor, the last screenshot past the limit", kPrograms[0], "<Up>", {"--screenshot=end.png"}, "end.png"},
        {"TAVRIN, a text dump to a full device", kPrograms[1], "<text /dev/full> x", {}, "/dev/full"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        zxtest::writeText(dir / "keys.txt", c.script);
        zxtest::ChildOptions o;
        o.argv = c.program.argv;
        o.argv.insert(o.argv.end(), c.options.begin(), c.options.end());
        o.argv.push_back("--keys=keys.txt");
        if (c.program.argv[0].find("tavrin") != std::string::npos) o.argv.push_back("--printer=/dev/null");
        o.cwd = dir.path();
        o.fileSizeLimit = 100;  // bytes: less than any picture of the screen
        const zxtest::ChildResult r = zxtest::runChild(o);
        EXPECT_EQ(r.how(), "exit 1") << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find("key script: cannot write " + c.file + "\n"), std::string::npos)
            << c.what << ": " << r.err;
    }
    struct stat st {};
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/full is no longer a device";
}

}  // namespace
