// The headless console playing a key script: when keys reach the buffer, when pictures and
// texts of the screen are taken, the end of the script, and the mouse tokens.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless/headless_console.h"
#include "platform/keyscript.h"
#include "platform/snapshot.h"
#include "testutil.h"

namespace {

// A script that does not parse is reported as a non-fatal failure, because gtest's ASSERT macros
// cannot be used in a function that returns a value. The test then goes on with the script as the
// parser left it.
plat::KeyScript parse(const std::string& text) {
    plat::KeyScript ks;
    std::string error;
    if (!plat::parseKeyScript(text, ks, error)) ADD_FAILURE() << error;
    return ks;
}

using zxtest::readText;

bool exists(const std::string& path) { return std::filesystem::exists(path); }

// Writes text into the text screen's top row.
void putText(plat::Screen& screen, const std::string& text) {
    for (size_t i = 0; i < text.size() && i < 80; ++i) screen.text.cells[i] = text[i];
    screen.touch();
}

// Draws a character with the built-in font into the leftmost cell of the graphics screen's
// bottom text row.
void putStatusChar(plat::Screen& screen, char c) {
    screen.textMode = false;
    const uint8_t* glyph = plat::font8x8(static_cast<unsigned char>(c));
    const int top = screen.fb.height - 8;
    // The high bit of a glyph row is its leftmost pixel: x = 0 tests 0x80, x = 7 tests 0x01. Clear
    // bits are written as colour 0 too, so a second character fully replaces the first.
    for (int r = 0; r < 8; ++r)
        for (int x = 0; x < 8; ++x)
            screen.fb.pixels[static_cast<size_t>(top + r) * screen.fb.width + x] = (glyph[r] & (0x80 >> x)) ? 15
                                                                                                            : 0;
    screen.touch();
}

class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 16; ++i) screen.rgb[static_cast<size_t>(i)] = plat::egaColourRgb(i);
    }
    std::string tempPath(const std::string& name) const { return dir / name; }

    // The PNG that writeScreenPng makes of the screen as it is now.
    std::string pngNow(const std::string& name) {
        const std::string path = tempPath(name);
        EXPECT_TRUE(plat::writeScreenPng(screen, path));
        return readText(path);
    }

    // gtest builds a new fixture for each test, so neither the files in dir nor the state of the
    // screen carries over from one test to the next.
    zxtest::TempDir dir;
    plat::Screen screen;
};

TEST_F(Headless, KeyWaitingNeverTakesScriptKeys) {
    plat::HeadlessConsole con(screen, parse("ab"));
    // The buffer is empty although two keys are left in the script. Asking twice shows that the
    // first question did not fetch 'a' either.
    EXPECT_FALSE(con.keyWaiting());
    EXPECT_FALSE(con.keyWaiting());

    // Discarding type-ahead empties only what was typed before.
    con.pushKeys({'x', 'y'});
    while (con.keyWaiting()) con.readKey();
    // The loop above ends only because keyWaiting leaves the script alone. If it fetched script
    // keys, the loop would swallow 'a' and 'b' as well.
    EXPECT_EQ(con.readKey(), 'a');
    EXPECT_FALSE(con.keyWaiting());
    EXPECT_EQ(con.readKey(), 'b');
    EXPECT_TRUE(con.scriptUsedUp());
}

TEST_F(Headless, GroupsAndExtendedKeysArriveTogether) {
    plat::HeadlessConsole con(screen, parse("{a<Up>}<Down>c"));
    // The group is one token, so reading 'a' leaves the 0 and 72 of <Up> waiting. <Down> is a
    // token of its own, so nothing waits after 72, but its two codes still come together.
    const std::vector<std::pair<uint8_t, bool>> expected = {
        // key read, keyWaiting afterwards
        {'a', true}, {0, true}, {72, false}, {0, true}, {80, false}, {'c', false}};
    for (const auto& [key, waiting] : expected) {
        EXPECT_EQ(con.readKey(), key);
        EXPECT_EQ(con.keyWaiting(), waiting) << "after " << int(key);
    }
}

TEST_F(Headless, WaitForInputDeliversOneTokenAtATime) {
    plat::HeadlessConsole con(screen, parse("a{bc}"));
    con.waitForInput();
    EXPECT_TRUE(con.keyWaiting());
    con.waitForInput();  // another token although the buffer is not empty
    std::string got;
    while (con.keyWaiting()) got += static_cast<char>(con.readKey());
    EXPECT_EQ(got, "abc");
    // With no token left, the wait throws instead of returning without input.
    EXPECT_THROW(con.waitForInput(), plat::ScriptEnded);
}

TEST_F(Headless, TextIsTakenAtTheNextWaitNotBefore) {
    const std::string textFile = tempPath("text.txt");
    plat::HeadlessConsole con(screen, parse("a <text " + textFile + "> b"));
    EXPECT_EQ(con.readKey(), 'a');
    EXPECT_FALSE(exists(textFile));

    putText(screen, "PROMPT SHOWN");  // what the program shows before it waits again
    const std::string expected = plat::textScreenDump(screen);
    // This read is the next wait: the pending <text> is written first, from the screen as it
    // stands, and only then does 'b' arrive.
    EXPECT_EQ(con.readKey(), 'b');
    EXPECT_EQ(readText(textFile), expected);
    // Guards against both dumps being equal merely because the text never reached the screen.
    EXPECT_NE(readText(textFile).find("PROMPT SHOWN"), std::string::npos);
}

