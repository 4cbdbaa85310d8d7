// The .OBJ object file: a piece of a drawing as 16-bit little-endian words, with coordinates
// relative to a reference point. In order: the line count and five words a line (x1, y1, x2,
// y2, orientation); the placement count and five words a placement (x, y, symbol,
// orientation, scale); the label count and, a label, x, y, scale, its length and one word a
// character (the code in the low byte). No header, nothing after the last element.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/drawing.h"
#include "platform/files.h"

namespace zx {
struct BoxSelection;

// The extension of object files; names are resolved without regard to case.
inline constexpr const char* kObjExtension = ".OBJ";

// The most that any drawing can take of each kind: a file that claims more is damaged.
inline constexpr int kMaxObjectLines = Drawing::kMaxLines;
inline constexpr int kMaxObjectPlacements = Drawing::kMaxSymbols;
inline constexpr int kMaxObjectLabels = Drawing::kMaxLabels;
inline constexpr int kMaxObjectLabelLength = Drawing::kMaxChars;

struct ObjectLine {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int16_t orientation = 0;
};

struct ObjectPlacement {
    int16_t x = 0, y = 0;
    int16_t symbol = 0, orientation = 0, scale = 10;
};

// A label's words before its characters.
struct ObjectLabelHead {
    int16_t x = 0, y = 0, scale = 1;
    int16_t length = 0;
};

struct ObjectLabel {
    int16_t x = 0, y = 0, scale = 1;
    std::string text;
};

struct Object {
    std::vector<ObjectLine> lines;
    std::vector<ObjectPlacement> placements;
    std::vector<ObjectLabel> labels;
};

// The selected elements of a box relative to the reference point (rx, ry), in list order;
// each label with its whole text.
Object objectFromSelection(const Drawing& drawing, const BoxSelection& box, int rx, int ry);

// The file's bytes for an object.
std::vector<uint8_t> encodeObject(const Object& object);

// Writes the object so that an old file of that name stays whole unless the new one was
// written completely; false on any failure.
bool writeObjectFile(const std::string& path, const Object& object);

// Reads an object file word by word, as an insertion needs it: each call reads one item and
// fails at the end of the file (a last odd byte included) or on a read error. Nothing is
// read beyond the file.
class ObjectReader {
public:
    bool open(const std::string& path);
    void close() { file_.close(); }

    // A count of lines, placements or labels that follow.
    bool readCount(int16_t& count) { return file_.readWord(count); }
    bool readLine(ObjectLine& line);
    bool readPlacement(ObjectPlacement& placement);
    bool readLabelHead(ObjectLabelHead& head);
    // length character words, each giving its low byte; length 0 to 300.
    bool readText(int length, std::string& text);

private:
    plat::File file_;
};

// Whether a count read from a file lies within 0 and what a drawing can hold.
inline bool plausibleCount(int count, int most) { return count >= 0 && count <= most; }

// The whole object at once; false when the file cannot be read or is damaged (a count or
// length beyond what a drawing can hold, or a file that ends early).
bool readObjectFile(const std::string& path, Object& out);

}  // namespace zx
