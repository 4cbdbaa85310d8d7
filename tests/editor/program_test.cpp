// The built zeltorix program run as a child process, with its own signal handling: what a
// user's shell limits (the size of the files written) must end in a failure message, never
// in the death of the editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <algorithm>

#include "childrun.h"
#include "editor/core/drawing.h"
#include "editor/files/picimage.h"
#include "files_fixtures.h"
#include "harness.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;
using zxtest::ChildOptions;
using zxtest::ChildResult;
using zxtest::TempDir;

const std::string kSave = "<Down*14> <Enter> ";

// Runs the editor headless in dir on a key script.
ChildResult runEditor(const TempDir& dir, const std::string& keys, long long fileSizeLimit = -1) {
    zxtest::writeText(dir / "keys.txt", keys);
    ChildOptions o;
    o.argv = {TEST_BUILD_DIR "/zeltorix", "--video=headless", "--keys=keys.txt", "--printer=/dev/null"};
    o.cwd = dir.path();
    o.fileSizeLimit = fileSizeLimit;
    return zxtest::runChild(o);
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
    std::vector<std::string> names = zxtest::dirEntries(dir.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"OLD.PIC", "keys.txt", "status.txt"}));
}

}  // namespace
