// SAVE, LOAD and MERGE driven through the menu on the headless platform, in a fresh
// directory of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/files/picimage.h"
#include "faultsweep.h"
#include "files_fixtures.h"
#include "harness.h"
#include "menu.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;
using zx::Drawing;
using zxtest::FileSizeLimit;
using zxtest::HeadlessRun;
using zxtest::readBytes;
using zxtest::TempCwd;

// These are openings of key scripts; each test appends its own keys to them. When a command
// follows another in one script, menuKeys() also gets the name of the command before it.
const std::string kSave = zxtest::menuKeys("Save");
const std::string kLoad = zxtest::menuKeys("Load");
const std::string kMerge = zxtest::menuKeys("Merge");
// The status row once a command has ended. While a command or a message is still waiting the row
// reads differently, so equality with this text shows that the editor is back at its prompt. The
// table cases keep its c_str(), which is valid because the string lives as long as the program.
const std::string kIdle = "150  168   Command:";

std::vector<uint8_t> imageBytes(const Drawing& d) { return {d.image.begin(), d.image.end()}; }

// Goes through the editor's own world-to-screen mapping, so the tests can name points in drawing
// units whatever part of the world is in view.
uint8_t worldPixel(const HeadlessRun& r, int x, int y) {
    return r.pixel(zx::worldToScreenX(*r.ed, x), zx::worldToScreenY(*r.ed, y));
}

// A Drawing whose unused slots and pool hold old data, as after erasing.
Drawing usedDrawing(unsigned seed) {
    Drawing d;
    std::mt19937 rng(seed);
    // The generator's sequence is fixed by the seed, so the same seed gives the same image every
    // time. Drawings of different seeds have the same lines, symbol and labels but differ in their
    // unused bytes, which is how byte comparisons tell an old file from a new one.
    for (uint8_t& b : d.image) b = static_cast<uint8_t>(rng());
    // Must follow the random fill, which also overwrote the counts and the first textStart; the
    // appends below rely on both.
    d.clear();
    for (int i = 0; i < 12; ++i)
        d.appendLine(static_cast<int16_t>(10 + 20 * i), 50, static_cast<int16_t>(10 + 20 * i), 90);
    d.appendSymbol(100, 200, 1, 0, 10);
    d.appendLabel(30, 250, 1, "R12");
    d.appendLabel(60, 250, 2, "OUT");
    return d;
}

Drawing linesDrawing(int lines, int symbols, int labels, int16_t x) {
    // Line i runs from y = i to i + 1 in column x, so the lines join into one vertical stroke. The
    // chosen x marks where a record came from when two such drawings are merged.
    Drawing d;
    for (int i = 0; i < lines; ++i) d.appendLine(x, static_cast<int16_t>(i), x, static_cast<int16_t>(i + 1));
    for (int i = 0; i < symbols; ++i) d.appendSymbol(x, 10, 1, 0, 10);
    for (int i = 0; i < labels; ++i) d.appendLabel(x, 20, 1, "L");
    return d;
}

// For setups that put a Drawing straight into the editor: it brings picture and status row into
// line with that drawing before the script's keys are played.
void showIdle(zx::Editor& ed) {
    zx::rdraw(ed);
    ed.gfx.moveTo(0, zx::statusY(ed));
    zx::clearStatusFrom(ed, 21);
}

// ---------------------------------------------------------------- SAVE and LOAD

TEST(DrawingFiles, SaveThenLoadGivesTheSameDrawing) {
    TempCwd cwd;
    const Drawing saved = usedDrawing(5);
    HeadlessRun save(kSave + "D draw <Enter>");
    ASSERT_EQ(save.run([&](zx::Editor& ed) {
        ed.drawing = saved;
        showIdle(ed);
    }),
              2);
    EXPECT_EQ(save.status(), kIdle);
    // The name is kept in capitals and without the extension, while the file gets ".PIC" added.
    EXPECT_EQ(save.ed->settings.drawingName, "DRAW");
    EXPECT_EQ(zxtest::dirEntries(cwd.path()), std::vector<std::string>{"DRAW.PIC"});
    EXPECT_EQ(readBytes("DRAW.PIC"), imageBytes(saved)) << "the whole block, unused slots too";

    // The renamed file can only be found on a case-sensitive file system if LOAD compares names
    // without regard to case.
    fs::rename("DRAW.PIC", "draw.pic");  // found whatever its case
    HeadlessRun load(kLoad + "draw <Enter>");
    ASSERT_EQ(load.run(), 2);
    EXPECT_EQ(load.ed->drawing.image, saved.image);
    EXPECT_EQ(load.ed->settings.drawingName, "DRAW");
    EXPECT_EQ(load.status(), kIdle);
    // The point lies halfway down the first line, which runs from 10,50 to 10,90. This run has no
    // setup that draws, so the colour there must come from LOAD itself.
    EXPECT_EQ(worldPixel(load, 10, 70), load.ed->settings.drawColour) << "redrawn";
}

