// Termination signals turned into a flag and a byte on a pipe that every blocking wait polls.
#include "platform/termination.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/console.h"

namespace plat {

namespace {

volatile sig_atomic_t requested = 0;
int wakePipe[2] = {-1, -1};

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

bool openWakePipe() {
    if (wakePipe[0] >= 0) return true;
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
        return false;
    }
    return true;
}

void wake() {
    if (wakePipe[1] < 0) return;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);  // full pipe: already awake
    errno = saved;
}

void onTerminationSignal(int sig) {
    if (requested != 0) {
        // Asked twice: whatever the program is doing, it ends now.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    requested = sig;
    wake();
}

}  // namespace

void catchTerminationSignals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    openWakePipe();
    struct sigaction sa {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a blocking call returns with EINTR and its caller looks
    for (int sig : kSignals) {
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        // A signal the program was started with ignored (nohup, a background job) stays so.
        if (old.sa_handler == SIG_IGN) continue;
        sigaction(sig, &sa, nullptr);
    }
}

int terminationSignal() { return requested; }

int terminationWakeFd() {
    openWakePipe();
    return wakePipe[0];
}

void throwIfTerminationRequested() {
    if (requested != 0) throw QuitRequested(requested);
}

void requestTermination(int signal) {
    openWakePipe();
    if (signal == 0) {
        requested = 0;
        char buf[64];
        while (wakePipe[0] >= 0 && ::read(wakePipe[0], buf, sizeof buf) > 0) {
        }
        return;
    }
    requested = signal;
    wake();
}

void endBySignal(int signal) {
    if (signal == 0) return;
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
    _exit(128 + signal);  // a signal that could not end the program
}

}  // namespace plat
