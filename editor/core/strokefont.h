// The StrokeFont and its .fon file: 95 glyphs of up to 11 line strokes for codes 32 to 126.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace zx {

struct Glyph {
    uint8_t strokes[11][4] = {};  // x1, y1, x2, y2 in glyph units, y upwards
    uint8_t strokeCount = 0;      // 0..11
};

struct StrokeFont {
    static constexpr int kFileSize = 4560;
    static constexpr int kGlyphSize = 48;
    static constexpr int kAdvance = 7;  // glyph units per character
    static constexpr int kHeight = 6;
    std::array<Glyph, 95> glyphs{};

    const Glyph& glyph(int code) const { return glyphs[code - 32]; }
};

// Decodes the first 4,560 bytes of a .fon image; false when it is shorter. A stroke count
// above 11 in a damaged file is taken as 11.
bool decodeFont(const std::vector<uint8_t>& bytes, StrokeFont& out);
std::vector<uint8_t> encodeFont(const StrokeFont& font);

}  // namespace zx
