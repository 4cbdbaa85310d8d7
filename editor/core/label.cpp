// The StrokeFont file and label texts drawn with it.
#include "editor/core/label.h"

#include <vector>

#include "editor/core/datapath.h"
#include "editor/core/editor.h"
#include "editor/core/screen.h"
#include "platform/files.h"

namespace zx {

// loadFont replaces the font in use only after the file has been found, read and decoded; a
// failure at any step keeps the old one. drawLabel turns a world point into a screen column and a
// height above the window's origin, then steps through the text, leaving each printable character
// to drawGlyph. Both drawing functions end with drawColour set, even after erasing in colour 0.
void loadFont(Editor& ed) {
    ed.escFlag = false;
    const std::string path = findDataFile(ed.settings.fontName + ".fon", ed.programDataDir);
    std::vector<uint8_t> bytes(StrokeFont::kFileSize);
    plat::File f;
    bool ok = !path.empty() && f.open(path);
    if (ok) {
        f.setRecordSize(StrokeFont::kFileSize);
        ok = f.readRecord(bytes.data());
    }
    if (f.isOpen()) f.close();
    StrokeFont font;
    if (ok) ok = decodeFont(bytes, font);
    if (ok)
        ed.font = font;
    else
        ed.escFlag = true;
}

void drawGlyph(Editor& ed, int sx, int yRel, int code, int scale, bool visible) {
    plat::Graphics& g = ed.gfx;
    if (!visible) g.setColor(0);
    if (code >= 32 && code <= 126) {
        const Glyph& gl = ed.font.glyph(code);
        const int n = gl.strokeCount < 11 ? gl.strokeCount : 11;
        const int b = ed.geo.areaBottom;
        for (int e = 0; e < n; ++e) {
            const uint8_t* s = gl.strokes[e];
            // Glyph heights grow upwards, screen rows downwards: with b = 335, yRel = 100 and
            // scale 2, height 5 lands on row 225.
            g.line(sx + s[0] * scale, b - (yRel + s[1] * scale), sx + s[2] * scale, b - (yRel + s[3] * scale));
        }
    }
    g.setColor(ed.settings.drawColour);
}

void drawLabel(Editor& ed, int x, int y, const std::string& text, int scale, bool visible) {
    int sx = worldToScreenX(ed, x);
    const int yRel = y - ed.win.originY;
    const size_t n = text.size() < kDrawnLabelChars ? text.size() : kDrawnLabelChars;
    for (size_t i = 0; i < n; ++i) {
        const int code = static_cast<unsigned char>(text[i]);
        if (code >= 32 && code <= 126) drawGlyph(ed, sx, yRel, code, scale, visible);
        // Characters outside 32 to 126 advance too, leaving a blank cell.
        sx += StrokeFont::kAdvance * scale;
    }
    ed.gfx.setColor(ed.settings.drawColour);
}

}  // namespace zx
