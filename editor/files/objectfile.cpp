// Object files: the selection turned into an object, its words, and reading them back.
#include "editor/files/objectfile.h"

#include <utility>

#include "editor/core/editor.h"
#include "platform/files.h"

namespace zx {

namespace {

// Keeps the low 16 bits of v and stores the low byte first: -2 becomes the bytes FE FF.
void putWord(std::vector<uint8_t>& out, int v) {
    const uint16_t u = static_cast<uint16_t>(static_cast<int16_t>(v));
    out.push_back(static_cast<uint8_t>(u & 0xff));
    out.push_back(static_cast<uint8_t>(u >> 8));
}

// Offset from the reference point, negative to its left or below: 120 against 150 gives -30. drobj
// adds the picked position back.
int16_t relative(int v, int reference) { return static_cast<int16_t>(v - reference); }

}  // namespace

Object objectFromSelection(const Drawing& d, const BoxSelection& box, int rx, int ry) {
    Object o;
    for (int i : box.lines) {
        const DrawingLine l = d.line(i);
        o.lines.push_back(
            {relative(l.x1, rx), relative(l.y1, ry), relative(l.x2, rx), relative(l.y2, ry), l.orientation});
    }
    for (int i : box.symbols) {
        const SymbolPlacement s = d.symbol(i);
        o.placements.push_back({relative(s.x, rx), relative(s.y, ry), s.symbol, s.orientation, s.scale});
    }
    for (int i : box.labels) {
        const Label l = d.label(i);
        // The last field, the characters' high bytes, stays empty, so encodeObject writes zeros
        // for them.
        o.labels.push_back({relative(l.x, rx), relative(l.y, ry), l.scale, d.labelText(i), {}});
    }
    return o;
}

// Three parts in fixed order, each a count word and then its elements; decodeObject relies on the
// same order. One line and nothing else takes 1 + 5 + 1 + 1 words, 16 bytes. An empty part still
// writes its count.
std::vector<uint8_t> encodeObject(const Object& o) {
    std::vector<uint8_t> out;
    putWord(out, static_cast<int>(o.lines.size()));
    for (const ObjectLine& l : o.lines) {
        for (int v : {l.x1, l.y1, l.x2, l.y2, l.orientation}) putWord(out, v);
    }
    putWord(out, static_cast<int>(o.placements.size()));
    for (const ObjectPlacement& p : o.placements) {
        for (int v : {p.x, p.y, p.symbol, p.orientation, p.scale}) putWord(out, v);
    }
    putWord(out, static_cast<int>(o.labels.size()));
    for (const ObjectLabel& l : o.labels) {
        // The casts give the braced list a single element type, which the range loop needs.
        for (int v : {static_cast<int>(l.x), static_cast<int>(l.y), static_cast<int>(l.scale),
                      static_cast<int>(l.text.size())})
            putWord(out, v);
        for (size_t k = 0; k < l.text.size(); ++k) {
            // A high string shorter than the text, or empty, counts as zeros. The unsigned casts
            // keep a character above 127 from spreading its sign into the high byte: 0x41 with
            // high byte 1 gives 0x0141.
            const int high = k < l.high.size() ? static_cast<unsigned char>(l.high[k]) : 0;
            putWord(out, static_cast<unsigned char>(l.text[k]) | (high << 8));
        }
    }
    return out;
}

bool writeObjectFile(const std::string& path, const Object& object) {
    const std::vector<uint8_t> bytes = encodeObject(object);
    return plat::writeFileAtomically(path, bytes.data(), bytes.size());
}

namespace {

// The words of the bytes in order; a word needs both its bytes.
class Words {
public:
    // Keeps only the pointer, so the bytes must outlive this reader.
    Words(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
    bool next(int16_t& w) {
        // at_ never passes size_, so the unsigned subtraction cannot wrap. A single odd byte at
        // the end is left unread.
        if (size_ - at_ < 2) return false;
        w = static_cast<int16_t>(static_cast<uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8)));
        at_ += 2;
        return true;
    }
    // A failure partway leaves the words already read consumed and stored in w, so callers drop
    // the whole element.
    bool next(int16_t* w, int n) {
        for (int k = 0; k < n; ++k)
            if (!next(w[k])) return false;
        return true;
    }
    size_t at() const { return at_; }

private:
    const uint8_t* bytes_;
    size_t size_;
    size_t at_ = 0;
};

// Decodes one part: its count, then its elements with element(k) reading element k (from
// 1); element gives false when the file ends inside it. False on damage, noted in out.
template <typename ReadElement>
bool decodePart(Words& in, ObjectPart part, DecodedObject& out, ReadElement element) {
    ObjectDamage& d = out.damage;
    // Noted before anything is read, so that damage at the count already names its part;
    // decodeObject clears the note when all is sound.
    d.part = part;
    int16_t n = 0;
    if (!in.next(n)) {
        d.kind = ObjectDamage::Kind::kEndsEarly;
        return false;
    }
    // Stored before the sign check, so a negative count is recorded too.
    out.counts[static_cast<int>(part)] = n;
    if (n < 0) {
        d.kind = ObjectDamage::Kind::kNegativeCount;
        d.value = n;
        return false;
    }
    for (int k = 1; k <= n; ++k) {
        if (!element(k)) {
            d.element = k;
            // An element that has already named its damage, such as a negative text length, keeps
            // that kind; otherwise the file ended inside it.
            if (d.kind == ObjectDamage::Kind::kNone) d.kind = ObjectDamage::Kind::kEndsEarly;
            return false;
        }
    }
    return true;
}

// An element of five words, a line or a placement, appended to out.
template <typename Element>
auto fiveWords(Words& in, std::vector<Element>& out) {
    // Both captures are references, so in and out must outlive the returned reader. The words fill
    // the fields in declaration order, the order encodeObject writes.
    return [&in, &out](int) {
        int16_t w[5];
        if (!in.next(w, 5)) return false;
        out.push_back({w[0], w[1], w[2], w[3], w[4]});
        return true;
    };
}

}  // namespace

