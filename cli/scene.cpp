// Loading the drawing, library and font for export and plot.
#include "cli/scene.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "cli/io.h"
#include "cli/textforms.h"
#include "editor/core/datapath.h"
#include "editor/files/picimage.h"
#include "platform/ascii.h"

namespace cli {

namespace {

// The file for a --library or --font value, or empty with error set.
std::string locate(const std::string& given, const std::string& fallback, const std::string& ext,
                   const char* what, std::string& error) {
    // An empty name takes the fallback, so "electron" or "linechar" comes into play only when the
    // user gave nothing.
    const std::string name = given.empty() ? fallback : given;
    // The extension test ignores case: "parts" becomes "parts.sym", while "PARTS.SYM" is kept as
    // it is.
    const std::string file = plat::endsWithIgnoringCase(name, ext) ? name : name + ext;
    const std::string path = zx::findDataFile(file, zx::programDataDir());
    if (path.empty()) {
        error = std::string(what) + " " + file + " not found (looked in the current directory, " +
                zx::userDataDir() + " and " + zx::programDataDir() + ")";
    }
    return path;
}

}  // namespace

// Fills scene.library first and scene.font second, stopping at the first failure. After false the
// library may already be replaced, so the scene must not be drawn from. scene.drawing is left
// alone; loadDrawingFile fills a drawing separately.
bool loadLibraryAndFont(const std::string& libraryName, const std::string& fontName, Scene& scene,
                        std::string& error) {
    const std::string libPath = locate(libraryName, "electron", ".sym", "symbol library", error);
    if (libPath.empty()) return false;
    if (!zx::readLibraryFile(libPath, scene.library)) {
        error = libPath + ": the symbol library cannot be read";
        return false;
    }
    const std::string fontPath = locate(fontName, "linechar", ".fon", "font", error);
    if (fontPath.empty()) return false;
    std::vector<uint8_t> bytes;
    std::string why;
    // The reason goes into its own string so that the message can put the path in front of it.
    if (!readInput(fontPath, bytes, why)) {
        error = fontPath + ": " + why;
        return false;
    }
    if (!zx::decodeFont(bytes, scene.font)) {
        error = fontPath + ": damaged font: " + std::to_string(bytes.size()) + " bytes, a font holds 4560";
        return false;
    }
    return true;
}

// Unlike the messages of loadLibraryAndFont, the "damaged drawing" text carries no path, so a
// caller that handles several files has to add the name itself.
bool loadDrawingFile(const std::string& path, zx::Drawing& out, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!readInput(path, bytes, error)) return false;
    // As the editor's LOAD reads it: the first 22,014 bytes, refused unless sound.
    std::string problem;
    const zx::PicResult read = zx::decodePicImage(bytes.data(), bytes.size(), out, &problem);
    if (read == zx::PicResult::kOk) return true;
    // A short file is reported by its actual size; any other refusal passes on the decoder's own
    // description in problem.
    error = "damaged drawing: " + (read == zx::PicResult::kShort
                                       ? std::to_string(bytes.size()) + " bytes long, a drawing holds 22014"
                                       : problem);
    return false;
}

}  // namespace cli
