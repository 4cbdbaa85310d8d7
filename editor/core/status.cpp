// The StatusLine (the bottom text row of the graphics screen) and the one-line text fields.
#include "editor/core/status.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "platform/ascii.h"

namespace zx {

namespace {

constexpr int kCharWidth = 8;

int columnX(int column) { return kCharWidth * (column - 1); }

// Clears the 8-pixel strip at the pen's y from pixel x to the right edge; the pen goes to x.
void clearStatusFromX(Editor& ed, int x) {
    plat::Graphics& g = ed.gfx;
    int y = g.getY();
    g.setViewPort(x, y, ed.geo.maxX, y + 7, true);
    g.clearViewPort();
    g.setViewPort(0, 0, ed.geo.maxX, ed.geo.maxY, true);
    g.moveTo(x, y);
}

// One key of a text field; an extended key counts as 0 (its scan code is dropped).
uint8_t fieldKey(Editor& ed, bool capitals) {
    const uint8_t k = readWholeKey(ed);
    return capitals ? plat::asciiUpper(k) : k;
}

bool accepted(uint8_t k) { return k >= kSpace && k <= '}'; }

// The start of both fields: escFlag cleared, the offered text cut to the field, which holds
// at least 1 character and as many as the caller asks for (a path field asks for the whole
// offered path). Returns the field's length.
int startField(Editor& ed, std::string& text, int maxLen) {
    maxLen = std::max(maxLen, 1);
    ed.escFlag = false;
    if (static_cast<int>(text.size()) > maxLen) text.resize(static_cast<size_t>(maxLen));
    return maxLen;
}

// A full field takes only Backspace and Enter (never in capitals); returns the one that came.
uint8_t fullFieldKey(Editor& ed) {
    uint8_t k = 0;
    do k = fieldKey(ed, false);
    while (k != kBackspace && k != kEnter);
    return k;
}

// The keys of a field from its first on, the same for both fields: Enter ends it, Esc ends
// it with escFlag set, Backspace and the characters from space to '}' edit it, and a full
// field waits for Backspace or Enter. The two fields differ only in what they show.
template <class Backspace, class Append>
void runField(Editor& ed, std::string& text, int maxLen, uint8_t key, bool capitals, Backspace backspace,
              Append append) {
    for (;;) {
        if (key == kEnter) return;
        if (key == kEsc) {
            ed.escFlag = true;
            return;
        }
        if (key == kBackspace) {
            if (!text.empty()) backspace();
        } else if (accepted(key)) {
            append(key);
        }

        if (static_cast<int>(text.size()) >= maxLen) {
            if (fullFieldKey(ed) == kEnter) return;
            backspace();
        }
        key = fieldKey(ed, capitals);
    }
}

// Graphics field: erase the last character and the cursor, put the cursor in its place.
void fieldBackspace(Editor& ed, std::string& text) {
    plat::Graphics& g = ed.gfx;
    g.moveRel(-kCharWidth, 0);
    g.setColor(0);
    g.outText(std::string(1, text.back()) + "_");
    g.setColor(ed.settings.drawColour);
    g.moveRel(-2 * kCharWidth, 0);
    g.outText("_");
    g.moveRel(-kCharWidth, 0);
    text.pop_back();
}

void fieldAppend(Editor& ed, std::string& text, uint8_t k) {
    plat::Graphics& g = ed.gfx;
    g.setColor(0);
    g.outText("_");
    g.setColor(ed.settings.drawColour);
    g.moveRel(-kCharWidth, 0);
    g.outText(std::string(1, static_cast<char>(k)) + "_");
    g.moveRel(-kCharWidth, 0);
    text.push_back(static_cast<char>(k));
}

}  // namespace

int statusY(const Editor& ed) { return ed.geo.maxY - 7; }

void clearStatusFrom(Editor& ed, int column) { clearStatusFromX(ed, columnX(column)); }

std::string formatCoordinates(int x, int y) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%3d  %3d", x, y);
    return buf;
}

void writeCoordinates(Editor& ed) {
    ed.gfx.outTextXY(0, statusY(ed), formatCoordinates(ed.cursorX, ed.cursorY));
}

void showCommandPrompt(Editor& ed) {
    ed.gfx.moveTo(0, statusY(ed));
    clearStatusFrom(ed, 1);
    writeCoordinates(ed);
    ed.gfx.moveTo(columnX(12), statusY(ed));
    ed.gfx.outText("Command:");
}

