// Drawing images on disk and the merge of one image into another.
#include "editor/files/picimage.h"

#include "platform/files.h"

namespace zx {

bool hasPicExtension(const std::string& path) { return hasExtension(path, kPicExtension); }

bool hasExtension(const std::string& path, const std::string& ext) {
    if (path.size() < ext.size()) return false;
    const size_t at = path.size() - ext.size();
    for (size_t k = 0; k < ext.size(); ++k) {
        char c = path[at + k];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != ext[k]) return false;
    }
    return true;
}

PicResult readPicFile(const std::string& path, Drawing& out) {
    // Only an ordinary file: opening a pipe or a device could block or read without end.
    if (!plat::fileExists(path)) return PicResult::kCannotOpen;
    plat::File file;
    if (!file.open(path)) return PicResult::kCannotOpen;
    file.setRecordSize(Drawing::kImageSize);
    Drawing image;
    const bool whole = file.readRecord(image.image.data());
    file.close();
    if (!whole) return PicResult::kShort;
    if (!image.isSound()) return PicResult::kDamaged;
    out = image;
    return PicResult::kOk;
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
