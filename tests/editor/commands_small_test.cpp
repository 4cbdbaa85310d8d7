// SPACE, ERPIC and the DOS shell driven through the menu on the headless platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "menu.h"
#include "platform/snapshot.h"

namespace {

using zxtest::HeadlessRun;

using zxtest::EnvVar;
using zxtest::redrawAsMainLoop;

// These scripts stop right after the command is started, so a test may append the keys that the
// command itself should read.
const std::string kSpace = zxtest::menuKeys("Space");
const std::string kErpic = zxtest::menuKeys("Erpic");
const std::string kShell = zxtest::menuKeys("Dos") + "S ";
// The row a Down typed after the command reaches (from Dos it wraps round to the top).
int rowBelow(const std::string& item) { return (zxtest::menuRow(item) + 1) % zx::kMenuItems; }

// ---------------------------------------------------------------- SPACE

void filledDrawing(zx::Editor& ed) {
    for (int i = 0; i < 7; ++i)
        ed.drawing.appendLine(static_cast<int16_t>(10 * i), 10, static_cast<int16_t>(10 * i), 20);
    ed.drawing.appendSymbol(100, 100, 1, 0, 10);
    ed.drawing.appendSymbol(200, 100, 1, 0, 10);
    // The texts take 5 + 4 + 3 = 12 characters of the shared text store, so the second label
    // starts at character 6 and the next free index is 13.
    ed.drawing.appendLabel(10, 200, 1, "ABCDE");
    ed.drawing.appendLabel(60, 200, 1, "FGHI");
    ed.drawing.appendLabel(110, 200, 1, "JKL");
}

TEST(Space, ShowsTheRoomLeft) {
    struct Case {
        const char* what;
        void (*setup)(zx::Editor&);
        const char* line;
    };
    // The filled line follows from filledDrawing: 100 - 7 lines, 50 - 2 symbols, 50 - 3 labels and
    // 300 - 12 characters.
    const Case cases[] = {
        {"empty", nullptr, "Space left:  100 Lines   50 Symbols   50 Labels   300 Char.   Hit any key"},
        {"filled", filledDrawing, "Space left:  93 Lines   48 Symbols   47 Labels   288 Char.   Hit any key"},
    };
    for (const Case& c : cases) {
        HeadlessRun r(kSpace);
        // A run gives 2 when its script is used up while the editor is still waiting for a key, so
        // the message is still on the StatusLine below.
        ASSERT_EQ(r.run([&](zx::Editor& ed) {
            if (c.setup) c.setup(ed);
        }),
                  2)
            << c.what;
        EXPECT_EQ(r.status(), c.line) << c.what;
    }
}

TEST(Space, AKeyPutsTheCommandPromptBack) {
    // The x is the key the message waits for. The Down after it must reach the menu, which shows
    // that x was consumed and the command has ended.
    HeadlessRun r(kSpace + "x <Down>");
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(r.status(), "150  168   Command:");
    EXPECT_EQ(r.ed->settings.menuRow, rowBelow("Space"));
}

// ---------------------------------------------------------------- ERPIC

TEST(Erpic, AsksBeforeErasing) {
    // No answer is typed, so the run stops with the question still showing.
    HeadlessRun r(kErpic);
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(r.status(), "150  168   Command: ERPIC  Erase picture?  <Y>/<N>");
}

TEST(Erpic, OnlyYEmptiesTheDrawing) {
    struct Case {
        const char* answer;
        bool erased;
    };
    // Keys inside braces arrive together, so several are waiting when the answer is read. Keys
    // outside braces come one after the other.
    const Case cases[] = {
        {"y", true},      {"Y", true},
        {"N", false},     {"n", false},
        {"<Esc>", false}, {"<Code 0> <Code 121>", false},  // Alt-2: an extended key whose scan code is a 'y'
        {"{N y}", true},                                   // typed ahead: the last key counts
        {"{y N}", false},
    };
    for (const Case& c : cases) {
        // The Down follows the answer in each case, so the highlight ends one row below Erpic
        // whether or not the drawing was erased.
        HeadlessRun r(kErpic + c.answer + " <Down>");
        ASSERT_EQ(r.run([](zx::Editor& ed) {
            filledDrawing(ed);
            // Appending changes the records but draws nothing. Without this redraw the line at
            // (30, 15) would not be on the screen when the answer is no.
            redrawAsMainLoop(ed);
        }),
                  2)
            << c.answer;
        const zx::Drawing& d = r.ed->drawing;
        EXPECT_EQ(r.ed->settings.menuRow, rowBelow("Erpic")) << c.answer;
        EXPECT_EQ(d.lineCount(), c.erased ? 0 : 7) << c.answer;
        EXPECT_EQ(d.symbolCount(), c.erased ? 0 : 2) << c.answer;
        EXPECT_EQ(d.labelCount(), c.erased ? 0 : 3) << c.answer;
        // Erasing also resets the text store: the next character goes to index 1 again instead of
        // 13.
        EXPECT_EQ(d.nextFreeIndex(), c.erased ? 1 : 13) << c.answer;
        // The old records stay in their slots.
        EXPECT_EQ(d.line(7).x1, 60) << c.answer;
        // The second text began right after the five characters of ABCDE. Erasing resets the
        // counts but leaves this value readable.
        EXPECT_EQ(d.label(2).textStart, 6) << c.answer;
        // This point lies on the fourth line, so it shows whether the screen was redrawn to match
        // the records.
        EXPECT_EQ(r.worldPixel(30, 15), c.erased ? 0 : r.ed->settings.drawColour) << c.answer;
        EXPECT_EQ(r.pixel(r.ed->geo.areaRight, 10), r.ed->settings.drawColour) << "frame drawn";
    }
}

// ---------------------------------------------------------------- DOS shell

std::string textScreen(const HeadlessRun& r) { return plat::textScreenDump(r.screen); }

// A level line whose middle, (150, 100), is the pixel the shell tests read to see that the drawing
// is back after the text screen.
void oneLine(zx::Editor& ed) {
    ed.drawing.appendLine(100, 100, 200, 100);
    redrawAsMainLoop(ed);
}

TEST(Shell, RunsTheInterpreterAndComesBackRedrawn) {
    // This program ends at once without reading input, so the script needs no exit before the Down
    // meant for the menu.
    EnvVar comspec("COMSPEC", "/bin/true");
    HeadlessRun r(kShell + "<Down>");
    ASSERT_EQ(r.run(oneLine), 2);
    EXPECT_FALSE(r.screen.textMode);
    // The text screen's contents can still be read after the return to graphics, so the messages
    // are checked afterwards.
    const std::string text = textScreen(r);
    EXPECT_NE(text.find("Type EXIT to return ..."), std::string::npos);
    EXPECT_EQ(text.find("Unable to load"), std::string::npos);
    EXPECT_EQ(r.worldPixel(150, 100), r.ed->settings.drawColour);
    EXPECT_EQ(r.ed->settings.menuRow, rowBelow("Dos"));
}

// The interpreter runs in the text screen: what is typed reaches it, its output shows below
// the editor's line, and exit brings the drawing back with the keys after it for the menu.
TEST(Shell, TypedKeysReachTheInterpreterInTheTextScreen) {
    EnvVar comspec("COMSPEC", "/bin/sh");
    // A fixed prompt makes the shell's rows predictable: two characters of prompt, then the typed
    // command.
    EnvVar ps1("PS1", "$ ");
    const std::string during = zxtest::statusFile("during");
    // The text screen is saved between the command and exit, while the interpreter is still
    // running.
    HeadlessRun r(kShell + "echo<Space>hello <Enter> <text " + during + "> exit <Enter> <Down>");
    ASSERT_EQ(r.run(oneLine), 2);
    const std::string text = zxtest::readText(during);
    EXPECT_EQ(text.substr(0, 23), "Type EXIT to return ...");
    // A dumped row has 80 characters and a line end, so row 2 starts at 81 and row 3 at 162. The
    // 13 characters are the prompt (2), the command (10) and a blank.
    EXPECT_EQ(text.substr(81, 13), "$ echo hello ");
    EXPECT_EQ(text.substr(162, 6), "hello ");
    EXPECT_FALSE(r.screen.textMode) << "graphics again after exit";
    EXPECT_EQ(r.worldPixel(150, 100), r.ed->settings.drawColour) << "redrawn";
    EXPECT_EQ(r.ed->settings.menuRow, rowBelow("Dos")) << "the Down after exit reached the menu";
}

TEST(Shell, InterpreterThatCannotStartIsReportedOnTheTextScreen) {
    EnvVar comspec("COMSPEC", "/nonexistent/interpreter");
    // The script ends at the failure message, so the run stops before any key can bring the
    // graphics back.
    HeadlessRun r(kShell);
    ASSERT_EQ(r.run(oneLine), 2);
    ASSERT_TRUE(r.screen.textMode) << "waiting for the key on the text screen";
    const std::string text = textScreen(r);
    const std::string row1 = text.substr(0, 80), row2 = text.substr(81, 80), row3 = text.substr(162, 80);
    const std::string message = "Unable to load command.com.  Hit any key ";
    EXPECT_EQ(row1, "Type EXIT to return ..." + std::string(80 - 23, ' '));
    EXPECT_EQ(row2, std::string(80, ' '));
    EXPECT_EQ(row3, message + std::string(80 - message.size(), ' '));
    // Cursor positions count from 1. The 41 characters of the message fill row 3 up to column 41,
    // which leaves the cursor at column 42.
    EXPECT_EQ(r.text.whereY(), 3);
    EXPECT_EQ(r.text.whereX(), static_cast<int>(message.size()) + 1) << "no line end after the message";
}

TEST(Shell, KeyAfterTheFailureBringsTheDrawingBack) {
    EnvVar comspec("COMSPEC", "/nonexistent/interpreter");
    HeadlessRun r(kShell + "x <Down>");
    ASSERT_EQ(r.run(oneLine), 2);
    EXPECT_FALSE(r.screen.textMode);
    EXPECT_EQ(r.worldPixel(150, 100), r.ed->settings.drawColour);
    EXPECT_EQ(r.ed->settings.menuRow, rowBelow("Dos")) << "the x was the awaited key, the Down reached the menu";
}

TEST(Shell, ColoursComeBackAsTheyWere) {
    EnvVar comspec("COMSPEC", "/bin/true");
    struct Case {
        const char* what;
        const char* before;  // keys in the main loop before the shell
    };
    const Case cases[] = {
        {"no colour change", ""},
        {"F2: drawing colour", "<F2> "},
        {"F2 twice", "<F2> <F2> "},
        {"grid shown, F2: grid colour", "<F4> <F2> "},
    };
    // CGA, EGA, EGA mono, Hercules, VGA and the 3270 PC.
    for (const char* driver : {"1", "3", "5", "7", "9", "10"}) {
        // The driver is the last argument and the one value that changes between the rounds.
        const std::vector<std::string> args = {"linechar", "electron", "15", "1", driver};
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", driver " + driver);
            // The shown colours before the shell, taken from a run that stops there.
            HeadlessRun before(c.before, args);
            ASSERT_EQ(before.run(oneLine), 2);
            // The same keys with the shell added, so any difference from the first run comes from
            // the trip through the text screen.
            HeadlessRun after(std::string(c.before) + kShell, args);
            ASSERT_EQ(after.run(oneLine), 2);
            ASSERT_FALSE(after.screen.textMode);
            // Comparing with the other run avoids a table of expected colours for each driver and
            // key sequence.
            for (int i = 0; i < 16; ++i) EXPECT_EQ(after.screen.rgb[i], before.screen.rgb[i]) << "colour " << i;
            EXPECT_EQ(after.gfx.getColor(), after.ed->settings.drawColour);
            EXPECT_EQ(after.gfx.getBkColor(), before.gfx.getBkColor());
            EXPECT_EQ(after.worldPixel(150, 100), after.ed->settings.drawColour);
        }
    }
}

TEST(Shell, CgaLitPixelsKeepTheColourChosenWithF2) {
    EnvVar comspec("COMSPEC", "/bin/true");
    const std::vector<std::string> cga = {"linechar", "electron", "15", "1", "1"};
    HeadlessRun r("<F2> <F2> " + kShell, cga);
    ASSERT_EQ(r.run(oneLine), 2);
    // The checks below hold for this driver's way of showing colours, so a run on another driver
    // must stop here.
    ASSERT_EQ(r.ed->geo.driver, plat::kCGA);
    EXPECT_EQ(r.ed->settings.cycleColour, 2);
    // On CGA the chosen colour is held in the background colour setting, while lit pixels keep the
    // value drawColour. It must therefore be set again after the shell.
    EXPECT_EQ(r.gfx.getBkColor(), 2);
    EXPECT_EQ(r.worldPixel(150, 100), r.ed->settings.drawColour);
}

}  // namespace
