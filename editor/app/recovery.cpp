// Keeping unsaved work when the run ends without the user's Exit: the Drawing goes to a new
// file in the user's state directory, and standard error says where.
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "editor/app/app.h"
#include "editor/core/datapath.h"
#include "editor/core/editor.h"
#include "editor/core/unsaved.h"
#include "editor/files/picimage.h"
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

std::string keepUnsavedDrawing(const Editor& ed) {
    if (!drawingChanged(ed)) return {};
    const std::string dir = userStateDir();
    const std::time_t now = std::time(nullptr);
    if (plat::makeUserDirectories(dir)) {
        for (int attempt = 1; attempt <= 100; ++attempt) {
            const std::string path = dir + "/" + recoveryFileName(ed.settings.drawingName, now, attempt);
            struct stat st;
            if (lstat(path.c_str(), &st) == 0) continue;  // never over an earlier recovery
            if (!writePicFile(path, ed.drawing)) break;
            std::fprintf(stderr, "zeltorix: the unsaved drawing was written to %s\n", plat::printableName(path).c_str());
            return path;
        }
    }
    std::fprintf(stderr, "zeltorix: the unsaved drawing could not be written to %s\n", plat::printableName(dir).c_str());
    return {};
}

}  // namespace zx
