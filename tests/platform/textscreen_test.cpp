// The 80 by 25 text screen: writing, control characters, wrapping, scrolling, clearing.
#include "platform/textscreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/snapshot.h"

namespace {

// Writes to a text screen and checks the cells, the cursor and the change counter that result.
// Each test, or each case of a table, works on its own pair of a screen and the writer bound to
// it, so it starts blank with the cursor at column 1, row 1. Text goes in through the writer, and
// the rows are read straight from the screen's grid. Columns and rows count from 1, while
// positions in the strings read back count from 0.
struct Text {
    plat::Screen screen;
    // Members are initialised in the order they are declared, so the screen has to stand before
    // the writer that is built on it.
    plat::TextScreen t{screen};
    std::string row(int r) const {
        std::string s;
        for (int c = 1; c <= plat::kTextCols; ++c) s.push_back(screen.text.at(c, r));
        return s;
    }
    std::string rowTrimmed(int r) const {
        std::string s = row(r);
        // A blank row gives npos, which wraps to 0 when 1 is added, so the whole string is erased.
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
};

TEST(TextScreen, ControlCharactersMoveTheCursor) {
    struct Case {
        const char* name;
        std::string text;
        // For the tab case, "a" leaves the cursor in column 2, the next stop is column 9, and "b"
        // written there moves it to 10. For the line feed, "ab" leaves column 3, which row 2
        // keeps, so "cd" ends with the cursor in column 5.
        std::string row1, row2;
        int col, row;
    };
    const Case cases[] = {
        {"plain", "Hello", "Hello", "", 6, 1},
        {"return", "Hello\rJ", "Jello", "", 2, 1},
        {"line feed keeps the column", "ab\ncd", "ab", "  cd", 5, 2},
        {"backspace moves without erasing", "abc\b\bX", "aXc", "", 3, 1},
        {"backspace stops at column 1", "\b\bq", "q", "", 2, 1},
        {"tab to the next stop", "a\tb", "a       b", "", 10, 1},
        {"other control characters show nothing", std::string("a\x01\x1b") + "b", "ab", "", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text s;
        s.t.write(c.text);
        EXPECT_EQ(s.rowTrimmed(1), c.row1);
        EXPECT_EQ(s.rowTrimmed(2), c.row2);
        EXPECT_EQ(s.t.whereX(), c.col);
        EXPECT_EQ(s.t.whereY(), c.row);
    }
}

TEST(TextScreen, WrapsAtColumn80) {
    Text s;
    s.t.gotoXY(78, 3);
    s.t.write("abcde");
    // Index 77 is column 78, so this checks the three characters that still fit; "de" goes on in
    // row 4 and leaves the cursor in column 3.
    EXPECT_EQ(s.row(3).substr(77), "abc");
    EXPECT_EQ(s.rowTrimmed(4), "de");
    EXPECT_EQ(s.t.whereX(), 3);
    EXPECT_EQ(s.t.whereY(), 4);
}

// A run of text ending just before, on and after the last column, or holding a control
// character: where the cursor ends and what the rows show.
TEST(TextScreen, RunsEndingAtTheEdge) {
    const struct {
        int col;
        std::string text, row3, row4;
        // The cursor wraps as soon as column 80 is filled, without waiting for another character.
        // In the tab case "ab" fills columns 77 and 78, the next stop after column 79 would be 81,
        // and so "c" lands in column 1 of row 4.
        int x, y;
    } cases[] = {
        {76, "abcd", "abcd", "", 80, 3},   // the last character in column 79
        {76, "abcde", "abcde", "", 1, 4},  // in column 80: the cursor wraps
        {77, "ab\tc", "ab", "c", 2, 4},    // a tab to column 81
        {10,
         "a\x01"
         "b",
         "ab", "", 12, 3},  // a control character shows nothing
    };
    for (const auto& c : cases) {
        Text s;
        s.t.gotoXY(c.col, 3);
        s.t.write(c.text);
        // substr throws if the trimmed row is shorter than the start column, so every case must
        // show something from its start column on.
        EXPECT_EQ(s.rowTrimmed(3).substr(static_cast<size_t>(c.col - 1)), c.row3) << c.text;
        EXPECT_EQ(s.rowTrimmed(4), c.row4) << c.text;
        EXPECT_EQ(s.t.whereX(), c.x) << c.text;
        EXPECT_EQ(s.t.whereY(), c.y) << c.text;
    }
}

TEST(TextScreen, ScrollsAtTheBottom) {
    Text s;
    for (int i = 1; i <= 25; ++i) s.t.writeLine("line " + std::to_string(i));
    // The 25th CR LF scrolled the first line away.
    EXPECT_EQ(s.rowTrimmed(1), "line 2");
    EXPECT_EQ(s.rowTrimmed(24), "line 25");
    EXPECT_EQ(s.rowTrimmed(25), "");
    EXPECT_EQ(s.t.whereX(), 1);
    EXPECT_EQ(s.t.whereY(), 25);
    // Filling the last row wraps and scrolls too.
    s.t.write(std::string(80, 'z'));
    EXPECT_EQ(s.row(24), std::string(80, 'z'));
    EXPECT_EQ(s.rowTrimmed(23), "line 25");
    EXPECT_EQ(s.t.whereY(), 25);
}

TEST(TextScreen, GotoClampsAndClearToEndOfLine) {
    Text s;
    s.t.write("0123456789");
    s.t.gotoXY(5, 1);
    s.t.clearToEol();
    // Clearing starts with the cursor's own cell, so the "4" in column 5 goes too, and the cursor
    // stays there.
    EXPECT_EQ(s.rowTrimmed(1), "0123");
    EXPECT_EQ(s.t.whereX(), 5);
    // Each pair of pairs is the column and row asked for, then those expected. The two are limited
    // separately: -5, 12 changes only the column.
    const std::pair<int, int> cases[][2] = {
        {{0, 0}, {1, 1}},
        {{100, 30}, {80, 25}},
        {{-5, 12}, {1, 12}},
        {{40, 26}, {40, 25}},
    };
    for (const auto& c : cases) {
        s.t.gotoXY(c[0].first, c[0].second);
        EXPECT_EQ(s.t.whereX(), c[1].first);
        EXPECT_EQ(s.t.whereY(), c[1].second);
    }
}

TEST(TextScreen, ClearBlanksEverythingAndHomes) {
    Text s;
    // Starting away from the top left makes the check of the cursor below mean something.
    s.t.gotoXY(10, 10);
    s.t.write("xyz");
    s.t.newLine();
    s.t.backspace();
    s.t.clear();
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.row(r), std::string(80, ' '));
    EXPECT_EQ(s.t.whereX(), 1);
    EXPECT_EQ(s.t.whereY(), 1);
}

TEST(TextScreen, EveryChangeIsSignalled) {
    Text s;
    // The changes run in this order on one screen. A call must count even if no cell looks
    // different: clearToEol() here works on a row that is blank already.
    const std::vector<std::function<void()>> changes = {
        [&] { s.t.write("a"); }, [&] { s.t.gotoXY(3, 3); }, [&] { s.t.clearToEol(); },
        [&] { s.t.newLine(); },  [&] { s.t.backspace(); },  [&] { s.t.showCursor(false); },
        [&] { s.t.clear(); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        const uint64_t before = s.screen.generation;
        changes[i]();
        EXPECT_GT(s.screen.generation, before) << i;
    }
    // clear() ran after showCursor(false), so this also shows that clearing does not bring the
    // cursor back.
    EXPECT_FALSE(s.screen.text.cursorShown);
}

TEST(TextScreen, DumpIsTwentyFiveLinesOfEighty) {
    Text s;
    s.t.write("PLOT");
    s.t.gotoXY(77, 25);
    // Three letters fill columns 77 to 79. A fourth would wrap at the bottom row and scroll "PLOT"
    // off the screen.
    s.t.write("end");
    const std::string dump = plat::textScreenDump(s.screen);
    // Each row is 80 characters and a line feed. The test stops here on a wrong size because the
    // indexing below relies on it.
    ASSERT_EQ(dump.size(), 25u * 81u);
    for (int r = 0; r < 25; ++r) EXPECT_EQ(dump[static_cast<size_t>(r) * 81 + 80], '\n') << r;
    EXPECT_EQ(dump.substr(0, 81), "PLOT" + std::string(76, ' ') + "\n");
    EXPECT_EQ(dump.substr(24 * 81, 81), std::string(76, ' ') + "end \n");
}

}  // namespace
