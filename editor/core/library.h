// The SymbolLibrary in memory and its .SYM file of 271-byte records, record k = slot k.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zx {

struct SymbolLine {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct SymbolDef {
    std::string name;         // 0..2 characters; empty marks a free slot
    std::string description;  // 0..25 characters
    int16_t lineCount = 0;    // 0..30
    std::array<SymbolLine, 30> lines{};
};

struct SymbolLibrary {
    static constexpr int kSlots = 100;
    static constexpr int kRecordSize = 271;
    std::string libraryName;  // without extension, as given
    std::string filePath;     // the file the library was read from, written back to
    int16_t count = 0;
    std::array<SymbolDef, kSlots + 1> slots{};      // 1..100
    std::array<int16_t, kSlots + 1> sortedIndex{};  // positions 1..count
};

// One record to and from its 271 bytes. Decoding clamps lineCount to 0..30 and cuts name and
// description lengths to their fields. Encoding writes all 30 line entries whatever lineCount
// says; the bytes past the name's and the description's lengths are zero.
void decodeSymbolRecord(const uint8_t* record, SymbolDef& out);
void encodeSymbolRecord(const SymbolDef& def, uint8_t* record);
// What decoding would cut in a record (a name longer than 2 characters, a description longer
// than 25, a line count outside 0 to 30), as "has a name of 3 characters (at most 2)"; empty
// when the record decodes whole.
std::string symbolRecordProblem(const uint8_t* record);
// Which of a record's 271 bytes the decoded fields hold: the name and the description with
// their length bytes, the line count, and the lines up to lineCount.
std::vector<bool> symbolRecordFields(const SymbolDef& def);

// Reads a whole .SYM file into lib (slots, count, sorted index). On any failure lib is left
// exactly as it was. Does not touch libraryName or filePath.
bool readLibraryFile(const std::string& path, SymbolLibrary& lib);

void sortSymbolIndex(SymbolLibrary& lib);
int16_t findSymbol(const SymbolLibrary& lib, const std::string& name);

}  // namespace zx
