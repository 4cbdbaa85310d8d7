// Undo and redo in the main menu: Ctrl-Z and Ctrl-Y over every command that changes the
// Drawing, the StatusLine's note, the window title's mark, and the bounded history.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/app/undo.h"
#include "editor/files/objectfile.h"
#include "editor/files/picimage.h"
#include "harness.h"
#include "menu.h"
#include "testutil.h"

namespace {

using zxtest::HeadlessRun;
using zxtest::readStatusFile;
using zxtest::statusFile;
using zxtest::TempCwd;

using Image = zx::DrawingImage;

const std::string kUndo = "<Code 26> ";
const std::string kRedo = "<Code 25> ";

std::string repeat(const std::string& keys, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += keys;
    return s;
}

// A key script written command by command; it follows the menu highlight and the cursor, so
// that each command's keys start from where the one before left them.
struct Script {
    std::string keys;
    std::string item = "Drlin";  // the highlighted menu item
    int x = 150, y = 168;

    Script& type(const std::string& k) {
        keys += k + " ";
        return *this;
    }
    // Moves the highlight to the item and runs its command.
    Script& menu(const std::string& target) {
        keys += zxtest::menuKeys(target, item);
        item = target;
        return *this;
    }
    // Moves the cursor: steps of ten, then single steps with stepping off.
    Script& to(int tx, int ty) {
        auto arrows = [this](int n, const char* plus, const char* minus) {
            if (n != 0)
                keys += "<" + std::string(n > 0 ? plus : minus) + "*" + std::to_string(n > 0 ? n : -n) + "> ";
        };
        const int dx = tx - x, dy = ty - y;
        arrows(dx / 10, "Right", "Left");
        arrows(dy / 10, "Up", "Down");
        if (dx % 10 != 0 || dy % 10 != 0) {
            keys += "<Tab> ";
            arrows(dx % 10, "Right", "Left");
            arrows(dy % 10, "Up", "Down");
            keys += "<Tab> ";
        }
        x = tx;
        y = ty;
        return *this;
    }
    Script& pick(int tx, int ty) { return to(tx, ty).type("<Enter>"); }
};

struct Command {
    std::string name;  // as the StatusLine names it
    std::string keys;  // from where the command before left the highlight and the cursor
};

// Every command that changes the Drawing, once, each changing it (checked below). Files the
// script reads: PART.OBJ for DROBJ, OTHER.PIC for MERGE and LOAD.
std::vector<Command> everyChangingCommand() {
    Script s;
    std::vector<Command> commands;
    auto add = [&](const char* name, const std::function<void()>& keys) {
        const size_t from = s.keys.size();
        keys();
        commands.push_back({name, s.keys.substr(from)});
    };
    add("DRLIN", [&] {  // a run of two lines is one step
        s.menu("Drlin").pick(100, 100).pick(160, 100).pick(160, 100).pick(160, 140).type("<Esc>");
    });
    add("ERLIN", [&] { s.menu("Erlin").pick(160, 140).type("<Esc>"); });
    add("DRTXT", [&] { s.menu("Drtxt").type("AB <Enter>").pick(200, 250).type("<Enter> <Enter>"); });
    add("DRSYM", [&] { s.menu("Drsym").type("RE <Enter>").pick(250, 200).type("<Enter> <Esc>"); });
    add("ERTXT", [&] { s.menu("Ertxt").pick(200, 250).type("<Esc>"); });
    add("ERSYM", [&] { s.menu("Ersym").pick(250, 200).type("<Esc>"); });
    add("COBOX", [&] { s.menu("Cobox").pick(90, 110).pick(170, 90).pick(90, 210).type("<Esc>"); });
    add("MOBOX", [&] { s.menu("Mobox").pick(80, 220).pick(170, 190).pick(100, 250).type("<Enter> <Esc>"); });
    add("ERBOX", [&] { s.menu("Erbox").pick(90, 260).pick(190, 220).type("<Esc>"); });
    add("DROBJ", [&] { s.menu("Drobj").pick(200, 50).type("PART <Enter> <Esc>"); });
    add("EDSYM", [&] { s.menu("Edsym").type("RE <Enter> x L <Enter>").pick(250, 150); });
    add("MERGE", [&] { s.menu("Merge").type("OTHER <Enter>"); });
    add("LOAD", [&] { s.menu("Load").type("OTHER <Enter>"); });
    add("ERPIC", [&] { s.menu("Erpic").type("Y"); });
    return commands;
}

void writeFiles() {
    zx::Object part;
    part.lines.push_back({0, 0, 30, 20, 0});
    part.labels.push_back({5, 5, 1, "OB"});
    ASSERT_TRUE(zx::writeObjectFile("PART.OBJ", part));
    zx::Drawing other;
    other.appendLine(500, 500, 600, 600);
    other.appendLabel(520, 480, 2, "MERGED");
    ASSERT_TRUE(zx::writePicFile("OTHER.PIC", other));
}

// The StatusLine from "Command:" on, without the cursor's read-out before it.
std::string commandPart(const std::string& line) {
    const size_t at = line.find("Command:");
    return at == std::string::npos ? line : line.substr(at);
}

std::string joined(const std::vector<Command>& commands, size_t n) {
    std::string keys;
    for (size_t i = 0; i < n; ++i) keys += commands[i].keys;
    return keys;
}

Image drawingAfter(const std::string& keys) {
    HeadlessRun r(keys);
    EXPECT_EQ(r.run(), 2) << keys;
    return r.ed->drawing.image;
}

TEST(Undo, EachChangingCommandIsOneStepBackAndForth) {
    TempCwd cwd;
    writeFiles();
    const std::vector<Command> commands = everyChangingCommand();
    const size_t n = commands.size();

    // The Drawing after the first k commands.
    std::vector<Image> states;
    for (size_t k = 0; k <= n; ++k) {
        states.push_back(drawingAfter(joined(commands, k)));
        if (k > 0) {
            EXPECT_NE(states[k], states[k - 1]) << commands[k - 1].name << " changed nothing";
        }
    }
    const std::string all = joined(commands, n);

    // Each undo gives the Drawing before the command it undoes, each redo the one after.
    for (size_t j = 1; j <= n; ++j)
        EXPECT_EQ(drawingAfter(all + repeat(kUndo, static_cast<int>(j))), states[n - j])
            << "undoing " << commands[n - j].name;
    for (size_t j = 1; j <= n; ++j)
        EXPECT_EQ(drawingAfter(all + repeat(kUndo, static_cast<int>(n)) + repeat(kRedo, static_cast<int>(j))),
                  states[j])
            << "redoing " << commands[j - 1].name;
    // Past either end, the keys do nothing.
    EXPECT_EQ(drawingAfter(all + repeat(kUndo, static_cast<int>(n) + 2)), states[0]);
    EXPECT_EQ(drawingAfter(all + kUndo + kRedo + kRedo), states[n]);

    // The StatusLine names each step until the next key.
    const std::string f = statusFile("steps");
    std::string keys = all;
    for (size_t j = 1; j <= n; ++j) keys += kUndo + "<status " + f + "> ";
    keys += kRedo + "<status " + f + "> <Down> <status " + f + "> ";
    HeadlessRun r(keys);
    ASSERT_EQ(r.run(), 2);
    std::string want, got;
    for (size_t j = 1; j <= n; ++j) want += "Command:   Undone: " + commands[n - j].name + "\n";
    want += "Command:   Redone: " + commands[0].name + "\nCommand:\n";
    std::istringstream lines(readStatusFile(f));
    for (std::string line; std::getline(lines, line);) got += commandPart(line) + "\n";
    EXPECT_EQ(got, want);
}

TEST(Undo, ACommandAfterAnUndoDropsTheStepsToRedo) {
    Script s;
    s.menu("Drlin").pick(100, 100).pick(200, 100).type("<Esc>");
    const std::string first = s.keys;
    s.menu("Drlin").pick(100, 250).pick(200, 250).type("<Esc>");
    s.type(kUndo);
    s.menu("Drlin").pick(250, 100).pick(250, 200).type("<Esc>");
    const std::string third = s.keys;

    const Image withThird = drawingAfter(third);
    const zx::DrawingLine l{250, 100, 250, 200, 0};
    zx::Drawing d;
    d.image = withThird;
    ASSERT_EQ(d.lineCount(), 2);
    EXPECT_EQ((std::vector<int>{d.line(2).x1, d.line(2).y1, d.line(2).x2, d.line(2).y2}),
              (std::vector<int>{l.x1, l.y1, l.x2, l.y2}));

    const std::string f = statusFile("redo");
    EXPECT_EQ(drawingAfter(third + kRedo + "<status " + f + "> "), withThird) << "no step to redo";
    EXPECT_EQ(commandPart(readStatusFile(f)), "Command:");
    EXPECT_EQ(drawingAfter(third + kUndo + kUndo + kRedo), drawingAfter(first))
        << "undo twice, redo once: the first line alone";
}

TEST(Undo, CommandsThatLeaveTheDrawingAloneMakeNoStep) {
    Script s;
    s.menu("Drlin").pick(100, 100).pick(200, 100).type("<Esc>");
    const std::string drawn = s.keys;
    // DRLIN with a line of no length, ERLIN that hits nothing, a SPACE read-out, a grid.
    s.menu("Drlin").pick(250, 300).pick(250, 300).type("<Esc>");
    s.menu("Erlin").pick(280, 20).type("<Esc>");
    s.menu("Space").type("<Esc>").type("<F4> <F4>");
    const Image before = drawingAfter("");
    EXPECT_EQ(drawingAfter(s.keys + kUndo), before) << "the one step undone is the drawn line";
    EXPECT_EQ(drawingAfter(s.keys + kUndo + kRedo), drawingAfter(drawn));
}

TEST(Undo, TheTitleMarkFollowsBackToTheSavedDrawing) {
    TempCwd cwd;
    Script s;
    s.menu("Drlin").pick(100, 100).pick(200, 100).type("<Esc>");
    const std::string line1 = s.keys;
    s.menu("Save").type("D DEMO <Enter>");
    const std::string saved = s.keys;
    s.menu("Drlin").pick(100, 300).pick(200, 300).type("<Esc>");
    const std::string line2 = s.keys;
    Script loadScript = s;
    loadScript.menu("Load").type("OTHER <Enter>");

    zx::Drawing other;
    other.appendLine(10, 10, 20, 20);
    ASSERT_TRUE(zx::writePicFile("OTHER.PIC", other));
    struct Case {
        std::string keys;
        const char* title;
    } cases[] = {
        {line1, "ZELTORIX *"},
        {line1 + kUndo, "ZELTORIX"},
        {line1 + kUndo + kRedo, "ZELTORIX *"},
        {saved, "ZELTORIX - DEMO"},
        {line2, "ZELTORIX - DEMO *"},
        {line2 + kUndo, "ZELTORIX - DEMO"},
        {line2 + kUndo + kUndo, "ZELTORIX - DEMO *"},
        {line2 + kUndo + kRedo, "ZELTORIX - DEMO *"},
        // Undoing LOAD brings back the drawing, its name and what was saved of it.
        {loadScript.keys, "ZELTORIX - OTHER"},
        {loadScript.keys + kUndo, "ZELTORIX - DEMO *"},
        {loadScript.keys + kUndo + kUndo, "ZELTORIX - DEMO"},
        {loadScript.keys + kUndo + kRedo, "ZELTORIX - OTHER"},
    };
    for (const Case& c : cases) {
        HeadlessRun r(c.keys);
        ASSERT_EQ(r.run(), 2) << c.keys;
        EXPECT_EQ(r.console->title(), c.title) << c.keys;
    }
}

TEST(Undo, ASaveAfterALoadKeepsItsSavedImageThroughUndo) {
    TempCwd cwd;
    zx::Drawing other;
    other.appendLine(10, 10, 20, 20);
    ASSERT_TRUE(zx::writePicFile("OTHER.PIC", other));
    Script s;
    s.menu("Drlin").pick(100, 100).pick(200, 100).type("<Esc>");
    s.menu("Load").type("OTHER <Enter>");
    // SAVE of the loaded drawing under another name: the file now holds it.
    s.menu("Save").type("D <Bksp*5> COPY <Enter>");
    HeadlessRun r(s.keys + kUndo);
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(r.ed->drawing.lineCount(), 1);
    EXPECT_EQ(r.ed->settings.drawingName, "COPY") << "the name saved under stays";
    EXPECT_EQ(r.console->title(), "ZELTORIX - COPY *");
}

TEST(Undo, TheHistoryKeepsTheNewestStepsAndNoMore) {
    // Lines drawn and erased by turns: each step leaves a Drawing of its own, as the erased
    // line's record stays in its slot.
    const int pairs = (static_cast<int>(zx::kUndoSteps) + 40) / 2;
    Script s;
    std::vector<std::string> prefix{""};
    for (int k = 0; k < pairs; ++k) {
        s.menu("Drlin").pick(100 + k, 100).pick(100 + k, 200).type("<Esc>");
        prefix.push_back(s.keys);
        s.menu("Erlin").pick(100 + k, 150).type("<Esc>");
        prefix.push_back(s.keys);
    }
    const int steps = 2 * pairs;
    const int oldestKept = steps - static_cast<int>(zx::kUndoSteps);
    const Image atOldest = drawingAfter(prefix[static_cast<size_t>(oldestKept)]);
    EXPECT_NE(atOldest, drawingAfter(prefix[static_cast<size_t>(oldestKept - 1)]));
    EXPECT_EQ(drawingAfter(s.keys + repeat(kUndo, static_cast<int>(zx::kUndoSteps))), atOldest);
    EXPECT_EQ(drawingAfter(s.keys + repeat(kUndo, steps)), atOldest);
    EXPECT_EQ(drawingAfter(s.keys + repeat(kUndo, steps) + repeat(kRedo, steps)), drawingAfter(s.keys));
}

}  // namespace
