// Keeping unsaved work when the run ends, by the user or by a fault: the Drawing goes to a
// new file in the user's state directory, and standard error says where.
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "editor/app/app.h"
#include "editor/core/datapath.h"
#include "editor/core/editor.h"
#include "editor/core/unsaved.h"
#include "editor/files/picimage.h"
#include "platform/faultkeep.h"
#include "platform/files.h"
#include "platform/printable_name.h"
#include "platform/userdirs.h"

namespace zx {

namespace {

// The last part of the drawing's name (it may be a path) in letters, digits, '-', '_' and
// '.' alone; "untitled" when there is none.
std::string recoveryStem(const std::string& drawingName) {
    const size_t cut = drawingName.find_last_of("/\\:");
    const std::string last = cut == std::string::npos ? drawingName : drawingName.substr(cut + 1);
    std::string stem;
    for (char c : last) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        stem.push_back(plain ? c : '_');
    }
    return stem.empty() || stem.find_first_not_of('.') == std::string::npos ? "untitled" : stem;
}

}  // namespace

std::string recoveryFileName(const std::string& drawingName, std::time_t when, int attempt) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = recoveryStem(drawingName) + "-" + stamp;
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name + kPicExtension;
}

namespace {

constexpr int kAttempts = 100;

// The first of the file's names that no file has yet; empty when none.
std::string freeRecoveryPath(const std::string& dir, const std::string& drawingName, std::time_t when) {
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        const std::string path = dir + "/" + recoveryFileName(drawingName, when, attempt);
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) return path;  // never over an earlier recovery
    }
    return {};
}

std::string writtenLine(const std::string& path) {
    return "zeltorix: the unsaved drawing was written to " + plat::printableName(path) + "\n";
}
std::string failedLine(const std::string& dir) {
    return "zeltorix: the unsaved drawing could not be written to " + plat::printableName(dir) + "\n";
}

}  // namespace

std::string keepUnsavedDrawing(const Editor& ed) {
    if (!drawingChanged(ed)) return {};
    const std::string dir = userStateDir();
    const std::time_t now = std::time(nullptr);
    if (plat::makeUserDirectories(dir)) {
        const std::string path = freeRecoveryPath(dir, ed.settings.drawingName, now);
        if (!path.empty() && writePicFile(path, ed.drawing)) {
            std::fputs(writtenLine(path).c_str(), stderr);
            return path;
        }
    }
    std::fputs(failedLine(dir).c_str(), stderr);
    return {};
}

void nameRecoveryFileAhead(const Editor& ed) {
    plat::FaultFile file;
    const std::string dir = userStateDir();
    file.directories = plat::directoriesDownTo(dir);  // for the handler to make when missing
    file.path = freeRecoveryPath(dir, ed.settings.drawingName, std::time(nullptr));
    if (file.path.empty()) return;
    file.written = writtenLine(file.path);
    file.failed = failedLine(dir);
    plat::nameFaultFile(file);
}

FaultWatch::FaultWatch(const Editor& ed) {
    plat::watchBlockOnFault(ed.drawing.image.data(), ed.unchangedImage.data(), ed.drawing.image.size());
}

FaultWatch::~FaultWatch() { plat::watchBlockOnFault(nullptr, nullptr, 0); }

}  // namespace zx
