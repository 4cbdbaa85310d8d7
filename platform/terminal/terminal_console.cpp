// The terminal backend: raw single keys through termios, the 80 by 25 text grid drawn on the
// alternate screen with ANSI sequences, and the terminal put back however the program ends.
#include "platform/terminal/terminal_console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/keycodes.h"
#include "platform/latin1.h"

namespace plat {

namespace {

constexpr int kEscWaitMs = 40;    // how long the rest of an escape sequence may take
constexpr int kFrameMs = 40;      // at most 25 repaints a second between waits
constexpr int kIdleWaitMs = 100;  // one wait in waitForInput

const char kEnterScreen[] = "\x1b[?1049h\x1b[H\x1b[2J";
const char kLeaveScreen[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

// What the signal handlers need to put the terminal back. Only one terminal console is
// active at a time; its fields are written before the handlers are installed.
struct TerminalState {
    termios saved{};
    termios raw{};
    volatile sig_atomic_t active = 0;   // raw mode and alternate screen in effect
    volatile sig_atomic_t resume = 0;   // stopped by Ctrl-Z while active
    volatile sig_atomic_t repaint = 0;  // size changed or continued: draw everything again
    // The actions in effect before the console took each signal over; installed[sig] says
    // whether it did.
    struct sigaction old[NSIG] {};
    bool installed[NSIG]{};
};
TerminalState term;

constexpr int kOtherSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};

// Whether a signal's default action ends the program: all but those that stop or continue
// it, those ignored by default, and the two that cannot be caught.
bool endsTheProgram(int sig) {
    switch (sig) {
        case SIGKILL:
        case SIGSTOP:
        case SIGTSTP:
        case SIGTTIN:
        case SIGTTOU:
        case SIGCONT:
        case SIGCHLD:
        case SIGURG:
        case SIGWINCH: return false;
        default: return sig >= 1 && sig < NSIG;
    }
}

// A fault of the running code itself, which comes back when the instruction is run again.
bool isFault(int sig, const siginfo_t* info) {
    const bool kind = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL || sig == SIGTRAP ||
                      sig == SIGSYS;
    return kind && info != nullptr && info->si_code > 0;  // raised by the kernel, not sent
}

void writeRaw(const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// Async-signal-safe: only write and tcsetattr.
void enterTerminal() {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &term.raw);
    writeRaw(kEnterScreen, sizeof kEnterScreen - 1);
    term.active = 1;
    term.repaint = 1;
}

void leaveTerminal() {
    if (!term.active) return;
    term.active = 0;
    writeRaw(kLeaveScreen, sizeof kLeaveScreen - 1);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &term.saved);
}

// Puts the terminal back, then lets the signal take the course it had before the console:
// a sent signal is raised again (delivered once this handler returns), a fault comes back by
// itself when the faulting instruction runs again.
void onFatalSignal(int sig, siginfo_t* info, void*) {
    leaveTerminal();
    sigaction(sig, &term.old[sig], nullptr);
    if (!isFault(sig, info)) raise(sig);
}

void onStop(int) {
    const int saved = errno;
    term.resume = term.active;
    leaveTerminal();
    std::signal(SIGTSTP, SIG_DFL);
    std::raise(SIGTSTP);
    errno = saved;
}

void onContinue(int) {
    const int saved = errno;
    if (term.resume) {
        term.resume = 0;
        enterTerminal();
    }
    struct sigaction sa {};
    sa.sa_handler = onStop;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTSTP, &sa, nullptr);
    term.repaint = 1;
    errno = saved;
}

void onResize(int) { term.repaint = 1; }

void atExitRestore() { leaveTerminal(); }

std::vector<uint8_t> extended(uint8_t scan) { return {0, scan}; }

// The keys of a complete escape sequence: intro '[' (CSI) or 'O' (SS3), its parameter
// text and its final byte. Sequences of keys the DOS keyboard lacks give no key.
std::vector<uint8_t> sequenceKeys(char intro, const std::string& params, char final) {
    if (intro == '[' && !params.empty() && params[0] == '[') {
        // The Linux console's F1 to F5: ESC [ [ A .. E.
        if (final >= 'A' && final <= 'E') return extended(static_cast<uint8_t>(kF1 + (final - 'A')));
        return {};
    }
    switch (final) {
        case 'A': return extended(kUp);
        case 'B': return extended(kDown);
        case 'C': return extended(kRight);
        case 'D': return extended(kLeft);
        case 'H': return extended(kHome);
        case 'F': return extended(kEnd);
        case 'P':
        case 'Q':
        case 'R':
        case 'S': return extended(static_cast<uint8_t>(kF1 + (final - 'P')));
        case 'Z': return extended(kShiftTab);
        case 'M':
            if (intro == 'O') return {kEnter};
            return {};
        case '~': break;
        default: return {};
    }
    int n = 0;
    for (char c : params) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        if (n > 1000) return {};
    }
    switch (n) {
        case 1:
        case 7: return extended(kHome);
        case 4:
        case 8: return extended(kEnd);
        case 2: return extended(kIns);
        case 3: return extended(kDel);
        case 5: return extended(kPgUp);
        case 6: return extended(kPgDn);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return extended(static_cast<uint8_t>(kF1 + (n - 11)));
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return extended(static_cast<uint8_t>(kF6 + (n - 17)));
        default: return {};
    }
}

