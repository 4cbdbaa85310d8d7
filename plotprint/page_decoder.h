// Reads the 24-pin printer's byte stream back into a page of dots, as the printer would
// print it: ESC @ resets, ESC * 39 nL nH with 3 n bytes prints 24 rows of n columns from the
// head position on, ESC J n feeds the paper n/180 inch, CR returns the head to column 0.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tav {

constexpr int kPageColumns = 1440;  // 8 inches at 180 dots per inch

struct PageDecoder {
    enum State { kText, kEscape, kStarMode, kStarLow, kStarHigh, kGraphics, kFeed, kSkip };
    State state = kText;
    uint8_t mode = 0;
    int count = 0;          // columns of the current bit image
    int column = 0;         // column of the current bit image being filled
    int pinByte = 0;        // 0..2 within the column
    int skipLeft = 0;       // bytes of an unknown bit-image mode still to pass over
    int headColumn = 0;     // where the next bit image starts
    int paperRow = 0;       // the page row under the head's top pin
    int rowsUsed = 0;       // rows of the page that the paper has passed or the head printed
    std::vector<uint8_t> dots;  // kPageColumns per row, 1 for a printed dot
};

void decodeByte(PageDecoder& page, uint8_t byte);
void decodeBytes(PageDecoder& page, const void* data, size_t size);

// Whether the dot at (row, column) is printed; false outside the page.
bool pageDot(const PageDecoder& page, int row, int column);

// Writes the page as a PNG, black dots on white, 1440 columns wide and as tall as the rows
// the paper went through (at least one row). False when it cannot be written.
bool writePagePng(const PageDecoder& page, const std::string& path);

}  // namespace tav
