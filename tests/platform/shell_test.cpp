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

namespace fs = std::filesystem;

namespace {

// A console with nothing behind it but idle(), which runs an action the test chooses.
struct IdleConsole : plat::Console {
    int idles = 0;
    std::function<void()> onIdle;
    bool openDisplay(std::string&) override { return true; }
    bool keyWaiting() override { return false; }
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

// Sets (or, with nullopt, removes) environment variables and puts them back afterwards.
struct EnvGuard {
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    void set(const std::string& var, std::optional<std::string> value) {
        const char* old = std::getenv(var.c_str());
        saved.emplace_back(var, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(var.c_str(), value->c_str(), 1);
        else
            unsetenv(var.c_str());
    }
    ~EnvGuard() {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
};

struct TempDir {
    std::string path;
    TempDir() {
        char tmpl[] = "/tmp/shell_test.XXXXXX";
        char* p = mkdtemp(tmpl);
        if (p == nullptr) throw std::runtime_error("mkdtemp failed");
        path = p;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& rel) const { return path + "/" + rel; }
};

std::string script(const TempDir& t, const std::string& name, const std::string& body) {
    std::string p = t / name;
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    chmod(p.c_str(), 0755);
    return p;
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(CommandInterpreter, ComspecThenShellThenBinSh) {
    struct Case {
        std::optional<std::string> comspec, shell;
        std::string expected;
    } cases[] = {
        {"/usr/bin/env", "/bin/bash", "/usr/bin/env"},
        {"", "/bin/bash", "/bin/bash"},
        {std::nullopt, "/bin/bash", "/bin/bash"},
        {std::nullopt, "", "/bin/sh"},
        {std::nullopt, std::nullopt, "/bin/sh"},
    };
    for (const auto& c : cases) {
        EnvGuard env;
        env.set("COMSPEC", c.comspec);
        env.set("SHELL", c.shell);
        EXPECT_EQ(plat::commandInterpreter(), c.expected)
            << "COMSPEC=" << c.comspec.value_or("(unset)") << " SHELL=" << c.shell.value_or("(unset)");
    }
}

TEST(RunCommandInterpreter, ZeroWhenItRanWhateverItsExitStatus) {
    for (const char* program : {"/bin/true", "/bin/false"}) {
        EnvGuard env;
        env.set("COMSPEC", program);
        IdleConsole console;
        EXPECT_EQ(plat::runCommandInterpreter(console), 0) << program;
    }
}

TEST(RunCommandInterpreter, NonZeroWhenItCannotBeStarted) {
    TempDir t;
    std::ofstream(t / "plain.txt") << "not a program\n";
    chmod((t / "plain.txt").c_str(), 0644);
    struct Case {
        std::string comspec;
        int expected;
    } cases[] = {
        {t / "missing-interpreter", 2},
        {t / "no/such/dir/sh", 2},
        {t / "plain.txt", 5},
        {t.path, 5},
    };
    for (const auto& c : cases) {
        EnvGuard env;
        env.set("COMSPEC", c.comspec);
        IdleConsole console;
        EXPECT_EQ(plat::runCommandInterpreter(console), c.expected) << c.comspec;
    }
}

// The child ends only once idle() has created its flag file: the runner must keep calling
// idle() while it waits.
TEST(RunCommandInterpreter, KeepsTheConsoleIdlingWhileTheChildRuns) {
    TempDir t;
    std::string flag = t / "flag";
    EnvGuard env;
    env.set("COMSPEC", script(t, "wait.sh", "while [ ! -e '" + flag + "' ]; do sleep 0.01; done"));
    IdleConsole console;
    console.onIdle = [&] { std::ofstream(flag) << "go"; };
    EXPECT_EQ(plat::runCommandInterpreter(console), 0);
    EXPECT_GE(console.idles, 1);
}

// The child gets Ctrl-C, Ctrl-\ and broken pipes at their defaults although the program
// ignores SIGPIPE (for its printer) and, while the child runs, SIGINT and SIGQUIT; afterwards
// the program's own handling of those is back.
TEST(RunCommandInterpreter, ChildStartsWithDefaultSignalsAndParentGetsItsOwnBack) {
    TempDir t;
    std::string out = t / "sigign";
    EnvGuard env;
    env.set("COMSPEC", script(t, "sig.sh", "grep SigIgn /proc/$$/status > '" + out + "'"));

    auto oldPipe = std::signal(SIGPIPE, SIG_IGN);
    struct sigaction mine {}, beforeInt {}, beforeQuit {}, afterInt {}, afterQuit {};
    mine.sa_handler = [](int) {};
    sigemptyset(&mine.sa_mask);
    sigaction(SIGINT, &mine, &beforeInt);
    sigaction(SIGQUIT, &mine, &beforeQuit);

    IdleConsole console;
    int rc = plat::runCommandInterpreter(console);
    sigaction(SIGINT, nullptr, &afterInt);
    sigaction(SIGQUIT, nullptr, &afterQuit);
    sigaction(SIGINT, &beforeInt, nullptr);
    sigaction(SIGQUIT, &beforeQuit, nullptr);
    std::signal(SIGPIPE, oldPipe);

    ASSERT_EQ(rc, 0);
    EXPECT_EQ(afterInt.sa_handler, mine.sa_handler);
    EXPECT_EQ(afterQuit.sa_handler, mine.sa_handler);
    std::istringstream line(readText(out));
    std::string label;
    unsigned long long mask = ~0ULL;
    line >> label >> std::hex >> mask;
    ASSERT_EQ(label, "SigIgn:");
    EXPECT_EQ(mask & (1ULL << (SIGINT - 1)), 0u) << "SIGINT ignored in the child";
    EXPECT_EQ(mask & (1ULL << (SIGQUIT - 1)), 0u) << "SIGQUIT ignored in the child";
    EXPECT_EQ(mask & (1ULL << (SIGPIPE - 1)), 0u) << "SIGPIPE ignored in the child";
}
