// The Drawing's tables and store operations over its byte image.
//
// The image may come from a damaged file, so nothing here trusts the counts or the label
// textStart values to stay inside the block: a record number outside its table reads as a
// default record (the member defaults of the record type) and a write to one is ignored;
// pool characters outside 1..3000 are never touched.
#include "editor/core/drawing.h"

#include <algorithm>
#include <cstring>

namespace zx {

namespace {

constexpr int kLineSize = 10;
constexpr int kSymbolSize = 10;
constexpr int kLabelSize = 8;

bool inPool(int j) { return j >= 1 && j <= Drawing::kPoolSize; }

// The count as a usable number of records: below 0 taken as 0, beyond the table as its size.
int usable(int16_t count, int slots) { return std::clamp<int>(count, 0, slots); }

}  // namespace

DrawingLine Drawing::line(int i) const {
    DrawingLine l;
    if (i < 1 || i > kLineSlots) return l;
    const int at = kLineTable + (i - 1) * kLineSize;
    l.x1 = word(at);
    l.y1 = word(at + 2);
    l.x2 = word(at + 4);
    l.y2 = word(at + 6);
    l.orientation = word(at + 8);
    return l;
}

void Drawing::setLine(int i, const DrawingLine& l) {
    if (i < 1 || i > kLineSlots) return;
    const int at = kLineTable + (i - 1) * kLineSize;
    setWord(at, l.x1);
    setWord(at + 2, l.y1);
    setWord(at + 4, l.x2);
    setWord(at + 6, l.y2);
    setWord(at + 8, l.orientation);
}

SymbolPlacement Drawing::symbol(int i) const {
    SymbolPlacement s;
    if (i < 1 || i > kSymbolSlots) return s;
    const int at = kSymbolTable + (i - 1) * kSymbolSize;
    s.x = word(at);
    s.y = word(at + 2);
    s.symbol = word(at + 4);
    s.orientation = word(at + 6);
    s.scale = word(at + 8);
    return s;
}

void Drawing::setSymbol(int i, const SymbolPlacement& s) {
    if (i < 1 || i > kSymbolSlots) return;
    const int at = kSymbolTable + (i - 1) * kSymbolSize;
    setWord(at, s.x);
    setWord(at + 2, s.y);
    setWord(at + 4, s.symbol);
    setWord(at + 6, s.orientation);
    setWord(at + 8, s.scale);
}

Label Drawing::label(int i) const {
    Label l;
    if (i < 1 || i > kLabelSlots) return l;
    const int at = kLabelTable + (i - 1) * kLabelSize;
    l.x = word(at);
    l.y = word(at + 2);
    l.scale = word(at + 4);
    l.textStart = word(at + 6);
    return l;
}

void Drawing::setLabel(int i, const Label& l) {
    if (i < 1 || i > kLabelSlots) return;
    const int at = kLabelTable + (i - 1) * kLabelSize;
    setWord(at, l.x);
    setWord(at + 2, l.y);
    setWord(at + 4, l.scale);
    setWord(at + 6, l.textStart);
}

void Drawing::clear() {
    setLineCount(0);
    setSymbolCount(0);
    setLabelCount(0);
    Label first = label(1);
    first.textStart = 1;
    setLabel(1, first);
}

void Drawing::removeLine(int i) {
    const int n = usable(lineCount(), kLineSlots);
    if (i < 1 || i > n) return;
    uint8_t* base = image.data() + kLineTable;
    std::memmove(base + (i - 1) * kLineSize, base + i * kLineSize, static_cast<size_t>(n - i) * kLineSize);
    setLineCount(static_cast<int16_t>(n - 1));
}

void Drawing::removeSymbol(int i) {
    const int n = usable(symbolCount(), kSymbolSlots);
    if (i < 1 || i > n) return;
    uint8_t* base = image.data() + kSymbolTable;
    std::memmove(base + (i - 1) * kSymbolSize, base + i * kSymbolSize, static_cast<size_t>(n - i) * kSymbolSize);
    setSymbolCount(static_cast<int16_t>(n - 1));
}

std::string Drawing::labelText(int i) const {
    std::string text;
    if (i < 1 || i > usable(labelCount(), kLabelSlots - 1)) return text;
    const int from = std::max<int>(label(i).textStart, 1);
    const int to = std::min<int>(label(i + 1).textStart - 1, kPoolSize);
    for (int j = from; j <= to; ++j) text.push_back(static_cast<char>(poolChar(j)));
    return text;
}

void Drawing::removeLabel(int i) {
    const int n = usable(labelCount(), kLabelSlots - 1);
    if (i < 1 || i > n) return;
    const int start = label(i).textStart;
    const int len = label(i + 1).textStart - start;
    const int nextFree = nextFreeIndex();

    // The characters after the label's text close the gap, in their order.
    for (int j = label(i + 1).textStart; j < nextFree; ++j) {
        if (inPool(j) && inPool(j - len)) setPoolChar(j - len, poolChar(j));
    }
    // The later labels move one slot down, their texts now len places earlier.
    for (int k = i + 1; k <= n; ++k) {
        Label l = label(k);
        l.textStart = static_cast<int16_t>(l.textStart - len);
        setLabel(k - 1, l);
    }
    Label sentinel = label(n);
    sentinel.textStart = static_cast<int16_t>(nextFree - len);
    setLabel(n, sentinel);
    setLabelCount(static_cast<int16_t>(n - 1));
}

void Drawing::appendLabel(int16_t x, int16_t y, int16_t scale, const std::string& text) {
    // Callers check the limits first; a store without room for the label, its sentinel or
    // its characters is left as it is.
    const int n = labelCount();
    if (n < 0 || n >= kLabelSlots - 1) return;
    const int start = nextFreeIndex();
    if (!inPool(start) ||
        static_cast<long>(start) + static_cast<long>(text.size()) > static_cast<long>(kPoolSize) + 1)
        return;
    Label l = label(n + 1);
    l.x = x;
    l.y = y;
    l.scale = scale;
    l.textStart = static_cast<int16_t>(start);
    setLabel(n + 1, l);
    Label sentinel = label(n + 2);
    sentinel.textStart = static_cast<int16_t>(start + static_cast<int>(text.size()));
    setLabel(n + 2, sentinel);
    for (size_t k = 0; k < text.size(); ++k)
        setPoolChar(start + static_cast<int>(k), static_cast<uint8_t>(text[k]));
    setLabelCount(static_cast<int16_t>(n + 1));
}

void Drawing::appendLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const int n = lineCount();
    if (n < 0 || n >= kLineSlots) return;
    DrawingLine l;
    l.x1 = x1;
    l.y1 = y1;
    l.x2 = x2;
    l.y2 = y2;
    // A single point (never stored by the commands) counts as horizontal, so that the
    // oblique hit test, which divides by x2 - x1, never sees it.
    if (y1 == y2)
        l.orientation = 1;
    else if (x1 == x2)
        l.orientation = 2;
    else
        l.orientation = 0;
    setLine(n + 1, l);
    setLineCount(static_cast<int16_t>(n + 1));
}