// One grid cell for a UTF-8 terminal: printable ASCII as it is, 8-bit codes as Latin-1,
// control codes as blanks.
void appendCell(std::string& out, char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 127) {
        out.push_back(c);
    } else if (u >= 160) {
        out.push_back(static_cast<char>(0xC0 | (u >> 6)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
        out.push_back(' ');
    }
}

class TerminalConsole : public Console {
public:
    explicit TerminalConsole(Screen& screen) : screen_(screen) {
        term.raw = term.saved;
        term.raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);  // ISIG stays: Ctrl-C
        term.raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
        term.raw.c_cc[VMIN] = 0;
        term.raw.c_cc[VTIME] = 0;

        static bool atExitSet = false;
        if (!atExitSet) {
            std::atexit(atExitRestore);
            atExitSet = true;
        }
        // Every signal that would end the program puts the terminal back first, except those
        // the program ignores (a write that fails is no reason to end).
        for (int sig = 1; sig < NSIG; ++sig) {
            if (!endsTheProgram(sig)) continue;
            struct sigaction now {};
            if (sigaction(sig, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
            struct sigaction sa {};
            sa.sa_sigaction = onFatalSignal;
            sa.sa_flags = SA_SIGINFO | SA_RESETHAND;
            sigemptyset(&sa.sa_mask);
            term.old[sig] = now;
            term.installed[sig] = sigaction(sig, &sa, nullptr) == 0;
        }
        size_t i = 0;
        install(SIGTSTP, onStop, 0, i++);
        install(SIGCONT, onContinue, 0, i++);
        install(SIGWINCH, onResize, 0, i++);
        enterTerminal();
    }

    ~TerminalConsole() override {
        leaveTerminal();
        for (int sig = 1; sig < NSIG; ++sig) {
            if (!term.installed[sig]) continue;
            sigaction(sig, &term.old[sig], nullptr);
            term.installed[sig] = false;
        }
        size_t i = 0;
        for (int sig : kOtherSignals) sigaction(sig, &oldActions_[i++], nullptr);
    }

    bool openDisplay(std::string& /*error*/) override { return true; }

    bool keyWaiting() override {
        draw(false);
        readInput(0);
        decode();
        return !keys_.empty();
    }

    uint8_t readKey() override {
        while (keys_.empty()) {
            draw(true);
            readInput(kIdleWaitMs);
            decode();
        }
        const uint8_t code = keys_.front();
        keys_.pop_front();
        return code;
    }

    void waitForInput() override {
        draw(true);
        readInput(kIdleWaitMs);
        decode();
    }

    bool mouseReset() override { return false; }
    void mousePosition(int& x, int& y, int& buttons) override { x = y = buttons = 0; }
    void mouseSetPosition(int, int) override {}
    int mouseReleases(MouseButton) override { return 0; }

    void delay(int ms) override {
        draw(true);
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

    void refresh() override { draw(false); }
    void present() override { draw(true); }
    void idle() override { draw(false); }

private:
    void install(int sig, void (*handler)(int), int flags, size_t slot) {
        struct sigaction sa {};
        sa.sa_handler = handler;
        sa.sa_flags = flags;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, &oldActions_[slot]);
    }

    // Reads what the terminal has, waiting up to timeoutMs (0: not at all) for the first byte.
    // Returns whether anything came.
    bool readInput(int timeoutMs) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        int r = ::poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR) r = 0;
        if (r <= 0) return false;
        if (p.revents & (POLLERR | POLLNVAL)) throw QuitRequested();
        if (!(p.revents & (POLLIN | POLLHUP))) return false;
        char buf[256];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            // The terminal went away: nobody can answer any more, so the run ends as if quit.
            if (n == 0 || (errno != EINTR && errno != EAGAIN)) throw QuitRequested();
            return false;
        }
        raw_.insert(raw_.end(), buf, buf + n);
        return true;
    }

    // Turns the bytes read so far into key codes.
    void decode() {
        while (!raw_.empty()) {
            const auto b = static_cast<uint8_t>(raw_.front());
            if (b >= 0x80) {
                decodeText();
                continue;
            }
            if (b != kEsc) {
                raw_.pop_front();
                keys_.push_back(b == 127 ? kBackspace : b);  // the terminal's Backspace is DEL
                continue;
            }
            if (raw_.size() == 1 && !readInput(kEscWaitMs)) {
                raw_.pop_front();
                keys_.push_back(kEsc);  // Esc on its own
                continue;
            }
            const char intro = raw_[1];
            if (intro != '[' && intro != 'O') {
                raw_.pop_front();
                keys_.push_back(kEsc);  // Esc, then whatever followed it
                continue;
            }
            size_t end = 0;
            while ((end = sequenceEnd()) == 0) {
                if (!readInput(kEscWaitMs)) break;
            }
            if (end == 0) {
                // Never completed: the Esc stands alone and the rest counts as typed.
                raw_.pop_front();
                keys_.push_back(kEsc);
                continue;
            }
            const std::string params(raw_.begin() + 2, raw_.begin() + static_cast<long>(end) - 1);
            const char final = raw_[end - 1];
            raw_.erase(raw_.begin(), raw_.begin() + static_cast<long>(end));
            for (uint8_t code : sequenceKeys(intro, params, final)) keys_.push_back(code);
        }
    }

    // A character typed on a UTF-8 terminal, at the front of raw_: its Latin-1 code, or no
    // code when it has none. A byte that starts no UTF-8 character (from a Latin-1 terminal)
    // is taken as it is.
    void decodeText() {
        const auto lead = static_cast<uint8_t>(raw_.front());
        const int n = utf8SequenceLength(lead);
        while (n > 1 && raw_.size() < static_cast<size_t>(n) && readInput(kEscWaitMs)) {
        }
        uint8_t bytes[4] = {lead, 0, 0, 0};
        uint32_t cp = 0;
        bool whole = n > 1 && raw_.size() >= static_cast<size_t>(n);
        for (int i = 1; whole && i < n; ++i) bytes[i] = static_cast<uint8_t>(raw_[static_cast<size_t>(i)]);
        whole = whole && decodeUtf8(bytes, n, cp);
        if (!whole) {
            raw_.pop_front();
            keys_.push_back(lead);
            return;
        }
        raw_.erase(raw_.begin(), raw_.begin() + n);
        uint8_t code = 0;
        if (latin1Code(cp, code)) keys_.push_back(code);
    }

    // The length of the escape sequence at the front of raw_, or 0 while it is incomplete.
    size_t sequenceEnd() const {
        size_t i = 2;
        if (raw_[1] == '[' && i < raw_.size() && raw_[i] == '[') {
            return raw_.size() > 3 ? 4 : 0;  // ESC [ [ letter
        }
        if (raw_[1] == 'O') return raw_.size() > 2 ? 3 : 0;
        for (; i < raw_.size(); ++i) {
            const auto c = static_cast<unsigned char>(raw_[i]);
            if (c >= 0x40 && c <= 0x7E) return i + 1;
            if (c < 0x20 || c > 0x3F) return i + 1;  // not a sequence byte: ends it, unknown
        }
        return 0;
    }

    // Draws the rows that changed since the last time, and the cursor; force ignores the
    // frame limit (before every wait for a key).
    void draw(bool force) {
        if (!term.active) return;
        const bool full = term.repaint != 0;
        const TextGrid& g = screen_.text;
        if (!full && screen_.generation == shownGeneration_ && g.cursorCol == shownCol_ &&
            g.cursorRow == shownRow_ && g.cursorShown == shownCursor_)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (!force && !full && now - lastPresent_ < std::chrono::milliseconds(kFrameMs)) return;
        term.repaint = 0;

        std::string out = "\x1b[?25l";
        if (full) out += "\x1b[H\x1b[2J";
        for (int row = 1; row <= kTextRows; ++row) {
            std::string line;
            int last = kTextCols;
            while (last > 0 && g.at(last, row) == ' ') --last;
            for (int col = 1; col <= last; ++col) appendCell(line, g.at(col, row));
            if (!full && line == shownRows_[row - 1]) continue;
            out += "\x1b[" + std::to_string(row) + ";1H" + line + "\x1b[K";
            shownRows_[row - 1] = std::move(line);
        }
        out += "\x1b[" + std::to_string(g.cursorRow) + ";" + std::to_string(g.cursorCol) + "H";
        if (g.cursorShown) out += "\x1b[?25h";
        writeRaw(out.data(), out.size());

        shownGeneration_ = screen_.generation;
        shownCol_ = g.cursorCol;
        shownRow_ = g.cursorRow;
        shownCursor_ = g.cursorShown;
        lastPresent_ = now;
    }

    Screen& screen_;
    std::deque<char> raw_;      // bytes read, not yet keys
    std::deque<uint8_t> keys_;  // the keyboard buffer
    std::array<std::string, kTextRows> shownRows_;
    uint64_t shownGeneration_ = ~uint64_t{0};
    int shownCol_ = 0, shownRow_ = 0;
    bool shownCursor_ = false;
    std::chrono::steady_clock::time_point lastPresent_{};
    struct sigaction oldActions_[std::size(kOtherSignals)]{};
};

}  // namespace

std::unique_ptr<Console> makeTerminalConsole(Screen& screen) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
    if (term.active) return nullptr;  // one terminal console at a time
    if (tcgetattr(STDIN_FILENO, &term.saved) != 0) return nullptr;
    return std::make_unique<TerminalConsole>(screen);
}

}  // namespace plat
