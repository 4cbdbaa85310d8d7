// The text form of a .PIC drawing: its lines, placements and labels within the counts, the
// label texts from the pool; stale bytes only on request.
#include <algorithm>

#include "cli/textforms.h"
#include "editor/core/drawing.h"
#include "editor/files/picimage.h"

namespace cli {

namespace {

using zx::Drawing;

// Converts a drawing image to text records and back. dumpDrawing decodes the bytes into a Drawing
// and writes its lines, symbols and labels by number, with stale and trailing bytes if asked.
// loadDrawing rebuilds a Drawing from the records, then sets the sentinel label and the counts,
// and only then puts stale bytes back. Both directions rely on meaningfulBytes to tell field bytes
// from leftovers, and that depends on the counts and the pool in use being final.
constexpr int kLineSize = 10, kSymbolSize = 10, kLabelSize = 8;

}  // namespace

namespace {

// The bytes that the records within the counts and the pool in use occupy.
std::vector<bool> meaningfulBytes(const Drawing& d) {
    std::vector<bool> m(Drawing::kImageSize, false);
    auto mark = [&m](int from, int n) { std::fill(m.begin() + from, m.begin() + from + n, true); };
    // Records fill each table from its start, so the count times the record size covers them: 3
    // lines of five 16-bit values mark 3 * 10 = 30 bytes.
    mark(Drawing::kLineTable, d.lineCount() * kLineSize);
    mark(Drawing::kSymbolTable, d.symbolCount() * kSymbolSize);
    mark(Drawing::kLabelTable, d.labelCount() * kLabelSize);
    // Only textStart of the slot after the last label counts as held; the slot's first six bytes
    // can still be written as stale.
    mark(Drawing::kLabelTable + d.labelCount() * kLabelSize + 6, 2);  // the sentinel's textStart
    // Pool indexes start at 1, so a next free index of 6 means 5 characters in use.
    mark(Drawing::kPool, d.nextFreeIndex() - 1);
    // Six bytes, room for the three 16-bit counts of lines, symbols and labels.
    mark(Drawing::kLineCountAt, 6);
    return m;
}

}  // namespace

// The text is built in out and handed over only at the end, so text stays unchanged when decoding
// fails.
bool dumpDrawing(const std::vector<uint8_t>& bytes, const DumpOptions& opt, std::string& text,
                 std::string& error) {
    Drawing d;
    std::string problem;
    const zx::PicResult read = zx::decodePicImage(bytes.data(), bytes.size(), d, &problem);
    if (read != zx::PicResult::kOk) {
        error = read == zx::PicResult::kShort
                    ? "is " + std::to_string(bytes.size()) + " bytes long; a drawing holds 22014"
                    : "damaged drawing: " + problem;
        return false;
    }
    // This summary is a comment to the parser, so the header after it is still the first record,
    // as formOf requires.
    std::string out = "# " + std::to_string(d.lineCount()) + " lines, " + std::to_string(d.symbolCount()) +
                      " symbols, " + std::to_string(d.labelCount()) + " labels, " +
                      std::to_string(d.nextFreeIndex() - 1) + " label characters\n";
    out += headerLine("drawing");
    for (int i = 1; i <= d.lineCount(); ++i) {
        const zx::DrawingLine l = d.line(i);
        RecordWriter(out, "line", i)
            .field("x1", l.x1)
            .field("y1", l.y1)
            .field("x2", l.x2)
            .field("y2", l.y2)
            .field("orientation", l.orientation);
    }
    for (int i = 1; i <= d.symbolCount(); ++i) {
        const zx::SymbolPlacement s = d.symbol(i);
        RecordWriter(out, "symbol", i)
            .field("x", s.x)
            .field("y", s.y)
            .field("symbol", s.symbol)
            .field("orientation", s.orientation)
            .field("scale", s.scale);
    }
    // The pool position is not written: the text itself is, and loadDrawing assigns textStart anew
    // from the order of the labels.
    for (int i = 1; i <= d.labelCount(); ++i) {
        const zx::Label l = d.label(i);
        RecordWriter(out, "label", i)
            .field("x", l.x)
            .field("y", l.y)
            .field("scale", l.scale)
            .text("text", d.labelText(i));
    }
    // Stale bytes come from the decoded image, but trailing ones from the input, which may be
    // longer than the image.
    if (opt.stale) {
        writeStale(out, d.image.data(), d.image.size(), meaningfulBytes(d));
        writeTrailing(out, bytes, Drawing::kImageSize);
    } else {
        out +=
            "# stale bytes (beyond the counts and the pool, after the image) are left out; they load as zeros\n";
    }
    text = std::move(out);
    return true;
}

// Expects the header as the first record and skips it without a check. bytes is replaced only when
// all records have been accepted.
bool loadDrawing(const std::vector<TextRecord>& records, std::vector<uint8_t>& bytes, std::string& error) {
    Drawing d;
    // Zeroes the whole image so that slots and pool bytes no record fills have a known value,
    // matching the zeros that writeStale leaves out.
    d.image.fill(0);
    d.clear();
    int lines = 0, symbols = 0, labels = 0;
    // The 1-based pool index for the next label character. It grows with each text and finally
    // becomes the sentinel's textStart.
    int nextFree = 1;
    std::vector<const TextRecord*> stale;
    std::vector<uint8_t> tail;
    for (size_t k = 1; k < records.size(); ++k) {
        const TextRecord& r = records[k];
        FieldReader f(r, error);
        if (r.kind == "line") {
            if (!checkNumber(r, lines + 1, error)) return false;
            if (lines == Drawing::kLineSlots) {
                error = atLine(r) + "more than the 1000 lines a drawing holds";
                return false;
            }
            zx::DrawingLine l;
            if (!f.int16("x1", l.x1) || !f.int16("y1", l.y1) || !f.int16("x2", l.x2) || !f.int16("y2", l.y2) ||
                !f.int16("orientation", l.orientation) || !f.allUsed())
                return false;
            d.setLine(++lines, l);
        } else if (r.kind == "symbol") {
            if (!checkNumber(r, symbols + 1, error)) return false;
            if (symbols == Drawing::kSymbolSlots) {
                error = atLine(r) + "more than the 500 symbols a drawing holds";
                return false;
            }
            zx::SymbolPlacement s;
            if (!f.int16("x", s.x) || !f.int16("y", s.y) || !f.int16("symbol", s.symbol) ||
                !f.int16("orientation", s.orientation) || !f.int16("scale", s.scale) || !f.allUsed())
                return false;
            d.setSymbol(++symbols, s);
        } else if (r.kind == "label") {
            if (!checkNumber(r, labels + 1, error)) return false;
            // One slot fewer than the table has, because the sentinel needs the slot after the
            // last label.
            if (labels == Drawing::kLabelSlots - 1) {
                error = atLine(r) + "more than the 500 labels a drawing holds";
                return false;
            }
            zx::Label l;
            std::string t;
            if (!f.int16("x", l.x) || !f.int16("y", l.y) || !f.int16("scale", l.scale) || !f.text("text", t) ||
                !f.allUsed())
                return false;
            if (t.empty()) {
                error = atLine(r) + "label " + std::to_string(labels + 1) +
                        " has an empty text; a label holds "
                        "at least one character";
                return false;
            }
            // nextFree - 1 characters are already in use. With 2998 used, a text of 2 still fits,
            // and one of 3 is refused before anything is stored.
            if (nextFree - 1 + static_cast<int>(t.size()) > Drawing::kPoolSize) {
                error = atLine(r) + "the label texts need more than the 3000 characters of the pool";
                return false;
            }
            // Texts are packed in label order: "R1" then "C10" start at 1 and 3, and nextFree ends
            // at 6.
            l.textStart = static_cast<int16_t>(nextFree);
            d.setLabel(++labels, l);
            for (char c : t) d.setPoolChar(nextFree++, static_cast<uint8_t>(c));
        } else if (r.kind == "stale") {
            // Set aside until the end, since which bytes are free is known only once all counts
            // are. The pointers stay valid because records is not changed here.
            stale.push_back(&r);
        } else if (r.kind == "trailing") {
            if (!readTrailing(r, tail, error)) return false;
        } else {
            error = atLine(r) + "unknown record '" + r.kind + "' (line, symbol, label, stale, trailing)";
            return false;
        }
    }
    // Labels store a start but no length, so the sentinel marks where the last text ends. Only
    // textStart is changed; with no labels it goes into slot 1 with the value 1.
    zx::Label sentinel = d.label(labels + 1);
    sentinel.textStart = static_cast<int16_t>(nextFree);
    d.setLabel(labels + 1, sentinel);
    d.setLineCount(static_cast<int16_t>(lines));
    d.setSymbolCount(static_cast<int16_t>(symbols));
    d.setLabelCount(static_cast<int16_t>(labels));

    std::vector<uint8_t> image(d.image.begin(), d.image.end());
    // Must follow the sentinel and the counts, from which the map is worked out; taken earlier, it
    // would let stale bytes overwrite fields.
    const std::vector<bool> meaningful = meaningfulBytes(d);
    for (const TextRecord* r : stale)
        if (!applyStale(*r, image, meaningful, error)) return false;
    // Trailing bytes are added after the stale records, whose offsets are checked against the size
    // of the image alone.
    image.insert(image.end(), tail.begin(), tail.end());
    bytes = std::move(image);
    return true;
}

}  // namespace cli
