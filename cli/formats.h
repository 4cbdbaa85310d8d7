// The picture formats export writes, one row each: a new format is one row in formats.cpp
// and one writer. The help text, the messages and (checked by a test) the man page list
// the formats from this table.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cli {

struct PictureSpec;
struct PictureSegment;

// A vector format keeps the lines as lines at any size; a raster one is drawn in pixels,
// width times --dpi, and is bounded in size.
enum class PictureKind { kVector, kRaster };

// Draws the segments on the picture's background and returns the file's bytes in out; false
// with the reason.
using PictureWriter = bool (*)(const PictureSpec& spec, const std::vector<PictureSegment>& segments,
                               std::string& out, std::string& error);

struct PictureFormat {
    const char* name;       // as --format takes it, and as the help lists it
    const char* extension;  // of the files written, with its dot; also read from -o
    PictureKind kind;
    PictureWriter write;
};

// The formats, the default (used when neither --format nor the output's extension names one)
// first.
std::span<const PictureFormat> pictureFormats();
const PictureFormat& defaultPictureFormat();
// The format of a --format value or of an extension (a leading dot allowed), in any case;
// nullptr when no format has it.
const PictureFormat* findPictureFormat(const std::string& nameOrExtension);

// How a list shows each format: its name ("svg"), its extension (".svg"), its title, the
// name in capitals as a sentence names it ("SVG").
std::string formatName(const PictureFormat& format);
std::string formatExtension(const PictureFormat& format);
std::string formatTitle(const PictureFormat& format);
// The formats (those of one kind when given), each as item shows it, joined by separator and
// the last by lastSeparator: listPictureFormats(formatName, ", ", " or ") is "svg, pdf or png".
std::string listPictureFormats(std::string (*item)(const PictureFormat&), const std::string& separator,
                               const std::string& lastSeparator, std::optional<PictureKind> kind = {});

}  // namespace cli
