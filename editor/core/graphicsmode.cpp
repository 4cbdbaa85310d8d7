// Back to graphics mode after the text screen, with the colours as they were.
#include "editor/core/graphicsmode.h"

#include "editor/core/editor.h"
#include "platform/graphics.h"

namespace zx {

// The caller takes shownColours while the graphics screen is still up and hands that copy to
// reenterGraphics, which sets the mode and then looks up a palette value for each entry whose
// colour has changed.
std::array<uint32_t, 16> shownColours(Editor& ed) { return ed.gfx.screen().rgb; }

void reenterGraphics(Editor& ed, const std::array<uint32_t, 16>& shown) {
    plat::Graphics& g = ed.gfx;
    const Settings& s = ed.settings;
    const int driver = ed.geo.driver;
    g.setGraphMode(ed.geo.mode);
    g.setTextJustify(0, 2);
    g.setPalette(s.drawColour, s.cycleColour);
    g.setColor(s.drawColour);
    g.setBkColor(0);
    if (driver == plat::kCGA || driver == plat::kMCGA) g.setBkColor(s.cycleColour);

    if (driver != plat::kEGA && driver != plat::kEGA64 && driver != plat::kVGA) return;
    g.setPalette(s.gridColourIndex, s.gridColour);
    const std::array<uint32_t, 16>& now = g.screen().rgb;
    for (int i = 0; i <= g.getMaxColor() && i < 16; ++i) {
        if (now[static_cast<size_t>(i)] == shown[static_cast<size_t>(i)]) continue;
        // setPalette takes a colour number, not an RGB value, so the 64 numbers are tried in turn;
        // when none gives the shown colour, the entry stays as it is.
        for (int value = 0; value < 64; ++value) {
            if (plat::egaColourRgb(value) == shown[static_cast<size_t>(i)]) {
                g.setPalette(i, value);
                break;
            }
        }
    }
}

}  // namespace zx
