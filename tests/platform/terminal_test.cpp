// The terminal console on a pseudo-terminal: keys and escape sequences, drawing the text
// grid, and the terminal put back on every way out. Each case runs in a child process whose
// controlling terminal is the pty; the child reports what it read through a pipe.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/terminal/terminal_console.h"

namespace {

// A guard against a hung child only; no result depends on it.
constexpr auto kPatience = std::chrono::seconds(20);

const std::string kEnterAlternate = "\x1b[?1049h";
const std::string kLeaveAlternate = "\x1b[?1049l";

// Goes on after a partial write and retries one cut short by a signal. Any other failure ends it
// silently, so a lost byte shows up only as something missing at the reading end.
void writeAll(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Holds the parent's side of one case. output_ gathers what pump() reads from the terminal and is
// never cut, so an offset taken from output().size() stays valid as a starting point for later
// searches; reported_ is used up by results().
class PtyChild {
public:
    // Runs body in a child on a new pty; body gets the pipe to report on.
    explicit PtyChild(const std::function<void(int)>& body) {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe");
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        // The child gets the pty as its standard streams and controlling terminal, with the 25 by
        // 80 size already set when body starts.
        pid_ = forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ < 0) throw std::runtime_error("forkpty");
        if (pid_ == 0) {
            ::close(fds[0]);
            body(fds[1]);
            // Leaves without running the exit handlers or flushing the stdio buffers copied from
            // the test runner, so pending test output is not printed a second time.
            _exit(0);
        }
        ::close(fds[1]);
        // With the parent's copy of the write end closed, the pipe reaches end of file when the
        // child ends, which lets results() stop before its deadline.
        results_ = fds[0];
    }
    // A failed ASSERT can leave a case before wait(), so a child still running is killed and
    // reaped here. After wait() the pid may already belong to another process and must not be
    // signalled.
    ~PtyChild() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(master_);
        ::close(results_);
    }

    void send(const std::string& bytes) { writeAll(master_, bytes); }

    // Waits until the terminal output from position from on contains text.
    bool waitOutput(const std::string& text, size_t from = 0) {
        const auto end = std::chrono::steady_clock::now() + kPatience;
        // A quiet terminal is no failure: pump() then returns true after 100 ms and the search
        // repeats until the deadline. False means the deadline passed or the terminal gave no more
        // data.
        while (output_.find(text, from) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end || !pump(master_, output_)) return false;
        }
        return true;
    }

    // The next n bytes the child reported.
    std::string results(size_t n) {
        const auto end = std::chrono::steady_clock::now() + kPatience;
        while (reported_.size() < n && std::chrono::steady_clock::now() < end) {
            // The terminal is drained along with the pipe, since a child blocked on a full
            // terminal buffer would never get to its report.
            pollfd p[2] = {{results_, POLLIN, 0}, {master_, POLLIN, 0}};
            if (::poll(p, 2, 100) <= 0) continue;
            if (p[1].revents & POLLIN) pump(master_, output_);
            // A closed pipe signals POLLHUP. Bytes still in it are read first; the read after them
            // returns 0 and ends the loop, so fewer than n bytes may come back.
            if (p[0].revents & (POLLIN | POLLHUP)) {
                char buf[64];
                ssize_t got = ::read(results_, buf, sizeof buf);
                if (got <= 0) break;
                reported_.append(buf, static_cast<size_t>(got));
            }
        }
        // Surplus bytes stay in reported_ for the next call, so a key too many shifts the
        // following result instead of vanishing.
        std::string out = reported_.substr(0, std::min(n, reported_.size()));
        reported_.erase(0, out.size());
        return out;
    }

    // Waits for the child to end, collecting its last output; returns the wait status.
    int wait() {
        int status = 0;
        const auto end = std::chrono::steady_clock::now() + kPatience;
        for (;;) {
            // Polls rather than blocks, because the child may be unable to end until its terminal
            // output has been read by the pump() below.
            pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) break;
            if (std::chrono::steady_clock::now() > end) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            pump(master_, output_);
        }
        reaped_ = true;
        // With a timeout of 0, pump() returns false as soon as nothing is waiting, so this takes
        // what the child wrote last and then stops.
        while (pump(master_, output_, 0)) {
        }
        return status;
    }

    // Asks through the master, which shares its settings with the child's end, so the modes can
    // still be read once the child is gone.
    termios modes() const {
        termios t{};
        tcgetattr(master_, &t);
        return t;
    }

    pid_t pid() const { return pid_; }
    const std::string& output() const { return output_; }

