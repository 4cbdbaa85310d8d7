// Text read back from the pixels of the graphics screen, in 8 by 8 cells of the screen font.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace zxtest {

// cells characters from (x0, y) of a framebuffer width pixels wide: a blank cell as a space,
// a cell matching no glyph as '?', trailing blanks removed. With inverted, lit and dark swap,
// so that a highlighted cell reads as it shows.
inline std::string readCells(const std::vector<uint8_t>& px, int width, int x0, int y, int cells,
                             bool inverted = false) {
    std::string out;
    for (int c = 0; c < cells; ++c) {
        uint8_t rows[8];
        bool lit = false;
        for (int r = 0; r < 8; ++r) {
            uint8_t bits = 0;
            for (int b = 0; b < 8; ++b)
                if ((px[static_cast<size_t>(y + r) * width + x0 + 8 * c + b] != 0) != inverted)
                    bits = static_cast<uint8_t>(bits | (0x80 >> b));
            rows[r] = bits;
            lit = lit || bits != 0;
        }
        char found = ' ';
        if (lit) {
            found = '?';
            for (int code = 33; code <= 126; ++code)
                if (std::memcmp(rows, plat::font8x8(static_cast<unsigned char>(code)), 8) == 0) {
                    found = static_cast<char>(code);
                    break;
                }
        }
        out.push_back(found);
    }
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

}  // namespace zxtest
