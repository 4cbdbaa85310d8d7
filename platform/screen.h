// The shared picture that every backend presents: the graphics framebuffer with its
// palette, and the 80 by 25 text screen. Drawing code writes here; a Console shows it.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace plat {

struct Framebuffer {
    int width = 640;
    int height = 350;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(640 * 350, 0);  // colour numbers, row-major

    void resize(int w, int h) {
        width = w;
        height = h;
        pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    }
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

constexpr int kTextCols = 80;
constexpr int kTextRows = 25;

// A cell's colours as on the DOS text screen: background in the high four bits, foreground
// in the low four, each a colour number 0 to 15 (0 black, 1 blue, ... 7 light grey, 8 dark
// grey, ... 15 white).
constexpr uint8_t kTextAttribute = 0x07;  // light grey on black

struct TextGrid {
    std::array<char, kTextCols * kTextRows> cells{};  // blanks after clear()
    std::array<uint8_t, kTextCols * kTextRows> attributes{};
    int cursorCol = 1;  // 1-based, like the DOS text screen
    int cursorRow = 1;
    bool cursorShown = true;

    TextGrid() {
        cells.fill(' ');
        attributes.fill(kTextAttribute);
    }
    char at(int col, int row) const { return cells[(row - 1) * kTextCols + (col - 1)]; }
    uint8_t attributeAt(int col, int row) const { return attributes[(row - 1) * kTextCols + (col - 1)]; }
};

struct Screen {
    Framebuffer fb;
    std::array<uint32_t, 16> rgb{};  // colour number -> 0xRRGGBB as currently shown
    TextGrid text;
    bool textMode = true;     // true: the text screen is shown, false: graphics
    uint64_t generation = 0;  // raised on every change, so a backend presents only when needed

    void touch() { ++generation; }
};

}  // namespace plat
