// The key reader: keyboard codes, and the mouse standing in for arrows, Enter and Esc.
#include <gtest/gtest.h>

#include <vector>

#include "editor/core/input.h"
#include "harness.h"

namespace {

using zxtest::HeadlessRun;

// Reads n keys inside a run into got.
void readKeys(HeadlessRun& r, int n, std::vector<int>& got) {
    r.run([&](zx::Editor& ed) {
        for (int i = 0; i < n; ++i) got.push_back(zx::readKey(ed));
    });
}

TEST(KeyReader, MouseMovementBecomesArrowKeys) {
    struct Case {
        const char* script;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"<mouse 20 10>", {0, 80, 0, 77}},   // down and right: the vertical key first
        {"<mouse -16 -8>", {0, 72, 0, 75}},  // just past both thresholds: up and left
        {"<mouse 0 8>", {0, 80}},           {"<mouse 16 0>", {0, 77}}, {"<mouse 3 -30>", {0, 72}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        HeadlessRun r(c.script, {}, true);
        std::vector<int> got;
        readKeys(r, static_cast<int>(c.expected.size()), got);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(KeyReader, QueueReadEmptyRecentresTheMouse) {
    HeadlessRun r("<mouse 20 10> a", {}, true);
    std::vector<int> got;
    int x = -1, y = -1;
    r.run([&](zx::Editor& ed) {
        for (int i = 0; i < 4; ++i) got.push_back(zx::readKey(ed));
        int b = 0;
        ed.console.mousePosition(x, y, b);
        EXPECT_EQ(x, 100);  // not yet re-centred: the queue was just read empty
        EXPECT_EQ(y, 90);
        got.push_back(zx::readKey(ed));
        ed.console.mousePosition(x, y, b);
    });
    EXPECT_EQ(got, (std::vector<int>{0, 80, 0, 77, 'a'}));
    EXPECT_EQ(x, 80);
    EXPECT_EQ(y, 80);
}

TEST(KeyReader, MovementWithinThresholdsIsNotReported) {
    HeadlessRun r("<mouse -15 7> a", {}, true);
    std::vector<int> got;
    int x = -1, y = -1;
    r.run([&](zx::Editor& ed) {
        got.push_back(zx::readKey(ed));
        int b = 0;
        ed.console.mousePosition(x, y, b);
    });
    EXPECT_EQ(got, std::vector<int>{'a'});
    EXPECT_EQ(x, 65);  // the small movement is kept, not re-centred
    EXPECT_EQ(y, 87);
}

TEST(KeyReader, ButtonReleasesAreEnterThenEsc) {
    HeadlessRun r("<lclick> <rclick>", {}, true);
    std::vector<int> got;
    r.run([&](zx::Editor& ed) {
        ed.console.waitForInput();  // both clicks happen before the reader looks
        ed.console.waitForInput();
        got.push_back(zx::readKey(ed));
        got.push_back(zx::readKey(ed));
    });
    EXPECT_EQ(got, (std::vector<int>{13, 27}));
}

TEST(KeyReader, OrderIsQueueThenKeyboardThenMouse) {
    HeadlessRun r("<mouse 0 10> <lclick>", {}, true);
    std::vector<int> got;
    r.run([&](zx::Editor& ed) {
        got.push_back(zx::readKey(ed));  // 0 of Down, 80 stays queued
        ed.console.waitForInput();       // the click
        r.console->pushKeys({'k'});
        got.push_back(zx::readKey(ed));  // the queued 80 before the key
        got.push_back(zx::readKey(ed));  // the key before the click
        got.push_back(zx::readKey(ed));  // the click
    });
    EXPECT_EQ(got, (std::vector<int>{0, 80, 'k', 13}));
}

TEST(KeyReader, WithoutMouseOnlyKeysCount) {
    HeadlessRun r("<Right> q", {}, false);
    std::vector<int> got;
    r.run([&](zx::Editor& ed) {
        EXPECT_FALSE(ed.mousePresent);
        for (int i = 0; i < 3; ++i) got.push_back(zx::readKey(ed));
    });
    EXPECT_EQ(got, (std::vector<int>{0, 77, 'q'}));
}

TEST(KeyReader, ChoiceTakesTheLastKeyTypedAhead) {
    struct Case {
        const char* script;
        int expected;
    };
    const Case cases[] = {
        {"s", 's'},
        {"{SE}", 'E'},
        {"{x<Del>}", 0},  // an extended key counts as 0, never as its scan code
        {"<Del> y", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        HeadlessRun r(c.script);
        int got = -1;
        r.run([&](zx::Editor& ed) { got = zx::readChoice(ed); });
        EXPECT_EQ(got, c.expected);
    }
}

TEST(KeyReader, WaitForKeyDropsTypeAhead) {
    HeadlessRun r("a {bcd} e");
    std::vector<int> got;
    r.run([&](zx::Editor& ed) {
        got.push_back(zx::readKey(ed));     // a
        got.push_back(zx::readKey(ed));     // b, with c and d waiting
        got.push_back(zx::waitForKey(ed));  // c and d dropped: e
    });
    EXPECT_EQ(got, (std::vector<int>{'a', 'b', 'e'}));
}

// The main loop through the mouse: movement moves the highlight, a left click runs the item.
TEST(KeyReader, MouseDrivesTheMenu) {
    HeadlessRun r("<mouse 0 -9> <mouse 0 12> <mouse 0 20>", {}, true);
    r.run();
    EXPECT_EQ(r.ed->settings.menuRow, 1);  // up (to Dos), down (Drlin), down (Erlin)
    HeadlessRun exitRun("<mouse 0 -9> <lclick> E", {}, true);
    EXPECT_EQ(exitRun.run(), 0);
}

}  // namespace
