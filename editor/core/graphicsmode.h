// Coming back to graphics mode from the text screen (the PLOT screen, the shell): the mode
// chosen at start-up, the text justification, the colours and the background.
#pragma once
#include <array>
#include <cstdint>

namespace zx {
struct Editor;

// The palette as shown now, to be given back after the text screen.
std::array<uint32_t, 16> shownColours(Editor& ed);

// Sets the start-up graphics mode again with SetPalette(drawColour, cycleColour),
// SetColor(drawColour) and the background (cycleColour on CGA and MCGA, else 0); on EGA and
// VGA every palette entry then gets back the colour it showed before (shown), since setting
// the mode resets the grid colour and the mode's own white is no colour that F2 reaches.
void reenterGraphics(Editor& ed, const std::array<uint32_t, 16>& shown);

}  // namespace zx
