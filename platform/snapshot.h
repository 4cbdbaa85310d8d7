// Pictures and texts of the Screen as a user sees it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace plat {

// Text-mode cells are 8 by 16 pixels: the 8 by 8 font drawn with each row doubled.
constexpr int kTextCellWidth = 8;
constexpr int kTextCellHeight = 16;

// The sixteen colours of the text screen, 0xRRGGBB by colour number.
uint32_t textColourRgb(int colour);

// Renders the screen into 0xRRGGBB pixels: the framebuffer through the palette in graphics
// mode (one pixel per framebuffer pixel), the 80 by 25 cells in text mode.
void renderScreen(const Screen& screen, std::vector<uint32_t>& pixels, int& width, int& height);

// Writes a PNG file; false when any of it could not be written (the path is never removed).
bool writePng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height);
// Writes bytes to a path as it is (a file created or truncated, or appended to; a device):
// false when any of them could not be written.
bool writeToPath(const std::string& path, const void* data, size_t size, bool append);
bool writeScreenPng(const Screen& screen, const std::string& path);

// The text screen as 25 lines of 80 characters.
std::string textScreenDump(const Screen& screen);

// The bottom text row of the graphics screen read back from its pixels in 8 by 8 cells at
// x = 0, 8, 16 ...: a blank cell as a space, a cell matching no glyph as '?', trailing blanks removed.
std::string readStatusLine(const Screen& screen);

}  // namespace plat
