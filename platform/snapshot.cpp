// Pictures and texts of the Screen: RGB renderings, screenshots, the text grid as text and the
// graphics status line read back from its pixels.
#include "platform/snapshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/graphics.h"

namespace plat {

namespace {

// Turns the Screen's state into RGB pixels, PNG files or plain text, leaving the Screen itself
// unchanged. renderScreen takes the text or the graphics path by textMode, and writeScreenPng
// hands its pixels and size on to writePng. The two text readers have different sources:
// textScreenDump copies characters out of the grid, while readStatusLine sees only framebuffer
// pixels and has to match them against the font.
constexpr int kCursorRows = 2;  // the underline cursor's height in pixels

void renderText(const Screen& screen, std::vector<uint32_t>& pixels, int& width, int& height) {
    width = kTextCols * kTextCellWidth;
    height = kTextRows * kTextCellHeight;
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const TextGrid& g = screen.text;
    for (int row = 1; row <= kTextRows; ++row) {
        for (int col = 1; col <= kTextCols; ++col) {
            const uint8_t* glyph = font8x8(static_cast<unsigned char>(g.at(col, row)));
            const uint8_t attribute = g.attributeAt(col, row);
            // The low four bits are the foreground and the high four the background: 0x1E draws
            // colour 14 on colour 1.
            const uint32_t fore = textColourRgb(attribute & 15), back = textColourRgb(attribute >> 4);
            const int x0 = (col - 1) * kTextCellWidth, y0 = (row - 1) * kTextCellHeight;
            for (int py = 0; py < kTextCellHeight; ++py) {
                // Each font row serves two pixel rows, so py 6 and 7 both read glyph[3]; bit 7 is
                // the leftmost pixel.
                const uint8_t bits = glyph[py / 2];
                uint32_t* out = pixels.data() + static_cast<size_t>(y0 + py) * width + x0;
                for (int px = 0; px < kTextCellWidth; ++px) out[px] = (bits & (0x80 >> px)) ? fore : back;
            }
        }
    }
    // A cursor position outside the grid draws nothing; without this test its offset could land in
    // another row's cells or outside the buffer.
    if (g.cursorShown && g.cursorCol >= 1 && g.cursorCol <= kTextCols && g.cursorRow >= 1 &&
        g.cursorRow <= kTextRows) {
        // The cursor in its cell's foreground colour.
        const uint32_t colour = textColourRgb(g.attributeAt(g.cursorCol, g.cursorRow) & 15);
        const int x0 = (g.cursorCol - 1) * kTextCellWidth;
        for (int py = kTextCellHeight - kCursorRows; py < kTextCellHeight; ++py) {
            uint32_t* out = pixels.data() +
                            static_cast<size_t>((g.cursorRow - 1) * kTextCellHeight + py) * width + x0;
            for (int px = 0; px < kTextCellWidth; ++px) out[px] = colour;
        }
    }
}

}  // namespace

uint32_t textColourRgb(int colour) {
    static constexpr uint32_t kColours[16] = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
    };
    return kColours[colour & 15];
}

void renderScreen(const Screen& screen, std::vector<uint32_t>& pixels, int& width, int& height) {
    if (screen.textMode) {
        renderText(screen, pixels, width, height);
        return;
    }
    const Framebuffer& fb = screen.fb;
    width = fb.width;
    height = fb.height;
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    pixels.resize(n);
    // Stops at the shorter of the two buffers, so a framebuffer with fewer than width * height
    // pixels is not read past its end.
    for (size_t i = 0; i < n && i < fb.pixels.size(); ++i) pixels[i] = screen.rgb[fb.pixels[i] & 15];
}

// With size 0 the file is still created, or truncated unless append is set, and the result depends
// on open and close alone. O_NOCTTY keeps a terminal given as the path from becoming the
// controlling one.
bool writeToPath(const std::string& path, const void* data, size_t size, bool append) {
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | (append ? O_APPEND : O_TRUNC), 0666);
    if (fd < 0) return false;
    const auto* p = static_cast<const uint8_t*>(data);
    bool ok = true;
    while (size > 0) {
        // One write may take only part of the data, so the loop goes on from where it stopped. An
        // interrupted call is repeated; a result of 0 counts as failure, since repeating it might
        // never end.
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    // close comes first in the test so that the descriptor is released after a failed write too,
    // and an error reported only at closing also gives false.
    return ::close(fd) == 0 && ok;
}

bool writeScreenPng(const Screen& screen, const std::string& path) {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    renderScreen(screen, pixels, width, height);
    return writePng(path, pixels, width, height);
}

std::string textScreenDump(const Screen& screen) {
    std::string out;
    out.reserve(kTextRows * (kTextCols + 1));
    for (int row = 1; row <= kTextRows; ++row) {
        for (int col = 1; col <= kTextCols; ++col) out.push_back(screen.text.at(col, row));
        out.push_back('\n');
    }
    return out;
}

std::string readStatusLine(const Screen& screen) {
    const Framebuffer& fb = screen.fb;
    // Below this size there is no whole cell to read, and a pixel buffer shorter than its
    // dimensions would be read past its end.
    if (fb.height < 8 || fb.width < 8 ||
        fb.pixels.size() < static_cast<size_t>(fb.width) * static_cast<size_t>(fb.height))
        return "";
    const int y0 = fb.height - 8;
    std::string out;
    // Only whole cells are read: a width of 20 gives cells at 0 and 8, and the last four columns
    // are left out.
    for (int x0 = 0; x0 + 8 <= fb.width; x0 += 8) {
        uint8_t cell[8];
        bool lit = false;
        for (int r = 0; r < 8; ++r) {
            uint8_t bits = 0;
            // Any colour but 0 counts as lit, so the text is recognised whatever colour it was
            // drawn in.
            for (int c = 0; c < 8; ++c)
                if (fb.at(x0 + c, y0 + r) != 0) bits = static_cast<uint8_t>(bits | (0x80 >> c));
            cell[r] = bits;
            lit = lit || bits != 0;
        }
        char found = ' ';
        if (lit) {
            found = '?';
            for (int code = 33; code <= 126; ++code) {
                if (std::memcmp(cell, font8x8(static_cast<unsigned char>(code)), 8) == 0) {
                    found = static_cast<char>(code);
                    break;
                }
            }
        }
        out.push_back(found);
    }
    const size_t end = out.find_last_not_of(' ');
    // A line of blanks alone has no last character to keep and becomes empty.
    out.erase(end == std::string::npos ? 0 : end + 1);
    return out;
}

}  // namespace plat
