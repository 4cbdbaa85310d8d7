// Reading and writing .PIC drawing images, pure of any screen work.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/core/drawing.h"

namespace zx {

// The extension of drawing files. Names are resolved without regard to case, so a file saved
// under it is found whatever case its name was later given.
inline constexpr const char* kPicExtension = ".PIC";
// Whether a path ends in the drawing-file extension, in any case.
bool hasPicExtension(const std::string& path);
// Whether a path ends in an extension given in capitals, in any case.
bool hasExtension(const std::string& path, const std::string& ext);

enum class PicResult { kOk, kCannotOpen, kShort, kDamaged };

// The drawing image in the first 22,014 of size bytes (what follows is not read); refuses an
// image that is not sound, saying why in problem when given. out is changed only on success.
PicResult decodePicImage(const uint8_t* bytes, size_t size, Drawing& out, std::string* problem = nullptr);
// Reads the first 22,014 bytes of the file, decoded as above.
PicResult readPicFile(const std::string& path, Drawing& out);
// Writes the whole image; the old file stays whole unless the new one was written completely.
bool writePicFile(const std::string& path, const Drawing& drawing);

// Merges src into dst within the editor's limits; reports which kinds did not fit.
struct MergeReport {
    bool tooManyLines = false;
    bool tooManySymbols = false;
    bool tooManyLabels = false;
};
void mergeLines(Drawing& dst, const Drawing& src, MergeReport& report);
void mergeSymbols(Drawing& dst, const Drawing& src, MergeReport& report);
void mergeLabels(Drawing& dst, const Drawing& src, MergeReport& report);

}  // namespace zx