private:
    // Returns false on end of file or a read error. A timeout gives true if there was time to wait
    // and false if timeoutMs is 0, which serves both the waiting loops and the final drain.
    static bool pump(int fd, std::string& into, int timeoutMs = 100) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return timeoutMs > 0;
        char buf[4096];
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        into.append(buf, static_cast<size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int master_ = -1;
    int results_ = -1;
    bool reaped_ = false;
    std::string output_;
    std::string reported_;
};

// Rows count from 1 in a flat array, so row 3 starts at cell 2 * 80 = 160. Cells after the text
// keep their contents, and a text longer than the row would run into the next one.
void setRow(plat::Screen& screen, int row, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        screen.text.cells[static_cast<size_t>(row - 1) * plat::kTextCols + i] = text[i];
    screen.touch();
}

// The child of most cases: a console, then every key read is reported until 'q'.
void echoKeys(int report) {
    plat::Screen screen;
    auto con = plat::makeTerminalConsole(screen);
    if (!con) {
        writeAll(report, "NULL");
        return;
    }
    // The parent waits to see this text before it types, so no key is sent ahead of the console's
    // setup.
    setRow(screen, 1, "READY");
    for (;;) {
        const uint8_t key = con->readKey();
        writeAll(report, std::string(1, static_cast<char>(key)));
        // The 'q' is reported before the loop ends. Returning from here destroys the console,
        // which the _exit() in PtyChild would not do.
        if (key == 'q') break;
    }
}

// Every signal back at its default action, as in a program that has installed no handler of
// its own. A forked child keeps the test process's handlers: a sanitizer's run-time takes the
// faults over before main, and would then end the child its own way.
void defaultSignalActions() {
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sig == SIGKILL || sig == SIGSTOP) continue;
        struct sigaction sa {};
        sa.sa_handler = SIG_DFL;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);  // the C library's own signals refuse it, and may
    }
}

// Not the opposite of cookedModes: a terminal with just one of the two flags set satisfies
// neither, so a half-done change fails both checks.
bool rawModes(const termios& t) { return !(t.c_lflag & ICANON) && !(t.c_lflag & ECHO); }
bool cookedModes(const termios& t) { return (t.c_lflag & ICANON) && (t.c_lflag & ECHO); }

TEST(TerminalConsole, TurnsTypedBytesAndEscapeSequencesIntoKeys) {
    PtyChild child(echoKeys);
    ASSERT_TRUE(child.waitOutput("READY"));
    EXPECT_TRUE(rawModes(child.modes()));

    const struct {
        const char* bytes;
        std::vector<uint8_t> keys;
    } cases[] = {
        {"a", {'a'}},
        {"\r", {13}},
        {"\x7f", {8}},
        {"\b\t", {8, 9}},
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {0, 72, 0, 80, 0, 77, 0, 75}},
        {"\x1bOA\x1bOD", {0, 72, 0, 75}},
        {"\x1b[5~\x1b[6~", {0, 73, 0, 81}},
        {"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {0, 71, 0, 79, 0, 71, 0, 79, 0, 71, 0, 79}},
        {"\x1b[2~\x1b[3~", {0, 82, 0, 83}},
        {"\x1bOP\x1bOQ\x1bOR\x1bOS", {0, 59, 0, 60, 0, 61, 0, 62}},
        {"\x1b[11~\x1b[15~\x1b[17~\x1b[21~", {0, 59, 0, 63, 0, 64, 0, 68}},
        {"\x1b[[A\x1b[[E", {0, 59, 0, 63}},
        {"\x1b[1;5A\x1b[3;2~", {0, 72, 0, 83}},
        {"\x1b[99~\x1b[24~z", {'z'}},  // keys a DOS keyboard lacks give nothing
        {"\x1bx", {27, 'x'}},
        {"\x1b", {27}},                      // alone: Esc once no more bytes follow
        {"\xe9", {0xe9}},                    // a Latin-1 terminal's byte as it is
        {"\xc3\xa9\xc3\x9f", {0xe9, 0xdf}},  // a UTF-8 terminal's characters as their codes
        {"\xe2\x82\xacz", {'z'}},            // a character with no code gives none
    };
    for (const auto& c : cases) {
        child.send(c.bytes);
        const std::string got = child.results(c.keys.size());
        EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.end()), c.keys)
            << "bytes " << testing::PrintToString(std::string(c.bytes));
    }
    child.send("q");
    EXPECT_EQ(child.results(1), "q");  // nothing left over from the cases
    const int status = child.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(cookedModes(child.modes()));
}

