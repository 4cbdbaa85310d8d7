// The text form of a .OBJ object file: 16-bit words, the lines, placements and labels with
// coordinates relative to the reference point.
#include "cli/textforms.h"
#include "editor/files/objectfile.h"

namespace cli {

namespace {

// Reads the words of an object file in order, naming the place of a short read.
class WordReader {
public:
    explicit WordReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    bool next(int16_t& w) {
        if (at_ + 2 > bytes_.size()) return false;
        w = static_cast<int16_t>(static_cast<uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8)));
        at_ += 2;
        return true;
    }
    size_t at() const { return at_; }

private:
    const std::vector<uint8_t>& bytes_;
    size_t at_ = 0;
};

void putWord(std::vector<uint8_t>& out, long v) {
    const uint16_t u = static_cast<uint16_t>(static_cast<int16_t>(v));
    out.push_back(static_cast<uint8_t>(u & 0xff));
    out.push_back(static_cast<uint8_t>(u >> 8));
}

// A count, refused as DROBJ refuses it: below 0 or beyond what any drawing holds.
bool readCount(WordReader& in, const char* what, int most, int16_t& n, std::string& error) {
    if (!in.next(n)) {
        error = std::string("damaged object: the file ends before the ") + what + " count";
        return false;
    }
    if (!zx::plausibleCount(n, most)) {
        error = std::string("damaged object: the ") + what + " count is " + std::to_string(n) + " (0 to " +
                std::to_string(most) + ")";
        return false;
    }
    return true;
}

bool readWords(WordReader& in, int16_t* w, int n, const std::string& what, std::string& error) {
    for (int k = 0; k < n; ++k)
        if (!in.next(w[k])) {
            error = "damaged object: the file ends inside " + what;
            return false;
        }
    return true;
}

}  // namespace

bool dumpObject(const std::vector<uint8_t>& bytes, std::string& text, std::string& error) {
    WordReader in(bytes);
    std::string body;
    int16_t n = 0;
    int16_t w[5];
    if (!readCount(in, "line", zx::kMaxObjectLines, n, error)) return false;
    const int lines = n;
    for (int i = 1; i <= lines; ++i) {
        if (!readWords(in, w, 5, "line " + std::to_string(i), error)) return false;
        RecordWriter(body, "line", i).field("x1", w[0]).field("y1", w[1]).field("x2", w[2]).field("y2", w[3])
            .field("orientation", w[4]);
    }
    if (!readCount(in, "symbol", zx::kMaxObjectPlacements, n, error)) return false;
    const int symbols = n;
    for (int i = 1; i <= symbols; ++i) {
        if (!readWords(in, w, 5, "symbol " + std::to_string(i), error)) return false;
        RecordWriter(body, "symbol", i).field("x", w[0]).field("y", w[1]).field("symbol", w[2])
            .field("orientation", w[3]).field("scale", w[4]);
    }
    if (!readCount(in, "label", zx::kMaxObjectLabels, n, error)) return false;
    const int labels = n;
    for (int i = 1; i <= labels; ++i) {
        const std::string what = "label " + std::to_string(i);
        if (!readWords(in, w, 4, what, error)) return false;
        if (!zx::plausibleCount(w[3], zx::kMaxObjectLabelLength)) {
            error = "damaged object: " + what + " has a text length of " + std::to_string(w[3]) + " (0 to " +
                    std::to_string(zx::kMaxObjectLabelLength) + ")";
            return false;
        }
        std::string t;
        for (int c = 1; c <= w[3]; ++c) {
            int16_t ch = 0;
            if (!readWords(in, &ch, 1, what + "'s text", error)) return false;
            if (ch < 0 || ch > 255) {
                error = "damaged object: character " + std::to_string(c) + " of " + what + " is the word " +
                        std::to_string(ch) + ", not a character code 0 to 255";
                return false;
            }
            t.push_back(static_cast<char>(ch));
        }
        RecordWriter(body, "label", i).field("x", w[0]).field("y", w[1]).field("scale", w[2]).text("text", t);
    }
    std::string out = "# " + std::to_string(lines) + " lines, " + std::to_string(symbols) + " symbols, " +
                      std::to_string(labels) + " labels; coordinates from the reference point\n";
    out += headerLine("object") + body;
    writeTrailing(out, bytes, in.at());
    text = std::move(out);
    return true;
}