void Drawing::appendSymbol(int16_t x, int16_t y, int16_t symbolSlot, int16_t orientation, int16_t scale) {
    const int n = symbolCount();
    if (n < 0 || n >= kSymbolSlots) return;
    SymbolPlacement s;
    s.x = x;
    s.y = y;
    s.symbol = symbolSlot;
    s.orientation = orientation;
    s.scale = scale;
    setSymbol(n + 1, s);
    setSymbolCount(static_cast<int16_t>(n + 1));
}

std::string Drawing::problem() const {
    const int lines = lineCount(), symbols = symbolCount(), labels = labelCount();
    if (lines < 0 || lines > kLineSlots)
        return "line count " + std::to_string(lines) + " lies outside 0 to 1000";
    if (symbols < 0 || symbols > kSymbolSlots)
        return "symbol count " + std::to_string(symbols) + " lies outside 0 to 500";
    if (labels < 0 || labels > kLabelSlots - 1)
        return "label count " + std::to_string(labels) + " lies outside 0 to 500";
    if (label(1).textStart != 1)
        return "the first label text starts at pool index " + std::to_string(label(1).textStart) + ", not 1";
    for (int k = 2; k <= labels + 1; ++k)
        if (label(k).textStart <= label(k - 1).textStart)
            return "label " + std::to_string(k - 1) + " has no characters (its text ends at pool index " +
                   std::to_string(label(k).textStart) + ")";
    if (label(labels + 1).textStart > kPoolSize + 1)
        return "the label texts run past the pool's 3000 characters (to index " +
               std::to_string(label(labels + 1).textStart - 1) + ")";
    return "";
}

}  // namespace zx
