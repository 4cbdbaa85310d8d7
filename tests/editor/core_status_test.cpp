// The StatusLine and the text fields on the graphics screen and on the text screen.
#include <gtest/gtest.h>

#include <string>

#include "editor/core/input.h"
#include "editor/core/status.h"
#include "harness.h"

namespace {

using zxtest::HeadlessRun;

// x is set right in three columns and y in five, which makes eight: 5 and 123 give two blanks
// before each number. 1000 needs a fourth column and pushes y along, so nothing is cut off.
TEST(StatusLine, CoordinateReadout) {
    EXPECT_EQ(zx::formatCoordinates(5, 123), "  5  123");
    EXPECT_EQ(zx::formatCoordinates(999, 0), "999    0");
    EXPECT_EQ(zx::formatCoordinates(1000, 12), "1000   12");  // wider when it needs to be
}

// The readout fills columns 1 to 8 and the prompt columns 12 to 19. 150, 168 is the middle of the
// window, where the cross-hair starts.
TEST(StatusLine, IdleLineAfterStartUp) {
    HeadlessRun r("");
    EXPECT_EQ(r.run(), 2);
    EXPECT_EQ(r.status(), "150  168   Command:");
}

// Columns count from 1 and are 8 pixels wide, so column 21 begins at x = 20 * 8 = 160. Clearing
// from there must leave the prompt, which ends in column 19, and put the pen at 160.
TEST(StatusLine, ClearFromColumnKeepsWhatIsLeftOfIt) {
    HeadlessRun r("");
    int penX = -1;
    r.run([&](zx::Editor& ed) {
        ed.cursorX = 5;
        ed.cursorY = 123;
        zx::showCommandPrompt(ed);
        EXPECT_EQ(ed.gfx.getX(), 8 * 19);  // right after "Command:"
        zx::writeStatusAt(ed, 21, "DRLIN     something long enough to reach the end");
        // Moves the pen away first, so that the 160 read below can only be set by clearStatusFrom.
        ed.gfx.moveTo(0, zx::statusY(ed));
        zx::clearStatusFrom(ed, 21);
        penX = ed.gfx.getX();
    });
    EXPECT_EQ(r.status(), "  5  123   Command:");
    EXPECT_EQ(penX, 160);
}

// One edit of a field: what is offered, the keys, and what must come back. The field replaces the
// offered text in place, so the same string serves as input and result.
struct FieldCase {
    const char* name;
    std::string offered;
    int maxLen;
    bool upperCase;
    const char* script;
    std::string expected;
    bool esc;
    std::string shown;  // the StatusLine from column 26 afterwards
};

TEST(StatusLine, EditTextRules) {
    // The first key decides about the offer: a letter drops it, Backspace or an extended key keeps
    // it for editing. A full field takes just Backspace and Enter: with room for 2, abcd leaves
    // AB, Esc is ignored, Backspace gives A and z makes AZ. The exception is a full offer not yet
    // touched, which a letter still replaces.
    const FieldCase cases[] = {
        {"enter accepts the offer", "electron", 38, true, "<Enter>", "electron", false, "electron"},
        {"typing replaces the offer", "electron", 38, true, "a<Enter>", "A", false, "A"},
        {"backspace edits the offer", "electron", 38, true, "<Bksp><Bksp><Enter>", "electr", false, "electr"},
        {"esc keeps the offer", "electron", 38, true, "<Esc>", "electron", true, "electron"},
        {"extended key keeps the offer", "electron", 38, true, "<Left>x<Enter>", "electronX", false,
         "electronX"},
        {"full field ignores letters and esc", "", 2, true, "abcd<Esc><Bksp>z<Enter>", "AZ", false, "AZ"},
        {"full offer takes enter", "xy", 2, true, "<Enter>", "xy", false, "xy"},
        {"full offer still drops on a letter", "xy", 2, true, "q<Enter>", "Q", false, "Q"},
        {"esc after typing keeps the typed text", "", 10, true, "ab<Esc>", "AB", true, "AB"},
        {"lower case kept when capitals are off", "", 10, false, "r<Enter>", "r", false, "r"},
        {"digits and signs are never changed", "", 10, true, "1+-.<Enter>", "1+-.", false, "1+-."},
        {"tilde and controls ignored", "", 10, true, "a~<Tab>b<Enter>", "AB", false, "AB"},
        {"backspace on empty text does nothing", "", 10, true, "x<Bksp><Bksp>y<Enter>", "Y", false, "Y"},
        {"longer offer cut to the field", "abcdef", 3, true, "<Enter>", "abc", false, "abc"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun r(c.script);
        std::string text = c.offered;
        bool esc = false;
        int penX = -1;
        r.run([&](zx::Editor& ed) {
            // Set in the editor before the field opens, since capitals are a setting and not an
            // argument of editText. An offer is never changed by it: electron stays in lower case,
            // and an added x comes out as X.
            ed.settings.upperCaseEntry = c.upperCase;
            zx::writeStatusAt(ed, 21, "TEST ");
            ed.escFlag = !c.esc;  // the field must set or clear it
            zx::editText(ed, text, c.maxLen);
            esc = ed.escFlag;
            penX = ed.gfx.getX();
        });
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(esc, c.esc);
        // TEST with its blank takes columns 21 to 25, so the field begins in column 26. The blank
        // before it is column 20, which nothing writes to.
        EXPECT_EQ(r.status(), "150  168   Command: TEST " + c.shown);
        // Column 26 begins at pixel 200. After AB the pen must be at 200 + 16 = 216, with no
        // cursor mark left behind it.
        EXPECT_EQ(penX, 8 * 25 + 8 * static_cast<int>(c.shown.size()));  // right after the text
    }
}

// A path field is as long as the path it is offered, however long: nothing is cut.
TEST(StatusLine, PathFieldKeepsTheWholeOfferedPath) {
    // 307 characters, far beyond the 38 the field is given and also beyond 255.
    const std::string longPath = "/" + std::string(150, 'a') + "/" + std::string(150, 'b') + "/NAME";
    const std::string huge(5000, 'p');
    struct Case {
        const char* name;
        std::string offered;
        int maxLen;
        const char* script;
        std::string expected;
    };
    // The field is as long as the larger of maxLen and the offer. After q the long field holds one
    // character of 307, so it is no longer full and Esc ends it. The offer ab is shorter than 3,
    // so the field stays at 3 and the f is ignored.
    const Case cases[] = {
        {"enter takes the whole path", longPath, 38, "<Enter>", longPath},
        {"backspace edits its end", longPath, 38, "<Bksp><Bksp>X<Enter>",
         longPath.substr(0, longPath.size() - 2) + "X"},
        {"a full path field waits for backspace or enter", longPath, 38, "q<Esc>", "Q"},
        {"five thousand characters", huge, 60, "<Enter>", huge},
        {"a short offer keeps the field's own length", "ab", 3, "cdef<Enter>", "CDE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun r(c.script);
        std::string text = c.offered;
        // The same call through editText would cut the offer to maxLen, as the table of rules
        // above shows.
        r.run([&](zx::Editor& ed) { zx::editPath(ed, text, c.maxLen); });
        EXPECT_EQ(text, c.expected);
    }
    // A plain field of 300 characters takes 300 typed ones and no more.
    HeadlessRun r(std::string(310, 'k') + "<Enter>");
    std::string typed;
    // The last ten of the 310 keys meet a full field and are dropped; Enter still ends it.
    r.run([&](zx::Editor& ed) { zx::editText(ed, typed, 300); });
    EXPECT_EQ(typed, std::string(300, 'K'));
}

// The StatusLine path field, widened to its offered path, shows a path longer than the rest
// of the line by its last characters, the "_" in the last column: the end of the path (the
// file's name) stays in sight, and nothing runs off the screen.
TEST(StatusLine, PathFieldShowsTheEndOfALongPath) {
    // That makes 54 characters.
    constexpr size_t kRoom = 80 - 26;  // columns 26 to 79, after "TEST "; the "_" in column 80
    const std::string longPath = "/" + std::string(100, 'A') + "/" + std::string(50, 'B') + "/NAME";
    // 53 times C and two more are 55, one over the room. One Backspace makes it fit exactly, two
    // leave a column free, and two letters after that bring it back to 55, so the first C goes out
    // of sight again.
    const std::string justOver = std::string(kRoom - 1, 'C') + "/Z";  // one character too many
    const std::string edited = longPath.substr(0, longPath.size() - 4) + "FILE";
    struct Case {
        const char* name;
        std::string offered;
        const char* script;  // before the final Enter
        std::string expected;
        std::string shown;  // the field at the last wait, "_" included
    };
    // The text that comes back is the whole path in each case; just the part on screen is
    // shortened. The blanks in the scripts separate keys and are not typed.
    const Case cases[] = {
        {"as offered", longPath, "", longPath, longPath.substr(longPath.size() - kRoom) + "_"},
        {"backspace and typing at its end", longPath, "<Bksp*4> file", edited,
         edited.substr(edited.size() - kRoom) + "_"},
        {"backspaced to just fill the line", justOver, "<Bksp>", justOver.substr(0, kRoom),
         justOver.substr(0, kRoom) + "_"},
        {"backspaced to fit with room to spare", justOver, "<Bksp*2>", justOver.substr(0, kRoom - 1),
         justOver.substr(0, kRoom - 1) + "_"},
        {"filled up again after that", justOver, "<Bksp*2> y x", justOver.substr(0, kRoom - 1) + "YX",
         (justOver.substr(0, kRoom - 1) + "YX").substr(1) + "_"},
        {"a letter replaces it", longPath, "q", "Q", "Q_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "_" is there only while the field waits for a key, so the line has to be recorded in
        // the middle of the script, just before Enter. The status read after the run can no longer
        // show it.
        const std::string file = zxtest::statusFile("field");
        HeadlessRun r(std::string(c.script) + " <status " + file + "> <Enter>");
        std::string text = c.offered;
        r.run([&](zx::Editor& ed) {
            zx::writeStatusAt(ed, 21, "TEST ");
            zx::editPath(ed, text, 38);
        });
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(zxtest::readStatusFile(file), "150  168   Command: TEST " + c.shown);
        EXPECT_EQ(r.status(), "150  168   Command: TEST " + c.shown.substr(0, c.shown.size() - 1))
            << "the \"_\" taken away at the end";
    }
}

// The text-screen path field, widened to its offered path like editPath's, keeps its one
// row: a path longer than the rest of the row shows its last characters there, the cursor
// in the last column, and nothing runs into the row below.
TEST(StatusLine, TextScreenPathFieldShowsTheEndOfALongPath) {
    // Columns 7 to 79 are 73 characters, and column 80 is kept for the cursor.
    constexpr size_t kRoom = 80 - 7;  // from column 7, after "Name: ", the cursor in column 80
    const std::string longPath = "/" + std::string(100, 'a') + "/" + std::string(50, 'b') + "/NAME";
    const std::string justOver = std::string(kRoom - 1, 'c') + "/z";  // one character too many
    const std::string edited = longPath.substr(0, longPath.size() - 4) + "file";
    // 72 times c and yx are 74 characters, one more than the row has room for, so the row shows it
    // without its first c.
    const std::string refilled = justOver.substr(0, kRoom - 1) + "yx";
    struct Case {
        const char* name;
        std::string offered;
        const char* script;
        std::string expected;
        std::string shown;  // what the row shows after "Name: " at the end
    };
    // The same path of events as on the StatusLine, but letters keep their case here. The last row
    // shows that an offer shorter than the field's 3 does not change its length.
    const Case cases[] = {
        {"enter takes the whole path", longPath, "<Enter>", longPath, longPath.substr(longPath.size() - kRoom)},
        {"backspace and typing at its end", longPath, "<Bksp*4>file<Enter>", edited,
         edited.substr(edited.size() - kRoom)},
        {"backspaced to just fill the row", justOver, "<Bksp><Enter>", justOver.substr(0, kRoom),
         justOver.substr(0, kRoom)},
        {"backspaced to fit with room to spare", justOver, "<Bksp*2><Enter>", justOver.substr(0, kRoom - 1),
         justOver.substr(0, kRoom - 1)},
        {"filled up again after that", justOver, "<Bksp*2>yx<Enter>", refilled, refilled.substr(1)},
        {"a letter replaces it", longPath, "q<Enter>", "q", "q"},
        {"a short offer keeps the field's own length", "ab", "cdef<Enter>", "cde", "cde"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun r(c.script);
        std::string text = c.offered;
        r.run([&](zx::Editor& ed) {
            ed.text.clear();
            // The field opens where the cursor stands. Name: with its blank takes columns 1 to 6
            // of row 5, which puts the field at column 7.
            ed.text.gotoXY(1, 5);
            ed.text.write("Name: ");
            zx::editPathOnTextScreen(ed, text, 3);
        });
        EXPECT_EQ(text, c.expected);
        std::string row, below;
        // Row 6 is read along with row 5, because a character written past column 80 would turn up
        // there.
        for (int col = 1; col <= 80; ++col) row += r.screen.text.at(col, 5), below += r.screen.text.at(col, 6);
        std::string expectedRow = "Name: " + c.shown;
        expectedRow.resize(80, ' ');
        EXPECT_EQ(row, expectedRow);
        EXPECT_EQ(below, std::string(80, ' '));
        EXPECT_EQ(r.screen.text.cursorRow, 5);
        // The cursor ends right after the text: column 80 when all 73 places are filled, column 8
        // after a single q.
        EXPECT_EQ(r.screen.text.cursorCol, 7 + static_cast<int>(c.shown.size()));
    }
}

// Two rules differ from the StatusLine field: letters are never turned into capitals, and an
// extended key drops the offer, so Left and k give k where the other field would have added to it.
TEST(StatusLine, EditTextOnTextScreenRules) {
    struct Case {
        const char* name;
        std::string offered;
        int maxLen;
        const char* script;
        std::string expected;
        bool esc;
    };
    const Case cases[] = {
        {"enter accepts the offer", "abc", 10, "<Enter>", "abc", false},
        {"a letter replaces it, never in capitals", "abc", 10, "x<Enter>", "x", false},
        {"backspace edits the offer", "abc", 10, "<Bksp>d<Enter>", "abd", false},
        {"esc keeps the offer", "abc", 10, "<Esc>", "abc", true},
        {"an extended key drops the offer", "abc", 10, "<Left>k<Enter>", "k", false},
        {"full field ignores letters and esc", "", 2, "abc<Esc><Bksp>z<Enter>", "az", false},
        {"tilde ignored", "", 5, "a~b<Enter>", "ab", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun r(c.script);
        std::string text = c.offered;
        bool esc = false;
        std::string row;
        r.run([&](zx::Editor& ed) {
            // Clears what start-up or an earlier step left on the text screen, since the row is
            // compared blanks and all.
            ed.text.clear();
            ed.text.gotoXY(1, 5);
            ed.text.write("Name: ");
            zx::editTextOnTextScreen(ed, text, c.maxLen);
            esc = ed.escFlag;
            // 20 columns hold the label and the longest result here with blanks to spare, so
            // leftovers of a dropped or shortened offer would show.
            for (int col = 1; col <= 20; ++col) row += r.screen.text.at(col, 5);
        });
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(esc, c.esc);
        std::string expectedRow = "Name: " + c.expected;
        expectedRow.resize(20, ' ');
        EXPECT_EQ(row, expectedRow);
    }
}

}  // namespace
