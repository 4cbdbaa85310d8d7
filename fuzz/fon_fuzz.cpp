// The .fon stroke font as start-up loads it, then labels of every character code at every
// scale: drawn and erased directly, and as the items of a Drawing in a redraw and the full view.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/core/label.h"
#include "editor/core/screen.h"
#include "editor/core/window.h"
#include "fuzz/fuzz_editor.h"

namespace {

using zx::StrokeFont;
using zxfuzz::expect;

zxfuzz::FuzzEditor fe;

// The glyphs as the glyph codec decodes them (11 strokes of four bytes, then the count, at
// most 11); a glyph that decodes whole encodes back to the same bytes in every field.
void checkFont(const StrokeFont& font, const uint8_t* data) {
    for (int g = 0; g < 95; ++g) {
        const std::string code = "code " + std::to_string(g + 32);
        const uint8_t* rec = data + StrokeFont::kGlyphSize * g;
        const zx::Glyph& gl = font.glyphs[static_cast<size_t>(g)];
        zx::Glyph want;
        zx::decodeGlyph(rec, want);
        expect(gl.strokeCount == want.strokeCount, "stroke count of " + code);
        expect(std::equal(&gl.strokes[0][0], &gl.strokes[0][0] + 44, &want.strokes[0][0]), "strokes of " + code);
        if (!zx::glyphProblem(rec).empty()) continue;
        uint8_t again[StrokeFont::kGlyphSize];
        zx::encodeGlyph(want, again);
        const std::vector<bool> fields = zx::glyphFields(want);
        for (size_t b = 0; b < fields.size(); ++b)
            expect(!fields[b] || again[b] == rec[b],
                   code + ": byte " + std::to_string(b) + " encoded back otherwise");
    }
}

bool sameFont(const StrokeFont& a, const StrokeFont& b) {
    for (size_t g = 0; g < a.glyphs.size(); ++g) {
        if (a.glyphs[g].strokeCount != b.glyphs[g].strokeCount) return false;
        if (!std::equal(&a.glyphs[g].strokes[0][0], &a.glyphs[g].strokes[0][0] + 44, &b.glyphs[g].strokes[0][0]))
            return false;
    }
    return true;
}

// Every code 0..255 in label texts of up to 80 characters (the part of a label that is drawn).
std::vector<std::string> everyCode() {
    std::vector<std::string> texts;
    std::string t;
    for (int c = 0; c < 256; ++c) {
        t.push_back(static_cast<char>(c));
        if (t.size() == 80) texts.push_back(t), t.clear();
    }
    texts.push_back(t);
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zxfuzz::writeFile("FZ.FON", data, size);
    zx::Editor& ed = fe.start();
    const StrokeFont before = ed.font;
    ed.settings.fontName = "FZ";
    zx::loadFont(ed);
    if (size < static_cast<size_t>(StrokeFont::kFileSize)) {
        expect(ed.escFlag, "a short font file was taken");
        expect(sameFont(ed.font, before), "a refused font file changed the font");
    } else {
        expect(!ed.escFlag, "a whole font file was refused");
        checkFont(ed.font, data);
    }

    const std::vector<std::string> texts = everyCode();
    zx::rdraw(ed);
    const std::vector<uint8_t> outside = zxfuzz::outsideArea(ed, fe.screen);
    zx::setAreaViewport(ed);
    const int points[][2] = {{150, 168}, {290, 330}, {-40, 400}, {32767, -32768}};
    for (int scale = 1; scale <= 5; ++scale)
        for (const auto& p : points)
            for (const std::string& t : texts) zx::drawLabel(ed, p[0], p[1], t, scale, (scale + p[0]) % 2 == 0);
    zx::setScreenViewport(ed);
    expect(zxfuzz::outsideArea(ed, fe.screen) == outside, "a label drawn outside the DrawingArea");

    // The same texts as labels of a Drawing (the pool holds them all), redrawn and in the full view.
    zx::Drawing& d = ed.drawing;
    for (int scale = 1; scale <= 5; ++scale)
        for (size_t i = 0; i < texts.size(); ++i)
            d.appendLabel(static_cast<int16_t>(40 * i), static_cast<int16_t>(60 * scale),
                          static_cast<int16_t>(scale), texts[i]);
    expect(d.labelCount() == 20, "the test drawing");
    zxfuzz::checkRedraw(ed, fe.screen, "of every code");
    zxfuzz::checkFullView(ed, fe.screen, "of every code");
    return 0;
}
