// The 80 by 25 text screen: a character grid with a cursor that wraps and scrolls.
#include "platform/textscreen.h"

#include <algorithm>

namespace plat {

namespace {

size_t index(int col, int row) { return static_cast<size_t>((row - 1) * kTextCols + (col - 1)); }

// Writes a character in the text screen's own colours.
void setCell(TextGrid& g, int col, int row, char c) {
    g.cells[index(col, row)] = c;
    g.attributes[index(col, row)] = kTextAttribute;
}

// Moves every row up by one and blanks the bottom row.
void scrollUp(TextGrid& g) {
    std::copy(g.cells.begin() + kTextCols, g.cells.end(), g.cells.begin());
    std::fill(g.cells.end() - kTextCols, g.cells.end(), ' ');
    std::copy(g.attributes.begin() + kTextCols, g.attributes.end(), g.attributes.begin());
    std::fill(g.attributes.end() - kTextCols, g.attributes.end(), kTextAttribute);
}

// The cursor to the next row, scrolling when it is on the bottom one.
void lineFeed(TextGrid& g) {
    if (g.cursorRow == kTextRows)
        scrollUp(g);
    else
        ++g.cursorRow;
}

}  // namespace

void TextScreen::clear() {
    TextGrid& g = screen_.text;
    g.cells.fill(' ');
    g.attributes.fill(kTextAttribute);
    g.cursorCol = 1;
    g.cursorRow = 1;
    screen_.touch();
}

void TextScreen::gotoXY(int col, int row) {
    screen_.text.cursorCol = std::clamp(col, 1, kTextCols);
    screen_.text.cursorRow = std::clamp(row, 1, kTextRows);
    screen_.touch();
}

void TextScreen::clearToEol() {
    TextGrid& g = screen_.text;
    for (int c = g.cursorCol; c <= kTextCols; ++c) setCell(g, c, g.cursorRow, ' ');
    screen_.touch();
}

void TextScreen::put(char c) {
    TextGrid& g = screen_.text;
    switch (c) {
        case '\r': g.cursorCol = 1; return;
        case '\n': lineFeed(g); return;
        case '\b':
            if (g.cursorCol > 1) --g.cursorCol;
            return;
        case '\t':  // blanks up to the next multiple of 8 columns
            do put(' ');
            while ((g.cursorCol - 1) % 8 != 0);
            return;
        default: break;
    }
    if (static_cast<unsigned char>(c) < 32) return;  // other control characters show nothing
    setCell(g, g.cursorCol, g.cursorRow, c);
    if (g.cursorCol == kTextCols) {
        g.cursorCol = 1;
        lineFeed(g);
    } else {
        ++g.cursorCol;
    }
}

void TextScreen::write(const std::string& text) {
    TextGrid& g = screen_.text;
    // Printable characters that end before the right edge go in as one run (progress counts
    // are written many thousand times a second); anything else a character at a time.
    const bool plain = g.cursorCol + static_cast<int>(text.size()) <= kTextCols &&
                       std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) >= 32; });
    if (plain) {
        const size_t at = index(g.cursorCol, g.cursorRow);
        std::copy(text.begin(), text.end(), g.cells.begin() + static_cast<long>(at));
        std::fill_n(g.attributes.begin() + static_cast<long>(at), text.size(), kTextAttribute);
        g.cursorCol += static_cast<int>(text.size());
    } else {
        for (char c : text) put(c);
    }
    screen_.touch();
}

void TextScreen::writeLine(const std::string& text) {
    write(text);
    newLine();
}

void TextScreen::newLine() {
    put('\r');
    put('\n');
    screen_.touch();
}

void TextScreen::backspace() {
    put('\b');
    screen_.touch();
}

void TextScreen::showCursor(bool shown) {
    screen_.text.cursorShown = shown;
    screen_.touch();
}

}  // namespace plat
