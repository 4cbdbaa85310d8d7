// The text form of a .OBJ object file: 16-bit words, the lines, placements and labels with
// coordinates relative to the reference point.
#include "cli/textforms.h"
#include "editor/files/objectfile.h"

namespace cli {

namespace {

// Writes a decoded object as line, symbol and label records, and builds an object from such
// records. The dump decodes the whole file first and refuses damage before it writes text. The
// load keeps the three sections in order, numbers each from 1, and encodes once after the last
// record; bytes past the object's own data travel as trailing records. Both directions treat a
// label's high bytes as optional, and a field lookup by name tells the load whether they were
// given.
bool hasField(const TextRecord& r, const char* name) {
    for (const TextField& f : r.fields)
        if (f.name == name) return true;
    return false;
}

}  // namespace

bool dumpObject(const std::vector<uint8_t>& bytes, std::string& text, std::string& error) {
    const zx::DecodedObject obj = zx::decodeObject(bytes);
    if (!obj.sound()) {
        error = "damaged object: " + zx::describeDamage(obj.damage);
        return false;
    }
    const zx::Object& o = obj.object;
    std::string body;
    long i = 0;
    for (const zx::ObjectLine& l : o.lines)
        RecordWriter(body, "line", ++i)
            .field("x1", l.x1)
            .field("y1", l.y1)
            .field("x2", l.x2)
            .field("y2", l.y2)
            .field("orientation", l.orientation);
    i = 0;
    for (const zx::ObjectPlacement& p : o.placements)
        RecordWriter(body, "symbol", ++i)
            .field("x", p.x)
            .field("y", p.y)
            .field("symbol", p.symbol)
            .field("orientation", p.orientation)
            .field("scale", p.scale);
    i = 0;
    for (const zx::ObjectLabel& l : o.labels) {
        RecordWriter w(body, "label", ++i);
        w.field("x", l.x).field("y", l.y).field("scale", l.scale).text("text", l.text);
        // The high bytes of the character words, which only a file not written by the
        // editor has; DROBJ reads the low bytes alone.
        if (!l.high.empty()) w.hex("high", reinterpret_cast<const uint8_t*>(l.high.data()), l.high.size());
    }
    std::string out = "# " + std::to_string(o.lines.size()) + " lines, " + std::to_string(o.placements.size()) +
                      " symbols, " + std::to_string(o.labels.size()) +
                      " labels; coordinates from the reference point\n";
    out += headerLine("object") + body;
    // Bytes from obj.used on go out as trailing records, so the load can put them back after the
    // encoded object.
    writeTrailing(out, bytes, obj.used);
    text = std::move(out);
    return true;
}

bool loadObject(const std::vector<TextRecord>& records, std::vector<uint8_t>& bytes, std::string& error) {
    zx::Object o;
    std::vector<uint8_t> tail;
    // Holds the rank of the latest section record, 0 before the first, and never falls: after a
    // symbol (2), a label (3) is taken and a line (1) is refused. A section may be absent, so a
    // label can come first.
    int section = 0;  // lines, then symbols, then labels, in the file's order
    for (size_t k = 1; k < records.size(); ++k) {
        const TextRecord& r = records[k];
        FieldReader f(r, error);
        // 0 covers trailing and unknown records, which skip the section checks and are told apart
        // at the end of the chain below.
        const int kind = r.kind == "line" ? 1 : r.kind == "symbol" ? 2 : r.kind == "label" ? 3 : 0;
        // Once trailing bytes have been read the sections are closed, because those bytes follow
        // every section in the file.
        if (kind != 0 && !tail.empty()) {
            error = atLine(r) + r.kind + " after the trailing bytes";
            return false;
        }
        if (kind != 0 && kind < section) {
            error = atLine(r) + "an object holds its lines, then its symbols, then its labels";
            return false;
        }
        if (kind != 0) section = kind;
        // Each section has its own count, so the limit and the numbering apply to lines, symbols
        // and labels separately.
        const size_t have = kind == 1 ? o.lines.size() : kind == 2 ? o.placements.size() : o.labels.size();
        if (kind != 0 && have == static_cast<size_t>(zx::kMaxObjectCount)) {
            error = atLine(r) + "an object holds at most " + std::to_string(zx::kMaxObjectCount) + " " + r.kind +
                    "s";
            return false;
        }
        if (kind != 0 && !checkNumber(r, static_cast<long>(have) + 1, error)) return false;
        if (kind == 1) {
            zx::ObjectLine l;
            if (!f.int16("x1", l.x1) || !f.int16("y1", l.y1) || !f.int16("x2", l.x2) || !f.int16("y2", l.y2) ||
                !f.int16("orientation", l.orientation) || !f.allUsed())
                return false;
            o.lines.push_back(l);
        } else if (kind == 2) {
            zx::ObjectPlacement p;
            if (!f.int16("x", p.x) || !f.int16("y", p.y) || !f.int16("symbol", p.symbol) ||
                !f.int16("orientation", p.orientation) || !f.int16("scale", p.scale) || !f.allUsed())
                return false;
            o.placements.push_back(p);
        } else if (kind == 3) {
            zx::ObjectLabel l;
            std::vector<uint8_t> high;
            // high= is read only when present, because the dump leaves it out for labels without
            // high bytes.
            if (!f.int16("x", l.x) || !f.int16("y", l.y) || !f.int16("scale", l.scale) ||
                !f.text("text", l.text) || (hasField(r, "high") && !f.hex("high", high)) || !f.allUsed())
                return false;
            if (l.text.size() > static_cast<size_t>(zx::kMaxObjectCount)) {
                error = atLine(r) + "an object's label text has at most " + std::to_string(zx::kMaxObjectCount) +
                        " characters";
                return false;
            }
            // A text of 3 characters needs exactly 3 high bytes; a present but empty high= fits
            // only an empty text.
            if (hasField(r, "high") && high.size() != l.text.size()) {
                error = atLine(r) + "label: high= gives one byte for each character of the text";
                return false;
            }
            l.high.assign(high.begin(), high.end());
            o.labels.push_back(std::move(l));
        } else if (r.kind == "trailing") {
            if (!readTrailing(r, tail, error)) return false;
        } else {
            error = atLine(r) + "unknown record '" + r.kind + "' (line, symbol, label, trailing)";
            return false;
        }
    }
    // Reached only when every record was accepted, so bytes keeps its old contents after a
    // failure.
    std::vector<uint8_t> out = zx::encodeObject(o);
    out.insert(out.end(), tail.begin(), tail.end());
    bytes = std::move(out);
    return true;
}

}  // namespace cli