void writeStatus(Editor& ed, const std::string& text) { ed.gfx.outText(text); }

void writeStatusLine(Editor& ed, const std::string& text) {
    ed.gfx.moveTo(0, statusY(ed));
    clearStatusFrom(ed, 1);
    writeStatus(ed, text);
}

void writePrompt(Editor& ed, const std::string& text) {
    clearStatusFrom(ed, 26);
    writeStatus(ed, text);
}

void writeStatusAt(Editor& ed, int column, const std::string& text) {
    ed.gfx.moveTo(columnX(column), statusY(ed));
    ed.gfx.outText(text);
}

void editText(Editor& ed, std::string& text, int maxLen) {
    plat::Graphics& g = ed.gfx;
    maxLen = startField(ed, text, maxLen);

    const int startX = g.getX();
    // A text longer than the rest of the line (a widened path field) shows its last
    // characters there, the "_" in the last column, instead of running off the screen.
    const size_t room = static_cast<size_t>(std::max(1, (ed.geo.maxX + 1 - startX) / kCharWidth - 1));
    auto showTail = [&] {
        clearStatusFromX(ed, startX);
        g.outText(text.substr(text.size() > room ? text.size() - room : 0) + "_");
        g.moveRel(-kCharWidth, 0);
    };
    if (text.size() > room) {
        showTail();
    } else {
        g.outText(text + "_");
        g.moveRel(-kCharWidth, 0);
    }

    const bool capitals = ed.settings.upperCaseEntry;
    uint8_t key = fieldKey(ed, capitals);
    if (key != 0 && key != kBackspace && key != kEnter && key != kEsc) {
        // Typing replaces the offered text.
        clearStatusFromX(ed, startX);
        g.outText("_");
        g.moveRel(-kCharWidth, 0);
        text.clear();
    }

    runField(
        ed, text, maxLen, key, capitals,
        [&] {
            if (text.size() <= room) {
                fieldBackspace(ed, text);
                return;
            }
            text.pop_back();
            showTail();
        },
        [&](uint8_t k) {
            if (text.size() < room) {
                fieldAppend(ed, text, k);
                return;
            }
            text.push_back(static_cast<char>(k));
            showTail();
        });

    g.setColor(0);
    g.outText("_");
    g.setColor(ed.settings.drawColour);
    g.moveRel(-kCharWidth, 0);
}

void editPath(Editor& ed, std::string& path, int maxLen) {
    editText(ed, path, std::max(maxLen, static_cast<int>(std::min<size_t>(path.size(), INT_MAX))));
}

void editTextOnTextScreen(Editor& ed, std::string& text, int maxLen) {
    plat::TextScreen& t = ed.text;
    maxLen = startField(ed, text, maxLen);

    const int startCol = t.whereX(), startRow = t.whereY();
    // A text longer than the rest of the row (a widened path field) shows its last characters
    // there, the cursor after them in the last column, instead of running into the rows below.
    const size_t room = static_cast<size_t>(plat::kTextCols - startCol);
    auto showTail = [&]() {
        const size_t from = text.size() - room;
        t.gotoXY(startCol, startRow);
        t.write(text.substr(from));
        t.clearToEol();
        t.gotoXY(plat::kTextCols, startRow);
    };
    if (text.size() <= room)
        t.write(text);
    else
        showTail();

    auto backspace = [&]() {
        text.pop_back();
        if (text.size() >= room) {
            showTail();
            return;
        }
        t.backspace();
        t.write(" ");
        t.backspace();
    };

    uint8_t key = fieldKey(ed, false);
    if (key != kBackspace && key != kEnter && key != kEsc) {
        t.gotoXY(startCol, startRow);
        t.clearToEol();
        text.clear();
    }

    runField(ed, text, maxLen, key, false, backspace, [&](uint8_t k) {
        text.push_back(static_cast<char>(k));
        if (text.size() > room)
            showTail();
        else
            t.write(std::string(1, static_cast<char>(k)));
    });
}

void editPathOnTextScreen(Editor& ed, std::string& path, int maxLen) {
    editTextOnTextScreen(ed, path, std::max(maxLen, static_cast<int>(std::min<size_t>(path.size(), INT_MAX))));
}

}  // namespace zx
