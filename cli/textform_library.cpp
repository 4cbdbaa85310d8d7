// The text form of a .SYM library: every record of the file in slot order, its name,
// description and lines, and whatever else the record's bytes hold.
#include <algorithm>

#include "cli/textforms.h"
#include "editor/core/library.h"

namespace cli {

namespace {

// Turns a symbol library into text records and back. The dump treats the bytes as consecutive
// fixed-size records and sends any remainder to trailing records. The load keeps one symbol
// pending while its lines and stale records arrive; a new symbol or the end of the text makes
// finishRecord encode it and append it to the output. Symbol numbers run from 1 through the file,
// and line numbers start again at 1 in each symbol.
constexpr size_t kRecord = zx::SymbolLibrary::kRecordSize;
constexpr size_t kNameMax = 2, kDescriptionMax = 25, kLineMax = 30;

// One finished symbol record of a text being loaded.
struct PendingRecord {
    // Null until the first symbol record. This and the stale pointers refer into the caller's
    // records.
    const TextRecord* head = nullptr;
    zx::SymbolDef def;
    std::vector<const TextRecord*> stale;
};

// Works from a zeroed record and applies the stale bytes last, since the mask of field bytes is
// computed from the complete definition. A failing stale record leaves bytes as it was.
bool finishRecord(const PendingRecord& p, std::vector<uint8_t>& bytes, std::string& error) {
    std::vector<uint8_t> rec(kRecord, 0);
    zx::encodeSymbolRecord(p.def, rec.data());
    const std::vector<bool> m = zx::symbolRecordFields(p.def);
    for (const TextRecord* s : p.stale)
        if (!applyStale(*s, rec, m, error)) return false;
    bytes.insert(bytes.end(), rec.begin(), rec.end());
    return true;
}

}  // namespace

bool dumpLibrary(const std::vector<uint8_t>& bytes, std::string& text, std::string& error) {
    // Division drops a partial record: a file of 3 records and 10 more bytes gives 3, and
    // writeTrailing puts out the last 10 from offset 3 * kRecord.
    const size_t records = bytes.size() / kRecord;
    std::string out = "# " + std::to_string(records) + " records";
    // The records past the slots the editor reads are dumped too; otherwise loading the text would
    // not give their bytes back.
    if (records > static_cast<size_t>(zx::SymbolLibrary::kSlots)) out += " (the editor reads the first 100)";
    out += "\n" + headerLine("library");
    for (size_t k = 0; k < records; ++k) {
        const uint8_t* rec = bytes.data() + k * kRecord;
        const std::string problem = zx::symbolRecordProblem(rec);
        if (!problem.empty()) {
            error = "damaged library: record " + std::to_string(k + 1) + " " + problem;
            return false;
        }
        zx::SymbolDef def;
        zx::decodeSymbolRecord(rec, def);
        RecordWriter(out, "symbol", static_cast<long>(k + 1))
            .text("name", def.name)
            .text("description", def.description);
        for (int e = 0; e < def.lineCount; ++e) {
            const zx::SymbolLine& l = def.lines[static_cast<size_t>(e)];
            RecordWriter(out, "line", e + 1, 2)
                .field("x1", l.x1)
                .field("y1", l.y1)
                .field("x2", l.x2)
                .field("y2", l.y2);
        }
        writeStale(out, rec, kRecord, zx::symbolRecordFields(def), 2);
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
            // The previous symbol is completed before this one is looked at, so an error in its
            // stale records is reported first.
            if (pending.head != nullptr && !finishRecord(pending, out, error)) return false;
            if (!checkNumber(r, symbols + 1, error)) return false;
            ++symbols;
            pending = PendingRecord{};
            pending.head = &r;
            if (!f.text("name", pending.def.name) || !f.text("description", pending.def.description) ||
                !f.allUsed())
                return false;
            // finishRecord takes no result from the encoder, so a name or description that is too
            // long has to be stopped here.
            if (pending.def.name.size() > kNameMax) {
                error = atLine(r) + "a symbol's name has at most 2 characters";
                return false;
            }
            if (pending.def.description.size() > kDescriptionMax) {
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
        const size_t have = static_cast<size_t>(pending.def.lineCount);
        if (!checkNumber(r, static_cast<long>(have) + 1, error)) return false;
        // have is also the index of the new line, so 30 lines fill 0 to 29 and a thirty-first is
        // refused before the array is touched.
        if (have == kLineMax) {
            error = atLine(r) + "a symbol has at most 30 lines";
            return false;
        }
        zx::SymbolLine l;
        if (!f.int16("x1", l.x1) || !f.int16("y1", l.y1) || !f.int16("x2", l.x2) || !f.int16("y2", l.y2) ||
            !f.allUsed())
            return false;
        pending.def.lines[have] = l;
        pending.def.lineCount = static_cast<int16_t>(have + 1);
    }
    if (pending.head != nullptr && !finishRecord(pending, out, error)) return false;
    // The dump would count a tail of kRecord bytes or more as symbols, so the text would not come
    // back in the same form. A shorter tail stays a remainder.
    if (tail.size() >= kRecord) {
        error = "the trailing bytes fill a whole record; write it as a symbol";
        return false;
    }
    out.insert(out.end(), tail.begin(), tail.end());
    bytes = std::move(out);
    return true;
}

}  // namespace cli