TEST(DrawingFiles, SaveChoiceKeys) {
    struct Case {
        const char* what;
        const char* keys;  // after SAVE
        const char* status;
    };
    // Keys in braces are typed ahead, so they are waiting together when SAVE asks. Only the last
    // of them counts: "{D O}" acts as O, and "{D x}" as an unknown key that leaves the question
    // standing.
    const Case cases[] = {
        {"D asks for the name", "D", "<ESC> exit  Name (no ext.): _"},
        {"d too", "d", "<ESC> exit  Name (no ext.): _"},
        {"other keys are ignored", "x <Space> <F10>", "150  168   Command: SAVE   <D>rawing   <O>bject"},
        {"O starts SVOBJ", "O", "150  168   Command: SAVE   Corner 1"},
        {"o too", "x o", "150  168   Command: SAVE   Corner 1"},
        {"typed ahead, O last", "{D O}", "150  168   Command: SAVE   Corner 1"},
        {"the last key typed ahead counts", "{D x}", "150  168   Command: SAVE   <D>rawing   <O>bject"},
        {"typed ahead, D last", "{x D}", "<ESC> exit  Name (no ext.): _"},
        {"Enter ends", "<Enter>", kIdle.c_str()},
        {"Esc ends", "<Esc>", kIdle.c_str()},
        {"Enter at an empty name asks again", "D <Enter>", "<ESC> exit  Name (no ext.): _"},
    };
    for (const Case& c : cases) {
        TempCwd cwd;
        HeadlessRun r(kSave + c.keys);
        ASSERT_EQ(r.run(), 2) << c.what;
        EXPECT_EQ(r.status(), c.status) << c.what;
        // None of these scripts gets as far as confirming a name, so no file may appear, not even
        // an empty one.
        EXPECT_TRUE(zxtest::dirEntries(cwd.path()).empty()) << c.what;
    }
}

TEST(DrawingFiles, SaveOffersTheLastName) {
    TempCwd cwd;
    // An Enter at LOAD's empty name opens the picker. The pattern and the next Enter list the
    // files, and the last Enter takes the one entry there is.
    ASSERT_TRUE(zx::writePicFile("PART.PIC", usedDrawing(1)));
    // LOAD through the picker, then SAVE offers the full path.
    HeadlessRun r(kLoad + "<Enter> *.PIC <Enter> <Enter> " + zxtest::menuKeys("Save", "Load") + "D");
    ASSERT_EQ(r.run(), 2);
    // A file chosen in the picker is remembered with its directory but without ".PIC". The
    // underscore is the cursor after the offered text.
    EXPECT_EQ(r.status(), "<ESC> exit  Name (no ext.): " + zxtest::currentDir() + "PART_");

    // A path longer than the field is offered whole, and saved to where it came from.
    const std::string deep(40, 'd');
    // With the current directory in front, 40 more letters make the path longer than the name
    // field. Accepting it with Enter must use the whole path and not just the part that fits.
    fs::create_directory(deep);
    ASSERT_TRUE(zx::writePicFile(deep + "/PART.PIC", usedDrawing(1)));
    const std::string script = kLoad + "<Enter> " + deep + "/*.PIC <Enter> <Enter> " +
                               zxtest::menuKeys("Save", "Load") + "D <Enter>";
    HeadlessRun again(script);
    ASSERT_EQ(again.run(), 2);
    EXPECT_EQ(again.status(), kIdle);
    EXPECT_EQ(again.ed->settings.drawingName, zxtest::currentDir() + deep + "/PART");
    // The two entries are the PART.PIC from the first half of the test and the directory itself. A
    // shortened path would have left a third.
    EXPECT_EQ(zxtest::dirEntries(cwd.path()).size(), 2u) << "nothing saved beside the directory";
    EXPECT_EQ(fs::directory_iterator(deep)->path().filename(), "PART.PIC");
}

