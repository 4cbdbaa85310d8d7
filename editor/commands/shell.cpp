// The DOS shell: the command interpreter full-screen on the text screen, then graphics as before.
#include <array>
#include <cstdint>
#include <string>

#include "editor/commands/commands.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "platform/graphics.h"
#include "platform/shell.h"

namespace zx {

namespace {

constexpr int kSettleMs = 500;

// Gives every palette entry that now shows otherwise than before the shell its old colour
// back. The mode's own drawing colour (white) is no EGA colour value that F2 can reach, so
// setting the entry to cycleColour alone would change it when F2 was never pressed.
void restoreShownColours(Editor& ed, const std::array<uint32_t, 16>& shown) {
    const std::array<uint32_t, 16>& now = ed.gfx.screen().rgb;
    for (int i = 0; i <= ed.gfx.getMaxColor() && i < 16; ++i) {
        if (now[i] == shown[i]) continue;
        for (int value = 0; value < 64; ++value) {
            if (plat::egaColourRgb(value) == shown[i]) {
                ed.gfx.setPalette(i, value);
                break;
            }
        }
    }
}

}  // namespace

void runShell(Editor& ed) {
    const int mode = ed.gfx.getGraphMode();
    const std::array<uint32_t, 16> shown = ed.gfx.screen().rgb;
    ed.gfx.restoreCrtMode();
    ed.text.clear();  // a fresh text screen, as switching to text mode gives
    ed.console.delay(kSettleMs);
    ed.text.writeLine("Type EXIT to return ...");

    // The interpreter runs in the text screen, below that line, until it ends.
    if (plat::runCommandInterpreter(ed.console, ed.gfx.screen()) != 0) {
        ed.text.writeLine("");
        ed.text.write("Unable to load command.com.  Hit any key ");
        waitForKey(ed);
    }

    ed.gfx.setGraphMode(mode);
    ed.gfx.setTextJustify(0, 2);
    const Settings& s = ed.settings;
    const int driver = ed.geo.driver;
    const bool egaPalette = driver == plat::kEGA || driver == plat::kEGA64 || driver == plat::kVGA;
    ed.gfx.setPalette(s.drawColour, s.cycleColour);
    if (egaPalette) ed.gfx.setPalette(s.gridColourIndex, s.gridColour);
    ed.gfx.setColor(s.drawColour);
    if (driver == plat::kCGA || driver == plat::kMCGA)
        ed.gfx.setBkColor(s.cycleColour);
    else
        ed.gfx.setBkColor(0);
    if (egaPalette) restoreShownColours(ed, shown);
    ed.console.delay(kSettleMs);
}

}  // namespace zx
