// Drawing images on disk and the merge of one image into another.
#include "editor/files/picimage.h"

#include <algorithm>
#include <vector>

#include "platform/ascii.h"
#include "platform/files.h"

namespace zx {

bool hasPicExtension(const std::string& path) { return hasExtension(path, kPicExtension); }

bool hasExtension(const std::string& path, const std::string& ext) {
    return plat::endsWithIgnoringCase(path, ext);
}

PicResult decodePicImage(const uint8_t* bytes, size_t size, Drawing& out, std::string* problem) {
    if (size < static_cast<size_t>(Drawing::kImageSize)) return PicResult::kShort;
    Drawing image;
    std::copy(bytes, bytes + Drawing::kImageSize, image.image.begin());
    const std::string why = image.problem();
    if (!why.empty()) {
        if (problem != nullptr) *problem = why;
        return PicResult::kDamaged;
    }
    out = image;
    return PicResult::kOk;
}

PicResult readPicFile(const std::string& path, Drawing& out) {
    // Only an ordinary file: opening a pipe or a device could block or read without end.
    if (!plat::fileExists(path)) return PicResult::kCannotOpen;
    plat::File file;
    if (!file.open(path)) return PicResult::kCannotOpen;
    std::vector<uint8_t> bytes(Drawing::kImageSize);
    size_t got = 0;
    const bool read = file.readBlock(bytes.data(), bytes.size(), got);
    file.close();
    if (!read) return PicResult::kShort;
    return decodePicImage(bytes.data(), got, out);
}

bool writePicFile(const std::string& path, const Drawing& drawing) {
    return plat::writeFileAtomically(path, drawing.image.data(), drawing.image.size());
}

// Each merge copies src first when it is dst itself, so that what is appended is what was
// there before the merge began.

void mergeLines(Drawing& dst, const Drawing& src, MergeReport& report) {
    if (&dst == &src) {
        const Drawing copy = src;
        mergeLines(dst, copy, report);
        return;
    }
    for (int i = 1; i <= src.lineCount(); ++i) {
        const int n = dst.lineCount();
        if (n >= Drawing::kMaxLines) {
            report.tooManyLines = true;
            return;
        }
        dst.setLine(n + 1, src.line(i));  // unchanged, its orientation code included
        dst.setLineCount(static_cast<int16_t>(n + 1));
    }
}

void mergeSymbols(Drawing& dst, const Drawing& src, MergeReport& report) {
    if (&dst == &src) {
        const Drawing copy = src;
        mergeSymbols(dst, copy, report);
        return;
    }
    for (int i = 1; i <= src.symbolCount(); ++i) {
        const int n = dst.symbolCount();
        if (n >= Drawing::kMaxSymbols) {
            report.tooManySymbols = true;
            return;
        }
        dst.setSymbol(n + 1, src.symbol(i));  // its slot number now means the loaded library's
        dst.setSymbolCount(static_cast<int16_t>(n + 1));
    }
}

void mergeLabels(Drawing& dst, const Drawing& src, MergeReport& report) {
    if (&dst == &src) {
        const Drawing copy = src;
        mergeLabels(dst, copy, report);
        return;
    }
    // The character limit is tested with the file's own indexes: after label i the Drawing's
    // next free index would be base + textStart(i + 1) - 1.
    const int base = dst.nextFreeIndex();
    for (int i = 1; i <= src.labelCount(); ++i) {
        if (dst.labelCount() >= Drawing::kMaxLabels) {
            report.tooManyLabels = true;
            return;
        }
        if (src.label(i + 1).textStart + base - 1 > Drawing::kMaxChars) return;
        const Label l = src.label(i);
        dst.appendLabel(l.x, l.y, l.scale, src.labelText(i));
    }
}

}  // namespace zx