TEST(TerminalConsole, DrawsChangedRowsAndPutsTheTerminalBack) {
    PtyChild child([](int report) {
        plat::Screen screen;
        auto con = plat::makeTerminalConsole(screen);
        if (!con) return;
        setRow(screen, 3, "HELLO");
        screen.text.cursorCol = 6;
        screen.text.cursorRow = 3;
        // Holds the first picture until the parent sends a key, so row 7 changes only after the
        // parent has noted its mark.
        con->readKey();
        setRow(screen, 7, "WORLD \xe9");
        con->readKey();
        // Destroyed before the report, so "D" tells the parent that the destructor has finished.
        con.reset();
        writeAll(report, "D");
    });
    // Row 3, column 6 is the cursor's place just after HELLO. Waiting for it rather than for the
    // text relies on the cursor being placed after the rows are drawn.
    ASSERT_TRUE(child.waitOutput("\x1b[3;6H"));
    const std::string first = child.output();
    EXPECT_EQ(first.find(kEnterAlternate), 0u);
    EXPECT_NE(first.find("\x1b[3;1HHELLO\x1b[K"), std::string::npos);

    const size_t mark = child.output().size();
    child.send("x");
    ASSERT_TRUE(child.waitOutput("WORLD", mark));
    const std::string second = child.output().substr(mark);
    // The cell holds the single byte 0xe9, which goes out as the two UTF-8 bytes c3 a9.
    EXPECT_NE(second.find("\x1b[7;1HWORLD \xc3\xa9\x1b[K"), std::string::npos);
    EXPECT_EQ(second.find("HELLO"), std::string::npos) << "unchanged row drawn again";

    child.send("y");
    EXPECT_EQ(child.results(1), "D");
    const int status = child.wait();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(child.output().find(kLeaveAlternate, mark), std::string::npos);
    EXPECT_TRUE(cookedModes(child.modes()));
}

// Every signal whose default action ends the program, faults and real-time signals included.
TEST(TerminalConsole, SignalsAndCtrlCRestoreTheTerminalThenEndTheProgram) {
    const struct {
        int signal;
        bool typed;  // Ctrl-C typed at the terminal rather than a signal sent
    } cases[] = {{SIGINT, true},   {SIGTERM, false},      {SIGHUP, false},  {SIGINT, false},    {SIGQUIT, false},
                 {SIGABRT, false}, {SIGUSR1, false},      {SIGUSR2, false}, {SIGALRM, false},   {SIGSEGV, false},
                 {SIGBUS, false},  {SIGFPE, false},       {SIGXCPU, false}, {SIGVTALRM, false}, {SIGPROF, false},
                 {SIGSYS, false},  {SIGRTMIN + 2, false}, {SIGRTMAX, false}};
    for (const auto& c : cases) {
        PtyChild child([](int report) {
            prctl(PR_SET_DUMPABLE, 0);  // no core files from the signals that would leave one
            defaultSignalActions();
            echoKeys(report);
        });
        ASSERT_TRUE(child.waitOutput("READY"));
        ASSERT_TRUE(rawModes(child.modes()));
        if (c.typed)
            child.send("\x03");
        else
            ::kill(child.pid(), c.signal);
        const int status = child.wait();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
            << "signal " << c.signal << " status " << status;
        EXPECT_NE(child.output().find(kLeaveAlternate), std::string::npos) << c.signal;
        EXPECT_TRUE(cookedModes(child.modes())) << c.signal;
    }
}

// In a child: the console shows "READY", reads a key, then the program touches a page that
// may not be touched (a null pointer need not fault on every machine).
void faultAfterAKey() {
    plat::Screen screen;
    auto con = plat::makeTerminalConsole(screen);
    setRow(screen, 1, "READY");
    if (con) con->readKey();
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    int* volatile nowhere = static_cast<int*>(page);
    *nowhere = 1;
}

