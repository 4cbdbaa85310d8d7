// zeltorix-cli plot against the editor's own PLOT: the same drawing, area and settings give
// the same bytes, for HP-GL files and for each dot-matrix printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_harness.h"
#include "editor/core/placement.h"
#include "editor/core/window.h"
#include "editor/harness.h"
#include "editor/menu.h"
#include "testutil.h"

namespace {

using clitest::runCli;
using zxtest::readBytes;

// The tests run the program inside temporary directories, so this path must hold whatever the
// current directory is.
const std::string kExample = TEST_SOURCE_DIR "/data/examples/amplifier.PIC";

// One PLOT run described once and used twice: typed as keys into the editor, then turned into
// options for the program. Fields hold text where the same characters go to both sides, so that
// neither gets a number formatted differently.
struct PlotCase {
    std::string name;
    // The corner picks on the full view as steps of the cursor from where it stands.
    int dx1, dy1, dx2, dy2;
    // The number is also the key typed in the editor's plot menu and the index used by deviceName,
    // so it can't be renumbered on its own.
    int device;  // 1 Epson 216, 2 Epson 144, 3 IBM, 4 HP-GL
    char orientation;
    std::string width, length;  // as typed; length empty: <Enter> takes the width's length
    std::string across, down;   // dot-matrix: the distances typed
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in PlotCase's namespace. Without it, a failure would show the struct as raw bytes.
void PrintTo(const PlotCase& c, std::ostream* os) { *os << c.name; }

// Builds the cursor keys for one move in the harness's script notation: moves(-13, 11) gives
// "<Left*13> <Up*11> ". Positive dy is up. A zero distance adds no key, and the trailing space
// keeps the next key apart.
std::string moves(int dx, int dy) {
    std::string s;
    if (dx != 0) s += (dx < 0 ? "<Left*" : "<Right*") + std::to_string(std::abs(dx)) + "> ";
    if (dy != 0) s += (dy < 0 ? "<Down*" : "<Up*") + std::to_string(std::abs(dy)) + "> ";
    return s;
}

const char* deviceName(int device) {
    // Devices count from 1, so slot 0 is only a filler. The index isn't checked: device must be 1
    // to 4.
    static const char* const names[] = {"", "epson216", "epson144", "ibm", "hpgl"};
    return names[device];
}

class PlotMatchesEditor : public ::testing::TestWithParam<PlotCase> {};

// Drives the editor by script first and notes the world area its corner picks stand for, then
// hands that area to the program and compares the two files.
TEST_P(PlotMatchesEditor, SameBytes) {
    const PlotCase& c = GetParam();
    // Must come before the editor runs, because the HP-GL plot typed as OUT is read back as
    // OUT.PLT from this directory. The program later writes cli.out beside it.
    zxtest::TempCwd cwd("cliplot");
    const std::string printerFile = cwd / "printer.prn";
    std::string script = zxtest::menuKeys("Plot") + moves(c.dx1, c.dy1) + "<Enter> " + moves(c.dx2, c.dy2) +
                         "<Enter> P " + std::to_string(c.device) + " " + c.orientation + " " + c.width +
                         " <Enter> ";
    // An empty length is a bare <Enter> here and no --length option below, so those cases also
    // check that both sides derive the same default.
    script += c.length.empty() ? "<Enter> " : "L " + c.length + " <Enter> ";
    // The prompts differ by device: HP-GL asks for a file name, the dot-matrix printers for the
    // two distances. The keys must follow that order, or later answers would land in the wrong
    // prompt.
    script += c.device == 4 ? "OUT <Enter> " : c.across + " <Enter> " + c.down + " <Enter> x ";
    script += "<Esc>";
    zxtest::HeadlessRun r(script, {}, false, printerFile);
    const std::vector<uint8_t> drawing = readBytes(kExample);
    // The copy below writes as many bytes as were read without checking room in the editor's
    // image, so the size is settled first.
    ASSERT_EQ(drawing.size(), 22014u);
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(r.run([&](zx::Editor& ed) {
        std::copy(drawing.begin(), drawing.end(), ed.drawing.image.begin());
        // The corners as the PLOT command takes them from the full view.
        const int step = ed.settings.step;
        // The first pick is counted from the middle of the window, the second from the first pick.
        // With -13, -13 and then 23, 11, the second corner ends 10 steps right of the middle and 2
        // below it.
        const int cx1 = ed.win.halfWidth + step * c.dx1, cy1 = ed.win.halfHeight + step * c.dy1;
        const int cx2 = cx1 + step * c.dx2, cy2 = cy1 + step * c.dy2;
        const double ix = zx::fullViewIx(ed), iy = zx::fullViewIy(ed);
        // The picks may run in any direction, so each axis is sorted before it is scaled to world
        // units. The rounding has to agree with the editor's, since an area one unit off could
        // change the plot.
        x1 = static_cast<int16_t>(zx::roundHalfAway(std::min(cx1, cx2) * ix));
        x2 = static_cast<int16_t>(zx::roundHalfAway(std::max(cx1, cx2) * ix));
        y1 = static_cast<int16_t>(zx::roundHalfAway(std::min(cy1, cy2) * iy));
        y2 = static_cast<int16_t>(zx::roundHalfAway(std::max(cy1, cy2) * iy));
    }),
              2);
    // The printer is closed before its file is read, so the comparison sees finished output.
    r.printer->close();
    const std::vector<uint8_t> editorBytes = readBytes(c.device == 4 ? cwd / "OUT.PLT" : printerFile);
    // Guards against a hollow pass, in which two empty or nearly empty files would count as equal.
    ASSERT_GT(editorBytes.size(), 100u) << "the editor's PLOT wrote its output";

    std::vector<std::string> args = {
        "plot",
        kExample,
        "--device",
        deviceName(c.device),
        "--orientation",
        std::string(1, c.orientation),
        "--width",
        c.width,
        "--area",
        std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," + std::to_string(y2),
        "-o",
        "cli.out"};
    if (!c.length.empty()) args.insert(args.end(), {"--length", c.length});
    // HP-GL cases must leave these out: the program rejects them for that device, as UsageErrors
    // checks.
    if (c.device != 4) args.insert(args.end(), {"--across", c.across, "--down", c.down});
    const clitest::ProgramRun p = runCli(args, cwd.path());
    ASSERT_EQ(p.code, 0) << p.err;
    const std::vector<uint8_t> cliBytes = readBytes(cwd / "cli.out");
    // Sizes are compared apart so that a mismatch shows two numbers. The contents go through
    // EXPECT_TRUE because EXPECT_EQ would print the byte vectors themselves.
    EXPECT_EQ(cliBytes.size(), editorBytes.size());
    EXPECT_TRUE(cliBytes == editorBytes) << "area " << x1 << "," << y1 << "," << x2 << "," << y2;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PlotMatchesEditor,
    ::testing::Values(PlotCase{"HpglUprightWhole", -13, -13, 23, 11, 4, 'V', "6", "", "", ""},
                      PlotCase{"HpglTurnedWithLength", -13, -13, 23, 11, 4, 'H', "4.5", "7", "", ""},
                      PlotCase{"HpglPartClipped", -8, -6, 7, 4, 4, 'V', "8", "", "", ""},
                      PlotCase{"Epson216Upright", -13, -13, 23, 11, 1, 'V', "8", "", "0", "0"},
                      PlotCase{"Epson144TurnedLongWithMargins", -13, -13, 23, 11, 2, 'H', "3", "12", "2", "1"},
                      PlotCase{"IbmUprightClipped", -8, -6, 7, 4, 3, 'V', "2.25", "20", "5", "10"}),
    [](const ::testing::TestParamInfo<PlotCase>& i) { return i.param.name; });

// Each case adds its options to a command that already has a drawing and an output, and must end
// with code 2 and leave no output file.
TEST(PlotProgram, UsageErrors) {
    zxtest::TempDir dir("cliplot");
    const std::vector<std::string> base = {"plot", kExample, "-o", "x.PLT"};
    // Values sit just past a limit, such as 8.01 or 0.99, or carry stray text, such as 3x. The
    // --across limit moves with the width: 2 at width 6, and 7 when no width is given, which fits
    // 8 inches less the width, taking the smallest width of 1.
    const struct {
        std::vector<std::string> extra;
        std::string first;  // the first line of standard error
    } cases[] = {
        {{"--orientation", "v", "--width", "6"}, "zeltorix-cli: plot: --device is needed"},
        {{"--device", "hpgl", "--width", "6"}, "zeltorix-cli: plot: --orientation is needed"},
        {{"--device", "hpgl", "--orientation", "v"}, "zeltorix-cli: plot: --width is needed"},
        {{"--device", "laser", "--orientation", "v", "--width", "6"},
         "zeltorix-cli: plot: unknown --device 'laser' (hpgl, epson216, epson144, ibm)"},
        {{"--device", "hpgl", "--orientation", "d", "--width", "6"},
         "zeltorix-cli: plot: --orientation is v or h, not 'd'"},
        {{"--device", "hpgl", "--orientation", "v", "--width", "8.01"},
         "zeltorix-cli: plot: --width needs a number of inches from 1 to 8, not '8.01'"},
        {{"--device", "hpgl", "--orientation", "v", "--width", "3x"},
         "zeltorix-cli: plot: --width needs a number of inches from 1 to 8, not '3x'"},
        {{"--device", "hpgl", "--orientation", "v", "--width", "6", "--length", "0.99"},
         "zeltorix-cli: plot: --length needs a number of inches from 1 to 20, not '0.99'"},
        {{"--device", "ibm", "--orientation", "v", "--width", "6", "--across", "3"},
         "zeltorix-cli: plot: --across needs whole inches from 0 to 2, not '3'"},
        {{"--device", "ibm", "--orientation", "v", "--width", "6", "--down", "11"},
         "zeltorix-cli: plot: --down needs whole inches from 0 to 10, not '11'"},
        {{"--device", "hpgl", "--orientation", "v", "--width", "6", "--down", "1"},
         "zeltorix-cli: plot: --across and --down are for the dot-matrix devices"},
        {{"--device", "hpgl", "--orientation", "v", "--width", "6", "--area", "0,0,1000,500"},
         "zeltorix-cli: plot: --area lies within the world, 0 to 999"},
        {{"--device", "hpgl", "--orientation", "v", "--width", "6", "--area", "5,5,5,9"},
         "zeltorix-cli: plot: --area 5,5,5,9 has no width or no height"},
        // A wrong value is named before an option that is missing.
        {{"--device", "laser"}, "zeltorix-cli: plot: unknown --device 'laser' (hpgl, epson216, epson144, ibm)"},
        {{"--orientation", "d"}, "zeltorix-cli: plot: --orientation is v or h, not 'd'"},
        {{"--device", "ibm", "--width", "9"},
         "zeltorix-cli: plot: --width needs a number of inches from 1 to 8, not '9'"},
        {{"--length", "21"}, "zeltorix-cli: plot: --length needs a number of inches from 1 to 20, not '21'"},
        {{"--area", "0,0,1000,500"}, "zeltorix-cli: plot: --area lies within the world, 0 to 999"},
        {{"--device", "ibm", "--across", "8"},
         "zeltorix-cli: plot: --across needs whole inches from 0 to 7, not '8'"},
        {{"--device", "hpgl", "--down", "1"},
         "zeltorix-cli: plot: --across and --down are for the dot-matrix devices"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = base;
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const clitest::ProgramRun r = runCli(args, dir.path());
        EXPECT_EQ(r.code, 2) << c.first;
        // Only the text before the first newline is compared, so whatever follows the message may
        // change freely.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.first);
        EXPECT_FALSE(std::filesystem::exists(dir / "x.PLT"));
    }
}

// Without --area the plot covers what is drawn, with export's margin; --area world is the
// whole world; corners in either order give one area.
TEST(PlotProgram, TheAreaByDefaultAndGiven) {
    zxtest::TempDir dir("cliplot");
    zx::Drawing d;
    d.appendLine(100, 100, 300, 200);
    d.appendLine(300, 200, 300, 100);
    zxtest::writeBytes(dir / "two.PIC", std::vector<uint8_t>(d.image.begin(), d.image.end()));
    // Each call overwrites out.bin and returns its bytes, so results must be kept to be compared.
    // The check is EXPECT_EQ because ASSERT_EQ can't be used in a lambda that returns a value.
    auto plot = [&](const std::vector<std::string>& area, const std::string& device = "hpgl") {
        std::vector<std::string> args = {"plot", "two.PIC", "--device", device, "--orientation",
                                         "v",    "--width", "4",        "-o",   "out.bin"};
        args.insert(args.end(), area.begin(), area.end());
        const clitest::ProgramRun r = runCli(args, dir.path());
        EXPECT_EQ(r.code, 0) << r.err;
        return readBytes(dir / "out.bin");
    };
    for (const std::string device : {"hpgl", "epson216"}) {
        // The lines span 100 to 300 and 100 to 200; the margin is 5 world units.
        const std::vector<uint8_t> drawn = plot({}, device);
        EXPECT_EQ(drawn, plot({"--area", "95,95,305,205"}, device)) << device;
        EXPECT_EQ(drawn, plot({"--area", "305,205,95,95"}, device)) << device;
        EXPECT_EQ(plot({"--area", "world"}, device), plot({"--area", "0,0,999,999"}, device)) << device;
        // Shows that --area has an effect; the equalities above would also hold if the option were
        // ignored.
        EXPECT_NE(drawn, plot({"--area", "world"}, device)) << device;
        const std::vector<uint8_t> part = plot({"--area", "100,100,700,500"}, device);
        // Here y alone is swapped, and on the next line x alone. Exchanging the two corners as
        // whole points would not be enough to pass: each axis must be sorted by itself.
        EXPECT_EQ(plot({"--area", "100,500,700,100"}, device), part) << device;
        EXPECT_EQ(plot({"--area", "700,100,100,500"}, device), part) << device;
    }
    // The first pen-up of the default: the first line's start (100, 100) lies 105 units down
    // from the area's top and 5 in from its left, at 4 inches (480 dots) across 210 units.
    const std::string text(reinterpret_cast<const char*>(plot({}).data()), plot({}).size());
    // 480 / 210.0 is about 2.286 dots per unit, and along is 1.2 times that, about 2.743. The
    // decimal point matters, as whole-number division would give 2.
    const double across = 480 / 210.0, along = 1.2 * across;
    // The distance down comes first: 105 units make 288 dots, times 6.944 is 1999.87, rounded to
    // 2000. The 5 units across make 11.43 dots, times 8.333 is 95.23, rounded to 95. The text
    // sought is "PU 2000,95;".
    const std::string first = "PU " + std::to_string(zx::roundHalfAway(105 * along * 6.944)) + "," +
                              std::to_string(zx::roundHalfAway(5 * across * 8.333)) + ";";
    EXPECT_NE(text.find(first), std::string::npos) << text;
}

// Bad input files end with code 1, where usage errors end with 2, and neither failure may touch a
// plot that already exists.
TEST(PlotProgram, DamagedDrawingAndMissingLibrary) {
    zxtest::TempDir dir("cliplot");
    zxtest::writeBytes(dir / "short.PIC", std::vector<uint8_t>(100, 0));
    // The old content is planted beforehand, so opening the output for writing before the inputs
    // have been read would show up as lost text.
    zxtest::writeText(dir / "x.PLT", "old plot");
    const std::vector<std::string> settings = {"--device", "hpgl", "--orientation", "v", "--width",
                                               "6",        "-o",   "x.PLT"};
    std::vector<std::string> args = {"plot", "short.PIC"};
    args.insert(args.end(), settings.begin(), settings.end());
    clitest::ProgramRun r = runCli(args, dir.path());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "zeltorix-cli: short.PIC: damaged drawing: 100 bytes long, a drawing holds 22014\n");
    EXPECT_EQ(zxtest::readText(dir / "x.PLT"), "old plot");

    args = {"plot", kExample, "--library", "nosuch"};
    args.insert(args.end(), settings.begin(), settings.end());
    r = runCli(args, dir.path());
    EXPECT_EQ(r.code, 1);
    // Only the start of the message is fixed, by requiring it at position 0, since the places
    // listed after the current directory can differ between machines.
    EXPECT_EQ(r.err.find("zeltorix-cli: symbol library nosuch.sym not found (looked in the current directory, "),
              0u)
        << r.err;
    EXPECT_EQ(zxtest::readText(dir / "x.PLT"), "old plot");
}

}  // namespace
