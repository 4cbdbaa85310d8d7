// The user's data and state directories.
#include "platform/userdirs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace plat {

namespace {

// An XDG variable's directory: only an absolute path counts, a relative one is ignored.
std::string xdgDirectory(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    // A variable that is unset, empty or relative fails this test and takes the fallback under the
    // home directory.
    if (value != nullptr && value[0] == '/') return value;
    // underHome brings its own leading slash, so a home of "/home/u" gives "/home/u/.local/share".
    return homeDirectory() + underHome;
}

bool isDirectory(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
    const passwd* pw = getpwuid(getuid());
    if (pw != nullptr && pw->pw_dir != nullptr && *pw->pw_dir != '\0') return pw->pw_dir;
    return ".";
}

std::string userDataHome() { return xdgDirectory("XDG_DATA_HOME", "/.local/share"); }

std::string userStateHome() { return xdgDirectory("XDG_STATE_HOME", "/.local/state"); }

std::vector<std::string> directoriesDownTo(const std::string& path) {
    std::vector<std::string> dirs;
    if (path.empty()) return dirs;
    // The search starts at index 1 so that the slash of an absolute path does not yield an empty
    // first entry: "/a/b" finds the slash at 2 and gives "/a", and the full path is added after
    // the loop.
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        dirs.push_back(path.substr(0, at));
    dirs.push_back(path);
    return dirs;
}

bool makeUserDirectories(const std::string& path) {
    if (path.empty()) return false;
    if (isDirectory(path)) return true;
    // Each missing directory from the top down.
    for (const std::string& dir : directoriesDownTo(path))
        if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    // EEXIST is also what mkdir reports when a plain file has the name, so only this last check
    // tells whether a directory is there.
    return isDirectory(path);
}

std::string programDirectory() {
    char buf[PATH_MAX];
    // readlink adds no terminating zero, so the string below is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    const std::string exe(buf, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    // A program directly under the root, such as "/prog", gives an empty string too.
    return slash == std::string::npos || slash == 0 ? std::string() : exe.substr(0, slash);
}

bool readableDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

}  // namespace plat
