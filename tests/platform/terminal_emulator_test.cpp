// The terminal emulator behind the shell's text screen: output with escape sequences into
// characters, colours and the cursor, DOS keys into what a terminal sends.
#include "platform/terminal_emulator.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/screen.h"

namespace {

// Feeds byte strings to a terminal emulator the size of the text screen and compares what comes
// out with expected values. Control takes two paths: write() followed by show() gives a grid of
// characters, attributes and cursor, while key(), or a query inside write(), leaves bytes that
// takeOutput() hands over. Most grid tests go through a helper that builds a new emulator for each
// string, so no case sees the state of another. Rows are read with their trailing blanks cut, so a
// test that cares about a written space has to look at the cursor as well.
std::string row(const plat::TextGrid& g, int r) {
    std::string s;
    for (int c = 1; c <= plat::kTextCols; ++c) s.push_back(g.at(c, r));
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps round to 0, so the result is
    // an empty string.
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

plat::TextGrid shown(const std::string& output) {
    plat::TerminalEmulator term(plat::kTextCols, plat::kTextRows);
    term.write(output.data(), output.size());
    plat::TextGrid g;
    term.show(g);
    return g;
}

TEST(TerminalEmulator, TextLineEndsAndTheCursor) {
    // The position is given as row then column, both from 1. The seven characters of "at 5,10"
    // fill columns 10 to 16 of row 5, which leaves the cursor in column 17.
    const plat::TextGrid g = shown("first\r\nsecond\r\n\x1b[5;10Hat 5,10");
    EXPECT_EQ(row(g, 1), "first");
    EXPECT_EQ(row(g, 2), "second");
    EXPECT_EQ(row(g, 5), "         at 5,10");
    EXPECT_EQ(g.cursorRow, 5);
    EXPECT_EQ(g.cursorCol, 17);
    EXPECT_TRUE(g.cursorShown);
    EXPECT_FALSE(shown("\x1b[?25l").cursorShown);
}

// Escape sequences number red 1 and blue 4, DOS numbers them 4 and 1, so the two have to change
// places. For 33;44 the foreground 3 becomes 6 and the background 4 becomes 1, giving 0x16; bold
// adds 8 to the foreground, giving 0x1E.
TEST(TerminalEmulator, ColoursBecomeTextAttributes) {
    struct Case {
        const char* what;
        std::string sgr;
        // Pure green, 0,255,0, becomes 2 and not 10: in the usual DOS palette it is 85 away from
        // 0,170,0 in one component, but 85 away from 85,255,85 in two.
        uint8_t attribute;  // background << 4 | foreground, DOS numbers
    } cases[] = {
        {"default", "", 0x07},
        {"red", "\x1b[31m", 0x04},
        {"yellow (brown) on blue", "\x1b[33;44m", 0x16},
        {"bold yellow on blue", "\x1b[1;33;44m", 0x1E},
        {"bright cyan", "\x1b[96m", 0x0B},
        {"bold default", "\x1b[1m", 0x0F},
        {"reverse", "\x1b[7m", 0x70},
        {"256-colour white", "\x1b[38;5;231m", 0x0F},
        {"256-colour pure green: the nearest of sixteen", "\x1b[38;5;46m", 0x02},
        {"true-colour dark blue background", "\x1b[48;2;0;0;170m", 0x17},
        {"reset after colour", "\x1b[31m\x1b[0m", 0x07},
    };
    for (const Case& c : cases) {
        const plat::TextGrid g = shown(c.sgr + "X");
        EXPECT_EQ(g.at(1, 1), 'X') << c.what;
        EXPECT_EQ(static_cast<int>(g.attributeAt(1, 1)), static_cast<int>(c.attribute)) << c.what;
        EXPECT_EQ(static_cast<int>(g.attributeAt(2, 1)), 0x07) << c.what << ": the cell after it, never written";
    }
}

TEST(TerminalEmulator, ClearingAndTheAlternateScreen) {
    // Clearing with 2J leaves the cursor where it was, in column 5 after "gone", so the move home
    // is needed for "kept" to start in column 1.
    EXPECT_EQ(row(shown("gone\x1b[2J\x1b[Hkept"), 1), "kept");
    // A full-screen program's screen goes away when it leaves, the shell's comes back.
    EXPECT_EQ(row(shown("shell\x1b[?1049h\x1b[Hfull screen\x1b[?1049l"), 1), "shell");
}

TEST(TerminalEmulator, StartsFromWhatTheGridShows) {
    plat::TextGrid before;
    const std::string line = "Type EXIT to return ...";
    // The cells are one flat array, row after row, so index i is column i + 1 of row 1.
    for (size_t i = 0; i < line.size(); ++i) before.cells[i] = line[i];
    before.cursorRow = 2;
    before.cursorCol = 1;
    plat::TerminalEmulator term(plat::kTextCols, plat::kTextRows);
    term.load(before);
    term.write("$ ", 2);
    plat::TextGrid g;
    term.show(g);
    EXPECT_EQ(row(g, 1), line);
    EXPECT_EQ(row(g, 2), "$");
    EXPECT_EQ(g.cursorRow, 2);
    // The row read back shows only "$" because its end is trimmed; column 3 is what proves that
    // the space was written too.
    EXPECT_EQ(g.cursorCol, 3);
}

TEST(TerminalEmulator, KeysAsATerminalSendsThem) {
    struct Case {
        const char* what;
        // A code of 0 means that the scan code names the key, as 0, 72 does for Up. Otherwise the
        // code is the character itself, and one above 127 is sent as UTF-8: 0xE9 becomes the two
        // bytes C3 A9.
        uint8_t code, scan;
        std::string sent;
    } cases[] = {
        {"letter", 'a', 0, "a"},
        {"Enter", 13, 0, "\r"},
        {"Esc", 27, 0, "\x1b"},
        {"Backspace", 8, 0, "\x7f"},
        {"Tab", 9, 0, "\t"},
        {"Ctrl-C", 3, 0, "\x03"},
        {"Ctrl-D", 4, 0, "\x04"},
        {"e acute (Latin-1)", 0xE9, 0, "\xc3\xa9"},
        {"Up", 0, 72, "\x1b[A"},
        {"Down", 0, 80, "\x1b[B"},
        {"Right", 0, 77, "\x1b[C"},
        {"Left", 0, 75, "\x1b[D"},
        {"Home", 0, 71, "\x1b[H"},
        {"End", 0, 79, "\x1b[F"},
        {"PgUp", 0, 73, "\x1b[5~"},
        {"PgDn", 0, 81, "\x1b[6~"},
        {"Ins", 0, 82, "\x1b[2~"},
        {"Del", 0, 83, "\x1b[3~"},
        {"F1", 0, 59, "\x1bOP"},
        {"F10", 0, 68, "\x1b[21~"},
        {"Shift-Tab", 0, 15, "\x1b[Z"},
        {"a scan code without a sequence", 0, 120, ""},
    };
    for (const Case& c : cases) {
        plat::TerminalEmulator term(plat::kTextCols, plat::kTextRows);
        term.key(c.code, c.scan);
        EXPECT_EQ(term.takeOutput(), c.sent) << c.what;
        // Taking the output has to empty it, or the next call would send the same key again.
        EXPECT_EQ(term.takeOutput(), "") << c.what << ": taken once";
    }
}

TEST(TerminalEmulator, AnswersAQueryForTheCursor) {
    plat::TerminalEmulator term(plat::kTextCols, plat::kTextRows);
    // The answer comes out of the same takeOutput() as keys do, so output must be collected after
    // write() and not just after key().
    const std::string query = "\x1b[3;7H\x1b[6n";
    term.write(query.data(), query.size());
    EXPECT_EQ(term.takeOutput(), "\x1b[3;7R");
}

TEST(TextCharFor, WhatTheEightByEightFontCanShow) {
    struct Case {
        uint32_t cp;
        char c;
    } cases[] = {
        {'A', 'A'},    {' ', ' '},     {'~', '~'},    {0, ' '},         {0xA0, ' '},      {0x2500, '-'},
        {0x2502, '|'}, {0x250C, '+'},  {0x253C, '+'}, {0x2550, '-'},    {0x2588, '#'},    {0x2014, '-'},
        {0x201C, '"'}, {0x2019, '\''}, {0x2022, '*'}, {0x00E9, '\x7f'}, {0x4E2D, '\x7f'}, {0x1F600, '\x7f'},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::textCharFor(c.cp), c.c) << std::hex << c.cp;
}

}  // namespace

// Output that libvterm 0.1.4 took past its tables (a crash) or looped on for ever (a hang):
// shown as well as a terminal can, and what follows still shows.
TEST(TerminalEmulator, SurvivesOutputTheLibraryCannotTake) {
    struct Case {
        const char* what;
        std::string out, first;  // the output, and then what row 1 shows
    } cases[] = {
        {"more than 16 parameters", "\x1b[;;;;;;;;;;;;;;;;;;;;;;;;;;20mX", "X"},
        {"more than 16 sub-parameters: a move right by one", "\x1b[::::::::::::::::::::6aX", " X"},
        {"a very long SGR", "\x1b[" + std::string(100000, ';') + "1mX", "X"},
        {"REP as the very first output", "\x1b[bX", "X"},
        {"REP of a character of no width", "\xe2\x80\x8b\x1b[5bX", "X"},
        {"REP of a C1 control written in UTF-8", "\xc2\x80\x1b[5bX", "X"},
        {"REP of a plain character", "ab\x1b[3bX", "abbbbX"},
        {"REP after an intermediate and CSI", "\x1b-[80bX", "80bX"},
        {"a title of ten megabytes", "\x1b]0;" + std::string(10'000'000, 't') + "\x07X", "X"},
        {"a status request for a setting the library does not know", "\x1bP$q(\x1b\\X", "X"},
        {"a status request of ten megabytes", "\x1bP$q" + std::string(10'000'000, 'm') + "\x1b\\X", "X"},
    };
    for (const Case& c : cases) {
        const plat::TextGrid g = shown(c.out);
        EXPECT_EQ(row(g, 1), c.first) << c.what;
    }
    // A cut sequence takes effect with its first 16 parameters: bold red, never the blue.
    std::string sgr = "\x1b[1;31";
    // This makes 23 parameters: 1, 31, twenty more ones and the 44 added below. Were the 44 to
    // count, the attribute would be 0x1C and not 0x0C.
    for (int i = 0; i < 20; ++i) sgr += ";1";
    const plat::TextGrid cut = shown(sgr + ";44mX");
    EXPECT_EQ(static_cast<int>(cut.attributeAt(1, 1)), 0x0C);
}
