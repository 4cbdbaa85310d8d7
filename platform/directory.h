// DOS-like directory services: find first / find next over a wildcard mask, path expansion
// and splitting, free space.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// DOS error codes that the search reports.
enum DosError { kDosOk = 0, kDosFileNotFound = 2, kDosPathNotFound = 3, kDosNoMoreFiles = 18 };

// DOS wildcard match of a file name against a mask, without regard to case:
// '?' matches one character (or none at the end of the name or extension part),
// '*' the rest of the name or extension part; "*.*" matches every name, with or without a dot.
// Both are split at their last dot; a mask without a dot has an empty extension, so "*" (like
// "*.") matches only names without one. Names longer than 8.3 follow the same rule.
bool dosMatch(const std::string& mask, const std::string& name);

class DirSearch {
public:
    // mask: a path whose last component may hold '*' and '?'. Only ordinary files are found
    // (no directories, no names starting with '.'), in the order the directory lists them.
    // The directory part is matched without regard to case; kDosPathNotFound when it does
    // not exist, kDosNoMoreFiles when nothing matches.
    int findFirst(const std::string& mask, std::string& name);
    int findNext(std::string& name);

private:
    std::vector<std::string> names_;
    size_t next_ = 0;
};

// The path in its full form: absolute, '\' turned into '/', "." and ".." folded, existing
// directories matched without regard to case. A trailing mask component is kept. A leading
// drive letter ("B:", "C:\") stands for the root "/" (see toLinuxPath).
std::string expandPath(const std::string& path);

// Splits into directory (with its closing '/'), name and extension (with its dot): the last
// dot of the last component; a dot in front of it belongs to the name (".profile").
void splitPath(const std::string& path, std::string& dir, std::string& name, std::string& ext);

// Free bytes on the file system that holds path; -1 when it cannot be asked.
int64_t diskFree(const std::string& path);

}  // namespace plat