bool loadObject(const std::vector<TextRecord>& records, std::vector<uint8_t>& bytes, std::string& error) {
    std::vector<uint8_t> lines, symbols, labels, tail;
    long nl = 0, ns = 0, nt = 0;
    int section = 0;  // lines, then symbols, then labels, in the file's order
    for (size_t k = 1; k < records.size(); ++k) {
        const TextRecord& r = records[k];
        FieldReader f(r, error);
        const int kind = r.kind == "line" ? 1 : r.kind == "symbol" ? 2 : r.kind == "label" ? 3 : 0;
        if (kind != 0 && !tail.empty()) {
            error = atLine(r) + r.kind + " after the trailing bytes";
            return false;
        }
        if (kind != 0 && kind < section) {
            error = atLine(r) + "an object holds its lines, then its symbols, then its labels";
            return false;
        }
        if (kind != 0) section = kind;
        int16_t v[5];
        if (kind == 1) {
            if (!checkNumber(r, nl + 1, error)) return false;
            if (!f.int16("x1", v[0]) || !f.int16("y1", v[1]) || !f.int16("x2", v[2]) || !f.int16("y2", v[3]) ||
                !f.int16("orientation", v[4]) || !f.allUsed())
                return false;
            for (int16_t x : v) putWord(lines, x);
            ++nl;
        } else if (kind == 2) {
            if (!checkNumber(r, ns + 1, error)) return false;
            if (!f.int16("x", v[0]) || !f.int16("y", v[1]) || !f.int16("symbol", v[2]) ||
                !f.int16("orientation", v[3]) || !f.int16("scale", v[4]) || !f.allUsed())
                return false;
            for (int16_t x : v) putWord(symbols, x);
            ++ns;
        } else if (kind == 3) {
            if (!checkNumber(r, nt + 1, error)) return false;
            std::string t;
            if (!f.int16("x", v[0]) || !f.int16("y", v[1]) || !f.int16("scale", v[2]) || !f.text("text", t) ||
                !f.allUsed())
                return false;
            if (t.size() > static_cast<size_t>(zx::kMaxObjectLabelLength)) {
                error = atLine(r) + "an object's label text has at most " +
                        std::to_string(zx::kMaxObjectLabelLength) + " characters";
                return false;
            }
            for (int q = 0; q < 3; ++q) putWord(labels, v[q]);
            putWord(labels, static_cast<long>(t.size()));
            for (char c : t) putWord(labels, static_cast<unsigned char>(c));
            ++nt;
        } else if (r.kind == "trailing") {
            if (!readTrailing(r, tail, error)) return false;
        } else {
            error = atLine(r) + "unknown record '" + r.kind + "' (line, symbol, label, trailing)";
            return false;
        }
        const long most = kind == 1 ? zx::kMaxObjectLines : kind == 2 ? zx::kMaxObjectPlacements : zx::kMaxObjectLabels;
        if (kind != 0 && (kind == 1 ? nl : kind == 2 ? ns : nt) > most) {
            error = atLine(r) + "an object holds at most " + std::to_string(most) + " " + r.kind + "s";
            return false;
        }
    }
    std::vector<uint8_t> out;
    putWord(out, nl);
    out.insert(out.end(), lines.begin(), lines.end());
    putWord(out, ns);
    out.insert(out.end(), symbols.begin(), symbols.end());
    putWord(out, nt);
    out.insert(out.end(), labels.begin(), labels.end());
    out.insert(out.end(), tail.begin(), tail.end());
    bytes = std::move(out);
    return true;
}

}  // namespace cli
