// Printing through CUPS: real jobs through a print server the test starts on this machine,
// from TAVRIN and from PLOT, and the printer error when there is no queue or no server.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_harness.h"
#include "platform/pages/cups_job.h"
#include "print_server.h"
#include "printed_pages.h"
#include "testutil.h"

namespace {

// Prints through a CUPS server that the tests start themselves, and compares what arrives there
// with what the same program writes to a file. PlotFile prepares the input, tavrinTo points TAVRIN
// at the server's socket through CUPS_SERVER, and the server object then gives back documents and
// titles by job number. Further tests print from the editor's PLOT screen and go through the
// failures: an unknown queue, a closed queue, a stopped server and a socket that never answers.
// The last of these calls plat::sendPdfToCups in the test process itself.
const std::string kZeltorix = TEST_BUILD_DIR "/zeltorix";
const std::string kTavrin = TEST_BUILD_DIR "/tavrin";
const std::string kExample = TEST_SOURCE_DIR "/data/examples/amplifier.PIC";

// A scratch directory with the example's plot file amp.PLT and TAVRIN's bytes for it.
struct PlotFile {
    zxtest::TempDir dir{"zxcupsplt"};
    // The order matters: the first run writes amp.PLT, which the second reads to write amp.prn.
    // Neither exit code is checked here, so a failure shows later, when a test uses the files.
    PlotFile() {
        clitest::runCli(
            {"plot", kExample, "--device", "hpgl", "--orientation", "v", "--width", "6", "-o", "amp.PLT"},
            dir.path());
        clitest::runProgram(kTavrin, {"amp", "--printer=amp.prn"}, dir.path(), "x");
    }
};

clitest::ProgramRun tavrinTo(const PlotFile& plot, const std::string& server, const std::string& destination,
                             const std::string& keys) {
    // The CUPS library takes its server from this variable, so it has to be set before the program
    // starts and stay set until it ends.
    zxtest::EnvVar env("CUPS_SERVER", server.c_str());
    return clitest::runProgram(kTavrin, {"amp", "--printer=" + destination, "--paper=letter"}, plot.dir.path(),
                               keys);
}

// A PDF's text with its creation time taken out, the one thing in which two PDFs of the same
// pages differ.
std::string timeless(const std::string& path) {
    std::string text = zxtest::readText(path);
    const size_t at = text.find("/CreationDate (");
    // Removes everything up to the closing bracket but not the bracket: "/CreationDate (abc)"
    // leaves ")". Should the bracket be missing, the rest of the text goes.
    if (at != std::string::npos) text.erase(at, text.find(')', at) - at);
    return text;
}

TEST(Cups, TavrinsJobArrivesAsThePdfOfItsPage) {
    zxtest::PrintServer server;
    ASSERT_EQ(server.error(), "");
    PlotFile plot;
    const std::vector<uint8_t> bytes = zxtest::readBytes(plot.dir / "amp.prn");
    // Catches a failed PlotFile run before its bytes are used for comparison.
    ASSERT_GT(bytes.size(), 1000u);
    ASSERT_EQ(
        clitest::runProgram(kTavrin, {"amp", "--printer=pdf:amp.pdf", "--paper=letter"}, plot.dir.path(), "x")
            .code,
        0);
    const std::string pdf = timeless(plot.dir / "amp.pdf");
    ASSERT_GT(pdf.size(), 1000u);

    // One server numbers its jobs on from 1, so the job numbers depend on the order of these
    // cases.
    struct Case {
        const char* destination;
        int job;
    } cases[] = {{"cups:capture", 1}, {"cups:", 2}};  // the queue named, then the default one
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        const clitest::ProgramRun r = tavrinTo(plot, server.socket(), c.destination, "x");
        const std::string id = "capture-" + std::to_string(c.job);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "tavrin: printing as job " + id + "\n");
        EXPECT_EQ(r.out, "Printing as job " + id + "\nPrinted 829 lines in 18 bands to " + c.destination + "\n")
            << "the screen TAVRIN leaves, then what it printed";
        const std::string document = server.document(c.job);
        ASSERT_NE(document, "") << server.log();
        // Letter is 8.5 by 11 inches, and at 72 points to the inch that is 612 by 792.
        EXPECT_EQ(zxtest::pdfSummary(document), "1; 612 x 792 pts (letter)");
        EXPECT_EQ(server.title(c.job), "TAVRIN amp.PLT");
        // Compares inside EXPECT_TRUE, so a failure prints the sentence and not two whole PDFs.
        EXPECT_TRUE(timeless(document) == pdf) << "the document is the PDF pdf: writes";
        // Checks the pages against the dots in amp.prn, a second route that does not rely on the
        // pdf: output being right.
        zxtest::expectPagesShowDots(document, bytes, plat::PrinterModel::k24Pin, plat::PaperKind::kLetter, 100);
    }
}

