// The 80 by 25 text screen, written into the Screen's character grid; the Console presents it.
#pragma once
#include <string>

#include "platform/screen.h"

namespace plat {

class TextScreen {
public:
    explicit TextScreen(Screen& screen) : screen_(screen) {}

    void clear();                             // blanks, cursor to column 1, row 1
    void gotoXY(int col, int row);            // 1-based; out-of-range values are clamped
    void clearToEol();                        // from the cursor to the end of its row
    void write(const std::string& text);      // at the cursor; wraps and scrolls like a terminal
    void writeLine(const std::string& text);  // write, then CR LF
    void newLine();
    void backspace();  // cursor one column left (no erase), like writing BS
    int whereX() const { return screen_.text.cursorCol; }
    int whereY() const { return screen_.text.cursorRow; }
    void showCursor(bool shown);

private:
    void put(char c);
    Screen& screen_;
};

}  // namespace plat
