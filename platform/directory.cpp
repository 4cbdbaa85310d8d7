// Directory search with DOS wildcards, path expansion and splitting, free space.
#include "platform/directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>

#include "platform/ascii.h"
#include "platform/files.h"

namespace plat {

namespace {

// Base and extension at the last dot; a dot in front (a dot file) belongs to the base.
void splitAtDot(const std::string& s, std::string& base, std::string& ext) {
    size_t dot = s.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        base = s;
        ext.clear();
    } else {
        base = s.substr(0, dot);
        ext = s.substr(dot + 1);
    }
}

// One part (base or extension) as DOS compares it: the name is padded with blanks, which
// '?' matches and nothing else does; '*' matches whatever is left of the part.
bool matchPart(const std::string& mask, const std::string& name) {
    size_t i = 0;
    for (; i < mask.size(); ++i) {
        char m = mask[i];
        if (m == '*') return true;
        if (i >= name.size()) {
            if (m != '?') return false;
            continue;
        }
        if (m != '?' && asciiUpper(m) != asciiUpper(name[i])) return false;
    }
    return i >= name.size();
}

bool isRegularEntry(const std::string& dir, const dirent* e) {
    if (e->d_type == DT_REG) return true;
    if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) return false;
    struct stat st;
    return stat((dir + e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDir(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool dosMatch(const std::string& mask, const std::string& name) {
    std::string maskBase, maskExt, nameBase, nameExt;
    splitAtDot(mask, maskBase, maskExt);
    splitAtDot(name, nameBase, nameExt);
    return matchPart(maskBase, nameBase) && matchPart(maskExt, nameExt);
}

int DirSearch::findFirst(const std::string& mask, std::string& name) {
    names_.clear();
    next_ = 0;
    std::string p = toLinuxPath(mask);
    size_t slash = p.rfind('/');
    std::string dir = slash == std::string::npos ? "" : resolvePath(p.substr(0, slash + 1));
    std::string pattern = slash == std::string::npos ? p : p.substr(slash + 1);
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return kDosPathNotFound;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        if (!dosMatch(pattern, e->d_name)) continue;
        if (!isRegularEntry(dir, e)) continue;
        names_.emplace_back(e->d_name);
    }
    closedir(d);
    return findNext(name);
}

int DirSearch::findNext(std::string& name) {
    if (next_ >= names_.size()) return kDosNoMoreFiles;
    name = names_[next_++];
    return kDosOk;
}

std::string expandPath(const std::string& path) {
    std::string p = toLinuxPath(path);
    if (p.empty() || p[0] != '/') {
        char buf[4096];
        if (getcwd(buf, sizeof buf) != nullptr) {
            std::string cwd = buf;
            p = p.empty() ? cwd : (cwd == "/" ? cwd : cwd + "/") + p;
        }
    }
    bool absolute = !p.empty() && p[0] == '/';
    bool endsInDirectory = !p.empty() && p.back() == '/';  // keeps its closing '/'
    bool allDirectories = endsInDirectory;                 // also after a closing "." or ".."

    // Split and fold "." and ".."; ".." at the root stays at the root.
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        std::string part = p.substr(i, j - i);
        bool lastPart = j == p.size();
        if (part == "." || part == "..") {
            if (part == ".." && !parts.empty() && (absolute || parts.back() != ".."))
                parts.pop_back();
            else if (part == ".." && !absolute)
                parts.push_back(part);
            if (lastPart) {
                endsInDirectory = false;  // it names the folded directory itself
                allDirectories = true;
            }
        } else if (!part.empty()) {
            parts.push_back(part);
            if (lastPart) allDirectories = false;
        }
        i = j + 1;
    }

    // Directory components take the case they have on disk; the last one (a name or a mask)
    // is kept as typed unless the path ends in a separator.
    std::string out = absolute ? "/" : "";
    size_t directories = allDirectories ? parts.size() : (parts.empty() ? 0 : parts.size() - 1);
    bool resolving = true;
    for (size_t k = 0; k < parts.size(); ++k) {
        std::string part = parts[k];
        if (k < directories && resolving && part != "..") {
            std::string r = resolvePath(out + part + "/");
            if (isDir(r))
                part = r.substr(out.size(), r.size() - out.size() - 1);
            else
                resolving = false;
        }
        out += part;
        if (k + 1 < parts.size() || endsInDirectory) out += '/';
    }
    return out;
}

void splitPath(const std::string& path, std::string& dir, std::string& name, std::string& ext) {
    size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos && path.size() >= 2 && path[1] == ':') cut = 1;  // "B:NAME"
    size_t start = cut == std::string::npos ? 0 : cut + 1;
    dir = path.substr(0, start);
    std::string last = path.substr(start);
    size_t dot = last.rfind('.');
    if (last == "." || last == ".." || dot == std::string::npos || dot == 0) {
        name = last;
        ext.clear();
    } else {
        name = last.substr(0, dot);
        ext = last.substr(dot);
    }
}

int64_t diskFree(const std::string& path) {
    std::string p = path.empty() ? std::string(".") : resolvePath(path);
    struct statvfs vfs;
    if (statvfs(p.c_str(), &vfs) != 0) return -1;
    unsigned long long blocks = vfs.f_bavail;
    unsigned long long size = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
    constexpr unsigned long long kMax = static_cast<unsigned long long>(std::numeric_limits<int64_t>::max());
    if (size != 0 && blocks > kMax / size) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(blocks * size);
}

}  // namespace plat
