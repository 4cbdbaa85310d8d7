// The .SYM record layout, reading a whole library file, the sorted index and name lookup.
#include "editor/core/library.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/files.h"

namespace zx {

namespace {

// Converts symbol records between file bytes and SymbolDef, and loads a whole library through that
// conversion. readLibraryFile decodes record after record into slots of its own, moves them into
// the library, then has sortSymbolIndex rebuild the index. Sorting moves slot numbers only, so a
// symbol keeps its slot and with it its record in the file. findSymbol scans the slots directly
// and does not need the index.
constexpr int kNameAt = 0;         // length byte, then 2 characters
constexpr int kDescriptionAt = 3;  // length byte, then 25 characters
constexpr int kLineCountAt = 29;
// The entries fill the record to its end: 31 + 30 * 8 = 271.
constexpr int kLinesAt = 31;  // 30 entries of 8 bytes
constexpr size_t kNameMax = 2;
constexpr size_t kDescriptionMax = 25;
constexpr int kLineMax = 30;

// Low byte first, and signed: the bytes 0xFF 0xFF give -1.
int16_t getWord(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }

void putWord(uint8_t* p, int16_t v) {
    const uint16_t u = static_cast<uint16_t>(v);
    p[0] = static_cast<uint8_t>(u & 0xff);
    p[1] = static_cast<uint8_t>(u >> 8);
}

// The length byte comes from the file and may exceed the field: a name length of 9 still yields 2
// characters, so the read never runs into the next field.
std::string getText(const uint8_t* p, size_t max) {
    const size_t n = std::min<size_t>(p[0], max);
    return std::string(reinterpret_cast<const char*>(p + 1), n);
}

// Writes only the length and the characters kept; the rest of the field must have been cleared by
// the caller.
void putText(uint8_t* p, const std::string& s, size_t max) {
    const size_t n = std::min(s.size(), max);
    p[0] = static_cast<uint8_t>(n);
    std::memcpy(p + 1, s.data(), n);
}

// Names ordered by character code, a prefix before the longer name.
bool nameBefore(const std::string& a, const std::string& b) {
    // Plain char may be signed, which would put codes above 127 before the letters.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

}  // namespace

void decodeSymbolRecord(const uint8_t* record, SymbolDef& out) {
    SymbolDef def;
    def.name = getText(record + kNameAt, kNameMax);
    def.description = getText(record + kDescriptionAt, kDescriptionMax);
    // A stored count of -1 becomes 0 and one of 45 becomes 30, so loops up to lineCount stay
    // inside lines.
    def.lineCount = std::clamp<int16_t>(getWord(record + kLineCountAt), 0, kLineMax);
    // Entries beyond lineCount are decoded as well, so that encoding can write them back.
    for (int e = 0; e < kLineMax; ++e) {
        const uint8_t* p = record + kLinesAt + 8 * e;
        SymbolLine& l = def.lines[e];
        l.x1 = getWord(p);
        l.y1 = getWord(p + 2);
        l.x2 = getWord(p + 4);
        l.y2 = getWord(p + 6);
    }
    out = std::move(def);
}

void encodeSymbolRecord(const SymbolDef& def, uint8_t* record) {
    std::memset(record, 0, SymbolLibrary::kRecordSize);
    putText(record + kNameAt, def.name, kNameMax);
    putText(record + kDescriptionAt, def.description, kDescriptionMax);
    putWord(record + kLineCountAt, std::clamp<int16_t>(def.lineCount, 0, kLineMax));
    // All 30 entries as the definition holds them: a removed symbol (lineCount 0) keeps its
    // line bytes in the file, and a record rewritten for a new name or description keeps
    // what it held beyond lineCount.
    for (int e = 0; e < kLineMax; ++e) {
        uint8_t* p = record + kLinesAt + 8 * e;
        const SymbolLine& l = def.lines[e];
        putWord(p, l.x1);
        putWord(p + 2, l.y1);
        putWord(p + 4, l.x2);
        putWord(p + 6, l.y2);
    }
}

// Checks the raw bytes, since the clamping in decodeSymbolRecord hides these faults. Only the
// first problem found is reported, in the order name, description, line count.
std::string symbolRecordProblem(const uint8_t* record) {
    const int name = record[kNameAt], description = record[kDescriptionAt];
    const int lines = getWord(record + kLineCountAt);
    if (name > static_cast<int>(kNameMax))
        return "has a name of " + std::to_string(name) + " characters (at most 2)";
    if (description > static_cast<int>(kDescriptionMax))
        return "has a description of " + std::to_string(description) + " characters (at most 25)";
    if (lines < 0 || lines > kLineMax) return "has a line count of " + std::to_string(lines) + " (0 to 30)";
    return "";
}

// For a name of 2 characters, no description and 3 lines, the marked bytes are 0 to 2, 3, 29 to 30
// and 31 to 54.
std::vector<bool> symbolRecordFields(const SymbolDef& def) {
    std::vector<bool> m(SymbolLibrary::kRecordSize, false);
    auto mark = [&m](size_t from, size_t n) { std::fill(m.begin() + from, m.begin() + from + n, true); };
    mark(kNameAt, 1 + std::min(def.name.size(), kNameMax));
    mark(kDescriptionAt, 1 + std::min(def.description.size(), kDescriptionMax));
    mark(kLineCountAt, 2);
    mark(kLinesAt, 8 * static_cast<size_t>(std::clamp<int>(def.lineCount, 0, kLineMax)));
    return m;
}

bool readLibraryFile(const std::string& path, SymbolLibrary& lib) {
    plat::File f;
    if (!f.open(path)) return false;
    f.setRecordSize(SymbolLibrary::kRecordSize);
    const long records = f.recordCount();
    if (records < 0) return false;
    // Records past the hundredth are ignored without counting as a failure.
    const int count = static_cast<int>(std::min<long>(records, SymbolLibrary::kSlots));

    // Read into a fresh set of slots so that a failure part-way leaves lib whole.
    std::array<SymbolDef, SymbolLibrary::kSlots + 1> slots{};
    std::vector<uint8_t> record(SymbolLibrary::kRecordSize);
    for (int k = 1; k <= count; ++k) {
        if (!f.readRecord(record.data())) return false;
        decodeSymbolRecord(record.data(), slots[k]);
    }
    f.close();

    // The library is changed only from here on, when nothing can return false any more. The count
    // must be set before sorting, which reads it.
    lib.slots = std::move(slots);
    lib.count = static_cast<int16_t>(count);
    sortSymbolIndex(lib);
    return true;
}

// Entries past count become 0, which is no valid slot. Equal names stay in slot order, and free
// slots within count come first, as an empty name precedes every other.
void sortSymbolIndex(SymbolLibrary& lib) {
    const int n = std::clamp<int>(lib.count, 0, SymbolLibrary::kSlots);
    lib.sortedIndex.fill(0);
    for (int p = 1; p <= n; ++p) lib.sortedIndex[p] = static_cast<int16_t>(p);
    std::stable_sort(lib.sortedIndex.begin() + 1, lib.sortedIndex.begin() + 1 + n,
                     [&lib](int16_t a, int16_t b) { return nameBefore(lib.slots[a].name, lib.slots[b].name); });
}

// The name is cut to 2 characters as in the file, so "R12" finds "R1". The lowest slot wins among
// duplicates, an empty name finds the first free slot within count, and 0 means not found.
int16_t findSymbol(const SymbolLibrary& lib, const std::string& name) {
    const std::string key = name.substr(0, std::min<size_t>(name.size(), kNameMax));
    const int n = std::clamp<int>(lib.count, 0, SymbolLibrary::kSlots);
    for (int k = 1; k <= n; ++k)
        if (lib.slots[k].name == key) return static_cast<int16_t>(k);
    return 0;
}

}  // namespace zx
