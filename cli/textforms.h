// The text forms of the four binary files: dump (bytes to text) and load (text to bytes).
// A dump refuses a damaged file with a message saying what is wrong; a load refuses a text
// that does not describe a file. load(dump(file)) gives the file's bytes back whole, except
// that a drawing's stale bytes (slots beyond the counts, the pool beyond its last character,
// bytes after the image) are kept only when asked for; they load back as zero bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cli/textform.h"
#include "editor/core/drawing.h"

namespace cli {

enum class FileKind { kUnknown, kDrawing, kObject, kLibrary, kFont };

// The kind named by a file's extension (.PIC, .OBJ, .SYM, .fon, in any case).
FileKind kindOfPath(const std::string& path);
// The kind named by a --type value (pic, obj, sym, fon) or a text form's header word
// (drawing, object, library, font).
FileKind kindOfName(const std::string& name);
const char* formName(FileKind kind);  // the header word

struct DumpOptions {
    bool stale = false;  // drawings: keep the stale bytes too
};

bool dumpDrawing(const std::vector<uint8_t>& bytes, const DumpOptions& opt, std::string& text,
                 std::string& error);
bool dumpObject(const std::vector<uint8_t>& bytes, std::string& text, std::string& error);
bool dumpLibrary(const std::vector<uint8_t>& bytes, std::string& text, std::string& error);
bool dumpFont(const std::vector<uint8_t>& bytes, std::string& text, std::string& error);
bool dumpFile(FileKind kind, const std::vector<uint8_t>& bytes, const DumpOptions& opt, std::string& text,
              std::string& error);

// records: the parsed text, its header first.
bool loadDrawing(const std::vector<TextRecord>& records, std::vector<uint8_t>& bytes, std::string& error);
bool loadObject(const std::vector<TextRecord>& records, std::vector<uint8_t>& bytes, std::string& error);
bool loadLibrary(const std::vector<TextRecord>& records, std::vector<uint8_t>& bytes, std::string& error);
bool loadFont(const std::vector<TextRecord>& records, std::vector<uint8_t>& bytes, std::string& error);
// The whole text: its header says which kind it is.
bool loadText(const std::string& text, FileKind& kind, std::vector<uint8_t>& bytes, std::string& error);

// Bytes after the end of what a file's format holds, as "trailing hex=..." records.
void writeTrailing(std::string& out, const std::vector<uint8_t>& bytes, size_t from);
bool readTrailing(const TextRecord& r, std::vector<uint8_t>& tail, std::string& error);

}  // namespace cli
