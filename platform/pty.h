// A program on a pseudo-terminal: its standard input, output and error are the terminal's
// side, the caller holds the other end and reads what it writes and types what it reads.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace plat {

class PseudoTerminal {
public:
    PseudoTerminal() = default;
    // Hangs the terminal up: the program and what it started in its session get SIGHUP, and
    // the program is ended for good if it is still there a moment later.
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Starts program (looked for along PATH when it has no '/') with no arguments, in a
    // session of its own whose controlling terminal is a new one of cols by rows, with TERM
    // set to what the emulator understands and env otherwise as given. Returns 0, or the errno
    // value of what failed (the program not found, not executable ...).
    int start(const std::string& program, int cols, int rows, const std::vector<std::string>& env);

    // What the program wrote since the last call, without waiting; empty when nothing.
    size_t read(char* buffer, size_t size);
    // Types bytes to the program (as much as the terminal takes now; the rest is kept and
    // sent by later calls).
    void write(const char* data, size_t size);
    void flush();
    // Waits up to timeoutMs for output, for typed bytes to go, or for the descriptor extraFd
    // (-1: none) to become readable.
    void wait(int timeoutMs, int extraFd);

    // Whether the program has ended (it is reaped then).
    bool ended();
    // Whether the program is waiting for input from the terminal with nothing typed left
    // unread: 1 yes, 0 no, -1 cannot be told on this system.
    int waitingForInput() const;

    int masterFd() const { return master_; }

private:
    void hangUp();

    int master_ = -1;
    int slave_ = -1;  // kept open to see how much typed input is still unread
    std::string slaveName_;
    pid_t pid_ = -1;
    bool reaped_ = false;
    std::string unsent_;  // typed bytes the terminal did not take yet
};

}  // namespace plat
