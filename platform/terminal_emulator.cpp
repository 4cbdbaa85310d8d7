// The terminal emulator: libvterm's screen, shown in the text grid in the text screen's
// sixteen colours.
#include "platform/terminal_emulator.h"

#include <vterm.h>

#include <algorithm>
#include <climits>

#include "platform/keycodes.h"
#include "platform/snapshot.h"
#include "platform/terminal_guard.h"

namespace plat {

namespace {

// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white) to DOS numbers.
constexpr int kAnsiToDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// Stand for the terminal's own default colours, which carry no palette number; together they give
// the attribute 0x07.
constexpr int kDefaultForeground = 7, kDefaultBackground = 0;

// Compares squared RGB distances to the sixteen screen colours. The test is strict, so on a tie
// the lower colour number wins. The parts are widened to long before subtracting, so differences
// may be negative.
int nearestTextColour(uint8_t r, uint8_t g, uint8_t b) {
    int best = 0;
    long bestDistance = LONG_MAX;
    for (int i = 0; i < 16; ++i) {
        const uint32_t c = textColourRgb(i);
        const long dr = static_cast<long>((c >> 16) & 0xFF) - r, dg = static_cast<long>((c >> 8) & 0xFF) - g,
                   db = static_cast<long>(c & 0xFF) - b;
        const long d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

}  // namespace

// Lives on the heap behind state_, so its address stays fixed; the library keeps that address as
// the user pointer for the callbacks.
struct TerminalEmulator::State {
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    VTermState* terminalState = nullptr;
    // Filled both by onOutput and directly by key(), in the order the bytes arise, until
    // takeOutput() empties it.
    std::string output;
    bool cursorShown = true;
    int cols = 0, rows = 0;
    // Everything written passes the guard first: libvterm 0.1.4 is not safe against all output.
    TerminalGuard guard;
    std::string safe;

    State(int c, int r) : cols(c), rows(r), guard(c) {}

    // A colour of a cell as a DOS colour number.
    int colourOf(VTermColor c, bool foreground) const {
        // Defaults are tested before any conversion, so they map to fixed numbers whatever RGB
        // value the library holds for them.
        if (foreground && VTERM_COLOR_IS_DEFAULT_FG(&c)) return kDefaultForeground;
        if (!foreground && VTERM_COLOR_IS_DEFAULT_BG(&c)) return kDefaultBackground;
        // The low three bits pick the hue and index 8 and up adds brightness: index 9 gives
        // kAnsiToDos[1] = 4, plus 8, so 12.
        if (VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx < 16)
            return kAnsiToDos[c.indexed.idx & 7] + (c.indexed.idx >= 8 ? 8 : 0);
        // Converts in place, which is why the colour is taken by value. It handles true colours
        // and palette indexes from 16 up.
        vterm_screen_convert_color_to_rgb(screen, &c);
        return nearestTextColour(c.rgb.red, c.rgb.green, c.rgb.blue);
    }
};

namespace {

void onOutput(const char* s, size_t len, void* user) {
    static_cast<TerminalEmulator::State*>(user)->output.append(s, len);
}

// Only cursor visibility is recorded. Returning 1 accepts every property; on 0 the library would
// not store the new value in its own state.
int onProperty(VTermProp prop, VTermValue* val, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE)
        static_cast<TerminalEmulator::State*>(user)->cursorShown = val->boolean != 0;
    return 1;
}

// Without a damage callback nothing is tracked as it changes: show() reads the whole screen again.
// The library keeps a pointer to this table, so it must outlive each emulator.
const VTermScreenCallbacks kCallbacks = {
    nullptr,     // damage
    nullptr,     // moverect
    nullptr,     // movecursor
    onProperty,  // settermprop
    nullptr,     // bell
    nullptr,     // resize
    nullptr,     // sb_pushline
    nullptr,     // sb_popline
};

}  // namespace

// An empty cell (0) becomes a blank. For box drawing, 0x2500 gives '-', 0x2502 gives '|' and a
// corner such as 0x250C gives '+'.
char textCharFor(uint32_t cp) {
    if (cp == 0) return ' ';
    if (cp >= 32 && cp < 127) return static_cast<char>(cp);
    if (cp == 0xA0) return ' ';
    if (cp == 0x2013 || cp == 0x2014 || cp == 0x2212) return '-';
    if (cp == 0x2018 || cp == 0x2019) return '\'';
    if (cp == 0x201C || cp == 0x201D) return '"';
    if (cp == 0x2022 || cp == 0x00B7) return '*';
    if (cp >= 0x2500 && cp <= 0x257F) {  // box drawing: lines, corners, crossings
        static const uint32_t horizontal[] = {0x2500, 0x2501, 0x2504, 0x2505, 0x2508, 0x2509, 0x254C,
                                              0x254D, 0x2550, 0x2574, 0x2576, 0x2578, 0x257A};
        static const uint32_t vertical[] = {0x2502, 0x2503, 0x2506, 0x2507, 0x250A, 0x250B, 0x254E,
                                            0x254F, 0x2551, 0x2575, 0x2577, 0x2579, 0x257B};
        if (std::find(std::begin(horizontal), std::end(horizontal), cp) != std::end(horizontal)) return '-';
        if (std::find(std::begin(vertical), std::end(vertical), cp) != std::end(vertical)) return '|';
        return '+';
    }
    if (cp >= 0x2580 && cp <= 0x259F) return '#';  // blocks and shades
    return static_cast<char>(127);
}

TerminalEmulator::TerminalEmulator(int cols, int rows) : state_(std::make_unique<State>(cols, rows)) {
    State& s = *state_;
    // The library takes rows before columns, the reverse of this constructor.
    s.vt = vterm_new(rows, cols);
    vterm_set_utf8(s.vt, 1);
    vterm_output_set_callback(s.vt, onOutput, &s);
    s.screen = vterm_obtain_screen(s.vt);
    vterm_screen_set_callbacks(s.screen, &kCallbacks, &s);
    // Gives full-screen programs a second buffer, so the primary screen's contents come back when
    // they leave it.
    vterm_screen_enable_altscreen(s.screen, 1);
    s.terminalState = vterm_obtain_state(s.vt);
    // Brightens bold text in the eight basic palette colours inside the library; show() does the
    // same for colours this does not reach.
    vterm_state_set_bold_highbright(s.terminalState, 1);
    // The screen must be reset before its first use. It comes last so that the callbacks and the
    // alternate buffer are already in place.
    vterm_screen_reset(s.screen, 1);
}

// The screen and state handles belong to the VTerm and go with it, so they are not freed
// separately.
TerminalEmulator::~TerminalEmulator() { vterm_free(state_->vt); }

void TerminalEmulator::load(const TextGrid& grid) {
    std::string text = "\x1b[H\x1b[2J";
    for (int row = 1; row <= kTextRows && row <= state_->rows; ++row) {
        std::string line;
        for (int col = 1; col <= kTextCols && col <= state_->cols; ++col) {
            const char c = grid.at(col, row);
            line.push_back(c >= 32 && c < 127 ? c : ' ');
        }
        // For an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
        // line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        if (line.empty()) continue;
        // Never the very last cell: a character there would move the cursor on.
        if (row == state_->rows && static_cast<int>(line.size()) == state_->cols) line.pop_back();
        // Each row is placed absolutely, so skipped rows and trimmed blanks cannot shift later
        // ones: "abc" in row 3 becomes ESC[3;1Habc.
        text += "\x1b[" + std::to_string(row) + ";1H" + line;
    }
    text += "\x1b[" + std::to_string(grid.cursorRow) + ";" + std::to_string(grid.cursorCol) + "H";
    write(text.data(), text.size());
}

void TerminalEmulator::write(const char* data, size_t size) {
    State& s = *state_;
    // The guard appends, so bytes left from the previous call would otherwise be fed in twice.
    s.safe.clear();
    s.guard.filter(data, size, s.safe);
    // Callbacks run inside this call, so replies to queries and cursor visibility are up to date
    // when it returns.
    if (!s.safe.empty()) vterm_input_write(s.vt, s.safe.data(), s.safe.size());
}

void TerminalEmulator::key(uint8_t code, uint8_t scan) {
    VTerm* vt = state_->vt;
    if (code != 0) {
        switch (code) {
            case kEnter: vterm_keyboard_key(vt, VTERM_KEY_ENTER, VTERM_MOD_NONE); return;
            case kEsc: vterm_keyboard_key(vt, VTERM_KEY_ESCAPE, VTERM_MOD_NONE); return;
            case kBackspace: vterm_keyboard_key(vt, VTERM_KEY_BACKSPACE, VTERM_MOD_NONE); return;
            case kTab: vterm_keyboard_key(vt, VTERM_KEY_TAB, VTERM_MOD_NONE); return;
            default: break;
        }
        if (code < 32 || code == 127) {
            state_->output.push_back(static_cast<char>(code));  // Ctrl-C and the like, as they are
            return;
        }
        // In UTF-8 mode the library sends the character encoded: code 0xE9 goes out as C3 A9.
        vterm_keyboard_unichar(vt, code, VTERM_MOD_NONE);  // a Latin-1 character
        return;
    }
    struct Extended {
        uint8_t scan;
        VTermKey key;
        VTermModifier mod;
    };
    static const Extended kKeys[] = {
        {kUp, VTERM_KEY_UP, VTERM_MOD_NONE},         {kDown, VTERM_KEY_DOWN, VTERM_MOD_NONE},
        {kLeft, VTERM_KEY_LEFT, VTERM_MOD_NONE},     {kRight, VTERM_KEY_RIGHT, VTERM_MOD_NONE},
        {kHome, VTERM_KEY_HOME, VTERM_MOD_NONE},     {kEnd, VTERM_KEY_END, VTERM_MOD_NONE},
        {kPgUp, VTERM_KEY_PAGEUP, VTERM_MOD_NONE},   {kPgDn, VTERM_KEY_PAGEDOWN, VTERM_MOD_NONE},
        {kIns, VTERM_KEY_INS, VTERM_MOD_NONE},       {kDel, VTERM_KEY_DEL, VTERM_MOD_NONE},
        {kShiftTab, VTERM_KEY_TAB, VTERM_MOD_SHIFT},
    };
    for (const Extended& k : kKeys) {
        if (k.scan == scan) {
            vterm_keyboard_key(vt, k.key, k.mod);
            return;
        }
    }
    // Function keys are numbered from 1, so kF1 itself gives 1. A scan code matching nothing here
    // leaves the output unchanged.
    if (scan >= kF1 && scan <= kF10)
        vterm_keyboard_key(vt, static_cast<VTermKey>(VTERM_KEY_FUNCTION(scan - kF1 + 1)), VTERM_MOD_NONE);
}

std::string TerminalEmulator::takeOutput() {
    std::string out;
    out.swap(state_->output);
    return out;
}

// Covers only the area both screens share; grid cells beyond a smaller emulator keep their former
// contents.
void TerminalEmulator::show(TextGrid& grid) const {
    const State& s = *state_;
    for (int row = 0; row < kTextRows && row < s.rows; ++row) {
        for (int col = 0; col < kTextCols && col < s.cols; ++col) {
            VTermScreenCell cell{};
            const size_t i = static_cast<size_t>(row * kTextCols + col);
            if (!vterm_screen_get_cell(s.screen, VTermPos{row, col}, &cell)) {
                grid.cells[i] = ' ';
                grid.attributes[i] = kTextAttribute;
                continue;
            }
            const uint32_t cp = cell.chars[0];
            // The right half of a double-width character holds an all-ones value rather than a
            // code point, and is shown blank. Combining marks, held after chars[0], are not shown.
            grid.cells[i] = cp > 0x10FFFF ? ' ' : textCharFor(cp);
            int fore = s.colourOf(cell.fg, true), back = s.colourOf(cell.bg, false);
            // The test for below 8 keeps an already bright colour from being raised twice: 7
            // becomes 15, while 12 stays 12.
            if (cell.attrs.bold && fore < 8) fore += 8;
            // Swapping after the bold step carries the brightness into the background: bold
            // reversed default text gives 0xF0, plain reversed 0x70.
            if (cell.attrs.reverse) std::swap(fore, back);
            grid.attributes[i] = static_cast<uint8_t>((back << 4) | fore);
        }
    }
    VTermPos cursor{};
    vterm_state_get_cursorpos(s.terminalState, &cursor);
    // The library counts from 0 and the grid from 1; the clamp keeps the cursor inside the grid
    // when the emulator is larger.
    grid.cursorRow = std::clamp(cursor.row + 1, 1, kTextRows);
    grid.cursorCol = std::clamp(cursor.col + 1, 1, kTextCols);
    grid.cursorShown = s.cursorShown;
}

}  // namespace plat
