// The text form of a .SYM library: every record of the file in slot order, its name,
// description and lines, and whatever else the record's bytes hold.
#include <algorithm>

#include "cli/textforms.h"
#include "editor/core/library.h"

namespace cli {

namespace {

constexpr size_t kRecord = zx::SymbolLibrary::kRecordSize;
constexpr int kNameMax = 2, kDescriptionMax = 25, kLineMax = 30;
constexpr int kDescriptionAt = 3, kLineCountAt = 29, kLinesAt = 31;

int16_t wordAt(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }
void putWord(uint8_t* p, int16_t v) {
    p[0] = static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xff);
    p[1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
}

std::vector<bool> meaningfulBytes(int nameLength, int descriptionLength, int lineCount) {
    std::vector<bool> m(kRecord, false);
    auto mark = [&m](int from, int n) { std::fill(m.begin() + from, m.begin() + from + n, true); };
    mark(0, 1 + nameLength);
    mark(kDescriptionAt, 1 + descriptionLength);
    mark(kLineCountAt, 2);
    mark(kLinesAt, 8 * lineCount);
    return m;
}

// One finished symbol record of a text being loaded.
struct PendingRecord {
    const TextRecord* head = nullptr;
    std::string name, description;
    std::vector<zx::SymbolLine> lines;
    std::vector<const TextRecord*> stale;
};

bool finishRecord(const PendingRecord& p, std::vector<uint8_t>& bytes, std::string& error) {
    std::vector<uint8_t> rec(kRecord, 0);
    rec[0] = static_cast<uint8_t>(p.name.size());
    std::copy(p.name.begin(), p.name.end(), rec.begin() + 1);
    rec[kDescriptionAt] = static_cast<uint8_t>(p.description.size());
    std::copy(p.description.begin(), p.description.end(), rec.begin() + kDescriptionAt + 1);
    putWord(rec.data() + kLineCountAt, static_cast<int16_t>(p.lines.size()));
    for (size_t e = 0; e < p.lines.size(); ++e) {
        uint8_t* q = rec.data() + kLinesAt + 8 * e;
        putWord(q, p.lines[e].x1);
        putWord(q + 2, p.lines[e].y1);
        putWord(q + 4, p.lines[e].x2);
        putWord(q + 6, p.lines[e].y2);
    }
    const std::vector<bool> m = meaningfulBytes(static_cast<int>(p.name.size()),
                                                static_cast<int>(p.description.size()),
                                                static_cast<int>(p.lines.size()));
    for (const TextRecord* s : p.stale)
        if (!applyStale(*s, rec, m, error)) return false;
    bytes.insert(bytes.end(), rec.begin(), rec.end());
    return true;
}

}  // namespace

bool dumpLibrary(const std::vector<uint8_t>& bytes, std::string& text, std::string& error) {
    const size_t records = bytes.size() / kRecord;
    std::string out = "# " + std::to_string(records) + " records";
    if (records > static_cast<size_t>(zx::SymbolLibrary::kSlots)) out += " (the editor reads the first 100)";
    out += "\n" + headerLine("library");
    for (size_t k = 0; k < records; ++k) {
        const uint8_t* rec = bytes.data() + k * kRecord;
        const std::string where = "damaged library: record " + std::to_string(k + 1) + " ";
        const int nameLength = rec[0], descriptionLength = rec[kDescriptionAt];
        const int lineCount = wordAt(rec + kLineCountAt);
        if (nameLength > kNameMax) {
            error = where + "has a name of " + std::to_string(nameLength) + " characters (at most 2)";
            return false;
        }
        if (descriptionLength > kDescriptionMax) {
            error = where + "has a description of " + std::to_string(descriptionLength) + " characters (at most 25)";
            return false;
        }
        if (lineCount < 0 || lineCount > kLineMax) {
            error = where + "has a line count of " + std::to_string(lineCount) + " (0 to 30)";
            return false;
        }
        zx::SymbolDef def;
        zx::decodeSymbolRecord(rec, def);
        RecordWriter(out, "symbol", static_cast<long>(k + 1)).text("name", def.name).text("description", def.description);
        for (int e = 0; e < lineCount; ++e) {
            const zx::SymbolLine& l = def.lines[e];
            RecordWriter(out, "line", e + 1, 2).field("x1", l.x1).field("y1", l.y1).field("x2", l.x2).field("y2", l.y2);
        }
        writeStale(out, rec, kRecord, meaningfulBytes(nameLength, descriptionLength, lineCount), 2);
    }
    writeTrailing(out, bytes, records * kRecord);
    text = std::move(out);
    return true;
}

bool loadLibrary(const std::vector<TextRecord>& records, std::vector<uint8_t>& bytes, std::string& error) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> tail;
    PendingRecord pending;
    long symbols = 0;
    for (size_t k = 1; k < records.size(); ++k) {
        const TextRecord& r = records[k];
        FieldReader f(r, error);
        if (r.kind == "symbol") {
            if (pending.head != nullptr && !finishRecord(pending, out, error)) return false;
            if (!checkNumber(r, symbols + 1, error)) return false;
            ++symbols;
            pending = PendingRecord{};
            pending.head = &r;
            if (!f.text("name", pending.name) || !f.text("description", pending.description) || !f.allUsed())
                return false;
            if (pending.name.size() > static_cast<size_t>(kNameMax)) {
                error = atLine(r) + "a symbol's name has at most 2 characters";
                return false;
            }
            if (pending.description.size() > static_cast<size_t>(kDescriptionMax)) {
                error = atLine(r) + "a symbol's description has at most 25 characters";
                return false;
            }
            continue;
        }
        if (r.kind == "trailing") {
            if (!readTrailing(r, tail, error)) return false;
            continue;
        }
        if (r.kind != "line" && r.kind != "stale") {
            error = atLine(r) + "unknown record '" + r.kind + "' (symbol, line, stale, trailing)";
            return false;
        }
        if (pending.head == nullptr) {
            error = atLine(r) + r.kind + " before the first symbol";
            return false;
        }
        if (r.kind == "stale") {
            pending.stale.push_back(&r);
            continue;
        }
        if (!checkNumber(r, static_cast<long>(pending.lines.size()) + 1, error)) return false;
        if (pending.lines.size() == static_cast<size_t>(kLineMax)) {
            error = atLine(r) + "a symbol has at most 30 lines";
            return false;
        }
        zx::SymbolLine l;
        if (!f.int16("x1", l.x1) || !f.int16("y1", l.y1) || !f.int16("x2", l.x2) || !f.int16("y2", l.y2) ||
            !f.allUsed())
            return false;
        pending.lines.push_back(l);
    }
    if (pending.head != nullptr && !finishRecord(pending, out, error)) return false;
    if (tail.size() >= kRecord) {
        error = "the trailing bytes fill a whole record; write it as a symbol";
        return false;
    }
    out.insert(out.end(), tail.begin(), tail.end());
    bytes = std::move(out);
    return true;
}

}  // namespace cli
