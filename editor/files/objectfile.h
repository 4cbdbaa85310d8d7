// The .OBJ object file: a piece of a drawing as 16-bit little-endian words, with coordinates
// relative to a reference point. In order: the line count and five words a line (x1, y1, x2,
// y2, orientation); the placement count and five words a placement (x, y, symbol,
// orientation, scale); the label count and, a label, x, y, scale, its length and one word a
// character (the code in the low byte). No header, nothing after the last element.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/drawing.h"

namespace zx {
struct BoxSelection;

// The extension of object files; names are resolved without regard to case.
inline constexpr const char* kObjExtension = ".OBJ";

// The most of each kind an object file can state: its counts and text lengths are words.
inline constexpr int kMaxObjectCount = 32767;
// The largest object file read: far beyond anything the editor writes (an object of every
// slot of a drawing image is under 26,000 bytes).
inline constexpr size_t kMaxObjectFileBytes = 1u << 20;

struct ObjectLine {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int16_t orientation = 0;
};

struct ObjectPlacement {
    int16_t x = 0, y = 0;
    int16_t symbol = 0, orientation = 0, scale = 10;
};

struct ObjectLabel {
    int16_t x = 0, y = 0, scale = 1;
    std::string text;  // the low byte of each character word
    // The high bytes of the character words, one each, when any is not zero (the editor
    // writes zeros and reads only the low bytes); empty otherwise.
    std::string high;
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

enum class ObjectPart { kLines, kPlacements, kLabels };

// What makes an object file damaged: a negative count or text length, or a file that ends
// before what its counts and lengths state (in the middle of a word too). Bytes after the
// last element are no damage; they are not part of the object.
struct ObjectDamage {
    enum class Kind { kNone, kNegativeCount, kNegativeLength, kEndsEarly };
    Kind kind = Kind::kNone;
    ObjectPart part = ObjectPart::kLines;
    int element = 0;    // the element (from 1) where the damage lies; 0: the part's count
    bool text = false;  // in that label's characters
    int value = 0;      // the negative count or length
};

// An object file's bytes decoded as far as they are sound.
struct DecodedObject {
    Object object;       // every element read whole before any damage, in file order
    int counts[3] = {};  // the counts as the file states them, where they were read
    ObjectDamage damage;
    size_t used = 0;  // the bytes the object takes; the rest follows it

    bool sound() const { return damage.kind == ObjectDamage::Kind::kNone; }
    int count(ObjectPart p) const { return counts[static_cast<int>(p)]; }
    // Whether every element of the part, as its count states, is in the file.
    bool whole(ObjectPart p) const { return sound() || damage.part > p; }
    // Whether the part's count was read and is not negative.
    bool counted(ObjectPart p) const { return whole(p) || (damage.part == p && damage.element > 0); }
};

// The one decoder of the format, for DROBJ, zeltorix-cli and every test.
DecodedObject decodeObject(const uint8_t* bytes, size_t size);
inline DecodedObject decodeObject(const std::vector<uint8_t>& bytes) {
    return decodeObject(bytes.data(), bytes.size());
}

// The damage in words, as "the file ends inside line 3" or "the symbol count is -3".
std::string describeDamage(const ObjectDamage& damage);

// Reads and decodes an object file; false when it cannot be opened or read, or is larger
// than kMaxObjectFileBytes.
bool readObjectFile(const std::string& path, DecodedObject& out);

}  // namespace zx
