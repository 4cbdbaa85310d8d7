// The .fon image: 95 glyphs of 48 bytes, the glyph of code c at 48 (c - 32).
#include "editor/core/strokefont.h"

#include <algorithm>

namespace zx {

namespace {
constexpr int kStrokes = 11;
constexpr int kCountAt = 44;
}  // namespace

bool decodeFont(const std::vector<uint8_t>& bytes, StrokeFont& out) {
    if (bytes.size() < static_cast<size_t>(StrokeFont::kFileSize)) return false;
    StrokeFont font;
    for (size_t g = 0; g < font.glyphs.size(); ++g) {
        const uint8_t* rec = bytes.data() + g * StrokeFont::kGlyphSize;
        Glyph& gl = font.glyphs[g];
        for (int e = 0; e < kStrokes; ++e)
            for (int v = 0; v < 4; ++v) gl.strokes[e][v] = rec[4 * e + v];
        // A damaged file may claim more strokes than the glyph holds.
        gl.strokeCount = std::min<uint8_t>(rec[kCountAt], kStrokes);
    }
    out = font;
    return true;
}

std::vector<uint8_t> encodeFont(const StrokeFont& font) {
    std::vector<uint8_t> bytes(StrokeFont::kFileSize, 0);
    for (size_t g = 0; g < font.glyphs.size(); ++g) {
        uint8_t* rec = bytes.data() + g * StrokeFont::kGlyphSize;
        const Glyph& gl = font.glyphs[g];
        const int n = std::min<int>(gl.strokeCount, kStrokes);
        for (int e = 0; e < n; ++e)
            for (int v = 0; v < 4; ++v) rec[4 * e + v] = gl.strokes[e][v];
        rec[kCountAt] = static_cast<uint8_t>(n);
    }
    return bytes;
}

}  // namespace zx
