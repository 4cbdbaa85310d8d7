// Starting the command interpreter as a child on the program's own terminal.
#include "platform/shell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/console.h"
#include "platform/spawn_attributes.h"

extern char** environ;

namespace plat {

namespace {

// DOS error codes for a program that could not be started.
int dosErrorFor(int err) {
    switch (err) {
        case ENOENT: return 2;   // file not found
        case ENOTDIR: return 3;  // path not found
        case EACCES:
        case EPERM: return 5;    // access denied
        case ENOMEM:
        case E2BIG: return 8;    // insufficient memory
        case ENOEXEC: return 11; // invalid format
        default: return 31;      // general failure
    }
}

void sleepMs(long ms) {
    timespec ts{0, ms * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

}  // namespace

std::string commandInterpreter() {
    for (const char* var : {"COMSPEC", "SHELL"}) {
        const char* v = std::getenv(var);
        if (v != nullptr && v[0] != '\0') return v;
    }
    return "/bin/sh";
}

int runCommandInterpreter(Console& console) {
    std::string program = commandInterpreter();
    std::fflush(stdout);
    std::fflush(stderr);

    // The child starts with the signals the program ignores for itself back at their
    // defaults and nothing blocked, so Ctrl-C and pipes work in the shell as usual.
    posix_spawnattr_t attr;
    if (!initChildSpawnAttributes(attr)) return 8;

    bool foreground = isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp();

    // While the child runs, Ctrl-C and Ctrl-\ belong to it; the program itself keeps running.
    struct sigaction ignore {}, oldInt {}, oldQuit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);

    char* argv[] = {program.data(), nullptr};
    pid_t pid = -1;
    int err = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);

    int result = 0;
    if (err != 0) {
        result = dosErrorFor(err);
    } else {
        for (;;) {
            int status = 0;
            pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid && (WIFEXITED(status) || WIFSIGNALED(status))) break;
            if (r < 0 && errno != EINTR) break;  // nothing left to wait for
            console.idle();
            sleepMs(20);
        }
        // An interactive shell may have moved the terminal to its own process group; take
        // it back if the program had it before.
        if (foreground && tcgetpgrp(STDIN_FILENO) != getpgrp()) {
            sigset_t block, old;
            sigemptyset(&block);
            sigaddset(&block, SIGTTOU);
            sigprocmask(SIG_BLOCK, &block, &old);
            tcsetpgrp(STDIN_FILENO, getpgrp());
            sigprocmask(SIG_SETMASK, &old, nullptr);
        }
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return result;
}

}  // namespace plat
