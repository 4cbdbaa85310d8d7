// zeltorix-cli writing where a write fails: under a file-size limit (ulimit -f) each command
// reports the failed write and exits 1, and leaves no temporary file beside its target.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "childrun.h"
#include "cli_harness.h"
#include "testutil.h"

namespace fs = std::filesystem;

namespace {

// Runs zeltorix-cli once per case with its file size capped at 100 bytes and checks that a write
// that cannot finish is reported and cleaned up. Each command starts in a fresh directory holding
// just two inputs, so a listing of it afterwards shows a half-written target as well as a
// forgotten temporary file.
TEST(WriteLimits, AFileSizeLimitFailsTheWriteWithExitOneAndLeavesNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string target;
    } cases[] = {
        {"load", {"load", "amp.txt", "-o", "out.PIC"}, "out.PIC"},
        {"dump", {"dump", "amp.PIC", "-o", "out.txt"}, "out.txt"},
        {"plot",
         {"plot", "amp.PIC", "--device", "hpgl", "--orientation", "v", "--width", "6", "-o", "out.PLT"},
         "out.PLT"},
        {"export PNG", {"export", "amp.PIC", "-o", "out.png"}, "out.png"},
        {"export SVG", {"export", "amp.PIC", "-o", "out.svg"}, "out.svg"},
        {"export PDF", {"export", "amp.PIC", "-o", "out.pdf"}, "out.pdf"},
    };
    for (const Case& c : cases) {
        zxtest::TempDir dir("cliwritelimit");
        fs::copy_file(TEST_SOURCE_DIR "/data/examples/amplifier.PIC", dir / "amp.PIC");
        fs::copy_file(TEST_SOURCE_DIR "/data/examples/amplifier.PIC.txt", dir / "amp.txt");
        zxtest::ChildOptions o;
        o.argv = {clitest::cliProgram()};
        o.argv.insert(o.argv.end(), c.args.begin(), c.args.end());
        o.cwd = dir.path();
        o.fileSizeLimit = 100;  // bytes: less than any of these outputs
        const zxtest::ChildResult r = zxtest::runChild(o);
        // Passing the limit raises SIGXFSZ, which by default kills a process; exit code 1 shows
        // that the program lived on to report the error, here with the system's text for EFBIG.
        EXPECT_EQ(r.how(), "exit 1") << c.what << "\n" << r.err;
        EXPECT_EQ(r.err, "zeltorix-cli: " + c.target + ": cannot be written: File too large\n") << c.what;
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename());
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"amp.PIC", "amp.txt"})) << c.what;
    }
}

}  // namespace
