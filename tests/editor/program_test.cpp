// The built zeltorix program run as a child process, with its own signal handling: what a
// user's shell limits (the size of the files written) must end in a failure message, never
// in the death of the editor.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <algorithm>

#include "childrun.h"
#include "editor/core/drawing.h"
#include "editor/files/picimage.h"
#include "files_fixtures.h"
#include "harness.h"
#include "menu.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;
using zxtest::ChildOptions;
using zxtest::ChildResult;
using zxtest::TempDir;

const std::string kSave = zxtest::menuKeys("Save");

// Runs the editor headless in dir on a key script; with ordinaryUser as a user whom file
// modes bind (see childrun.h), dir and all it holds given to that user first.
ChildResult runEditor(const TempDir& dir, const std::string& keys, long long fileSizeLimit = -1,
                      bool ordinaryUser = false) {
    zxtest::writeText(dir / "keys.txt", keys);
    ChildOptions o;
    o.argv = {TEST_BUILD_DIR "/zeltorix", "--video=headless", "--keys=keys.txt", "--printer=/dev/null"};
    o.cwd = dir.path();
    o.fileSizeLimit = fileSizeLimit;
    if (ordinaryUser && zxtest::runningAsRoot()) {
        for (const auto& e : fs::recursive_directory_iterator(dir.path()))
            if (lchown(e.path().c_str(), zxtest::kOrdinaryUid, zxtest::kOrdinaryGid) != 0)
                ADD_FAILURE() << e.path();
        zxtest::giveToOrdinaryUser(dir.path());
        o.uid = zxtest::kOrdinaryUid;
        o.gid = zxtest::kOrdinaryGid;
    }
    return zxtest::runChild(o);
}

std::vector<std::string> sortedEntries(const std::string& dir) {
    std::vector<std::string> names = zxtest::dirEntries(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// ulimit -f 16: the drawing's 22,014 bytes do not fit. The save fails with its message, the
// old file stays whole, no temporary file is left, and the editor goes on.
TEST(ZeltorixProgram, SaveUnderAFileSizeLimitFailsWithTheMessage) {
    TempDir dir("zxprog");
    zx::Drawing old;
    old.appendLine(1, 2, 3, 4);
    ASSERT_TRUE(zx::writePicFile(dir / "OLD.PIC", old));
    const std::string status = dir / "status.txt";
    const ChildResult r = runEditor(dir, kSave + "D OLD <Enter> <status " + status + "> ", 16 * 1024);
    EXPECT_EQ(r.code(), 2) << r.how() << ": the script runs out at the message, the editor alive\n" << r.err;
    EXPECT_EQ(zxtest::readStatusFile(status), "  Unable to save file.  Hit any key");
    zx::Drawing back;
    EXPECT_EQ(zx::readPicFile(dir / "OLD.PIC", back), zx::PicResult::kOk);
    EXPECT_EQ(back.image, old.image);
    EXPECT_EQ(sortedEntries(dir.path()), (std::vector<std::string>{"OLD.PIC", "keys.txt", "status.txt"}));
}

// SAVE over a file the user may not write fails as writing it in place would, in a directory
// the user may write; a file the user may write is replaced and keeps its permission bits.
TEST(ZeltorixProgram, SaveReplacesOnlyAFileTheUserMayWrite) {
    struct Case {
        const char* what;
        unsigned mode;
        bool saved;
    };
    const Case cases[] = {{"read-only", 0444, false},
                          {"writable by the owner only", 0600, true},
                          {"writable, read by all", 0664, true}};
    for (const Case& c : cases) {
        TempDir dir("zxprog");
        zx::Drawing old;
        old.appendLine(1, 2, 3, 4);
        ASSERT_TRUE(zx::writePicFile(dir / "OLD.PIC", old));  // the editor saves an empty one
        chmod((dir / "OLD.PIC").c_str(), c.mode);
        const std::string status = dir / "status.txt";
        const ChildResult r = runEditor(dir, kSave + "D old <Enter> <status " + status + "> ", -1, true);
        EXPECT_EQ(r.code(), 2) << c.what << ": " << r.how() << "\n" << r.err;
        EXPECT_EQ(zxtest::readStatusFile(status),
                  c.saved ? "150  168   Command:" : "  Unable to save file.  Hit any key")
            << c.what;
        zx::Drawing back;
        ASSERT_EQ(zx::readPicFile(dir / "OLD.PIC", back), zx::PicResult::kOk) << c.what;
        EXPECT_EQ(back.image == old.image, !c.saved) << c.what;
        struct stat st;
        ASSERT_EQ(stat((dir / "OLD.PIC").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.what;
        EXPECT_EQ(sortedEntries(dir.path()), (std::vector<std::string>{"OLD.PIC", "keys.txt", "status.txt"}))
            << c.what;
    }
}

}  // namespace