TEST(Cups, PlotShowsTheJobOnItsScreen) {
    zxtest::PrintServer server;
    ASSERT_EQ(server.error(), "");
    zxtest::TempDir dir("zxcupsplot");
    // PLOT of a thin strip on Epson 144, the PLOT screen's text taken at the job's message.
    zxtest::writeText(dir / "keys.txt",
                      "<Down*12> <Enter> 01 <Left*150> <Down*168> <Enter> <Right*299> <Up*35> <Enter> "
                      "P 2 V 2 <Enter> <Enter> 0 <Enter> 0 <Enter> x <text shown.txt> x <Esc>");
    zxtest::EnvVar env("CUPS_SERVER", server.socket().c_str());
    const clitest::ProgramRun r = clitest::runProgram(
        kZeltorix, {"--video=headless", "--keys=keys.txt", "--printer=cups:capture", "--paper=a4"}, dir.path());
    EXPECT_EQ(r.code, 2) << r.err;  // the script is used up on the PLOT screen
    // The server is new in this test, so its first job is number 1.
    EXPECT_EQ(r.err, "zeltorix: printing as job capture-1\n");
    EXPECT_NE(zxtest::readText(dir / "shown.txt").find("Printing as job capture-1.  Hit any key"),
              std::string::npos)
        << zxtest::readText(dir / "shown.txt");
    const std::string document = server.document(1);
    ASSERT_NE(document, "") << server.log();
    // A4 is 210 by 297 mm; 210 / 25.4 * 72 gives 595.276 points.
    EXPECT_EQ(zxtest::pdfSummary(document), "1; 595.276 x 841.89 pts (A4)");
    EXPECT_EQ(server.title(1), "ZELTORIX PLOT");
}

TEST(Cups, NoQueueARefusedJobOrNoServerIsAPrinterError) {
    zxtest::PrintServer server;
    ASSERT_EQ(server.error(), "");
    PlotFile plot;
    // The case that stops the server has to be last, as nothing starts it again.
    struct Case {
        const char* what;
        const char* destination;
        bool stopServer;
        std::string reason;
    } cases[] = {
        {"a queue that does not exist", "cups:nosuch", false, "no printer queue nosuch on " + server.socket()},
        {"a queue that takes no jobs", "cups:closed", false, "the queue closed refused the job"},
        {"a stopped server", "cups:capture", true, "cannot reach the print server " + server.socket()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stopServer) server.stop();
        const std::string shown = plot.dir / "shown.txt";
        // The first x is followed by a copy of the screen's text into the file shown, and the
        // second x answers the "Hit any key" of the error.
        const clitest::ProgramRun r = tavrinTo(plot, server.socket(), c.destination, "x <text " + shown + "> x");
        EXPECT_EQ(r.code, 1);
        // rfind with position 0 looks at the start alone, so this tests a prefix and lets the
        // message go on after the reason.
        EXPECT_EQ(r.err.rfind("tavrin: Printer error on " + std::string(c.destination) + ": " + c.reason, 0), 0u)
            << r.err;
        EXPECT_NE(zxtest::readText(shown).find("Printer error.  Hit any key"), std::string::npos);
    }
    // Looked at after all cases, so it covers the refused job as well as the two that found no
    // queue or server.
    EXPECT_TRUE(std::filesystem::is_empty(server.outputDir())) << "no job ran";
}

TEST(Cups, AServerThatStopsAnsweringFailsAfterTheStallTime) {
    // A socket that takes the connection and never answers it.
    zxtest::TempDir dir("zxstall");
    const std::string path = dir / "stalled.sock";
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // copy writes no closing zero; the zeroed addr supplies it, so the path must be shorter than
    // sun_path.
    path.copy(addr.sun_path, path.size());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // The kernel completes connections up to the backlog without an accept, so the client gets
    // through and then waits for an answer.
    ASSERT_EQ(listen(fd, 4), 0);
    // The job is sent from this process, so the server is set by a call and not by CUPS_SERVER.
    cupsSetServer(path.c_str());
    std::string id, error;
    // A bare PDF header is enough, because the exchange fails before a document could be printed.
    EXPECT_FALSE(plat::sendPdfToCups("capture", "%PDF-1.5\n", "stall", 500, id, error));
    EXPECT_EQ(id, "");
    EXPECT_EQ(error.rfind("the print server " + path + " does not answer", 0), 0u) << error;
    // Goes back to the default server, so that later CUPS calls in this process do not use the
    // dead socket.
    cupsSetServer(nullptr);
    close(fd);
}

}  // namespace
