// The built tavrin program, run the way a pipeline runs it: keys on standard input, the
// last text screen on standard output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "childrun.h"
#include "tavrin/tavrin_harness.h"

namespace {

struct ProgramRun {
    int code = -1;
    std::string out;
};

ProgramRun runProgram(const zxtest::TempDir& dir, const std::string& keys, const std::string& args) {
    zxtest::writeText(dir / "keys.txt", keys);
    const std::string cmd = "cd '" + dir.path() + "' && '" TEST_BUILD_DIR "/tavrin' " + args +
                            " < keys.txt 2> err.txt";
    ProgramRun run;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return run;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) run.out.append(buf, n);
    const int status = pclose(p);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(TavrinProgram, RunsFromTheCommandLine) {
    struct Case {
        std::string name, keys, args;
        int code;
        std::string out;  // standard output: the last screen
        int images;       // bit images in the printer file
        std::string printerFile = "printer.prn";
    };
    const Case cases[] = {
        {"name given", "x", "drawing", 0, "", 5},
        {"name typed", "drawing<Enter> x", "", 0, "", 5},
        {"other destination", "x", "drawing --printer=other.prn", 0, "", 5, "other.prn"},
        {"missing file", "x", "nothing", 1,
         std::string(36, ' ') + "TAVRIN\n\n\n\nUnable to read file\n", 0},
        {"printer error", "x y", "drawing --printer=/dev/full", 1, "", 0},
        {"key script used up", "", "drawing", 2,
         std::string(36, ' ') + "TAVRIN\n\n\n\nHit any key to start printing\n", 0},
    };
    for (const Case& c : cases) {
        zxtest::TempDir dir("tavrin");
        zxtest::writeText(dir / "Drawing.plt", tavtest::plotText({"IN SP 1;", "PD 556,556;", "PU 0,0; SP;"}));
        const ProgramRun run = runProgram(dir, c.keys, c.args);
        EXPECT_EQ(run.code, c.code) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(countKind(tavtest::splitCommands(zxtest::readBytes(dir / c.printerFile)), tavtest::PrinterCommand::kImage),
                  c.images)
            << c.name;
    }
}

TEST(TavrinProgram, PreviewShowsThePrintedPage) {
    zxtest::TempDir dir("tavrin");
    zxtest::writeText(dir / "drawing.PLT", tavtest::plotText({"IN SP 1;", "PD 556,556;", "PU 0,0; SP;"}));
    const ProgramRun run = runProgram(dir, "x", "drawing --preview=page.png --printer=/dev/null");
    EXPECT_EQ(run.code, 0);
    const std::vector<uint8_t> png = zxtest::readBytes(dir / "page.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    EXPECT_EQ(png[22] * 256 + png[23], 120);  // height: five bands of 24 rows

    const ProgramRun bad = runProgram(dir, "x", "drawing --preview=no/such/dir/page.png --printer=/dev/null");
    EXPECT_EQ(bad.code, 1);
}

// A file-size limit on the printer file (ulimit -f 1) ends in the printer error on the screen,
// not in the death of the program: the script's one key starts the print, the error waits
// for another; with that second key the program ends with exit code 1.
TEST(TavrinProgram, PrinterFileUnderAFileSizeLimitIsAPrinterError) {
    for (const std::string keys : {"x", "x y"}) {
        zxtest::TempDir dir("tavrin");
        zxtest::writeText(dir / "Drawing.plt", tavtest::plotText({"IN SP 1;", "PD 556,1000;", "PU 0,0; SP;"}));
        zxtest::writeText(dir / "keys.txt", keys);
        zxtest::ChildOptions o;
        o.argv = {TEST_BUILD_DIR "/tavrin", "--printer=out.prn", "drawing"};
        o.cwd = dir.path();
        o.stdinFile = dir / "keys.txt";
        o.fileSizeLimit = 1024;
        const zxtest::ChildResult r = zxtest::runChild(o);
        if (keys == "x") {
            EXPECT_EQ(r.code(), 2) << r.how();
            EXPECT_NE(r.out.find("Printer error.  Hit any key"), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(r.code(), 1) << r.how();
            EXPECT_NE(r.err.find("Printer error on out.prn"), std::string::npos) << r.err;
        }
        EXPECT_EQ(zxtest::readBytes(dir / "out.prn").size(), 1024u) << keys;
    }
}

}  // namespace
