// The text form of a .PIC drawing: its lines, placements and labels within the counts, the
// label texts from the pool; stale bytes only on request.
#include <algorithm>

#include "cli/textforms.h"
#include "editor/core/drawing.h"

namespace cli {

namespace {

using zx::Drawing;

constexpr int kLineSize = 10, kSymbolSize = 10, kLabelSize = 8;

}  // namespace

std::string drawingProblem(const Drawing& d) {
    const int lines = d.lineCount(), symbols = d.symbolCount(), labels = d.labelCount();
    if (lines < 0 || lines > Drawing::kLineSlots)
        return "line count " + std::to_string(lines) + " lies outside 0 to 1000";
    if (symbols < 0 || symbols > Drawing::kSymbolSlots)
        return "symbol count " + std::to_string(symbols) + " lies outside 0 to 500";
    if (labels < 0 || labels > Drawing::kLabelSlots - 1)
        return "label count " + std::to_string(labels) + " lies outside 0 to 500";
    if (d.label(1).textStart != 1)
        return "the first label text starts at pool index " + std::to_string(d.label(1).textStart) + ", not 1";
    for (int k = 2; k <= labels + 1; ++k)
        if (d.label(k).textStart <= d.label(k - 1).textStart)
            return "label " + std::to_string(k - 1) + " has no characters (its text ends at pool index " +
                   std::to_string(d.label(k).textStart) + ")";
    if (d.label(labels + 1).textStart > Drawing::kPoolSize + 1)
        return "the label texts run past the pool's 3000 characters (to index " +
               std::to_string(d.label(labels + 1).textStart - 1) + ")";
    return d.isSound() ? std::string() : std::string("the label table is inconsistent");
}

namespace {

// The bytes that the records within the counts and the pool in use occupy.
std::vector<bool> meaningfulBytes(const Drawing& d) {
    std::vector<bool> m(Drawing::kImageSize, false);
    auto mark = [&m](int from, int n) { std::fill(m.begin() + from, m.begin() + from + n, true); };
    mark(Drawing::kLineTable, d.lineCount() * kLineSize);
    mark(Drawing::kSymbolTable, d.symbolCount() * kSymbolSize);
    mark(Drawing::kLabelTable, d.labelCount() * kLabelSize);
    mark(Drawing::kLabelTable + d.labelCount() * kLabelSize + 6, 2);  // the sentinel's textStart
    mark(Drawing::kPool, d.nextFreeIndex() - 1);
    mark(Drawing::kLineCountAt, 6);
    return m;
}

}  // namespace

bool dumpDrawing(const std::vector<uint8_t>& bytes, const DumpOptions& opt, std::string& text, std::string& error) {
    if (bytes.size() < static_cast<size_t>(Drawing::kImageSize)) {
        error = "is " + std::to_string(bytes.size()) + " bytes long; a drawing holds 22014";
        return false;
    }
    Drawing d;
    std::copy(bytes.begin(), bytes.begin() + Drawing::kImageSize, d.image.begin());
    const std::string problem = drawingProblem(d);
    if (!problem.empty()) {
        error = "damaged drawing: " + problem;
        return false;
    }
    std::string out = "# " + std::to_string(d.lineCount()) + " lines, " + std::to_string(d.symbolCount()) +
                      " symbols, " + std::to_string(d.labelCount()) + " labels, " +
                      std::to_string(d.nextFreeIndex() - 1) + " label characters\n";
    out += headerLine("drawing");
    for (int i = 1; i <= d.lineCount(); ++i) {
        const zx::DrawingLine l = d.line(i);
        RecordWriter(out, "line", i)
            .field("x1", l.x1).field("y1", l.y1).field("x2", l.x2).field("y2", l.y2)
            .field("orientation", l.orientation);
    }
    for (int i = 1; i <= d.symbolCount(); ++i) {
        const zx::SymbolPlacement s = d.symbol(i);
        RecordWriter(out, "symbol", i)
            .field("x", s.x).field("y", s.y).field("symbol", s.symbol).field("orientation", s.orientation)
            .field("scale", s.scale);
    }
    for (int i = 1; i <= d.labelCount(); ++i) {
        const zx::Label l = d.label(i);
        RecordWriter(out, "label", i).field("x", l.x).field("y", l.y).field("scale", l.scale).text("text", d.labelText(i));
    }
    if (opt.stale) {
        writeStale(out, d.image.data(), d.image.size(), meaningfulBytes(d));
        writeTrailing(out, bytes, Drawing::kImageSize);
    } else {
        out += "# stale bytes (beyond the counts and the pool, after the image) are left out; they load as zeros\n";
    }
    text = std::move(out);
    return true;
}

bool loadDrawing(const std::vector<TextRecord>& records, std::vector<uint8_t>& bytes, std::string& error) {
    Drawing d;
    d.image.fill(0);
    d.clear();
    int lines = 0, symbols = 0, labels = 0;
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
                error = atLine(r) + "label " + std::to_string(labels + 1) + " has an empty text; a label holds "
                        "at least one character";
                return false;
            }
            if (nextFree - 1 + static_cast<int>(t.size()) > Drawing::kPoolSize) {
                error = atLine(r) + "the label texts need more than the 3000 characters of the pool";
                return false;
            }
            l.textStart = static_cast<int16_t>(nextFree);
            d.setLabel(++labels, l);
            for (char c : t) d.setPoolChar(nextFree++, static_cast<uint8_t>(c));
        } else if (r.kind == "stale") {
            stale.push_back(&r);
        } else if (r.kind == "trailing") {
            if (!readTrailing(r, tail, error)) return false;
        } else {
            error = atLine(r) + "unknown record '" + r.kind + "' (line, symbol, label, stale, trailing)";
            return false;
        }
    }
    zx::Label sentinel = d.label(labels + 1);
    sentinel.textStart = static_cast<int16_t>(nextFree);
    d.setLabel(labels + 1, sentinel);
    d.setLineCount(static_cast<int16_t>(lines));
    d.setSymbolCount(static_cast<int16_t>(symbols));
    d.setLabelCount(static_cast<int16_t>(labels));

    std::vector<uint8_t> image(d.image.begin(), d.image.end());
    const std::vector<bool> meaningful = meaningfulBytes(d);
    for (const TextRecord* r : stale)
        if (!applyStale(*r, image, meaningful, error)) return false;
    image.insert(image.end(), tail.begin(), tail.end());
    bytes = std::move(image);
    return true;
}

}  // namespace cli
