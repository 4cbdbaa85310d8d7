// Fixtures that need a process of their own: a small file system that fills up, and a user
// who may not write what root may. The body runs in a forked child; its result is the
// child's exit code, so a body reports its first failed check as a number.
#pragma once
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace zxtest {

constexpr int kChildSkipped = 77;  // the child could not set up what the test needs
constexpr int kChildThrew = 125;

// Runs body in a child process; its result, kChildThrew when it threw, -1 when it died.
inline int inChild(const std::function<int()>& body) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int rc = kChildThrew;
        try {
            rc = body();
        } catch (...) {
        }
        _exit(rc);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// In a child: a tmpfs of the given size mounted at dir, seen by this process alone. False
// when the system does not allow it (no privilege for a mount namespace).
inline bool mountSmallTmpfs(const std::string& dir, size_t bytes) {
    if (unshare(CLONE_NEWNS) != 0) return false;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    const std::string options = "size=" + std::to_string(bytes);
    return mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// In a child: from root, become the unprivileged user "nobody" (65534), for whom a file's
// permission bits hold. Anyone else already is such a user. False when it fails.
inline bool dropToUnprivileged() {
    if (geteuid() != 0) return true;
    constexpr uid_t kNobody = 65534;
    return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0 && geteuid() == kNobody;
}

}  // namespace zxtest
