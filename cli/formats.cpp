// The table of picture formats and the lists the help and the messages take from it.
#include "cli/formats.h"

#include "cli/picture.h"
#include "platform/ascii.h"

namespace cli {

namespace {

// The order of the rows matters: the first is the default, and every list shows them in this
// order. Names and extensions must be in lower case here, since the lookup lowers its argument but
// not the table.
const PictureFormat kFormats[] = {
    {"svg", ".svg", PictureKind::kVector, writeSvg},
    {"pdf", ".pdf", PictureKind::kVector, writePdf},
    {"png", ".png", PictureKind::kRaster, writePng},
};

}  // namespace

std::span<const PictureFormat> pictureFormats() { return kFormats; }

const PictureFormat& defaultPictureFormat() { return kFormats[0]; }

const PictureFormat* findPictureFormat(const std::string& nameOrExtension) {
    std::string name = plat::asciiLower(nameOrExtension);
    // One leading dot is dropped, so ".PNG" and "png" both end as "png"; "..png" keeps a dot and
    // matches no row.
    if (!name.empty() && name[0] == '.') name.erase(0, 1);
    if (name.empty()) return nullptr;
    for (const PictureFormat& f : kFormats)
        if (name == f.name || "." + name == f.extension) return &f;
    return nullptr;
}

std::string formatName(const PictureFormat& format) { return format.name; }

std::string formatExtension(const PictureFormat& format) { return format.extension; }

std::string formatTitle(const PictureFormat& format) { return plat::asciiUpper(format.name); }

std::string listPictureFormats(std::string (*item)(const PictureFormat&), const std::string& separator,
                               const std::string& lastSeparator, std::optional<PictureKind> kind) {
    std::vector<std::string> items;
    for (const PictureFormat& f : kFormats)
        if (!kind || f.kind == *kind) items.push_back(item(f));
    std::string text;
    for (size_t k = 0; k < items.size(); ++k) {
        // With three items the second gets separator and the third lastSeparator; with two,
        // lastSeparator alone is used. When no format is of the kind, the text stays empty.
        if (k > 0) text += k + 1 == items.size() ? lastSeparator : separator;
        text += items[k];
    }
    return text;
}

}  // namespace cli
