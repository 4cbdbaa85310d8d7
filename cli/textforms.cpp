// Choosing a text form by file name or header, and the records shared by every form.
#include "cli/textforms.h"

#include <cctype>

#include "platform/ascii.h"

namespace cli {

// Picks the kind of binary file from a path, a name or a text's header and passes the work to that
// kind's dump or load. Text going in is parsed once into records, the header decides the kind, and
// the loader gets the whole list with the header still at the front. The trailing helpers carry
// bytes beyond a format's own data as hex.
FileKind kindOfPath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory: 'v1.pic/plan' has no extension and is
    // unknown.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return FileKind::kUnknown;
    const std::string ext = plat::asciiLower(path.substr(dot + 1));
    if (ext == "pic") return FileKind::kDrawing;
    if (ext == "obj") return FileKind::kObject;
    if (ext == "sym") return FileKind::kLibrary;
    if (ext == "fon") return FileKind::kFont;
    return FileKind::kUnknown;
}

FileKind kindOfName(const std::string& name) {
    const std::string n = plat::asciiLower(name);
    if (n == "pic" || n == "drawing") return FileKind::kDrawing;
    if (n == "obj" || n == "object") return FileKind::kObject;
    if (n == "sym" || n == "library") return FileKind::kLibrary;
    if (n == "fon" || n == "font") return FileKind::kFont;
    return FileKind::kUnknown;
}

const char* formName(FileKind kind) {
    switch (kind) {
        case FileKind::kDrawing: return "drawing";
        case FileKind::kObject: return "object";
        case FileKind::kLibrary: return "library";
        case FileKind::kFont: return "font";
        case FileKind::kUnknown: break;
    }
    return "";
}

bool dumpFile(FileKind kind, const std::vector<uint8_t>& bytes, const DumpOptions& opt, std::string& text,
              std::string& error) {
    switch (kind) {
        case FileKind::kDrawing: return dumpDrawing(bytes, opt, text, error);
        case FileKind::kObject: return dumpObject(bytes, text, error);
        case FileKind::kLibrary: return dumpLibrary(bytes, text, error);
        case FileKind::kFont: return dumpFont(bytes, text, error);
        case FileKind::kUnknown: break;
    }
    error = "unknown kind of file";
    return false;
}

bool loadText(const std::string& text, FileKind& kind, std::vector<uint8_t>& bytes, std::string& error) {
    std::vector<TextRecord> records;
    if (!parseTextForm(text, records, error)) return false;
    const std::string form = formOf(records);
    kind = form.empty() ? FileKind::kUnknown : kindOfName(form);
    // kindOfName also knows the short names and ignores case, but a header must be the exact form
    // word: 'pic' gives kDrawing, whose form name is 'drawing', so it is refused.
    if (form.empty() || kind == FileKind::kUnknown || form != formName(kind)) {
        // front() needs at least one record, so an empty list gets its own message.
        error = records.empty() ? "no records: the text is empty"
                                : atLine(records.front()) +
                                      "the text does not begin with a header: zeltorix drawing, object, "
                                      "library or font";
        return false;
    }
    switch (kind) {
        case FileKind::kDrawing: return loadDrawing(records, bytes, error);
        case FileKind::kObject: return loadObject(records, bytes, error);
        case FileKind::kLibrary: return loadLibrary(records, bytes, error);
        case FileKind::kFont: return loadFont(records, bytes, error);
        case FileKind::kUnknown: break;
    }
    return false;
}

void writeTrailing(std::string& out, const std::vector<uint8_t>& bytes, size_t from) {
    constexpr size_t kRun = 32;
    for (size_t k = from; k < bytes.size(); k += kRun) {
        // The last run takes what is left: 70 bytes from offset 0 give runs of 32, 32 and 6.
        // Nothing is written when from is at or past the end.
        const size_t n = bytes.size() - k < kRun ? bytes.size() - k : kRun;
        RecordWriter(out, "trailing").hex("hex", bytes.data() + k, n);
    }
}

bool readTrailing(const TextRecord& r, std::vector<uint8_t>& tail, std::string& error) {
    FieldReader f(r, error);
    std::vector<uint8_t> bytes;
    if (!f.hex("hex", bytes) || !f.allUsed()) return false;
    // Appending lets several trailing records add up in text order; the local buffer keeps a bad
    // record's bytes out of tail.
    tail.insert(tail.end(), bytes.begin(), bytes.end());
    return true;
}

}  // namespace cli