DecodedObject decodeObject(const uint8_t* bytes, size_t size) {
    DecodedObject out;
    Object& o = out.object;
    Words in(bytes, size);
    // The && chain stops at the first damaged part. Elements decoded before the damage stay in the
    // object, and the parts after it are not read.
    const bool sound = decodePart(in, ObjectPart::kLines, out, fiveWords(in, o.lines)) &&
                       decodePart(in, ObjectPart::kPlacements, out, fiveWords(in, o.placements)) &&
                       decodePart(in, ObjectPart::kLabels, out, [&](int) {
                           int16_t w[4];
                           if (!in.next(w, 4)) return false;
                           // Caught here because the loop below would take a negative length as an
                           // empty text.
                           if (w[3] < 0) {
                               out.damage.kind = ObjectDamage::Kind::kNegativeLength;
                               out.damage.value = w[3];
                               return false;
                           }
                           ObjectLabel l{w[0], w[1], w[2], {}, {}};
                           std::string high;
                           for (int c = 0; c < w[3]; ++c) {
                               int16_t ch = 0;
                               if (!in.next(ch)) {
                                   // Tells damage in the characters from damage in the four
                                   // leading words. The partly read label is not stored.
                                   out.damage.text = true;
                                   return false;
                               }
                               const uint16_t u = static_cast<uint16_t>(ch);
                               l.text.push_back(static_cast<char>(u & 0xff));
                               high.push_back(static_cast<char>(u >> 8));
                           }
                           // High bytes are kept only when at least one is not zero; encodeObject
                           // writes the same words for an empty string as for all zeros.
                           if (high.find_first_not_of('\0') != std::string::npos) l.high = std::move(high);
                           o.labels.push_back(std::move(l));
                           return true;
                       });
    if (sound) out.damage = ObjectDamage{};
    // Counts the words consumed, including those of an element that broke off; after a sound
    // decode it is below size when bytes follow the last label.
    out.used = in.at();
    return out;
}

std::string describeDamage(const ObjectDamage& d) {
    // Indexed by ObjectPart, so the names must stay in the order of its values.
    static const char* const kNames[] = {"line", "symbol", "label"};
    const std::string kind = kNames[static_cast<int>(d.part)];
    const std::string element = kind + " " + std::to_string(d.element);
    switch (d.kind) {
        case ObjectDamage::Kind::kNone: return "";
        case ObjectDamage::Kind::kNegativeCount: return "the " + kind + " count is " + std::to_string(d.value);
        case ObjectDamage::Kind::kNegativeLength:
            return element + " has a text length of " + std::to_string(d.value);
        case ObjectDamage::Kind::kEndsEarly:
            // Elements are numbered from 1, so 0 means that the count itself could not be read.
            // Otherwise the text reads, for instance, "the file ends inside label 3's text".
            if (d.element == 0) return "the file ends before the " + kind + " count";
            return "the file ends inside " + element + (d.text ? "'s text" : "");
    }
    return "";
}

// True means only that the bytes were read. Damage is reported in out, which the caller must
// check, as drobj does for each part. On false out is unchanged.
bool readObjectFile(const std::string& path, DecodedObject& out) {
    std::vector<uint8_t> bytes;
    // Only an ordinary file: a pipe or a device could block or read without end.
    if (!plat::fileExists(path) || !plat::readWholeFile(path, bytes, kMaxObjectFileBytes)) return false;
    out = decodeObject(bytes);
    return true;
}

}  // namespace zx
