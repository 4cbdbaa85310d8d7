// Printing on today's printers: PLOT and TAVRIN to pdf:, and zeltorix-cli render, their pages
// rasterised and held against the dots of the same print's printer bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_harness.h"
#include "printed_pages.h"
#include "printer_bytes.h"
#include "testutil.h"

namespace {

// Runs the built editor, TAVRIN and zeltorix-cli as child processes in temporary directories and
// checks the prints they leave there. Where a program can print both ways, the same input goes
// once to PDF and once to raw printer bytes, and those bytes are the reference for the PDF pages.
// The square test measures the dots of the byte streams themselves, while the render tests start
// from a byte stream. A stream has to be read with the model of the printer it was made for, so
// that choice travels with each print.
const std::string kZeltorix = TEST_BUILD_DIR "/zeltorix";
const std::string kTavrin = TEST_BUILD_DIR "/tavrin";
const std::string kExample = TEST_SOURCE_DIR "/data/examples/amplifier.PIC";

// LOAD of amplifier, then PLOT of the whole world (EGA full view 0,0 to 299,335), the
// highlight first brought back from Load to the top of the menu.
std::string plotExample(const std::string& answers) {
    // The cursor moves are relative and work only from (150, 168), where the editor starts it: 150
    // left and 168 down reach (0, 0), then 299 right and 335 up reach the far corner. The answers
    // must cover everything PLOT asks between the area and the closing zeros, Enter keys included.
    return "<Down*15> <Enter> amplifier <Enter> <Up*15> <Down*12> <Enter> 01 <Left*150> <Down*168> <Enter> "
           "<Right*299> <Up*335> <Enter> " +
           answers + " 0 <Enter> 0 <Enter> x <Esc>";
}

clitest::ProgramRun runEditor(const zxtest::TempDir& dir, const std::string& keys, const std::string& printer,
                              const std::string& paper) {
    // The key script lies in the directory the editor is run in, so the plain name keys.txt finds
    // it, and a relative printer target is written there too. An empty paper leaves the option out
    // altogether, as the raw-byte runs do.
    zxtest::writeText(dir / "keys.txt", keys);
    std::vector<std::string> args{"--video=headless", "--keys=keys.txt", "--printer=" + printer};
    if (!paper.empty()) args.push_back("--paper=" + paper);
    return clitest::runProgram(kZeltorix, args, dir.path());
}

TEST(PrintToPdf, PlotOfTheExampleOnEachEightPinPrinter) {
    struct Case {
        const char* what;
        std::string answers;
        plat::PrinterModel model;
        const char* paper;
        plat::PaperKind kind;
        // Empty for continuous paper, where the test checks only that there is one page and leaves
        // its size open.
        std::string summary;
    } cases[] = {
        {"Epson 216 on letter", "P 1 V 8 <Enter> <Enter>", plat::PrinterModel::kEpson216, "letter",
         plat::PaperKind::kLetter, "1; 612 x 792 pts (letter)"},
        {"Epson 144, 20 inches on A4: two sheets", "P 2 V 8 <Enter> L 20 <Enter>", plat::PrinterModel::kEpson144,
         "a4", plat::PaperKind::kA4, "2; 595.276 x 841.89 pts (A4)"},
        {"IBM on continuous paper", "P 3 H 5 <Enter> <Enter>", plat::PrinterModel::kIbm, "continuous",
         plat::PaperKind::kContinuous, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zxtest::TempDir dir("zxpdf");
        zxtest::writeBytes(dir / "amplifier.PIC", zxtest::readBytes(kExample));
        const std::string keys = plotExample(c.answers);
        const clitest::ProgramRun pdf = runEditor(dir, keys, "pdf:out.pdf", c.paper);
        EXPECT_EQ(pdf.code, 2) << pdf.err;  // the key script is used up on the PLOT screen
        // The same keys once more with only the printer options changed, so both outputs hold the
        // same print and the bytes can serve as the reference.
        const clitest::ProgramRun raw = runEditor(dir, keys, "out.prn", "");
        EXPECT_EQ(raw.code, 2) << raw.err;
        const std::vector<uint8_t> bytes = zxtest::readBytes(dir / "out.prn");
        ASSERT_GT(bytes.size(), 10000u);
        if (!c.summary.empty())
            EXPECT_EQ(zxtest::pdfSummary(dir / "out.pdf"), c.summary);
        else
            EXPECT_EQ(zxtest::pdfSummary(dir / "out.pdf").substr(0, 3), "1; ");
        zxtest::expectPagesShowDots(dir / "out.pdf", bytes, c.model, c.kind, 150);
    }
}

TEST(PrintToPdf, TavrinOfTheExamplesPlotFile) {
    zxtest::TempDir dir("zxpdf");
    // TAVRIN is later given just amp and finds this amp.PLT from it.
    ASSERT_EQ(clitest::runCli(
                  {"plot", kExample, "--device", "hpgl", "--orientation", "v", "--width", "8", "-o", "amp.PLT"},
                  dir.path())
                  .code,
              0);
    // The directory out/ does not exist, so the print must fail. The script saves the screen text
    // before its second x, because that key answers the Hit any key prompt; the successful runs
    // below need only one x.
    const clitest::ProgramRun pdf = clitest::runProgram(
        kTavrin, {"amp", "--printer=pdf:out/amp.pdf", "--paper=letter"}, dir.path(), "x <text shown.txt> x");
    EXPECT_EQ(pdf.code, 1) << "no directory out/ to write in";
    EXPECT_NE(pdf.err.find("tavrin: Printer error on pdf:out/amp.pdf: cannot write out/amp.pdf"),
              std::string::npos)
        << pdf.err;
    EXPECT_NE(zxtest::readText(dir / "shown.txt").find("Printer error.  Hit any key"), std::string::npos);

    const clitest::ProgramRun good = clitest::runProgram(
        kTavrin, {"amp", "--printer=pdf:amp.pdf", "--paper=letter"}, dir.path(), "x");
    EXPECT_EQ(good.code, 0) << good.err;
    const clitest::ProgramRun raw = clitest::runProgram(kTavrin, {"amp", "--printer=amp.prn"}, dir.path(), "x");
    EXPECT_EQ(raw.code, 0) << raw.err;
    EXPECT_EQ(zxtest::pdfSummary(dir / "amp.pdf"), "1; 612 x 792 pts (letter)");
    zxtest::expectPagesShowDots(dir / "amp.pdf", zxtest::readBytes(dir / "amp.prn"), plat::PrinterModel::k24Pin,
                                plat::PaperKind::kLetter, 150);
}

// The extent of the dots of a stream, across and down, in inches.
std::pair<double, double> extent(const std::vector<uint8_t>& bytes, plat::PrinterModel model) {
    // Reads the whole stream as the given model and measures the dots it leaves. A reader error is
    // recorded without leaving the function, so a size is still returned and the caller's checks
    // run as well.
    plat::PrintReader r(model);
    r.take(bytes.data(), bytes.size());
    EXPECT_TRUE(r.finish()) << r.error();
    return zxtest::dotExtent(r);
}

TEST(PrintToPdf, ASquarePlottedOnEachPrinter) {
    // A square of 400 world units on a 5-inch print of that area: 4 inches each way as
    // PLOT works it out. The Epson 144 setting and TAVRIN print it square; the Epson 216 and
    // IBM settings feed 23/216 inch for each band of 16 rows of 1/144, so it prints 23/24 as
    // long as it is wide, as their printers print it.
    zxtest::TempDir dir("zxsquare");
    zxtest::writeText(dir / "sq.txt",
                      "zeltorix drawing\n"
                      "line 1 x1=100 y1=100 x2=500 y2=100 orientation=1\n"
                      "line 2 x1=500 y1=100 x2=500 y2=500 orientation=2\n"
                      "line 3 x1=500 y1=500 x2=100 y2=500 orientation=1\n"
                      "line 4 x1=100 y1=500 x2=100 y2=100 orientation=2\n");
    ASSERT_EQ(clitest::runCli({"load", "sq.txt", "-o", "sq.PIC"}, dir.path()).code, 0);
    struct Case {
        const char* device;
        plat::PrinterModel model;
        double along;  // the length for a width of one
    } cases[] = {{"epson144", plat::PrinterModel::kEpson144, 1.0},
                 {"epson216", plat::PrinterModel::kEpson216, 23.0 / 24},
                 {"ibm", plat::PrinterModel::kIbm, 23.0 / 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        ASSERT_EQ(clitest::runCli({"plot", "sq.PIC", "--device", c.device, "--orientation", "v", "--width", "5",
                                   "--area", "0,0,500,500", "-o", "sq.prn"},
                                  dir.path())
                      .code,
                  0);
        const auto [across, down] = extent(zxtest::readBytes(dir / "sq.prn"), c.model);
        EXPECT_NEAR(across, 4.0, 0.02);
        // 16 rows of 1/144 inch make 24/216 inch, so a feed of 23/216 gives 23/24, about 0.958.
        // The tolerance of 0.01 is well under the gap of 0.042 to a true square, so the two kinds
        // of feed cannot be mistaken for each other.
        EXPECT_NEAR(down / across, c.along, 0.01);
        // Every device writes to the same name; without this, a plot that wrote nothing could be
        // measured from the stream before it.
        std::remove((dir / "sq.prn").c_str());
    }
    ASSERT_EQ(clitest::runCli({"plot", "sq.PIC", "--device", "hpgl", "--orientation", "v", "--width", "5",
                               "--area", "0,0,500,500", "-o", "sq.PLT"},
                              dir.path())
                  .code,
              0);
    ASSERT_EQ(clitest::runProgram(kTavrin, {"sq", "--printer=sq.prn"}, dir.path(), "x").code, 0);
    const auto [across, down] = extent(zxtest::readBytes(dir / "sq.prn"), plat::PrinterModel::k24Pin);
    EXPECT_NEAR(across, 4.0, 0.02);
    EXPECT_NEAR(down / across, 1.0, 0.01);
}

TEST(Render, ACapturedStreamToPdfAndPng) {
    zxtest::TempDir dir("zxrender");
    // Twelve inches of print do not fit on an 11-inch letter sheet, which is why two pages are
    // expected below.
    ASSERT_EQ(clitest::runCli({"plot", kExample, "--device", "epson144", "--orientation", "v", "--width", "8",
                               "--length", "12", "-o", "amp.prn"},
                              dir.path())
                  .code,
              0);
    const std::vector<uint8_t> bytes = zxtest::readBytes(dir / "amp.prn");
    const clitest::ProgramRun pdf = clitest::runCli(
        {"render", "amp.prn", "--device", "epson144", "-o", "amp.pdf", "--paper", "letter"}, dir.path());
    EXPECT_EQ(pdf.code, 0) << pdf.err;
    EXPECT_EQ(zxtest::pdfSummary(dir / "amp.pdf"), "2; 612 x 792 pts (letter)");
    zxtest::expectPagesShowDots(dir / "amp.pdf", bytes, plat::PrinterModel::kEpson144, plat::PaperKind::kLetter,
                                100);

    // A PNG for each of the two sheets, at the dpi asked for.
    const clitest::ProgramRun png = clitest::runCli(
        {"render", "amp.prn", "--device", "epson144", "-o", "amp.png", "--paper=letter", "--dpi", "50"},
        dir.path());
    EXPECT_EQ(png.code, 0) << png.err;
    // With two sheets the number goes before the ending, as in amp-1.png, and the plain name must
    // hold nothing.
    EXPECT_TRUE(zxtest::readBytes(dir / "amp.png").empty());
    for (const char* sheet : {"amp-1.png", "amp-2.png"}) {
        const std::vector<uint8_t> file = zxtest::readBytes(dir / sheet);
        // A PNG starts with 8 signature bytes, then the length and type of its IHDR chunk, 4 bytes
        // each, so the width stands at offset 16 and the height at 20, both big-endian. More than
        // 24 bytes means both can be read.
        ASSERT_GT(file.size(), 24u) << sheet;
        const auto be32 = [&](size_t at) {
            return (file[at] << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3];
        };
        EXPECT_EQ(be32(16), 425) << sheet;  // 8 1/2 inches at 50 dpi
        EXPECT_EQ(be32(20), 550) << sheet;
    }
}

TEST(Render, DamagedStreamsNameTheOffsetAndWriteNothing) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* device;
        // Offsets count from 0. The cut image is 8 bytes long, so offset 8 is its end. In the
        // second stream the count is 0xFF + 256 * 0x7F = 32767 and offset 4 is its high byte; in
        // the third, offset 5 is the letter after ESC, not the ESC itself.
        std::string message;
    } cases[] = {
        {"cut inside an image",
         {0x1B, '@', 0x1B, 'L', 4, 0, 0xFF, 0xFF},
         "epson216",
         "offset 8: the stream ends inside a bit image, after 2 of its 4 columns"},
        {"a length past the line",
         {0x1B, '*', 39, 0xFF, 0x7F},
         "24pin",
         "offset 4: a bit image of 32767 columns runs past the 8-inch line"},
        {"an unknown escape",
         {0x1B, '@', 0x0D, 0x0A, 0x1B, 'e', 1},
         "ibm",
         "offset 5: unknown escape sequence ESC 0x65"},
        {"text", {'h', 'i'}, "epson144", "offset 0: unknown byte 0x68"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zxtest::TempDir dir("zxrender");
        zxtest::writeBytes(dir / "bad.prn", c.bytes);
        for (const char* out : {"bad.pdf", "bad.png"}) {
            const clitest::ProgramRun r = clitest::runCli({"render", "bad.prn", "--device", c.device, "-o", out},
                                                          dir.path());
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.err, "zeltorix-cli: bad.prn: " + c.message + "\n");
            EXPECT_FALSE(std::filesystem::exists(dir / out));
        }
    }
    zxtest::TempDir dir("zxrender");
    // ESC @ also opens the ibm case above, where the complaint comes only later, at offset 5. The
    // three failures below thus come from the options, a device, an output ending and a paper that
    // are not accepted, and give 2 instead of the 1 for a bad stream.
    zxtest::writeBytes(dir / "s.prn", {0x1B, '@'});
    EXPECT_EQ(clitest::runCli({"render", "s.prn", "--device", "9pin", "-o", "s.pdf"}, dir.path()).code, 2);
    EXPECT_EQ(clitest::runCli({"render", "s.prn", "--device", "ibm", "-o", "s.svg"}, dir.path()).code, 2);
    EXPECT_EQ(
        clitest::runCli({"render", "s.prn", "--device", "ibm", "-o", "s.pdf", "--paper", "legal"}, dir.path())
            .code,
        2);
}

}  // namespace