// A fault of the program's own code: the terminal is put back and the program ends by the
// fault's own signal.
TEST(TerminalConsole, AFaultRestoresTheTerminal) {
    PtyChild child([](int) {
        prctl(PR_SET_DUMPABLE, 0);
        defaultSignalActions();
        faultAfterAKey();
    });
    ASSERT_TRUE(child.waitOutput("READY"));
    ASSERT_TRUE(rawModes(child.modes()));
    child.send("k");
    const int status = child.wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
    EXPECT_NE(child.output().find(kLeaveAlternate), std::string::npos);
    EXPECT_TRUE(cookedModes(child.modes()));
}

// A handler the program had before the console (a sanitizer's, a crash reporter's) still
// gets the fault, once the terminal is back in its own modes.
int faultReport = -1;
void earlierFaultHandler(int, siginfo_t*, void*) {
    termios t{};
    const bool cooked = tcgetattr(STDIN_FILENO, &t) == 0 && cookedModes(t);
    writeAll(faultReport, cooked ? "C" : "R");
    _exit(3);
}

TEST(TerminalConsole, AHandlerFromBeforeTheConsoleGetsTheFault) {
    PtyChild child([](int report) {
        prctl(PR_SET_DUMPABLE, 0);
        defaultSignalActions();
        faultReport = report;
        struct sigaction sa {};
        sa.sa_sigaction = earlierFaultHandler;
        sa.sa_flags = SA_SIGINFO;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGSEGV, &sa, nullptr);
        faultAfterAKey();
    });
    ASSERT_TRUE(child.waitOutput("READY"));
    child.send("k");
    EXPECT_EQ(child.results(1), "C");
    const int status = child.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
    EXPECT_NE(child.output().find(kLeaveAlternate), std::string::npos);
}

// A signal the program ignores (as it ignores those of a write that cannot be done) stays
// ignored: the program goes on, in raw mode, and ends as usual.
TEST(TerminalConsole, IgnoredSignalsStayIgnored) {
    PtyChild child([](int report) {
        std::signal(SIGXFSZ, SIG_IGN);
        std::signal(SIGPIPE, SIG_IGN);
        echoKeys(report);
    });
    ASSERT_TRUE(child.waitOutput("READY"));
    ::kill(child.pid(), SIGXFSZ);
    ::kill(child.pid(), SIGPIPE);
    child.send("k");
    EXPECT_EQ(child.results(1), "k");
    EXPECT_TRUE(rawModes(child.modes()));
    child.send("q");
    EXPECT_EQ(child.results(1), "q");
    const int status = child.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(cookedModes(child.modes()));
}

TEST(TerminalConsole, ExitWithoutDestructorStillRestores) {
    PtyChild child([](int) {
        plat::Screen screen;
        auto con = plat::makeTerminalConsole(screen);
        setRow(screen, 1, "READY");
        if (con) con->readKey();
        // Runs the exit handlers but destroys no locals. Status 3 tells this way out from the
        // _exit(0) that follows a body that returns.
        std::exit(3);  // the console is never destroyed
    });
    ASSERT_TRUE(child.waitOutput("READY"));
    child.send("k");
    const int status = child.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
    EXPECT_NE(child.output().find(kLeaveAlternate), std::string::npos);
    EXPECT_TRUE(cookedModes(child.modes()));
}

TEST(TerminalConsole, NoConsoleUnlessBothEndsAreTerminals) {
    const int redirected[] = {STDIN_FILENO, STDOUT_FILENO};
    for (int fd : redirected) {
        // Puts a pipe end in place of one standard stream and leaves the other on the pty, so each
        // end is tested alone.
        PtyChild child([fd](int report) {
            int p[2];
            if (::pipe(p) != 0) return;
            ::dup2(fd == STDIN_FILENO ? p[0] : p[1], fd);
            plat::Screen screen;
            writeAll(report, plat::makeTerminalConsole(screen) ? "Y" : "N");
        });
        EXPECT_EQ(child.results(1), "N") << "fd " << fd;
        child.wait();
        EXPECT_TRUE(cookedModes(child.modes()));
    }
}

}  // namespace
