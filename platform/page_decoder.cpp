/*
 * Turns a printer's bytes into a grid of dots, one byte at a time. All progress is kept in the
 * PageDecoder, so a command may be split between calls at any point. The state says what the next
 * byte means: a command letter, an operand, image data or plain text. Feeds move the paper,
 * margins and CR move the head, and image bytes set dots where the two meet. The format must stay
 * the same once bytes have been decoded, because ticks and the width of a row in dots depend on
 * it.
 */
#include "platform/page_decoder.h"

#include <algorithm>
#include <numeric>

#include "platform/snapshot.h"

namespace plat {
namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr int kLinesPerInch = 6;  // the line feed of LF
constexpr int kCharsPerInch = 10;  // the characters a margin counts

// The paper moves in ticks small enough for the page's rows, the feed unit and a line.
long ticksPerInch(const PageFormat& f) {
    return std::lcm(std::lcm(static_cast<long>(f.rowsPerInch), static_cast<long>(f.feedPerInch)),
                    static_cast<long>(kLinesPerInch));
}

void feed(PageDecoder& page, long ticks) {
    page.paperTicks += ticks;
    const long perInch = ticksPerInch(page.format);
    // The row is rounded from the total, not added up feed by feed, so rounding errors do not pile
    // up. With 432 ticks and 144 rows per inch, three feeds of 2 ticks give rows 1, 1 and 2;
    // rounding each feed alone would end at row 3.
    page.paperRow = static_cast<int>((page.paperTicks * page.format.rowsPerInch + perInch / 2) / perInch);
    page.rowsUsed = std::max(page.rowsUsed, page.paperRow);
}

// Whether this page's printer prints a bit image of this command and mode, and how many
// bytes a column takes.
bool printsImage(const PageDecoder& page, uint8_t command, uint8_t mode) {
    if (page.format.pins == 24) return command == '*' && mode == 39;
    return command == 'L' || (command == '*' && mode == 1);
}
int bytesPerColumn(uint8_t command, uint8_t mode) { return command == '*' && mode >= 32 ? 3 : 1; }

void setMargin(PageDecoder& page, int characters) {
    // A character is 18 dots wide at 180 dots per inch and 12 at 120.
    const int dots = characters * (page.format.dotsPerInch / kCharsPerInch);
    // A margin set at the start of a line moves the head there at once.
    if (page.headColumn == page.margin) page.headColumn = dots;
    page.margin = dots;
}

void printPins(PageDecoder& page, uint8_t byte) {
    const int col = page.headColumn + page.column;
    if (col < 0 || col >= page.format.columns) return;
    const size_t width = static_cast<size_t>(page.format.columns);
    // Each byte of a column covers the 8 pins below those of the byte before. On an 8-pin page
    // with the paper at row 12, byte 0x81 prints rows 12 and 26, as its pins are two rows apart.
    const int top = page.paperRow + page.pinByte * 8 * page.format.pinRows;
    for (int bit = 0; bit < 8; ++bit) {
        if ((byte & (0x80u >> bit)) == 0) continue;
        const size_t row = static_cast<size_t>(top + bit * page.format.pinRows);
        // The grid grows only as far as the lowest printed dot, so blank rows below it have no
        // entries and readers must check the size.
        if (page.dots.size() < (row + 1) * width) page.dots.resize((row + 1) * width, 0);
        page.dots[row * width + static_cast<size_t>(col)] = 1;
    }
}

void startImage(PageDecoder& page) {
    page.column = 0;
    page.pinByte = 0;
    // An image without columns has no data bytes. The graphics and skip states test for the end
    // only after taking a byte, so they would swallow what follows.
    if (page.count == 0) {
        page.state = PageDecoder::kText;
    } else if (printsImage(page, page.command, page.mode)) {
        page.state = PageDecoder::kGraphics;
        // The whole height of the head counts, even if its pins print nothing: 24 rows for 24
        // pins, 15 for 8 pins two rows apart.
        page.rowsUsed = std::max(page.rowsUsed, page.paperRow + (page.format.pins - 1) * page.format.pinRows + 1);
    } else {
        page.skipLeft = page.count * bytesPerColumn(page.command, page.mode);
        page.state = PageDecoder::kSkip;
    }
}

}  // namespace

