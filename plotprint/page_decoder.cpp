/*
 * Decodes the printer stream byte by byte as a state machine kept in PageDecoder, so a sequence
 * may be split between calls at any point. ESC * collects mode and count, after which its data is
 * either printed through printPins or skipped. Dots go into a flat page that grows on demand, and
 * pageDot and writePagePng treat whatever lies past its stored end as white.
 */
#include "plotprint/page_decoder.h"

#include <algorithm>

#include "platform/snapshot.h"

namespace tav {
namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kCr = 0x0D;

// Bytes per column of the bit-image modes: the 24-pin modes take three, the 8-pin ones one.
int bytesPerColumn(uint8_t mode) { return mode >= 32 ? 3 : 1; }

// The top bit is the uppermost of eight pins: with paperRow 24 and pinByte 1, byte 0x80 prints on
// row 32.
void printPins(PageDecoder& page, uint8_t byte) {
    const int col = page.headColumn + page.column;
    // Only the dots are dropped here; decodeByte still advances its counters, so the stream stays
    // in step.
    if (col < 0 || col >= kPageColumns) return;
    const int top = page.paperRow + page.pinByte * 8;
    for (int bit = 0; bit < 8; ++bit) {
        if ((byte & (0x80u >> bit)) == 0) continue;
        const size_t row = static_cast<size_t>(top + bit);
        // Grows only as far as the lowest dot set, so the stored rows can be fewer than rowsUsed.
        if (page.dots.size() < (row + 1) * kPageColumns) page.dots.resize((row + 1) * kPageColumns, 0);
        page.dots[row * kPageColumns + static_cast<size_t>(col)] = 1;
    }
}

}  // namespace

void decodeByte(PageDecoder& page, uint8_t byte) {
    switch (page.state) {
    case PageDecoder::kText:
        if (byte == kEsc) page.state = PageDecoder::kEscape;
        else if (byte == kCr) page.headColumn = 0;
        return;
    case PageDecoder::kEscape:
        // The paper stays where it is; a reset moves only the head.
        if (byte == '@') {
            page.state = PageDecoder::kText;
            page.headColumn = 0;
        } else if (byte == '*') {
            page.state = PageDecoder::kStarMode;
        } else if (byte == 'J') {
            page.state = PageDecoder::kFeed;
        } else {
            page.state = PageDecoder::kText;
        }
        return;
    case PageDecoder::kStarMode:
        page.mode = byte;
        page.state = PageDecoder::kStarLow;
        return;
    case PageDecoder::kStarLow:
        page.count = byte;
        page.state = PageDecoder::kStarHigh;
        return;
    case PageDecoder::kStarHigh:
        // The low byte came first: 160 and then 5 give 160 + 1280 = 1440 columns.
        page.count += 256 * byte;
        page.column = 0;
        page.pinByte = 0;
        // An empty image has no data bytes. Waiting for one would swallow the next command, and
        // the counters test for their end only after stepping.
        if (page.count == 0) {
            page.state = PageDecoder::kText;
        } else if (page.mode == 39) {
            page.state = PageDecoder::kGraphics;
            page.rowsUsed = std::max(page.rowsUsed, page.paperRow + 24);
        } else {
            // 100 columns take 300 bytes in mode 33 and 100 in mode 0. The head column does not
            // move for a skipped image.
            page.skipLeft = page.count * bytesPerColumn(page.mode);
            page.state = PageDecoder::kSkip;
        }
        return;
    case PageDecoder::kGraphics:
        printPins(page, byte);
        if (++page.pinByte == 3) {
            page.pinByte = 0;
            if (++page.column == page.count) {
                // A further image sent without a CR continues to the right of this one.
                page.headColumn += page.count;
                page.state = PageDecoder::kText;
            }
        }
        return;
    case PageDecoder::kSkip:
        if (--page.skipLeft == 0) page.state = PageDecoder::kText;
        return;
    case PageDecoder::kFeed:
        page.paperRow += byte;
        page.rowsUsed = std::max(page.rowsUsed, page.paperRow);
        page.state = PageDecoder::kText;
        return;
    }
}

void decodeBytes(PageDecoder& page, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) decodeByte(page, p[i]);
}

bool pageDot(const PageDecoder& page, int row, int column) {
    // The column must be checked because it would wrap into a neighbouring row; a row too far down
    // is caught by the size test below.
    if (row < 0 || column < 0 || column >= kPageColumns) return false;
    const size_t at = static_cast<size_t>(row) * kPageColumns + static_cast<size_t>(column);
    return at < page.dots.size() && page.dots[at] != 0;
}

bool writePagePng(const PageDecoder& page, const std::string& path) {
    const int height = std::max(1, page.rowsUsed);
    std::vector<uint32_t> pixels(static_cast<size_t>(height) * kPageColumns, 0xFFFFFFu);
    // Blank rows at the bottom may have no stored dots; their pixels stay white.
    const size_t n = std::min(pixels.size(), page.dots.size());
    for (size_t i = 0; i < n; ++i) {
        if (page.dots[i] != 0) pixels[i] = 0x000000u;
    }
    return plat::writePng(path, pixels, kPageColumns, height);
}

}  // namespace tav