TEST(DrawingFiles, FailedSaveKeepsEverything) {
    struct Case {
        const char* what;
        const char* name;
        bool diskFull;
    };
    // "FOLDER" becomes FOLDER.PIC, which is created below as a directory, and NODIR is never
    // created, so each case fails for a different reason.
    const Case cases[] = {
        {"disk full", "OLD", true},
        {"name of a directory", "FOLDER", false},
        {"missing directory", "NODIR/X", false},
    };
    for (const Case& c : cases) {
        TempCwd cwd;
        const Drawing old = usedDrawing(8);
        ASSERT_TRUE(zx::writePicFile("OLD.PIC", old));
        fs::create_directory("FOLDER.PIC");
        const std::string script = kSave + "D " + c.name + " <Enter>";
        // Without a further key the message is still on the status row; with " x" it has been
        // dismissed and the prompt is back. Both runs must leave the same files and name.
        for (const std::string& tail : {std::string(), std::string(" x")}) {
            HeadlessRun r(script + tail);
            int rc = 0;
            {
                // The limit of 4096 bytes is well below the 22014 of an image, so the write fails
                // part of the way through. It is set only after OLD.PIC has been written, and the
                // inner block ends it before the checks.
                std::optional<FileSizeLimit> limit;
                if (c.diskFull) limit.emplace(4096);
                rc = r.run([](zx::Editor& ed) {
                    ed.drawing = usedDrawing(9);
                    ed.settings.drawingName = "KEEP";
                });
            }
            // run() gives 2 for failed and successful saves alike, so the outcome has to be read
            // from the status row, the editor's settings and the directory.
            ASSERT_EQ(rc, 2) << c.what;
            EXPECT_EQ(r.status(), tail.empty() ? "  Unable to save file.  Hit any key" : kIdle) << c.what;
            EXPECT_EQ(r.ed->settings.drawingName, "KEEP") << c.what;
            // The editor held usedDrawing(9), whose unused bytes differ from those of
            // usedDrawing(8), so even a partial overwrite would be noticed.
            EXPECT_EQ(readBytes("OLD.PIC"), imageBytes(old)) << c.what << ": the last good copy";
            EXPECT_EQ(zxtest::dirEntries(cwd.path()).size(), 2u) << c.what << ": nothing left behind";
            EXPECT_TRUE(fs::is_directory("FOLDER.PIC")) << c.what;
        }
    }
}

// An offered name the system cannot take (a name part over 255 characters, a path over its
// limit) is refused with the failure message; nothing is written under a shorter name.
TEST(DrawingFiles, SaveOfANameTooLongForTheSystemFails) {
    // In sub/: cut at 255 characters, the name would fit with its extension.
    const std::string names[] = {"sub/" + std::string(300, 'n'), std::string(300, 'n'), std::string(252, 'n'),
                                 std::string(2600, 'd') + "/" + std::string(2600, 'e') + "/X"};
    // The 252-letter name fits within 255 characters by itself, but ".PIC" makes it 256, so the
    // length has to be judged with the extension. The names are put into the settings, and the
    // script accepts the offered one with Enter.
    for (const std::string& name : names) {
        TempCwd cwd;
        fs::create_directory("sub");
        HeadlessRun r(kSave + "D <Enter> x");
        ASSERT_EQ(r.run([&](zx::Editor& ed) { ed.settings.drawingName = name; }), 2);
        EXPECT_EQ(r.ed->settings.drawingName, name) << name.size();
        EXPECT_EQ(zxtest::dirEntries(cwd.path()), std::vector<std::string>{"sub"}) << name.size();
        EXPECT_TRUE(fs::is_empty("sub")) << name.size();
    }
    // The message itself.
    TempCwd cwd;
    // Stops before the key that dismisses the message, so that its text can be read; the loop
    // above had to press on past it.
    HeadlessRun r(kSave + "D <Enter>");
    ASSERT_EQ(r.run([&](zx::Editor& ed) { ed.settings.drawingName = names[0]; }), 2);
    EXPECT_EQ(r.status(), "  Unable to save file.  Hit any key");
}

