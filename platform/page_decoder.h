// Reads a dot-matrix printer's byte stream back into a page of dots, as the printer would
// print it: one reader for the 24-pin printer that TAVRIN drives and the 8-pin printers of
// the editor's PLOT.
//
//   ESC @              reset: the head to column 0, no left margin
//   ESC * m nL nH      bit image of n columns in mode m: 39 is 24-pin at 180 dots per inch
//                      (3 bytes a column), 1 is 8-pin at 120 (1 byte); other modes are passed over
//   ESC L nL nH        8-pin bit image at 120 dots per inch (ESC K, Y, Z: other densities, passed over)
//   ESC J n            feeds the paper n units of the printer's feed
//   ESC l n, ESC X n m left margin of n characters at 10 per inch (Epson, IBM)
//   CR                 the head back to the left margin;  LF  feeds one line of 1/6 inch
//
// A bit image prints from the head's position on, each byte's top bit on the top pin, and
// leaves the head after its last column; columns past the paper's edge are dropped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// What a page is made of: the dot grid and the units the printer counts in.
struct PageFormat {
    int columns;      // dots across the paper
    int dotsPerInch;  // across
    int rowsPerInch;  // along: the page's rows
    int feedPerInch;  // ESC J n feeds n / feedPerInch inch
    int pins;         // 24 or 8
    int pinRows;      // page rows from one pin to the next
};

constexpr int kPage24PinColumns = 1440;  // 8 inches at 180 dots per inch
constexpr int kPage8PinColumns = 960;    // 8 inches at 120 dots per inch

// 24 pins 1/180 inch apart, feed in 1/180 inch.
constexpr PageFormat kPage24Pin{kPage24PinColumns, 180, 180, 180, 24, 1};
// 8 pins 1/72 inch apart on a page of 144 rows per inch; feed in 1/144 or 1/216 inch.
constexpr PageFormat kPage8Pin144{kPage8PinColumns, 120, 144, 144, 8, 2};
constexpr PageFormat kPage8Pin216{kPage8PinColumns, 120, 144, 216, 8, 2};

struct PageDecoder {
    PageDecoder() = default;
    explicit PageDecoder(const PageFormat& f) : format(f) {}

    enum State {
        kText, kEscape, kImageMode, kImageLow, kImageHigh, kGraphics, kSkip, kFeed,
        kEpsonMargin, kIbmLeftMargin, kIbmRightMargin
    };
    PageFormat format = kPage24Pin;
    State state = kText;
    uint8_t command = 0;   // the letter of the bit image command being read
    uint8_t mode = 0;
    int count = 0;         // columns of the current bit image
    int column = 0;        // column of the current bit image being filled
    int pinByte = 0;       // byte within the column
    int skipLeft = 0;      // bytes of a bit image that is not printed still to pass over
    int margin = 0;        // the left margin in dots
    int headColumn = 0;    // where the next bit image starts
    long paperTicks = 0;   // how far the paper has moved, in ticks (see paperRow)
    int paperRow = 0;      // the page row under the head's top pin
    int rowsUsed = 0;      // rows of the page that the paper has passed or the head printed
    std::vector<uint8_t> dots;  // format.columns per row, 1 for a printed dot
};

void decodeByte(PageDecoder& page, uint8_t byte);
void decodeBytes(PageDecoder& page, const void* data, size_t size);

// Whether the dot at (row, column) is printed; false outside the page.
bool pageDot(const PageDecoder& page, int row, int column);

// Writes the page as a PNG, black dots on white, format.columns wide and as tall as the
// rows the paper went through (at least one row). False when it cannot be written.
bool writePagePng(const PageDecoder& page, const std::string& path);

}  // namespace plat
