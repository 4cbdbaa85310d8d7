// A child program on a new pseudo-terminal, started in a session of its own.
#include "platform/pty.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/spawn_attributes.h"

namespace plat {

namespace {

// What the emulator behind the master understands.
constexpr const char* kTerm = "TERM=xterm";

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The system calls a program blocks in while it waits for what is typed: a read of the
// terminal, or a wait on several descriptors.
bool isReadCall(long nr) { return nr == SYS_read || nr == SYS_readv; }
bool isMultiplexCall(long nr) {
    switch (nr) {
#ifdef SYS_select
        case SYS_select:
#endif
#ifdef SYS_poll
        case SYS_poll:
#endif
#ifdef SYS_epoll_wait
        case SYS_epoll_wait:
#endif
        case SYS_pselect6:
        case SYS_ppoll:
        case SYS_epoll_pwait: return true;
        default: return false;
    }
}

}  // namespace

PseudoTerminal::~PseudoTerminal() { hangUp(); }

int PseudoTerminal::start(const std::string& program, int cols, int rows, const std::vector<std::string>& env) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) return errno;
    char name[128];
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0)
        return errno != 0 ? errno : EIO;
    slaveName_ = name;
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &size);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) return errno;

    // The child: signals at their defaults, a session of its own, and the new terminal as its
    // controlling terminal (opened after setsid) on descriptors 0, 1 and 2.
    posix_spawnattr_t attr;
    if (!initChildSpawnAttributes(attr)) return ENOMEM;
    short flags = 0;
    posix_spawnattr_getflags(&attr, &flags);
    posix_spawnattr_setflags(&attr, static_cast<short>(flags | POSIX_SPAWN_SETSID));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, name, O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, 0, 1);
    posix_spawn_file_actions_adddup2(&actions, 0, 2);

    // The terminal's size is its own: COLUMNS and LINES from elsewhere would contradict it.
    std::vector<std::string> childEnv;
    for (const std::string& v : env)
        if (!startsWith(v, "TERM=") && !startsWith(v, "COLUMNS=") && !startsWith(v, "LINES="))
            childEnv.push_back(v);
    childEnv.push_back(kTerm);
    std::vector<char*> envp;
    for (std::string& v : childEnv) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};

    const int err = posix_spawnp(&pid_, path.c_str(), &actions, &attr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (err != 0) {
        pid_ = -1;
        return err;
    }
    return 0;
}

size_t PseudoTerminal::read(char* buffer, size_t size) {
    if (master_ < 0) return 0;
    for (;;) {
        const ssize_t n = ::read(master_, buffer, size);
        if (n > 0) return static_cast<size_t>(n);
        if (n < 0 && errno == EINTR) continue;
        return 0;  // nothing now (EAGAIN), or the terminal was hung up (EIO)
    }
}

void PseudoTerminal::write(const char* data, size_t size) {
    unsent_.append(data, size);
    flush();
}

void PseudoTerminal::flush() {
    while (!unsent_.empty() && master_ >= 0) {
        const ssize_t n = ::write(master_, unsent_.data(), unsent_.size());
        if (n > 0) {
            unsent_.erase(0, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        unsent_.clear();  // the terminal is gone: nobody is left to read it
    }
}

void PseudoTerminal::wait(int timeoutMs, int extraFd) {
    pollfd fds[2] = {{master_, static_cast<short>(POLLIN | (unsent_.empty() ? 0 : POLLOUT)), 0},
                     {extraFd, POLLIN, 0}};
    ::poll(fds, extraFd >= 0 ? 2 : 1, timeoutMs);
    flush();
}

bool PseudoTerminal::ended() {
    if (pid_ < 0 || reaped_) return true;
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_ || (r < 0 && errno == ECHILD)) reaped_ = true;
    return reaped_;
}

int PseudoTerminal::waitingForInput() const {
    if (slave_ < 0 || pid_ < 0) return 0;
    int unread = 0;
    if (ioctl(slave_, FIONREAD, &unread) == 0 && unread > 0) return 0;
    pid_t foreground = tcgetpgrp(master_);
    if (foreground <= 0) foreground = pid_;
    // What the foreground job's leader is blocked in: "NR ARG0 ..." or "running".
    std::ifstream in("/proc/" + std::to_string(foreground) + "/syscall");
    std::string first, arg0;
    if (!(in >> first)) return -1;
    if (first == "running") return 0;
    char* end = nullptr;
    const long nr = std::strtol(first.c_str(), &end, 10);
    if (end == first.c_str()) return -1;
    if (isMultiplexCall(nr)) return 1;
    if (!isReadCall(nr) || !(in >> arg0)) return 0;
    const long fd = std::strtol(arg0.c_str(), nullptr, 16);
    char target[256];
    const std::string link = "/proc/" + std::to_string(foreground) + "/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0) return -1;
    return std::string(target, static_cast<size_t>(n)) == slaveName_ ? 1 : 0;
}

void PseudoTerminal::hangUp() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    slave_ = master_ = -1;
    if (pid_ < 0 || ended()) return;
    // The session leader and its foreground job hear that their terminal is gone; what does
    // not end of it within a moment is ended.
    kill(-pid_, SIGHUP);
    kill(pid_, SIGHUP);
    kill(pid_, SIGCONT);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    while (!ended() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (ended()) return;
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (!ended() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace plat
