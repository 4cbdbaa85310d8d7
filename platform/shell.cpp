// The command interpreter on a pseudo-terminal, its screen kept by the terminal emulator and
// shown in the text screen, the console's keys typed to it.
#include "platform/shell.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "platform/console.h"
#include "platform/pty.h"
#include "platform/terminal_emulator.h"
#include "platform/termination.h"

extern char** environ;

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPollMs = 10;  // one wait for output while the interpreter is busy
// How long output must have been quiet before a scripted key is typed: while the system can
// tell that the interpreter waits for input, a moment; while it cannot, long enough for a
// command's output to come; and when the interpreter is busy with something that prints
// nothing (a sleep), the next key is typed ahead after a while, as a person would.
constexpr auto kQuietWaiting = std::chrono::milliseconds(15);
constexpr auto kQuietUnknown = std::chrono::milliseconds(200);
constexpr auto kQuietBusy = std::chrono::milliseconds(1000);

// DOS error codes for a program that could not be started.
int dosErrorFor(int err) {
    switch (err) {
        case ENOENT: return 2;   // file not found
        case ENOTDIR: return 3;  // path not found
        case EACCES:
        case EPERM: return 5;  // access denied
        case ENOMEM:
        case E2BIG: return 8;     // insufficient memory
        case ENOEXEC: return 11;  // invalid format
        default: return 31;       // general failure
    }
}

std::vector<std::string> environment() {
    std::vector<std::string> env;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) env.emplace_back(*e);
    return env;
}

class Session {
public:
    Session(Console& console, Screen& screen) : console_(console), screen_(screen), term_(kTextCols, kTextRows) {
        term_.load(screen.text);
    }

    int start() {
        const int err = pty_.start(commandInterpreter(), kTextCols, kTextRows, environment());
        return err == 0 ? 0 : dosErrorFor(err);
    }

    void run() {
        lastEvent_ = Clock::now();
        for (;;) {
            throwIfTerminationRequested();
            readOutput();
            if (pty_.ended()) {
                readOutput();  // its last words
                return;
            }
            typeKeys();
            if (settled()) {
                console_.waitForInput();  // a key script's next key, or the window's events
            } else {
                console_.idle();
                pty_.wait(kPollMs, terminationWakeFd());
            }
        }
    }

private:
    bool readOutput() {
        char buf[16384];
        bool any = false;
        for (size_t n; (n = pty_.read(buf, sizeof buf)) > 0;) {
            term_.write(buf, n);
            any = true;
        }
        sendReplies();
        if (any) {
            lastEvent_ = Clock::now();
            unanswered_ = false;
            term_.show(screen_.text);
            screen_.touch();
        }
        return any;
    }

    void typeKeys() {
        while (console_.keyWaiting()) {
            const uint8_t code = console_.readKey();
            const uint8_t scan = code == 0 ? console_.readKey() : 0;
            term_.key(code, scan);
            lastEvent_ = Clock::now();
            unanswered_ = true;
        }
        sendReplies();
    }

    void sendReplies() {
        const std::string out = term_.takeOutput();
        if (!out.empty()) pty_.write(out.data(), out.size());
        pty_.flush();
    }

    // Whether the interpreter is waiting for what is typed next, all its output shown.
    bool settled() {
        const int waiting = pty_.waitingForInput();
        Clock::duration needed = waiting == 1 ? kQuietWaiting : waiting < 0 ? kQuietUnknown : kQuietBusy;
        // A key typed since the last output has not shown what it does yet (not even its echo,
        // which the terminal gives a moment later); without any, it was typed unseen.
        if (unanswered_) needed = std::max(needed, Clock::duration(kQuietUnknown));
        if (Clock::now() - lastEvent_ < needed) return false;
        // Output written just before it began to wait is already there to read.
        return !readOutput();
    }

    Console& console_;
    Screen& screen_;
    TerminalEmulator term_;
    PseudoTerminal pty_;
    Clock::time_point lastEvent_;  // the last output or typed key
    bool unanswered_ = false;      // keys typed, no output since
};

}  // namespace

std::string commandInterpreter() {
    for (const char* var : {"COMSPEC", "SHELL"}) {
        const char* v = std::getenv(var);
        if (v != nullptr && v[0] != '\0') return v;
    }
    return "/bin/sh";
}

int runCommandInterpreter(Console& console, Screen& screen) {
    Session session(console, screen);
    const int result = session.start();
    if (result != 0) return result;
    session.run();
    return 0;
}

}  // namespace plat
