// Runs a built program in a child process the way a shell would start it: every signal at its
// default and none blocked (whatever the test process set for itself), with an optional
// file-size limit, working directory, standard input file and user; standard output and
// error are collected through pipes, which no file-size limit touches.
#pragma once
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

namespace zxtest {

struct ChildOptions {
    std::vector<std::string> argv;       // argv[0] is the program's path
    std::string cwd;                     // empty: the test's own
    std::string stdinFile;               // empty: /dev/null
    long long fileSizeLimit = -1;        // bytes (RLIMIT_FSIZE); -1: unchanged
    uid_t uid = static_cast<uid_t>(-1);  // run as this user (needs root); -1: unchanged
    gid_t gid = static_cast<gid_t>(-1);
};

struct ChildResult {
    int status = -1;  // as waitpid reports it
    std::string out, err;
    bool exited() const { return WIFEXITED(status); }
    int code() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
    // A readable account for failure messages: "exit 2", "signal 25".
    std::string how() const {
        if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
        if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
        return "status " + std::to_string(status);
    }
};

inline ChildResult runChild(const ChildOptions& o) {
    ChildResult r;
    int out[2], err[2];
    if (pipe(out) != 0) return r;
    if (pipe(err) != 0) {
        close(out[0]);
        close(out[1]);
        return r;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        for (int sig = 1; sig < NSIG; ++sig) std::signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const int in = open(o.stdinFile.empty() ? "/dev/null" : o.stdinFile.c_str(), O_RDONLY);
        if (in < 0) _exit(126);
        dup2(in, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(err[0]);
        if (!o.cwd.empty() && chdir(o.cwd.c_str()) != 0) _exit(126);
        if (o.gid != static_cast<gid_t>(-1) && (setgroups(0, nullptr) != 0 || setgid(o.gid) != 0)) _exit(126);
        if (o.uid != static_cast<uid_t>(-1) && setuid(o.uid) != 0) _exit(126);
        if (o.fileSizeLimit >= 0) {
            rlimit lim{};
            getrlimit(RLIMIT_FSIZE, &lim);
            lim.rlim_cur = static_cast<rlim_t>(o.fileSizeLimit);
            if (setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(126);
        }
        std::vector<char*> args;
        for (const std::string& a : o.argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    if (pid < 0) {
        close(out[0]);
        close(err[0]);
        return r;
    }
    // A guard against a hung child only; no result depends on it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    pollfd p[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* into[2] = {&r.out, &r.err};
    int open = 2;
    while (open > 0 && std::chrono::steady_clock::now() < end) {
        if (poll(p, 2, 200) <= 0) continue;
        for (int k = 0; k < 2; ++k) {
            if (p[k].fd < 0 || !(p[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            const ssize_t n = read(p[k].fd, buf, sizeof buf);
            if (n > 0) {
                into[k]->append(buf, static_cast<size_t>(n));
            } else {
                close(p[k].fd);
                p[k].fd = -1;
                --open;
            }
        }
    }
    if (open > 0) kill(pid, SIGKILL);
    for (pollfd& f : p)
        if (f.fd >= 0) close(f.fd);
    waitpid(pid, &r.status, 0);
    return r;
}

// The user that tests run as when they must not be root (whom no file mode stops): nobody.
constexpr uid_t kOrdinaryUid = 65534;
constexpr gid_t kOrdinaryGid = 65534;

// Whether the tests run as root, who must hand what they test to kOrdinaryUid.
inline bool runningAsRoot() { return geteuid() == 0; }

// Gives dir (and what it holds) to the user that runs the ordinary-user cases.
inline void giveToOrdinaryUser(const std::string& dir) {
    if (!runningAsRoot()) return;
    if (chown(dir.c_str(), kOrdinaryUid, kOrdinaryGid) != 0) throw std::runtime_error("chown " + dir);
}

// Runs body in a child process as an ordinary user (as kOrdinaryUid when the tests run as
// root, else as the tests' own user) and returns what body returned, 0 to 125; 126 when the
// user could not be taken on.
template <class Body>
int runAsOrdinaryUser(Body body) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (runningAsRoot() &&
            (setgroups(0, nullptr) != 0 || setgid(kOrdinaryGid) != 0 || setuid(kOrdinaryUid) != 0))
            _exit(126);
        _exit(body());
    }
    if (pid < 0) return 126;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 126;
}

}  // namespace zxtest