// SAVE with each of its file steps failing in turn: every time the message, the old file
// byte for byte, nothing left beside it, the Drawing and drawingName as they were; then the
// run in which no step fails saves.
TEST(DrawingFiles, SaveFailingAtEveryFileStep) {
    TempCwd cwd;
    // The status files go into a directory of their own, because the checks list everything in the
    // current one and expect OLD.PIC alone.
    zxtest::TempDir statusDir;
    const Drawing old = usedDrawing(8), fresh = usedDrawing(9);
    ASSERT_TRUE(zx::writePicFile("OLD.PIC", old));
    // Both the run and its status path live outside the lambdas: the check after each failure
    // looks at them, and so do the lines after the sweep, when they belong to the last run.
    std::unique_ptr<HeadlessRun> r;
    std::string status;
    const zxtest::FaultSweep sweep = zxtest::sweepFileFaults(
        [&](long n) {
            status = statusDir / ("status" + std::to_string(n) + ".txt");
            // The script's status token writes the status row to a file at that point, and the
            // step number in the name keeps one run from being judged by another's text.
            r = std::make_unique<HeadlessRun>(kSave + "D OLD <Enter> <status " + status + ">");
            // A failed ASSERT leaves only this lambda and not the whole test, since it returns
            // from the function it stands in.
            ASSERT_EQ(r->run([&](zx::Editor& ed) {
                ed.drawing = fresh;
                ed.settings.drawingName = "KEEP";
            }),
                      2);
        },
        [&](long, const plat::FaultPlan&) {
            EXPECT_EQ(zxtest::readStatusFile(status), "  Unable to save file.  Hit any key");
            // OLD.PIC is shared by all the runs, so it must survive each failure unchanged for the
            // next run to start from the same state.
            EXPECT_EQ(readBytes("OLD.PIC"), imageBytes(old));
            EXPECT_EQ(zxtest::dirEntries(cwd.path()), std::vector<std::string>{"OLD.PIC"});
            EXPECT_EQ(r->ed->drawing.image, fresh.image);
            EXPECT_EQ(r->ed->settings.drawingName, "KEEP");
        });
    // Guards the sweep itself: if some kind of file step was never made to fail, the checks above
    // would have passed without testing it.
    EXPECT_EQ(sweep.failed, zxtest::everyFileStep());
    // From here on the values are those of the final run, in which no step failed, so the file and
    // the name have changed at last.
    EXPECT_EQ(zxtest::readStatusFile(status), kIdle);
    EXPECT_EQ(readBytes("OLD.PIC"), imageBytes(fresh));
    EXPECT_EQ(r->ed->settings.drawingName, "OLD");
}

TEST(DrawingFiles, FailedLoadLeavesTheDrawing) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;  // empty: no file
    };
    Drawing damaged = usedDrawing(3);
    // A count of 600 is more than the 500 labels of the table, while the file keeps its full
    // length, so only the soundness check can turn it down.
    damaged.setLabelCount(600);
    std::vector<uint8_t> shortImage = imageBytes(usedDrawing(3));
    // One byte less than a whole image of 22014.
    shortImage.resize(22013);
    const Case cases[] = {
        {"missing", {}},
        {"short", shortImage},
        {"damaged", imageBytes(damaged)},
    };
    for (const Case& c : cases) {
        TempCwd cwd;
        if (!c.bytes.empty()) zxtest::writeBytes("BAD.PIC", c.bytes);
        const Drawing before = usedDrawing(4);
        auto setup = [&](zx::Editor& ed) {
            ed.drawing = before;
            ed.settings.drawingName = "KEEP";
            showIdle(ed);
        };
        for (const std::string& command : {kLoad, kMerge}) {
            const bool load = command == kLoad;
            // This run ends with the message still showing, because its script has no key to
            // dismiss it. The run with " x" further down checks what is left afterwards.
            HeadlessRun waiting(command + "BAD <Enter>");
            ASSERT_EQ(waiting.run(setup), 2) << c.what;
            EXPECT_EQ(waiting.status(),
                      load ? "  Unable to load file.  Hit any key" : "  Unable to read file.  Hit any key")
                << c.what;

            // The picture to compare with: the same setup and menu position, but without the
            // command being carried out. A failed LOAD or MERGE must end with exactly these
            // pixels.
            HeadlessRun reference(zxtest::menuMoves(load ? "Load" : "Merge"));
            ASSERT_EQ(reference.run(setup), 2);
            HeadlessRun r(command + "BAD <Enter> x");
            ASSERT_EQ(r.run(setup), 2) << c.what;
            EXPECT_EQ(r.status(), kIdle) << c.what;
            EXPECT_EQ(r.ed->drawing.image, before.image) << c.what;
            EXPECT_EQ(r.ed->settings.drawingName, "KEEP") << c.what;
            // Compared inside EXPECT_TRUE so that a difference does not print two whole screens of
            // pixels.
            EXPECT_TRUE(r.screen.fb.pixels == reference.screen.fb.pixels) << c.what << ": no redraw";
        }
    }
}