void decodeByte(PageDecoder& page, uint8_t byte) {
    switch (page.state) {
    case PageDecoder::kText:
        if (byte == kEsc) page.state = PageDecoder::kEscape;
        else if (byte == kCr) page.headColumn = page.margin;
        else if (byte == kLf) feed(page, ticksPerInch(page.format) / kLinesPerInch);
        return;
    case PageDecoder::kEscape:
        page.state = PageDecoder::kText;
        switch (byte) {
        case '@':
            page.headColumn = 0;
            page.margin = 0;
            break;
        case '*':
            page.command = byte;
            page.state = PageDecoder::kImageMode;
            break;
        case 'K': case 'L': case 'Y': case 'Z':
            page.command = byte;
            page.mode = 0;
            page.state = PageDecoder::kImageLow;
            break;
        case 'J': page.state = PageDecoder::kFeed; break;
        case 'l': page.state = PageDecoder::kEpsonMargin; break;
        case 'X': page.state = PageDecoder::kIbmLeftMargin; break;
        default: break;
        }
        return;
    case PageDecoder::kImageMode:
        page.mode = byte;
        page.state = PageDecoder::kImageLow;
        return;
    case PageDecoder::kImageLow:
        page.count = byte;
        page.state = PageDecoder::kImageHigh;
        return;
    case PageDecoder::kImageHigh:
        // The low byte came first: 160 then 5 make 160 + 1280 = 1440 columns.
        page.count += 256 * byte;
        startImage(page);
        return;
    case PageDecoder::kGraphics:
        printPins(page, byte);
        if (++page.pinByte == page.format.pins / 8) {
            page.pinByte = 0;
            if (++page.column == page.count) {
                // The head stays put until the image is complete, because printPins adds the
                // column to it for each byte.
                page.headColumn += page.count;
                page.state = PageDecoder::kText;
            }
        }
        return;
    case PageDecoder::kSkip:
        if (--page.skipLeft == 0) page.state = PageDecoder::kText;
        return;
    case PageDecoder::kFeed:
        feed(page, byte * (ticksPerInch(page.format) / page.format.feedPerInch));
        page.state = PageDecoder::kText;
        return;
    case PageDecoder::kEpsonMargin:
        setMargin(page, byte);
        page.state = PageDecoder::kText;
        return;
    case PageDecoder::kIbmLeftMargin:
        setMargin(page, byte);
        page.state = PageDecoder::kIbmRightMargin;
        return;
    case PageDecoder::kIbmRightMargin:
        // The right margin has no effect on the page, but its byte must be taken here or it would
        // be read as text or as the start of a command.
        page.state = PageDecoder::kText;
        return;
    }
}

void decodeBytes(PageDecoder& page, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) decodeByte(page, p[i]);
}

bool pageDot(const PageDecoder& page, int row, int column) {
    // Without the column check, a column past the edge would find a dot of the next row.
    if (row < 0 || column < 0 || column >= page.format.columns) return false;
    const size_t at = static_cast<size_t>(row) * static_cast<size_t>(page.format.columns) + static_cast<size_t>(column);
    return at < page.dots.size() && page.dots[at] != 0;
}

bool writePagePng(const PageDecoder& page, const std::string& path) {
    const int height = std::max(1, page.rowsUsed);
    const int width = page.format.columns;
    std::vector<uint32_t> pixels(static_cast<size_t>(height) * static_cast<size_t>(width), 0xFFFFFFu);
    // The grid may end above the last row the paper reached; the rest of the picture stays white.
    const size_t n = std::min(pixels.size(), page.dots.size());
    for (size_t i = 0; i < n; ++i) {
        if (page.dots[i] != 0) pixels[i] = 0x000000u;
    }
    return writePng(path, pixels, width, height);
}

}  // namespace plat
