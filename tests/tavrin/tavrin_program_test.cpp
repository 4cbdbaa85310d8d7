// The built tavrin program, run the way a pipeline runs it: keys on standard input, the
// last text screen on standard output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "childrun.h"
#include "tavrin/tavrin_harness.h"

namespace {

// Runs the built program through the shell in a scratch directory and checks what a caller sees:
// exit code, standard output and the files left behind. Each test writes its plot file there
// first, runProgram feeds the keys and collects the output, and the test then reads the printer or
// preview file back.
struct ProgramRun {
    int code = -1;
    std::string out;
};

ProgramRun runProgram(const zxtest::TempDir& dir, const std::string& keys, const std::string& args) {
    zxtest::writeText(dir / "keys.txt", keys);
    // The cd makes relative names in args land in the scratch directory. Standard error goes to a
    // file, so run.out holds standard output alone.
    const std::string cmd = "cd '" + dir.path() + "' && '" TEST_BUILD_DIR "/tavrin' " + args +
                            " < keys.txt 2> err.txt";
    ProgramRun run;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return run;
    char buf[4096];
    // Read to end of file before pclose, or a program still writing could find its pipe closed.
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) run.out.append(buf, n);
    const int status = pclose(p);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(TavrinProgram, RunsFromTheCommandLine) {
    struct Case {
        std::string name, keys, args;
        int code;
        std::string out;  // standard output: the last screen, after a print what was printed
        int images;       // bit images in the printer file
        std::string printerFile = "printer.prn";
    };
    const Case cases[] = {
        {"name given", "x", "drawing", 0, "Printed 1 line in 5 bands to printer.prn\n", 5},
        {"name typed", "drawing<Enter> x", "", 0, "Printed 1 line in 5 bands to printer.prn\n", 5},
        {"other destination", "x", "drawing --printer=other.prn", 0, "Printed 1 line in 5 bands to other.prn\n",
         5, "other.prn"},
        {"stopped with Esc", "{ x <Esc> }", "drawing", 0,
         "Printed 1 of 5 bands of 1 line to printer.prn, stopped with Esc\n", 1},
        {"two strips", "x", "two", 0, "Printed 2 lines in 19 bands to printer.prn\n", 19},
        {"missing file", "x", "nothing", 1, std::string(36, ' ') + "TAVRIN\n\n\n\nUnable to read file\n", 0},
        {"printer error", "x y", "drawing --printer=/dev/full", 1, "", 0},
        {"key script used up", "", "drawing", 2,
         std::string(36, ' ') + "TAVRIN\n\n\n\nHit any key to start printing\n", 0},
    };
    for (const Case& c : cases) {
        zxtest::TempDir dir("tavrin");
        zxtest::writeText(dir / "Drawing.plt", tavtest::plotText({"IN SP 1;", "PD 556,556;", "PU 0,0; SP;"}));
        zxtest::writeText(dir / "Two.plt", tavtest::plotText({"IN SP 1;", "PD 556,556;", "PU 0,0;",
                                                              "PD 2500,100;", "PU 0,0; SP;"}));
        const ProgramRun run = runProgram(dir, c.keys, c.args);
        EXPECT_EQ(run.code, c.code) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(countKind(tavtest::splitCommands(zxtest::readBytes(dir / c.printerFile)),
                            tavtest::PrinterCommand::kImage),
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
    // A PNG keeps its height big-endian in bytes 20 to 23; the low two are enough for 120.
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

// The program on a terminal of its own (a pseudo-terminal), with the output read as the
// terminal gets it.
class TerminalRun {
public:
    TerminalRun(const std::string& dir, const std::vector<std::string>& args) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            std::vector<char*> argv;
            std::string program = TEST_BUILD_DIR "/tavrin";
            argv.push_back(program.data());
            std::vector<std::string> copies = args;
            for (std::string& a : copies) argv.push_back(a.data());
            argv.push_back(nullptr);
            if (chdir(dir.c_str()) == 0) execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~TerminalRun() {
        if (pid_ > 0 && exitCode() < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }
    bool started() const { return pid_ > 0 && master_ >= 0; }

    // Reads until the output holds text (searched from `from` on); false after timeoutMs.
    bool readUntil(const std::string& text, int timeoutMs, size_t from = 0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (output.find(text, from) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) return false;
        }
        return true;
    }
    void type(const std::string& keys) { (void)!write(master_, keys.data(), keys.size()); }

    // Reads to the end of the output and waits for the program; its exit code, -1 when it
    // has not ended within timeoutMs.
    int finish(int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            readSome(50);
            if (exitCode() >= 0) return code_;
        }
        return -1;
    }

    std::string output;

private:
    bool readSome(int timeoutMs) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        char buf[4096];
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) return false;  // the program has closed the terminal
        output.append(buf, static_cast<size_t>(n));
        return true;
    }
    int exitCode() {
        if (code_ >= 0) return code_;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        return code_;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    int code_ = -1;
};

// While the printer takes no more bytes, the terminal shows what the program wrote before
// it had to wait: the stop hint, not the count of the pass that has long ended. The printer
// is a command that reads nothing until the test opens its gate.
TEST(TavrinProgram, TerminalShowsTheScreenWhileThePrinterHoldsItUp) {
    zxtest::TempDir dir("tavrin");
    std::vector<std::string> lines{"IN SP 1;"};
    for (int i = 1; i <= 30; ++i) lines.push_back("PD " + std::to_string(i * 10) + ",0;");
    lines.push_back("PD 13400,8000;");  // 101 bands of 1440 columns: far more than a pipe holds
    lines.push_back("PU 0,0; SP;");
    zxtest::writeText(dir / "drawing.PLT", tavtest::plotText(lines));
    const std::string gate = dir / "gate";
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);

    TerminalRun run(dir.path(), {"drawing", "--printer=|read x < '" + gate + "'; cat > /dev/null"});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.readUntil("Hit any key to start printing", 10000)) << run.output;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const size_t typedAt = run.output.size();
    run.type("x");
    const bool shown = run.readUntil("<ESC> to stop printer", 10000, typedAt);
    const std::string whileHeld = run.output.substr(typedAt);

    // Let the printer go: the print runs to its end.
    const int g = open(gate.c_str(), O_RDWR);
    ASSERT_GE(g, 0);
    ASSERT_EQ(write(g, "\n", 1), 1);
    const int code = run.finish(30000);
    close(g);
    EXPECT_TRUE(shown) << "while the printer waited the terminal got: " << whileHeld;
    EXPECT_EQ(code, 0);
}

}  // namespace