TEST_F(Headless, StatusLinesAreAppended) {
    const std::string statusFile = tempPath("status.txt");
    zxtest::writeText(statusFile, "earlier\n");
    plat::HeadlessConsole con(screen, parse("<status " + statusFile + "> a <status " + statusFile + "> b"));

    // The first <status> stands before any key, so it is taken at the first wait and must show
    // 'A'. The second is taken when 'b' is waited for and must show 'Z'.
    putStatusChar(screen, 'A');
    const std::string first = plat::readStatusLine(screen);
    EXPECT_EQ(con.readKey(), 'a');
    putStatusChar(screen, 'Z');
    const std::string second = plat::readStatusLine(screen);
    // If both characters read back the same, the final comparison could not tell which screen each
    // line came from.
    ASSERT_NE(first, second);
    EXPECT_EQ(con.readKey(), 'b');
    EXPECT_EQ(readText(statusFile), "earlier\n" + first + "\n" + second + "\n");
}

TEST_F(Headless, UsedUpScriptTakesPendingOutputsThenEnds) {
    const std::string shot = tempPath("shot.png"), atEnd = tempPath("end.png");
    plat::HeadlessConsole con(screen, parse("a <shot " + shot + ">"), false, atEnd);
    EXPECT_EQ(con.readKey(), 'a');
    // A pending picture does not count as script left to play: used up means that no more input
    // will come.
    EXPECT_TRUE(con.scriptUsedUp());
    EXPECT_FALSE(exists(shot));
    EXPECT_FALSE(exists(atEnd));

    // Drawn after the last key was read, so both pictures match the reference only if they are
    // taken at the wait that ends the script.
    putStatusChar(screen, 'Q');
    EXPECT_THROW(con.readKey(), plat::ScriptEnded);
    const std::string expected = pngNow("reference.png");
    EXPECT_EQ(readText(shot), expected);
    EXPECT_EQ(readText(atEnd), expected);
}

TEST_F(Headless, EmptyScriptEndsAtTheFirstWait) {
    plat::HeadlessConsole con(screen, parse(""));
    // An empty script is used up from the start, yet only a wait for input throws. Asking
    // keyWaiting is still allowed.
    EXPECT_TRUE(con.scriptUsedUp());
    EXPECT_FALSE(con.keyWaiting());
    EXPECT_THROW(con.readKey(), plat::ScriptEnded);
    con.pushKeys({'k'});  // typed by a test after the end: still readable
    EXPECT_EQ(con.readKey(), 'k');
}

TEST_F(Headless, MouseTokensMoveAndClickWithAMouse) {
    plat::HeadlessConsole con(screen, parse("<mouse 5 -3><mouse 2 12><lclick><lclick><rclick>k"), true);
    EXPECT_TRUE(con.mouseReset());
    // Script moves are relative to this point: 80 + 5 = 85 and 80 - 3 = 77, then 85 + 2 = 87 and
    // 77 + 12 = 89.
    con.mouseSetPosition(80, 80);
    int x = 0, y = 0, buttons = -1;
    con.waitForInput();
    con.mousePosition(x, y, buttons);
    EXPECT_EQ(x, 85);
    EXPECT_EQ(y, 77);
    EXPECT_EQ(buttons, 0);
    con.waitForInput();
    con.mousePosition(x, y, buttons);
    EXPECT_EQ(x, 87);
    EXPECT_EQ(y, 89);

    con.waitForInput();
    con.waitForInput();
    con.waitForInput();
    // Reading the releases also clears them, separately for each button: two left clicks give 2,
    // then 0, and the right button's count is still 1 afterwards.
    EXPECT_EQ(con.mouseReleases(plat::kLeftButton), 2);
    EXPECT_EQ(con.mouseReleases(plat::kLeftButton), 0);
    EXPECT_EQ(con.mouseReleases(plat::kRightButton), 1);
    EXPECT_EQ(con.mouseReleases(plat::kRightButton), 0);
    EXPECT_FALSE(con.keyWaiting());
    EXPECT_EQ(con.readKey(), 'k');
}

TEST_F(Headless, HugeMouseMovesStopShortOfOverflow) {
    // However far a script moves the mouse, the position and its distance from any rest
    // point stay representable, and the direction is kept.
    plat::HeadlessConsole con(
        screen, parse("<mouse 999999999 -999999999><mouse 999999999 -999999999><mouse 999999999 -999999999>"),
        true);
    con.mouseSetPosition(80, 80);
    int x = 0, y = 0, buttons = 0;
    // The first move gives x = 80 + 999999999 = 1000000079, still below 1 << 30 = 1073741824. The
    // second would pass that bound and is held there. Unbounded, the third would reach 3000000077,
    // more than a 32-bit int holds. The y axis mirrors this downwards.
    for (int i = 0; i < 3; ++i) {
        con.waitForInput();
        con.mousePosition(x, y, buttons);
        EXPECT_GT(x, 80);
        EXPECT_LT(y, 80);
        EXPECT_LE(x, (1 << 30));
        EXPECT_GE(y, -(1 << 30));
    }
    EXPECT_EQ(x, 1 << 30);
    EXPECT_EQ(y, -(1 << 30));
}

