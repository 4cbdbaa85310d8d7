// The table of export's picture formats: a file named for a format, or a --format, gets that
// format's bytes; names and extensions find their row; the man page lists the table's formats.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "cli/formats.h"
#include "cli/picture.h"
#include "cli_harness.h"
#include "platform/ascii.h"
#include "testutil.h"

namespace {

using clitest::runCli;
using zxtest::readText;
using zxtest::TempDir;

const std::string kExample = TEST_SOURCE_DIR "/data/examples/amplifier.PIC";

// How each format's files begin. A format added to the table needs its signature here.
const std::map<std::string, std::string> kSignature = {
    {"svg", "<?xml"}, {"pdf", "%PDF-"}, {"png", "\x89PNG\r\n\x1a\n"}};

std::string signatureOf(const cli::PictureFormat& f) {
    const auto it = kSignature.find(f.name);
    return it == kSignature.end() ? std::string() : it->second;
}

TEST(PictureFormats, EachRowWritesItsOwnFormat) {
    for (const cli::PictureFormat& f : cli::pictureFormats()) {
        SCOPED_TRACE(f.name);
        const std::string signature = signatureOf(f);
        ASSERT_FALSE(signature.empty()) << "no signature known for this format";
        cli::PictureSpec spec;
        spec.format = &f;
        spec.widthPoints = 72;
        spec.heightPoints = 36;
        spec.dpi = 50;
        std::string bytes, error;
        ASSERT_TRUE(cli::renderPicture(spec, {{0, 18, 72, 18}}, bytes, error)) << error;
        EXPECT_EQ(bytes.substr(0, signature.size()), signature);
    }
}

// Through the program: the output's extension (in capitals too) chooses the row, and
// --format chooses it whatever the extension.
TEST(PictureFormats, TheOutputsExtensionOrFormatChoosesTheWriter) {
    TempDir dir("cliformats");
    for (const cli::PictureFormat& f : cli::pictureFormats()) {
        SCOPED_TRACE(f.name);
        const std::string byExtension = "by" + plat::asciiUpper(f.extension);
        const std::string byName = std::string("by-") + f.name + ".out";
        for (const auto& args :
             {std::vector<std::string>{"export", kExample, "-o", byExtension},
              std::vector<std::string>{"export", kExample, "-o", byName, "--format", f.name}}) {
            const clitest::ProgramRun r = runCli(args, dir.path());
            ASSERT_EQ(r.code, 0) << r.err;
            const std::string bytes = readText(dir / args[3]);
            EXPECT_EQ(bytes.substr(0, signatureOf(f).size()), signatureOf(f)) << args[3];
        }
    }
    // Into a directory each drawing gets the format's extension.
    const clitest::ProgramRun r = runCli({"export", kExample, "-o", "all/", "--format", "pdf"}, dir.path());
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readText(dir / "all/amplifier.pdf").substr(0, 5), "%PDF-");
}

TEST(PictureFormats, FoundByNameOrExtensionInAnyCase) {
    const struct {
        const char* asked;
        const char* found;  // nullptr: no format
    } cases[] = {{"svg", "svg"}, {"PDF", "pdf"}, {".png", "png"},   {".PnG", "png"},    {"gif", nullptr},
                 {"", nullptr},  {".", nullptr}, {"svgz", nullptr}, {"..svg", nullptr}, {"sv", nullptr}};
    for (const auto& c : cases) {
        const cli::PictureFormat* f = cli::findPictureFormat(c.asked);
        EXPECT_STREQ(f ? f->name : nullptr, c.found) << c.asked;
    }
}

// The man page's export section lists what the table holds, in its order.
TEST(PictureFormats, TheManPageListsTheTablesFormats) {
    const std::string man = readText(TEST_SOURCE_DIR "/man/zeltorix-cli.1");
    ASSERT_FALSE(man.empty());
    const cli::PictureFormat& first = cli::defaultPictureFormat();
    auto bold = [](const cli::PictureFormat& f) { return std::string("\\fB") + f.name + "\\fR"; };
    std::string names, others;
    for (const cli::PictureFormat& f : cli::pictureFormats()) {
        names += (names.empty() ? "" : "|") + bold(f);
        if (&f != &first) others += (others.empty() ? "" : ", ") + std::string("\\fB") + f.extension + "\\fR";
    }
    const std::string expected[] = {
        ".BR \\-f \", \" \\-\\-format \" " + names + "\"\n",
        "the format; default the output's extension, else " + cli::formatTitle(first) + "\n",
        "\\fIname\\fB" + std::string(first.extension) + "\\fR (or " + others + ") for each.\n",
        "\n" + cli::listPictureFormats(cli::formatTitle, ", ", " and ", cli::PictureKind::kRaster) +
            " only: pixels per inch",
    };
    for (const std::string& line : expected) EXPECT_NE(man.find(line), std::string::npos) << line;
}

}  // namespace
