// The StrokeFont and its .fon file: 95 glyphs of up to 11 line strokes for codes 32 to 126.
#pragma once
#include <array>
#include <cstdint>
#include <string>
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
// One glyph to and from its 48 bytes: the 11 strokes of four bytes (all of them, whatever
// the count says), then the count at byte 44; the other bytes encode as zeros.
void decodeGlyph(const uint8_t* bytes, Glyph& out);
void encodeGlyph(const Glyph& glyph, uint8_t* bytes);
// What decoding would cut in a glyph (a stroke count above 11), as "has 12 strokes (at most
// 11)"; empty when the glyph decodes whole.
std::string glyphProblem(const uint8_t* bytes);
// Which of a glyph's 48 bytes its decoded fields hold: the strokes in use and the count.
std::vector<bool> glyphFields(const Glyph& glyph);

}  // namespace zx