TEST_F(Headless, MouseTokensAreIgnoredWithoutAMouse) {
    plat::HeadlessConsole con(screen, parse("<mouse 30 30><lclick><rclick>k"));
    EXPECT_FALSE(con.mouseReset());
    EXPECT_EQ(con.readKey(), 'k');  // the mouse tokens pass without effect
    // The -1 values make sure that the zeros checked below were written by mousePosition.
    int x = -1, y = -1, buttons = -1;
    con.mousePosition(x, y, buttons);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(con.mouseReleases(plat::kLeftButton), 0);
    EXPECT_EQ(con.mouseReleases(plat::kRightButton), 0);
}

TEST_F(Headless, ScriptPlayerHandsOutTokensAndOutputsInOrder) {
    const std::string text = tempPath("player.txt");
    plat::ScriptPlayer player(screen, parse("<text " + text + "><mouse 1 2>x"), "");
    EXPECT_FALSE(player.usedUp());
    putText(screen, "BEFORE THE FIRST WAIT");
    // next() writes the leading <text> on its way and returns the mouse token, so the caller gets
    // input tokens while outputs are handled inside. The checks on move all come before next() is
    // called again, so nothing here relies on the reference outliving that call.
    const plat::ScriptToken& move = player.next();
    EXPECT_EQ(move.kind, plat::ScriptToken::kMouseMove);
    EXPECT_EQ(move.dx, 1);
    EXPECT_EQ(move.dy, 2);
    EXPECT_NE(readText(text).find("BEFORE THE FIRST WAIT"), std::string::npos);
    const plat::ScriptToken& key = player.next();
    EXPECT_EQ(key.kind, plat::ScriptToken::kKeys);
    ASSERT_EQ(key.keys.size(), 1u);
    EXPECT_EQ(key.keys[0].codes, std::vector<uint8_t>{'x'});
    EXPECT_EQ(key.keys[0].times, 1);
    EXPECT_TRUE(player.usedUp());
    EXPECT_THROW(player.next(), plat::ScriptEnded);
}

// Every key a console reads until the script ends, and whether more were waiting each time.
struct Played {
    std::vector<uint8_t> keys;
    std::vector<bool> waiting;
};
// Only ScriptEnded stops the loop. It is thrown by readKey before anything is stored for that
// round, so keys and waiting end up equally long.
Played playAll(plat::HeadlessConsole& con) {
    Played p;
    try {
        for (;;) {
            p.keys.push_back(con.readKey());
            p.waiting.push_back(con.keyWaiting());
        }
    } catch (const plat::ScriptEnded&) {
    }
    return p;
}

TEST_F(Headless, RepeatedKeysArriveOneWaitEachAndGroupsAllAtOnce) {
    plat::HeadlessConsole con(screen, parse("<Esc*3> {a<Up*2>b} x"));
    const Played p = playAll(con);
    // <Esc*3> answers three separate waits, so nothing is waiting after each 27. The group's six
    // codes come at one wait, so the flag stays true until 'b' is read.
    EXPECT_EQ(p.keys, (std::vector<uint8_t>{27, 27, 27, 'a', 0, 72, 0, 72, 'b', 'x'}));
    EXPECT_EQ(p.waiting, (std::vector<bool>{false, false, false, true, true, true, true, true, false, false}));
}

TEST_F(Headless, KeysTypedIntoTheBufferFollowARepeatedRunStillBeingRead) {
    plat::HeadlessConsole con(screen, parse("{<Down*2>}"));
    // Takes the first of the four codes 0, 80, 0, 80. The pushed keys must then queue behind the
    // other three, not cut into the run.
    EXPECT_EQ(con.readKey(), 0);
    con.pushKeys({'z', 'y'});
    EXPECT_EQ(playAll(con).keys, (std::vector<uint8_t>{80, 0, 80, 'z', 'y'}));
}

TEST_F(Headless, AMillionRepeatedKeysPlayInFullFromAFewRuns) {
    std::string script;
    // 100 tokens of 10000 keys make 1,000,000. The script is played once as a group and once
    // outside it, hence 2,000,000 in all.
    for (int i = 0; i < 100; ++i) script += "<Esc*10000>";
    plat::HeadlessConsole con(screen, parse("{" + script + "}" + script));
    long escs = 0, other = 0;
    try {
        for (;;) (con.readKey() == 27 ? escs : other) += 1;
    } catch (const plat::ScriptEnded&) {
    }
    EXPECT_EQ(escs, 2000000);
    EXPECT_EQ(other, 0);
}

}  // namespace