TEST(DrawingFiles, ImageBeyondTheEditorsLimitsLoadsAsItIs) {
    TempCwd cwd;
    // 150 lines and 60 symbols exceed the editor's 100 and 50 but fit the tables of 1000 and 500,
    // so the image is sound and LOAD accepts it.
    ASSERT_TRUE(zx::writePicFile("BIG.PIC", linesDrawing(150, 60, 0, 250)));
    HeadlessRun r(kLoad + "BIG <Enter>");
    ASSERT_EQ(r.run(), 2);
    EXPECT_EQ(r.ed->drawing.lineCount(), 150);
    EXPECT_EQ(r.ed->drawing.symbolCount(), 60);
    EXPECT_EQ(worldPixel(r, 250, 150), r.ed->settings.drawColour) << "line 150 shown";

    // With 150 lines already there, MERGE has no room for another one. It adds none, and it does
    // not cut the drawing back to 100 either.
    HeadlessRun merged(kLoad + "BIG <Enter> " + zxtest::menuKeys("Merge", "Load") + "BIG <Enter>");
    ASSERT_EQ(merged.run(), 2);
    EXPECT_EQ(merged.status(), "  Too many lines.  Hit any key");
    EXPECT_EQ(merged.ed->drawing.lineCount(), 150);
}

// ---------------------------------------------------------------- Esc anywhere

TEST(DrawingFiles, EscAtEveryPromptChangesNothing) {
    // Leaving the picker returns to the name prompt, so the scripts that open it need a second Esc
    // to end the command.
    const std::string scripts[] = {
        kSave + "<Esc>",        // SAVE choice
        kSave + "D <Esc>",      // SAVE name
        kSave + "D NEW <Esc>",  // SAVE name, typed
        kLoad + "<Esc>",        // LOAD name
        kLoad + "OTHER <Esc>",
        kLoad + "<Enter> <Esc> <Esc>",          // LOAD, picker path, then the name
        kLoad + "<Enter> <Enter> <Esc> <Esc>",  // LOAD, picker list, then the name
        kMerge + "<Esc>",                       // MERGE name
        kMerge + "<Enter> <Esc> <Esc>",
    };
    for (const std::string& script : scripts) {
        TempCwd cwd;
        ASSERT_TRUE(zx::writePicFile("OTHER.PIC", linesDrawing(3, 0, 0, 7)));
        HeadlessRun r(script);
        // The unused slots hold random bytes, so comparing whole images also catches a command
        // that writes to the drawing and then only resets its counts.
        const Drawing before = usedDrawing(6);
        ASSERT_EQ(r.run([&](zx::Editor& ed) {
            ed.drawing = before;
            ed.settings.drawingName = "KEEP";
        }),
                  2)
            << script;
        EXPECT_EQ(r.status(), kIdle) << script;
        EXPECT_EQ(r.ed->drawing.image, before.image) << script;
        EXPECT_EQ(r.ed->settings.drawingName, "KEEP") << script;
        // A name typed before Esc must not have created a file: no NEW.PIC may appear beside
        // OTHER.PIC.
        EXPECT_EQ(zxtest::dirEntries(cwd.path()), std::vector<std::string>{"OTHER.PIC"}) << script;
    }
}

