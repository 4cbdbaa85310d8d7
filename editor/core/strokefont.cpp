// The .fon image: 95 glyphs of 48 bytes, the glyph of code c at 48 (c - 32).
#include "editor/core/strokefont.h"

#include <algorithm>

namespace zx {

namespace {
constexpr int kStrokes = 11;
// The eleven strokes of four bytes fill bytes 0 to 43, so the count follows directly after them.
constexpr int kCountAt = 44;
}  // namespace

// Reads rec up to byte 44, so the caller must supply at least 45 bytes.
void decodeGlyph(const uint8_t* rec, Glyph& out) {
    Glyph gl;
    for (int e = 0; e < kStrokes; ++e)
        for (int v = 0; v < 4; ++v) gl.strokes[e][v] = rec[4 * e + v];
    // A damaged file may claim more strokes than the glyph holds.
    gl.strokeCount = std::min<uint8_t>(rec[kCountAt], kStrokes);
    out = gl;
}

void encodeGlyph(const Glyph& gl, uint8_t* rec) {
    std::fill(rec, rec + StrokeFont::kGlyphSize, 0);
    for (int e = 0; e < kStrokes; ++e)
        for (int v = 0; v < 4; ++v) rec[4 * e + v] = gl.strokes[e][v];
    rec[kCountAt] = std::min<uint8_t>(gl.strokeCount, kStrokes);
}

std::string glyphProblem(const uint8_t* rec) {
    if (rec[kCountAt] <= kStrokes) return "";
    return "has " + std::to_string(rec[kCountAt]) + " strokes (at most 11)";
}

std::vector<bool> glyphFields(const Glyph& gl) {
    std::vector<bool> m(StrokeFont::kGlyphSize, false);
    // Only strokes in use count as held: a count of 3 marks bytes 0 to 11, and byte 44 is marked
    // below. The limit keeps the fill inside the strokes for a count above 11.
    std::fill(m.begin(), m.begin() + 4 * std::min<int>(gl.strokeCount, kStrokes), true);
    m[kCountAt] = true;
    return m;
}

bool decodeFont(const std::vector<uint8_t>& bytes, StrokeFont& out) {
    // A longer image is accepted and its tail ignored; on a short one out keeps its old font.
    if (bytes.size() < static_cast<size_t>(StrokeFont::kFileSize)) return false;
    StrokeFont font;
    for (size_t g = 0; g < font.glyphs.size(); ++g)
        decodeGlyph(bytes.data() + g * StrokeFont::kGlyphSize, font.glyphs[g]);
    out = font;
    return true;
}

std::vector<uint8_t> encodeFont(const StrokeFont& font) {
    std::vector<uint8_t> bytes(StrokeFont::kFileSize, 0);
    for (size_t g = 0; g < font.glyphs.size(); ++g) {
        // The strokes beyond the count are written as zeros.
        Glyph gl = font.glyphs[g];
        // encodeGlyph copies all eleven strokes whatever the count, so the clearing happens here,
        // on a copy. With a count of 3, strokes 3 to 10 become zero.
        for (int e = std::min<int>(gl.strokeCount, kStrokes); e < kStrokes; ++e)
            for (int v = 0; v < 4; ++v) gl.strokes[e][v] = 0;
        encodeGlyph(gl, bytes.data() + g * StrokeFont::kGlyphSize);
    }
    return bytes;
}

}  // namespace zx
