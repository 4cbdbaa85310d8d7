// Where the data files are found, and a writable place for a library the user edits.
#include "editor/core/datapath.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/files.h"

namespace zx {

namespace fs = std::filesystem;

namespace {

std::string homeDir() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
    const passwd* pw = getpwuid(getuid());
    if (pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return ".";
}

std::string directoryOf(const std::string& path) {
    const std::string dir = fs::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

bool userCanWriteInPlace(const std::string& path) {
    return access(directoryOf(path).c_str(), W_OK) == 0 && access(path.c_str(), W_OK) == 0;
}

// Copies source to target through a temporary file beside the target, so that a copy cut
// short never stands in for the library later.
bool copyWhole(const std::string& source, const std::string& target) {
    std::error_code ec;
    const std::string temp = target + ".part" + std::to_string(getpid());
    if (!fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec) || ec) {
        fs::remove(temp, ec);
        return false;
    }
    fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    ec);
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    return true;
}

// Whether two files hold the same bytes.
bool sameContents(const std::string& a, const std::string& b) {
    std::error_code ec1, ec2;
    if (fs::file_size(a, ec1) != fs::file_size(b, ec2) || ec1 || ec2) return false;
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    if (!fa || !fb) return false;
    std::array<char, 4096> ba{}, bb{};
    for (;;) {
        fa.read(ba.data(), ba.size());
        fb.read(bb.data(), bb.size());
        if (fa.gcount() != fb.gcount()) return false;
        if (!std::equal(ba.begin(), ba.begin() + fa.gcount(), bb.begin())) return false;
        if (fa.gcount() == 0 || !fa || !fb) return fa.eof() && fb.eof();
    }
}

}  // namespace

std::string userDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0') return std::string(xdg) + "/zeltorix";
    return homeDir() + "/.local/share/zeltorix";
}

std::string userStateDir() {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg != nullptr && *xdg != '\0') return std::string(xdg) + "/zeltorix";
    return homeDir() + "/.local/state/zeltorix";
}

std::string findDataFile(const std::string& name, const std::string& programDataDir) {
    if (name.empty()) return {};
    if (name.find_first_of("/\\") != std::string::npos) {
        const std::string path = plat::resolvePath(name);
        return plat::fileExists(path) ? path : std::string();
    }
    const std::string dirs[] = {".", userDataDir(), programDataDir};
    for (const std::string& dir : dirs) {
        if (dir.empty()) continue;
        const std::string path = plat::resolvePath(dir == "." ? name : dir + "/" + name);
        if (plat::fileExists(path)) return path;
    }
    return {};
}

std::string writableCopy(const std::string& path) {
    return writableCopy(path, userCanWriteInPlace);
}

std::string writableCopy(const std::string& path,
                         const std::function<bool(const std::string&)>& userCanWrite) {
    if (path.empty()) return path;
    const std::string source = plat::resolvePath(path);
    if (!plat::fileExists(source) || userCanWrite(source)) return path;

    const std::string dir = userDataDir();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return path;
    const std::string name = fs::path(source).filename().string();
    if (name.empty()) return path;
    // A copy made earlier serves only while it still holds what the library was read from:
    // records written into a file other than the one in memory would not match the slots.
    // An edited copy is never overwritten; the path stays and the write reports its failure.
    const std::string existing = plat::resolvePath(dir + "/" + name);
    if (plat::fileExists(existing)) return sameContents(existing, source) ? existing : path;
    const std::string target = dir + "/" + name;
    return copyWhole(source, target) ? target : path;
}

}  // namespace zx
