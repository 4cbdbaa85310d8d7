// Unsaved changes: the window title's mark, and the recovery file written when the run ends
// otherwise than by Dos, Exit.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/app/app.h"
#include "editor/files/picimage.h"
#include "harness.h"
#include "menu.h"
#include "testutil.h"

namespace fs = std::filesystem;

namespace {

using zxtest::EnvVar;
using zxtest::HeadlessRun;
using zxtest::TempCwd;
using zxtest::TempDir;

using zxtest::menuKeys;
using zxtest::menuMoves;

// From the main loop with Drlin highlighted: a line from the centre three steps right.
const std::string kDrawLine = menuKeys("Drlin") + "<Enter> <Right*3> <Enter> <Esc> ";
// From Drlin: SAVE as DEMO (the highlight then rests on Save).
const std::string kSaveDemo = menuKeys("Save") + "D DEMO <Enter> ";
// From Drlin: LOAD of DEMO, then back to Drlin.
const std::string kLoadDemo = menuKeys("Load") + "DEMO <Enter> " + menuMoves("Drlin", "Load");
const std::string kBackFromSave = menuMoves("Drlin", "Save");
// From Drlin: ERPIC, whose question the caller answers.
const std::string kErpic = menuKeys("Erpic");

std::string titleAfter(const std::string& script) {
    HeadlessRun r(script);
    EXPECT_EQ(r.run(), 2) << script;
    return r.console->title();
}

TEST(WindowTitle, ShowsTheNameAndAMarkWhileChangesAreUnsaved) {
    TempCwd cwd;
    struct Case {
        const char* what;
        std::string script;
        const char* title;
    } cases[] = {
        {"fresh", "", "ZELTORIX"},
        {"menu, grid and colour keys change no drawing", "<Down> <Up> <F4> <F2> <F4>", "ZELTORIX"},
        {"a line drawn", kDrawLine, "ZELTORIX *"},
        {"saved", kDrawLine + kSaveDemo, "ZELTORIX - DEMO"},
        {"changed after the save", kDrawLine + kSaveDemo + kBackFromSave + kDrawLine, "ZELTORIX - DEMO *"},
        {"loaded again", kDrawLine + kSaveDemo + kBackFromSave + kDrawLine + kLoadDemo,
         "ZELTORIX - DEMO"},
        {"erased with ERPIC", kDrawLine + kErpic + "Y", "ZELTORIX"},
        {"ERPIC answered no", kDrawLine + kErpic + "N", "ZELTORIX *"},
    };
    for (const Case& c : cases) EXPECT_EQ(titleAfter(c.script), c.title) << c.what;
}

// Runs the script, which ends with <close>, and keeps the unsaved work as the program does.
struct ClosedRun {
    HeadlessRun run;
    std::string path;
    std::string said;  // standard error
    explicit ClosedRun(const std::string& script) : run(script) {
        EXPECT_THROW(run.run(), plat::QuitRequested);
        testing::internal::CaptureStderr();
        path = zx::keepUnsavedDrawing(*run.ed);
        said = testing::internal::GetCapturedStderr();
    }
};

TEST(Recovery, AClosedRunWithChangesWritesAFileThatLoadsBackToTheSameDrawing) {
    TempCwd cwd;
    TempDir state;
    EnvVar xdg("XDG_STATE_HOME", state.path().c_str());
    const std::time_t before = std::time(nullptr);
    ClosedRun closed(kDrawLine + kDrawLine + "<close>");
    ASSERT_FALSE(closed.path.empty());
    EXPECT_EQ(fs::path(closed.path).parent_path(), fs::path(state.path()) / "zeltorix");
    const std::string name = fs::path(closed.path).filename();
    const std::time_t after = std::time(nullptr);
    EXPECT_TRUE(name == zx::recoveryFileName("", before, 1) || name == zx::recoveryFileName("", after, 1)) << name;
    EXPECT_EQ(closed.said, "zeltorix: the unsaved drawing was written to " + closed.path + "\n");
    EXPECT_EQ(zxtest::readBytes(closed.path),
              std::vector<uint8_t>(closed.run.ed->drawing.image.begin(), closed.run.ed->drawing.image.end()));

    // LOAD in a new run gives the very Drawing that was open.
    fs::copy_file(closed.path, "BACK.PIC");
    HeadlessRun loaded(menuKeys("Load") + "BACK <Enter>");
    ASSERT_EQ(loaded.run(), 2);
    EXPECT_EQ(loaded.ed->drawing.lineCount(), 2);
    EXPECT_EQ(loaded.ed->drawing.image, closed.run.ed->drawing.image);
}

TEST(Recovery, NothingIsWrittenWithoutChanges) {
    TempCwd cwd;
    TempDir state;
    EnvVar xdg("XDG_STATE_HOME", state.path().c_str());
    for (const std::string& script : {std::string("<Down> <close>"), kDrawLine + kSaveDemo + "<close>",
                                      kDrawLine + kErpic + "Y <close>"}) {
        ClosedRun closed(script);
        EXPECT_EQ(closed.path, "") << script;
        EXPECT_EQ(closed.said, "") << script;
    }
    EXPECT_FALSE(fs::exists(state / "zeltorix"));
}

TEST(Recovery, TheFileIsNamedAfterTheDrawingAndNeverReplacesAnEarlierOne) {
    TempCwd cwd;
    TempDir state;
    EnvVar xdg("XDG_STATE_HOME", state.path().c_str());
    ClosedRun first(kDrawLine + kSaveDemo + kBackFromSave + kDrawLine + "<close>");
    ClosedRun second(kDrawLine + kSaveDemo + kBackFromSave + kDrawLine + "<close>");
    ASSERT_FALSE(first.path.empty());
    ASSERT_FALSE(second.path.empty());
    EXPECT_NE(first.path, second.path);
    EXPECT_EQ(fs::path(first.path).filename().string().rfind("DEMO-", 0), 0u) << first.path;
    EXPECT_TRUE(fs::exists(first.path));
    EXPECT_TRUE(fs::exists(second.path));
}

TEST(Recovery, ADirectoryThatCannotBeMadeIsReported) {
    TempCwd cwd;
    TempDir state;
    zxtest::writeText(state / "file", "in the way");
    EnvVar xdg("XDG_STATE_HOME", (state / "file").c_str());
    ClosedRun closed(kDrawLine + "<close>");
    EXPECT_EQ(closed.path, "");
    EXPECT_EQ(closed.said, "zeltorix: the unsaved drawing could not be written to " + state / "file/zeltorix" + "\n");
}

TEST(RecoveryFileName, PlainNameTimeAndAttempt) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    struct Case {
        const char* drawing;
        int attempt;
        const char* name;
    } cases[] = {
        {"DEMO", 1, "DEMO-20240305-070809.PIC"},
        {"", 1, "untitled-20240305-070809.PIC"},
        {"sub/dir/PLAN", 2, "PLAN-20240305-070809-2.PIC"},
        {"B:\\PICS\\AMP", 1, "AMP-20240305-070809.PIC"},
        {"A B*?", 1, "A_B__-20240305-070809.PIC"},
        {"..", 1, "untitled-20240305-070809.PIC"},
        {"dir/", 1, "untitled-20240305-070809.PIC"},
    };
    for (const Case& c : cases) EXPECT_EQ(zx::recoveryFileName(c.drawing, when, c.attempt), c.name) << c.drawing;
}

}  // namespace