// ---------------------------------------------------------------- MERGE

TEST(DrawingFiles, MergeNamesEachFullTableAndGoesOn) {
    TempCwd cwd;
    ASSERT_TRUE(zx::writePicFile("PART.PIC", linesDrawing(30, 10, 5, 200)));
    auto setup = [](zx::Editor& ed) {
        // Every table overflows: 80 + 30 lines, 45 + 10 symbols and 48 + 5 labels against limits
        // of 100, 50 and 50. MERGE takes 20, 5 and 2 of them and drops the rest.
        ed.drawing = linesDrawing(80, 45, 48, 20);
        ed.settings.drawingName = "KEEP";
    };
    struct Step {
        const char* keys;
        const char* status;
    };
    // Each message waits for a key before the next table is dealt with, so one more "x" in the
    // script moves on by one message, in the order lines, symbols, labels.
    const Step steps[] = {
        {"", "  Too many lines.  Hit any key"},
        {" x", "  Too many symbols.  Hit any key"},
        {" x x", "  Too many labels.  Hit any key"},
        {" x x x", kIdle.c_str()},
    };
    for (const Step& s : steps) {
        HeadlessRun r(kMerge + "PART <Enter>" + s.keys);
        ASSERT_EQ(r.run(setup), 2) << s.keys;
        EXPECT_EQ(r.status(), s.status) << s.keys;
    }
    HeadlessRun r(kMerge + "PART <Enter> x x x");
    ASSERT_EQ(r.run(setup), 2);
    const Drawing& d = r.ed->drawing;
    EXPECT_EQ(d.lineCount(), 100);
    EXPECT_EQ(d.symbolCount(), 50);
    EXPECT_EQ(d.labelCount(), 50);
    // The file's records go in after the existing ones, so number 81 is the first from PART.PIC,
    // recognised by its x of 200 where the editor's own lines have 20.
    EXPECT_EQ(d.line(81).x1, 200);
    EXPECT_EQ(r.ed->settings.drawingName, "KEEP") << "MERGE leaves the name alone";
    EXPECT_EQ(worldPixel(r, 200, 10), r.ed->settings.drawColour) << "redrawn";
}

TEST(DrawingFiles, MergeWithinTheLimitsShowsNoMessage) {
    TempCwd cwd;
    // The sums come to exactly 100 lines and 50 symbols. Reaching a limit is allowed; only a
    // record beyond it brings up the message.
    ASSERT_TRUE(zx::writePicFile("PART.PIC", linesDrawing(20, 5, 0, 500)));
    HeadlessRun r(kMerge + "part <Enter>");
    ASSERT_EQ(r.run([](zx::Editor& ed) { ed.drawing = linesDrawing(80, 45, 0, 20); }), 2);
    EXPECT_EQ(r.status(), kIdle);
    EXPECT_EQ(r.ed->drawing.lineCount(), 100);
    EXPECT_EQ(r.ed->drawing.symbolCount(), 50);
}

TEST(DrawingFiles, MergeOfTheSavedDrawingDoublesIt) {
    TempCwd cwd;
    // SAVE, then MERGE of the same name.
    HeadlessRun r(kSave + "D SELF <Enter> " + zxtest::menuKeys("Merge", "Save") + "SELF <Enter>");
    ASSERT_EQ(r.run([](zx::Editor& ed) {
        ed.drawing = usedDrawing(7);
        showIdle(ed);
    }),
              2);
    EXPECT_EQ(r.status(), kIdle);
    const Drawing& d = r.ed->drawing;
    EXPECT_EQ(d.lineCount(), 24);
    EXPECT_EQ(d.line(13).x1, d.line(1).x1);
    EXPECT_EQ(d.symbolCount(), 2);
    ASSERT_EQ(d.labelCount(), 4);
    // The merged labels cannot keep the textStart values from the file, since 1 and 4 already
    // belong to the first pair. Their texts are read from pool characters 7 to 9 and 10 to 12,
    // which leaves 13 as the next free index.
    EXPECT_EQ(d.labelText(3), "R12");
    EXPECT_EQ(d.labelText(4), "OUT");
    EXPECT_EQ(d.nextFreeIndex(), 13);
}

}  // namespace
