// The Drawing: one block of 22,014 bytes that is both the editor's memory and the .PIC
// file image, with typed access to its tables. Records are numbered from 1; all numbers
// are 16-bit signed, little-endian whatever the host.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace zx {

struct DrawingLine {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int16_t orientation = 0;  // 0 oblique, 1 horizontal, 2 vertical
};

struct SymbolPlacement {
    int16_t x = 0, y = 0;
    int16_t symbol = 0;       // library slot 1..100
    int16_t orientation = 0;  // 0..3
    int16_t scale = 10;       // tenths
};

struct Label {
    int16_t x = 0, y = 0;
    int16_t scale = 1;      // 1..5
    int16_t textStart = 1;  // pool index of the first character
};

class Drawing {
public:
    static constexpr int kImageSize = 22014;
    static constexpr int kLineSlots = 1000;
    static constexpr int kSymbolSlots = 500;
    static constexpr int kLabelSlots = 501;  // 500 labels and the sentinel
    static constexpr int kPoolSize = 3000;
    static constexpr int kLineTable = 0;
    static constexpr int kSymbolTable = 10000;
    static constexpr int kLabelTable = 15000;
    static constexpr int kPool = 19008;  // character j at kPool + j - 1
    static constexpr int kLineCountAt = 22008;
    static constexpr int kSymbolCountAt = 22010;
    static constexpr int kLabelCountAt = 22012;

    // The editor's limits (the tables hold more).
    static constexpr int kMaxLines = 100;
    static constexpr int kMaxSymbols = 50;
    static constexpr int kMaxLabels = 50;
    static constexpr int kMaxChars = 300;

    std::array<uint8_t, kImageSize> image{};

    Drawing() { clear(); }

    int16_t lineCount() const { return word(kLineCountAt); }
    int16_t symbolCount() const { return word(kSymbolCountAt); }
    int16_t labelCount() const { return word(kLabelCountAt); }
    void setLineCount(int16_t n) { setWord(kLineCountAt, n); }
    void setSymbolCount(int16_t n) { setWord(kSymbolCountAt, n); }
    void setLabelCount(int16_t n) { setWord(kLabelCountAt, n); }

    DrawingLine line(int i) const;  // 1..1000
    void setLine(int i, const DrawingLine& l);
    SymbolPlacement symbol(int i) const;  // 1..500
    void setSymbol(int i, const SymbolPlacement& s);
    Label label(int i) const;  // 1..501
    void setLabel(int i, const Label& l);
    // Pool characters 1..3000; an index outside the pool reads 0 and is never written.
    uint8_t poolChar(int j) const { return j >= 1 && j <= kPoolSize ? image[kPool + j - 1] : 0; }
    void setPoolChar(int j, uint8_t c) {
        if (j >= 1 && j <= kPoolSize) image[kPool + j - 1] = c;
    }

    // Store operations shared by the commands.
    void clear();  // counts 0, slot 1's textStart 1
    void removeLine(int i);
    void removeSymbol(int i);
    std::string labelText(int i) const;
    int16_t nextFreeIndex() const { return label(labelCount() + 1).textStart; }
    void removeLabel(int i);
    void appendLabel(int16_t x, int16_t y, int16_t scale, const std::string& text);
    // Stores a line with its orientation code worked out from its end points; draws nothing.
    void appendLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    void appendSymbol(int16_t x, int16_t y, int16_t symbol, int16_t orientation, int16_t scale);

    // An image that can be used safely: counts within the tables, label textStart values
    // rising strictly from 1 to a sentinel inside the pool.
    bool isSound() const { return problem().empty(); }
    // What makes the image unsound, in words ("label count 501 lies outside 0 to 500");
    // empty when it is sound.
    std::string problem() const;

    int16_t word(int offset) const { return static_cast<int16_t>(image[offset] | (image[offset + 1] << 8)); }
    void setWord(int offset, int16_t v) {
        image[offset] = static_cast<uint8_t>(v & 0xff);
        image[offset + 1] = static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xff);
    }
};

}  // namespace zx
