// Where the data files are found, and a writable place for a library the user edits.
#include "editor/core/datapath.h"

#include "platform/files.h"
#include "platform/userdirs.h"

#ifndef ZELTORIX_INSTALL_DATA_DIR
#define ZELTORIX_INSTALL_DATA_DIR "/usr/local/share/zeltorix"
#endif

namespace zx {

namespace {

std::string fileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool hasDirectoryPart(const std::string& name) { return name.find_first_of("/\\") != std::string::npos; }

}  // namespace

std::string userDataDir() { return plat::userDataHome() + "/zeltorix"; }

std::vector<std::string> dataFilePlaces(const std::string& name, const std::string& programDataDir) {
    if (name.empty()) return {};
    if (hasDirectoryPart(name)) return {name};
    std::vector<std::string> places = {name, userDataDir() + "/" + name};
    if (!programDataDir.empty()) places.push_back(programDataDir + "/" + name);
    return places;
}

std::string programDataDir() {
    const std::string dir = plat::programDirectory();
    if (dir.empty()) return ZELTORIX_INSTALL_DATA_DIR;
    if (plat::readableDirectory(dir + "/data")) return dir + "/data";
    const size_t slash = dir.rfind('/');
    return (slash == std::string::npos ? std::string(".") : dir.substr(0, slash)) + "/share/zeltorix";
}

std::string userStateDir() { return plat::userStateHome() + "/zeltorix"; }

std::string findDataFile(const std::string& name, const std::string& programDataDir) {
    for (const std::string& place : dataFilePlaces(name, programDataDir)) {
        const std::string path = plat::resolvePath(place);
        if (plat::fileExists(path)) return path;
    }
    return {};
}

std::string writableCopy(const std::string& path) {
    if (path.empty()) return path;
    const std::string source = plat::resolvePath(path);
    if (!plat::fileExists(source)) return path;

    const std::string dir = userDataDir();
    if (!plat::makeUserDirectories(dir)) return path;
    const std::string name = fileName(source);
    if (name.empty()) return path;
    // A copy made earlier serves only while it still holds what the library was read from:
    // records written into a file other than the one in memory would not match the slots.
    // An edited copy is never overwritten; the path stays and the write reports its failure.
    const std::string existing = plat::resolvePath(dir + "/" + name);
    if (plat::fileExists(existing)) return plat::sameContents(existing, source) ? existing : path;
    // The copy goes through the one atomic-write path: a copy cut short never stands in for
    // the library later.
    const std::string target = dir + "/" + name;
    return plat::copyFileAtomically(source, target) ? target : path;
}

std::string libraryWriteTarget(const std::string& path, const std::string& programDataDir) {
    if (path.empty()) return path;
    // Any other library is changed where the user finds it: a record write needs only the
    // file, and where that cannot be written the write fails with nothing changed.
    if (!plat::liesInDirectory(plat::resolvePath(path), programDataDir)) return path;
    const std::string target = writableCopy(path);
    return plat::liesInDirectory(plat::resolvePath(target), programDataDir) ? std::string() : target;
}

}  // namespace zx
