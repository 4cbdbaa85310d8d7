// zeltorix-cli export: the picture's paths are the plot walk's segments, PNG pixels lie where
// the drawing's lines are, a PDF is one page of the asked size, and the command line.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/picture.h"
#include "cli_harness.h"
#include "editor/core/drawing.h"
#include "editor/core/library.h"
#include "editor/core/strokefont.h"
#include "editor/plot/walk.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;
using clitest::dataFile;
using clitest::runCli;
using zxtest::readBytes;
using zxtest::readText;
using zxtest::TempDir;

// Runs the export command on drawings in a temporary directory, then reads the written files back
// with small parsers kept here and compares them with values worked out independently. For SVG the
// expected segments come from calling the plot walk directly; for PNG the pixels come through
// cairo and the header straight from the bytes; for PDF an outside tool reports the page. Two PNG
// tests skip the command line and call the renderer itself, to place lines at exact fractions of a
// pixel. The last group checks messages, exit codes and runs with several jobs.
const std::string kExample = TEST_SOURCE_DIR "/data/examples/amplifier.PIC";

// One straight stroke from (x1, y1) to (x2, y2). In the expected and parsed pictures the unit is
// the point, with x to the right and y down from the top edge.
struct Seg {
    double x1, y1, x2, y2;
};

// Loads the raw image without the editor's checks. A wrong size is reported but does not stop the
// test, so the copy takes the shorter of the two lengths and cannot run past either buffer; after
// a short file the rest of the image keeps what a new Drawing holds.
zx::Drawing readDrawing(const std::string& path) {
    const std::vector<uint8_t> b = readBytes(path);
    zx::Drawing d;
    EXPECT_EQ(b.size(), d.image.size());
    std::copy(b.begin(), b.begin() + std::min(b.size(), d.image.size()), d.image.begin());
    return d;
}

// Writes the image exactly as it stands in memory, which is the layout readDrawing takes back.
void writeDrawing(const std::string& path, const zx::Drawing& d) {
    zxtest::writeBytes(path, std::vector<uint8_t>(d.image.begin(), d.image.end()));
}

// The walk of PLOT over the area, upright with `scale` plot units per world unit both ways,
// in points of a picture widthPoints wide.
std::vector<Seg> walkSegments(const zx::Drawing& d, int x1, int y1, int x2, int y2, double scale,
                              double widthPoints) {
    zx::SymbolLibrary lib;
    // The same library and font data must be used here as the program uses by default, or the
    // symbol and label strokes would differ and the comparison would fail for reasons unrelated to
    // export.
    EXPECT_TRUE(zx::readLibraryFile(dataFile("electron.sym"), lib));
    zx::StrokeFont font;
    EXPECT_TRUE(zx::decodeFont(readBytes(dataFile("linechar.fon")), font));
    zx::PlotSetup s;
    s.xMin = static_cast<int16_t>(x1);
    s.yMin = static_cast<int16_t>(y1);
    s.xMax = static_cast<int16_t>(x2);
    s.yMax = static_cast<int16_t>(y2);
    s.scaleAcross = s.scaleAlong = scale;
    // The page's extent in plot units has to fit in 16 bits. For the area 60,100,880,460 at scale
    // 30 it is 820 * 30 = 24600 along and 360 * 30 = 10800 across. At that scale an area wider
    // than 1092 units would pass 32767.
    s.limitAcross = static_cast<int16_t>(std::lround((x2 - x1) * scale));
    s.limitAlong = static_cast<int16_t>(std::lround((y2 - y1) * scale));
    // Collects what the walk emits, in the order it emits it; the comparison with the SVG relies
    // on that order.
    struct Keep : zx::PlotOutput {
        void segment(zx::PlotSetup&, int16_t a1, int16_t b1, int16_t a2, int16_t b2) override {
            // The coordinates arrive as the across value first and the along value second, so they
            // are swapped to make x the along value. The y is not flipped, which means the across
            // value must already run down the page to match an SVG.
            segs.push_back({double(b1), double(a1), double(b2), double(a2)});
        }
        std::vector<Seg> segs;
    } keep;
    zx::walkDrawing(zx::PlotScene{d, lib, font}, s, keep, nullptr);
    // Points per plot unit. For the 820 unit wide area on 8in this is 576 / 24600, about 0.0234,
    // so a stroke ending at 24600 lands on the right edge at 576.
    const double k = widthPoints / ((x2 - x1) * scale);
    for (Seg& g : keep.segs) g = {g.x1 * k, g.y1 * k, g.x2 * k, g.y2 * k};
    return keep.segs;
}

// What the tests need from an exported SVG. Width and height stay 0 when no root tag is found, and
// the styles stay empty when no matching path is, so such a picture fails the checks on them.
struct Svg {
    double width = 0, height = 0;
    std::string strokeStyle, background;
    std::vector<Seg> segs;
};

// The value of attribute name in the tag that starts at text[from], or empty.
std::string attribute(const std::string& text, size_t from, const std::string& name) {
    // The tag's closing bracket bounds the search, so an attribute of a later tag is not taken for
    // this one's. The leading space in the pattern keeps a request for d from matching the end of
    // id.
    const size_t end = text.find('>', from);
    const size_t at = text.find(" " + name + "=\"", from);
    if (at == std::string::npos || at > end) return {};
    // Skips the space, the name, the equals sign and the opening quote: for d that is 1 + 3 = 4
    // characters.
    const size_t v = at + name.size() + 3;
    return text.substr(v, text.find('"', v) - v);
}

// The picture's size, the background's fill and the stroked path's segments (M x y L x y).
Svg parseSvg(const std::string& text) {
    Svg svg;
    const size_t root = text.find("<svg ");
    if (root != std::string::npos) {
        svg.width = std::atof(attribute(text, root, "width").c_str());
        svg.height = std::atof(attribute(text, root, "height").c_str());
    }
    for (size_t at = text.find("<path "); at != std::string::npos; at = text.find("<path ", at + 1)) {
        const std::string style = attribute(text, at, "style"), d = attribute(text, at, "d");
        // A path without a stroke is taken as the paper's fill. Its outline must stay out of segs,
        // or the counts would no longer match the walk.
        if (style.find("stroke:none") != std::string::npos) {
            svg.background = style;
            continue;
        }
        svg.strokeStyle = style;
        std::istringstream in(d);
        std::string op;
        double x = 0, y = 0, px = 0, py = 0;
        // Each round takes a command letter and one point, and the loop ends at the first triple
        // that does not parse. An M only moves the previous point, while an L adds a stroke from
        // it: "M 0 0 L 5 0 L 5 5" gives (0,0)-(5,0) and (5,0)-(5,5).
        while (in >> op >> x >> y) {
            if (op == "L") svg.segs.push_back({px, py, x, y});
            px = x;
            py = y;
        }
    }
    return svg;
}

// Compares the strokes pair by pair, so order and direction count as well as position: the same
// line drawn from its other end is a mismatch.
void expectSameSegments(const std::vector<Seg>& got, const std::vector<Seg>& want, double tolerance) {
    // Without equal sizes the loop could index past the end of want. A failure here leaves this
    // helper but not the test that called it.
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) {
        const Seg& a = got[k];
        const Seg& b = want[k];
        EXPECT_NEAR(a.x1, b.x1, tolerance) << "segment " << k;
        EXPECT_NEAR(a.y1, b.y1, tolerance) << "segment " << k;
        EXPECT_NEAR(a.x2, b.x2, tolerance) << "segment " << k;
        EXPECT_NEAR(a.y2, b.y2, tolerance) << "segment " << k;
    }
}

// ---------------------------------------------------------------- SVG

TEST(ExportSvg, PathsAreTheWalksSegments) {
    TempDir dir("cliexport");
    const zx::Drawing d = readDrawing(kExample);
    // The numbers beside each area string are its corners put in rising order, so the last two
    // cases expect the same picture as the first two. The widths in points are 8 * 72 = 576 and
    // 100 / 25.4 * 72 = 283.4645669.
    const struct {
        std::string area;
        int x1, y1, x2, y2;
        std::string width;
        double points;
    } cases[] = {
        {"60,100,880,460", 60, 100, 880, 460, "8in", 576},              // all of it
        {"150,150,450,380", 150, 150, 450, 380, "100mm", 283.4645669},  // cut through: clipped
        {"880,460,60,100", 60, 100, 880, 460, "8in", 576},              // corners the other way round
        {"150,380,450,150", 150, 150, 450, 380, "100mm", 283.4645669},
    };
    for (const auto& c : cases) {
        const clitest::ProgramRun r = runCli(
            {"export", kExample, "-o", "a.svg", "--area", c.area, "--width", c.width}, dir.path());
        ASSERT_EQ(r.code, 0) << r.err;
        const Svg svg = parseSvg(readText(dir / "a.svg"));
        EXPECT_NEAR(svg.width, c.points, 1e-3) << c.area;
        // The height follows from the area's proportions: 576 * 360 / 820 is about 252.88 points
        // for the first case.
        EXPECT_NEAR(svg.height, c.points * (c.y2 - c.y1) / (c.x2 - c.x1), 1e-3) << c.area;
        EXPECT_NE(svg.background.find("fill:rgb(100%,100%,100%)"), std::string::npos) << "white paper";
        EXPECT_NE(svg.strokeStyle.find("stroke:rgb(0%,0%,0%)"), std::string::npos) << "black lines";
        // The walk here at its own scale: 30 plot units a world unit.
        const std::vector<Seg> want = walkSegments(d, c.x1, c.y1, c.x2, c.y2, 30, c.points);
        // Guards against a comparison that would pass because both lists are nearly empty.
        EXPECT_GT(want.size(), 200u);
        // The walk gives whole plot units, so some rounding has to be allowed. At 30 units to the
        // world unit, 0.04 is 1.2 plot units; on the first case's page it comes to about 0.028
        // points.
        const double tolerance = 0.04 * c.points / (c.x2 - c.x1);  // 0.04 world units
        expectSameSegments(svg.segs, want, tolerance);
    }
}

// Covers three areas: the one found from the drawing's contents, the one named world, and the one
// used when there are no contents to measure. The widths are picked so that one world unit is one
// point, which lets the expected coordinates be read off directly.
TEST(ExportSvg, DefaultAreaIsWhatIsDrawnWithAMargin) {
    TempDir dir("cliexport");
    zx::Drawing d;
    d.appendLine(100, 100, 300, 200);
    writeDrawing(dir / "line.PIC", d);
    zx::Drawing empty;
    writeDrawing(dir / "empty.PIC", empty);
    // Two inputs go into one directory, each under its own name with the new extension. Exit code
    // 0 also shows that an empty drawing is not treated as an error.
    ASSERT_EQ(runCli({"export", "line.PIC", "empty.PIC", "-o", "./", "--width", "210pt"}, dir.path()).code, 0);

    // 200 by 100 units and a margin of 5 on every side: 210 by 110, one point a unit.
    const Svg line = parseSvg(readText(dir / "line.svg"));
    EXPECT_NEAR(line.width, 210, 1e-3);
    EXPECT_NEAR(line.height, 110, 1e-3);
    // With the margin the area runs from (95, 95) to (305, 205). The start (100, 100) becomes x =
    // 100 - 95 = 5 and y = 205 - 100 = 105, and the end (300, 200) becomes (205, 5), since y runs
    // downwards in the picture.
    expectSameSegments(line.segs, {{5, 105, 205, 5}}, 0.01);

    ASSERT_EQ(
        runCli({"export", "line.PIC", "-o", "world.svg", "--width", "999pt", "--area", "world"}, dir.path()).code,
        0);
    const Svg world = parseSvg(readText(dir / "world.svg"));
    EXPECT_NEAR(world.height, 999, 1e-3) << "the whole world, one point a unit";
    // The world is 999 units high, so y = 100 turns into 999 - 100 = 899 and y = 200 into 799,
    // while x is unchanged because no margin is added.
    expectSameSegments(world.segs, {{100, 899, 300, 799}}, 0.01);

    const Svg none = parseSvg(readText(dir / "empty.svg"));
    EXPECT_NEAR(none.height, none.width, 1e-3) << "nothing drawn: the whole world";
    EXPECT_TRUE(none.segs.empty());
}

// The screen scheme is the paper one reversed: white strokes on a black fill.
TEST(ExportSvg, ScreenColours) {
    TempDir dir("cliexport");
    ASSERT_EQ(runCli({"export", kExample, "-o", "s.svg", "--colours", "screen"}, dir.path()).code, 0);
    const Svg svg = parseSvg(readText(dir / "s.svg"));
    EXPECT_NE(svg.background.find("fill:rgb(0%,0%,0%)"), std::string::npos);
    EXPECT_NE(svg.strokeStyle.find("stroke:rgb(100%,100%,100%)"), std::string::npos);
}

// A picture's bytes do not depend on how many the run made before it.
TEST(ExportSvg, SameBytesWhereverInTheRun) {
    TempDir dir("cliexport");
    fs::copy_file(kExample, dir / "A.PIC");
    fs::copy_file(kExample, dir / "B.PIC");
    // The two inputs are copies of one drawing, so both pictures here and the one made alone below
    // must match byte for byte. B comes second in this run and first in the next. The output
    // directory does not exist yet; the program makes it.
    ASSERT_EQ(runCli({"export", "-o", "both/", "A.PIC", "B.PIC"}, dir.path()).code, 0);
    ASSERT_EQ(runCli({"export", "B.PIC", "-o", "alone.svg"}, dir.path()).code, 0);
    EXPECT_EQ(readText(dir / "both/B.svg"), readText(dir / "alone.svg"));
    EXPECT_EQ(readText(dir / "both/A.svg"), readText(dir / "alone.svg"));
}

// ---------------------------------------------------------------- PNG

struct Png {
    // Pixels are stored row by row without padding, so y * width + x finds one. Neither accessor
    // checks its range, and a picture that failed to load has no pixels at all, which is why the
    // tests check the size first.
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    // The mask drops the top byte, which holds no colour, and leaves 0xRRGGBB for comparison with
    // plain constants.
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xffffff; }
    // Takes the lowest byte, which is blue. It stands for the brightness only in pictures whose
    // three channels are equal.
    int grey(int x, int y) const { return static_cast<int>(at(x, y) & 0xff); }
};

// A file that cannot be read gives a picture of size 0 by 0 rather than a failure here; the
// caller's own check on the size reports it.
Png readPng(const std::string& path) {
    Png png;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        png.width = cairo_image_surface_get_width(s);
        png.height = cairo_image_surface_get_height(s);
        // Rows in a cairo surface may be padded, so each one is found through the stride in bytes
        // and then read as 32-bit words.
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x)
                png.pixels.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x]);
    }
    cairo_surface_destroy(s);
    return png;
}

// Draws three lines at known places and looks for ink on them and for blank paper around them, in
// both colour schemes. The short line at y 40 breaks the symmetry, so a picture turned upside down
// or mirrored would fail.
TEST(ExportPng, PixelsLieOnTheLines) {
    TempDir dir("cliexport");
    zx::Drawing d;
    d.appendLine(10, 25, 90, 25);  // across the middle
    d.appendLine(50, 5, 50, 45);   // down the middle
    d.appendLine(70, 40, 80, 40);
    writeDrawing(dir / "cross.PIC", d);
    // 100 by 50 world units on 1 inch at 200 dpi: two pixels a unit, y upwards.
    for (const char* scheme : {"paper", "screen"}) {
        const clitest::ProgramRun r = runCli({"export", "cross.PIC", "-o", "c.png", "--area", "0,0,100,50",
                                              "--width", "1in", "--dpi", "200", "--colours", scheme},
                                             dir.path());
        ASSERT_EQ(r.code, 0) << r.err;
        const Png png = readPng(dir / "c.png");
        ASSERT_EQ(png.width, 200);
        ASSERT_EQ(png.height, 100);
        const bool paper = std::string(scheme) == "paper";
        // Ink is dark on paper and light on the screen scheme, so the test turns round with it and
        // the same pixel positions serve both.
        auto ink = [&](int x, int y) { return paper ? png.grey(x, y) < 128 : png.grey(x, y) > 127; };
        // World (x, y) covers pixels 2x - 1 .. 2x, rows 100 - 2y - 1 .. 100 - 2y.
        EXPECT_TRUE(ink(40, 49) && ink(40, 50)) << scheme << ": the line at y 25";
        EXPECT_TRUE(ink(99, 20) && ink(100, 20)) << scheme << ": the line at x 50";
        EXPECT_TRUE(ink(150, 20) && ink(150, 19)) << scheme << ": the line at y 40";
        // Some of these lie beside a line and others just past an end: pixel 130 on row 19 is
        // world x 65, short of the line that starts at 70, and pixel 190 on row 50 is x 95, past
        // the end at 90.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{
                 {40, 40}, {40, 60}, {90, 20}, {110, 80}, {150, 30}, {5, 50}, {190, 50}, {130, 19}})
            EXPECT_FALSE(ink(x, y)) << scheme << ": nothing drawn at pixel " << x << "," << y;
        EXPECT_EQ(png.at(0, 0), paper ? 0xffffffu : 0x000000u) << scheme;
    }
}

// The PNG's header: bit depth and colour type (IHDR), and the palette's colours (PLTE), if any.
struct PngHeader {
    // The colour type starts at -1 because 0 is a real value, plain greyscale; a file without an
    // IHDR chunk is thus not mistaken for a grey one.
    int bitDepth = 0, colourType = -1;
    std::vector<uint32_t> palette;
};

// Reads the chunks from the raw bytes, because cairo turns pixels into its own format on loading
// and the stored depth and palette would be lost.
PngHeader pngHeader(const std::vector<uint8_t>& b) {
    PngHeader h;
    auto big32 = [&b](size_t at) {
        return static_cast<uint32_t>(b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]);
    };
    // Chunks start after the 8-byte signature. Each has a 4-byte length, a 4-byte type, its data
    // and a 4-byte checksum, so 12 bytes must remain before the length and type are read.
    for (size_t at = 8; at + 12 <= b.size();) {
        const uint32_t n = big32(at);
        const std::string type(b.begin() + static_cast<long>(at) + 4, b.begin() + static_cast<long>(at) + 8);
        // A chunk that claims more data than the file holds ends the walk, before its contents are
        // touched.
        if (at + 12 + n > b.size()) break;
        if (type == "IHDR") {
            // The data starts 8 bytes into the chunk, and in IHDR the width and height take the
            // first 8 of it, which puts the depth at 16 and the colour type at 17. With the chunk
            // at byte 8 these are bytes 24 and 25 of the file, and the next chunk starts at 8 + 12
            // + 13 = 33.
            h.bitDepth = b[at + 16];
            h.colourType = b[at + 17];
        } else if (type == "PLTE") {
            // Takes whole red, green, blue triples; one or two bytes left over at the end are
            // ignored.
            for (size_t i = 0; i + 3 <= n; i += 3)
                h.palette.push_back(
                    static_cast<uint32_t>(b[at + 8 + i] << 16 | b[at + 9 + i] << 8 | b[at + 10 + i]));
        }
        at += 12 + n;
    }
    return h;
}

// A picture of nothing but the two colours is a 1-bit palette PNG of those two, paper first;
// --antialias gives the grey edges of an 8-bit PNG, in one channel for greys, else RGB.
TEST(ExportPng, TwoColoursUnlessAntialiased) {
    TempDir dir("cliexport");
    struct Case {
        std::vector<std::string> args;
        int bitDepth, colourType;
        std::vector<uint32_t> palette;
        bool shades;  // pixels between the two colours
    };
    // Colour type 3 is a palette and 0 is greyscale. The palette is compared in order, so the
    // background must come first and the line colour second.
    const Case cases[] = {
        {{}, 1, 3, {0xffffff, 0x000000}, false},
        {{"--colours", "screen"}, 1, 3, {0x000000, 0xffffff}, false},
        {{"--antialias"}, 8, 0, {}, true},
        {{"--antialias", "--colours", "screen"}, 8, 0, {}, true},
    };
    // Kept in the order of the cases, so that the first can be compared with the third after the
    // loop: the same picture in the same colours, without and with antialiasing.
    std::vector<size_t> sizes;
    for (const Case& c : cases) {
        std::vector<std::string> args = {"export", kExample, "-o", "a.png", "--dpi", "300"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const std::string name = c.args.empty() ? "default" : c.args.back();
        const clitest::ProgramRun r = runCli(args, dir.path());
        ASSERT_EQ(r.code, 0) << name << ": " << r.err;
        const std::vector<uint8_t> bytes = readBytes(dir / "a.png");
        sizes.push_back(bytes.size());
        const PngHeader h = pngHeader(bytes);
        EXPECT_EQ(h.bitDepth, c.bitDepth) << name;
        EXPECT_EQ(h.colourType, c.colourType) << name;
        EXPECT_EQ(h.palette, c.palette) << name;
        const Png png = readPng(dir / "a.png");
        ASSERT_GT(png.width, 0) << name;
        long between = 0, ink = 0;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                between += png.grey(x, y) > 0 && png.grey(x, y) < 255;
                // The line colour is the palette's last entry. The check for an empty palette
                // comes first because back() may not be called on an empty vector.
                ink += !c.palette.empty() && png.at(x, y) == c.palette.back();
            }
        EXPECT_EQ(between > 0, c.shades) << name;
        if (!c.shades) {
            EXPECT_GT(ink, 10000) << name;
        }
    }
    EXPECT_LT(sizes[0] * 2, sizes[2]) << "two colours take far fewer bytes";
}

// Without antialiasing a line thinner than a pixel still inks a pixel in every column it
// crosses, and a dot (a segment of no length) at least one pixel, wherever they lie.
TEST(ExportPng, ThinLinesAndDotsKeepTheirPixels) {
    // Moves the line and the dot through four positions within a pixel, since a thin stroke could
    // slip between pixel centres at one position and be caught at another.
    for (const double offset : {0.0, 0.25, 0.5, 0.75}) {
        cli::PictureSpec spec;
        spec.format = cli::findPictureFormat("png");
        spec.widthPoints = 72;
        spec.heightPoints = 36;
        spec.dpi = 100;
        spec.lineWidthPoints = 0.1;  // a seventh of a pixel
        // 72 points at 100 dpi make 100 pixels, so a pixel is 0.72 points, and a coordinate of n *
        // px lies n pixels from the edge.
        const double px = 0.72;      // points a pixel
        const double y = (20 + offset) * px, dotX = (60 + offset) * px, dotY = (5 + offset) * px;
        std::string bytes, error;
        ASSERT_TRUE(cli::renderPicture(spec, {{0, y, 72, y + 3 * px}, {dotX, dotY, dotX, dotY}}, bytes, error))
            << error;
        TempDir dir("cliexport");
        zxtest::writeText(dir / "t.png", bytes);
        const Png png = readPng(dir / "t.png");
        ASSERT_EQ(png.width, 100);
        for (int x = 0; x < 100; ++x) {
            int inked = 0;
            // The line falls three pixels over the width, from row 20 to row 23 plus the offset,
            // so rows 15 to 29 hold the whole of it. The dot near row 5 stays out of this count.
            for (int row = 15; row < 30; ++row) inked += png.grey(x, row) == 0;
            EXPECT_GE(inked, 1) << "column " << x << ", offset " << offset;
            // The line drops only 0.03 rows in a column and so crosses at most one row boundary
            // there. Two inked pixels are the most a thin line needs.
            EXPECT_LE(inked, 2) << "column " << x << ", offset " << offset;
        }
        int dot = 0;
        for (int row = 0; row < 10; ++row)
            for (int x = 55; x < 65; ++x) dot += png.grey(x, row) == 0;
        EXPECT_GE(dot, 1) << "offset " << offset;
        // A dot on a corner between pixels may ink the 2 by 2 block around it, but no more.
        EXPECT_LE(dot, 4) << "offset " << offset;
    }
}

// Colours that are no greys: antialiased, the RGB path of the PNG writer; else a palette.
TEST(ExportPng, ColouredPicture) {
    // Both modes must give the same pure colours away from the edges; what differs is the way they
    // are stored, colour type 2 for RGB and 3 for a palette.
    for (const bool antialias : {true, false}) {
        TempDir dir("cliexport");
        cli::PictureSpec spec;
        spec.format = cli::findPictureFormat("png");
        spec.widthPoints = 72;
        spec.heightPoints = 36;
        spec.dpi = 100;
        spec.foreground = 0xff0000;
        spec.background = 0x0000aa;
        spec.lineWidthPoints = 2;
        spec.antialias = antialias;
        std::string bytes, error;
        ASSERT_TRUE(cli::renderPicture(spec, {{0, 18, 72, 18}}, bytes, error)) << error;
        zxtest::writeText(dir / "c.png", bytes);
        EXPECT_EQ(pngHeader(std::vector<uint8_t>(bytes.begin(), bytes.end())).colourType, antialias ? 2 : 3);
        const Png png = readPng(dir / "c.png");
        ASSERT_EQ(png.width, 100);
        ASSERT_EQ(png.height, 50);
        // The line is 2 / 0.72, about 2.8 pixels, thick and centred on row 25, so it spans roughly
        // 23.6 to 26.4. Row 24 lies wholly inside and has the full line colour even with soft
        // edges, while rows 5 and 45 are far outside.
        EXPECT_EQ(png.at(50, 24), 0xff0000u) << antialias;
        EXPECT_EQ(png.at(50, 5), 0x0000aau) << antialias;
        EXPECT_EQ(png.at(50, 45), 0x0000aau) << antialias;
    }
}

TEST(ExportPng, WidthTimesDpi) {
    TempDir dir("cliexport");
    // Each width is the length in inches times the dpi: 254mm is 10in, so 1000 pixels at 100 dpi.
    // The last case gives no --dpi, and 2in making 300 pixels pins the default at 150.
    const struct {
        std::vector<std::string> args;
        int width;
    } cases[] = {{{"--width", "8in", "--dpi", "150"}, 1200},
                 {{"--width", "254mm", "--dpi", "100"}, 1000},
                 {{"--width", "2.54cm", "--dpi", "300"}, 300},
                 {{"--width", "144pt"}, 300}};
    for (const auto& c : cases) {
        std::vector<std::string> args = {"export", kExample, "-o", "w.png", "--area", "0,0,400,100"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ASSERT_EQ(runCli(args, dir.path()).code, 0);
        const Png png = readPng(dir / "w.png");
        EXPECT_EQ(png.width, c.width) << c.args[1];
        // The area is four times as wide as it is high, and the widths divide by 4 exactly, so no
        // rounding enters here.
        EXPECT_EQ(png.height, c.width / 4) << c.args[1];
    }
}

// --size fits the picture into a square of that many pixels, as a thumbnail is asked for.
TEST(ExportPng, SizeIsTheLongerSide) {
    TempDir dir("cliexport");
    // The last two cases are about rounding. A 999 by 1 area at size 1 would be a thousandth of a
    // pixel high and is raised to 1; 200 by 100 at size 1001 gives 500.5, which becomes 501.
    const struct {
        const char* area;
        const char* size;
        int width, height;
    } cases[] = {{"0,0,400,100", "128", 128, 32},
                 {"0,0,100,400", "128", 32, 128},
                 {"0,0,300,300", "256", 256, 256},
                 {"0,0,999,1", "1", 1, 1},
                 {"0,0,200,100", "1001", 1001, 501}};
    for (const auto& c : cases) {
        const clitest::ProgramRun r = runCli(
            {"export", kExample, "-o", "s.png", "--area", c.area, "--size", c.size}, dir.path());
        ASSERT_EQ(r.code, 0) << r.err;
        const Png png = readPng(dir / "s.png");
        EXPECT_EQ(png.width, c.width) << c.area << " " << c.size;
        EXPECT_EQ(png.height, c.height) << c.area << " " << c.size;
    }
}

// ---------------------------------------------------------------- PDF

std::string pdfinfo(const std::string& path) {
    std::string out;
    // Error output is joined to the normal output, so when the tool is absent or rejects the file,
    // its complaint appears in the failing test's message.
    FILE* p = popen(("pdfinfo '" + path + "' 2>&1").c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
    return out;
}

TEST(ExportPdf, OnePageOfTheAskedSize) {
    TempDir dir("cliexport");
    // A page is 72 points to the inch, and its height follows the area: 10in is 720, and 400 / 800
    // of that is 360. The output name ends in .out, so the format must come from --format and not
    // from the extension.
    const struct {
        std::string width, area;
        std::string size;  // pdfinfo's "Page size:" line
    } cases[] = {
        {"10in", "0,0,800,400", "720 x 360 pts"},
        {"250mm", "100,100,600,600", "708.661 x 708.661 pts"},
        {"3in", "0,0,300,900", "216 x 648 pts"},
    };
    for (const auto& c : cases) {
        const clitest::ProgramRun r = runCli(
            {"export", kExample, "--format", "pdf", "-o", "page.out", "--width", c.width, "--area", c.area},
            dir.path());
        ASSERT_EQ(r.code, 0) << r.err;
        const std::string info = pdfinfo(dir / "page.out");
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        EXPECT_NE(info.find("Page size:       " + c.size), std::string::npos) << info;
    }
}

// ---------------------------------------------------------------- the command line

TEST(ExportProgram, ManyDrawingsADamagedOneAndProgressOnATerminal) {
    TempDir dir("cliexport");
    fs::copy_file(kExample, dir / "A.PIC");
    fs::copy_file(kExample, dir / "C.PIC");
    // The length is that of a real drawing, so the file gets past the length check and fails on
    // its contents: bytes of 0xff read as a count of -1.
    zxtest::writeBytes(dir / "B.PIC", std::vector<uint8_t>(22014, 0xff));
    fs::create_directory(dir / "out");
    // The damaged drawing would write to this name. The old text must still be there afterwards,
    // which shows that a failed export does not empty or remove an existing file.
    zxtest::writeText(dir / "out/B.png", "an older picture");
    const clitest::ProgramRun r = runCli({"export", "-o", "out", "--format", "png", "A.PIC", "B.PIC", "C.PIC"},
                                         dir.path());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "zeltorix-cli: B.PIC: damaged drawing: line count -1 lies outside 0 to 1000\n")
        << "no progress lines without a terminal";
    EXPECT_EQ(readPng(dir / "out/A.png").width, 1200);
    EXPECT_EQ(readPng(dir / "out/C.png").width, 1200);
    EXPECT_EQ(readText(dir / "out/B.png"), "an older picture");

    // On a terminal: one progress line, rewritten as the drawings are done, the count as wide
    // as the total; a message goes above it, and the last line stays.
    for (const char* jobs : {"1", "3"}) {
        // The script tool runs the program under a pseudo-terminal, so that it sees a terminal and
        // prints progress, and passes on its exit code. The terminal turns each newline into a
        // carriage return and newline, hence the \r\n in the texts expected below.
        const std::string cmd = "cd '" + dir.path() + "' && script -qec \"'" + clitest::cliProgram() +
                                "' export -j " + jobs +
                                " -o pics/ A.PIC B.PIC C.PIC A.PIC C.PIC A.PIC C.PIC A.PIC C.PIC C.PIC\" " +
                                "/dev/null > tty.txt 2>&1";
        EXPECT_NE(std::system(cmd.c_str()), 0);
        const std::string tty = readText(dir / "tty.txt");
        // The first place where a line is wiped before any new text is just ahead of the error
        // message, so what comes earlier must be the first progress line alone. The count is
        // padded to the width of 10.
        EXPECT_EQ(tty.substr(0, tty.find("\r\x1b[K")), "\r[ 1/10] A.PIC\x1b[K") << jobs;
        EXPECT_NE(
            tty.find("\r\x1b[Kzeltorix-cli: B.PIC: damaged drawing: line count -1 lies outside 0 to 1000\r\n"
                     "[ 2/10] B.PIC\x1b[K\r[ 3/10] C.PIC\x1b[K"),
            std::string::npos)
            << jobs << ": " << tty;
        EXPECT_EQ(tty.substr(tty.find("\r[10/10]")), "\r[10/10] C.PIC\x1b[K\r\n") << jobs;
        EXPECT_TRUE(fs::exists(dir / "pics/C.svg"));
        // Cleared so that the second round cannot find the pictures of the first.
        fs::remove_all(dir / "pics");
    }

    // Beside the drawing when no output is given.
    ASSERT_EQ(runCli({"export", "A.PIC", "--format", "pdf"}, dir.path()).code, 0);
    EXPECT_NE(pdfinfo(dir / "A.pdf").find("Pages:           1\n"), std::string::npos);
}

// Many drawings at once give the files and the messages, in the order of the drawings, of
// one at a time: drawings that cannot be read, and drawings that write the same file (the
// last given wins, or stays unwritten when it fails).
TEST(ExportProgram, AtOnceAsOneAtATime) {
    // Compares runs with 2, 7, 5 and the default number of jobs against a run with one. Large and
    // small drawings alternate, so jobs running side by side are likely to finish out of order,
    // and messages or files that followed the finishing order would show up as a difference.
    TempDir dir("cliexport");
    zx::Drawing small;
    small.appendLine(10, 10, 200, 150);
    std::vector<std::string> inputs;
    fs::create_directory(dir / "in");
    fs::create_directory(dir / "other");
    for (int i = 0; i < 40; ++i) {
        const std::string name = "in/D" + std::to_string(i) + ".PIC";
        if (i % 2 == 0)
            fs::copy_file(kExample, dir / name);
        else
            writeDrawing(dir / name, small);
        inputs.push_back(name);
        if (i == 7) inputs.push_back("in/missing.PIC");
        if (i == 13) {
            zxtest::writeBytes(dir / "in/damaged.PIC", std::vector<uint8_t>(100, 1));
            inputs.push_back("in/damaged.PIC");
        }
    }
    // One target for several drawings: in/D3 then other/D3 (good); in/D5 then other/D5 (damaged).
    writeDrawing(dir / "other/D3.PIC", small);
    zxtest::writeBytes(dir / "other/D5.PIC", std::vector<uint8_t>(22014, 0xff));
    // Both extra drawings come after the one they share a name with. Position 20 lies well past
    // in/D3 at 3, and other/D5 goes last of all, so its message is expected last.
    inputs.insert(inputs.begin() + 20, "other/D3.PIC");
    inputs.push_back("other/D5.PIC");

    struct Result {
        int code;
        std::string err;
        std::map<std::string, std::vector<uint8_t>> files;
    };
    const auto exportWith = [&](const std::vector<std::string>& jobs, const std::string& format) {
        // Starts from no output directory, so the files gathered below were written by this run
        // and not left by an earlier one.
        fs::remove_all(dir / "out");
        std::vector<std::string> args = {"export", "-o", "out/", "--format", format};
        args.insert(args.end(), jobs.begin(), jobs.end());
        args.insert(args.end(), inputs.begin(), inputs.end());
        const clitest::ProgramRun r = runCli(args, dir.path());
        Result result{r.code, r.err, {}};
        for (const auto& e : fs::directory_iterator(dir / "out"))
            result.files[e.path().filename().string()] = readBytes(e.path().string());
        return result;
    };
    for (const std::string format : {"svg", "png"}) {
        const Result one = exportWith({"-j", "1"}, format);
        EXPECT_EQ(one.code, 1);
        // Of the 44 inputs, the missing and the damaged one give no picture, and the two from
        // other share their names with D3 and D5, which leaves D0 to D39.
        EXPECT_EQ(one.files.size(), 40u) << format;
        EXPECT_EQ(one.err,
                  "zeltorix-cli: in/missing.PIC: no such file\n"
                  "zeltorix-cli: in/damaged.PIC: damaged drawing: 100 bytes long, a drawing holds 22014\n"
                  "zeltorix-cli: other/D5.PIC: damaged drawing: line count -1 lies outside 0 to 1000\n")
            << format;
        // Two runs with one job must agree first; if the bytes changed from run to run, comparing
        // different job counts would mean nothing.
        EXPECT_EQ(one.files.at("D3." + format), exportWith({"-j", "1"}, format).files.at("D3." + format));
        for (const std::vector<std::string>& jobs :
             std::vector<std::vector<std::string>>{{"-j", "2"}, {"-j", "7"}, {}}) {
            const Result many = exportWith(jobs, format);
            const std::string name = jobs.empty() ? "default" : jobs[1];
            EXPECT_EQ(many.code, one.code) << name;
            EXPECT_EQ(many.err, one.err) << name;
            // Compared inside EXPECT_TRUE, because EXPECT_EQ would print the contents of both maps
            // when they differ.
            EXPECT_TRUE(many.files == one.files) << name << " " << format;
        }
    }
    // other/D3 was given last for D3.svg: its picture, not in/D3's.
    const Result one = exportWith({"-j", "5"}, "svg");
    ASSERT_EQ(runCli({"export", "other/D3.PIC", "-o", "alone.svg"}, dir.path()).code, 0);
    EXPECT_EQ(one.files.at("D3.svg"), readBytes(dir / "alone.svg"));
    ASSERT_EQ(runCli({"export", "in/D5.PIC", "-o", "alone.svg"}, dir.path()).code, 0);
    // The later other/D5 fails, and that must neither remove nor spoil the picture made from
    // in/D5.
    EXPECT_EQ(one.files.at("D5.svg"), readBytes(dir / "alone.svg"));
}

// A command line that is wrong in itself ends with code 2, while a well-formed one whose picture
// cannot be made ends with code 1, as in the checks after the loop. The limits are probed just
// outside the range: 0 and 1025 jobs, 0 and 32768 pixels, 10001in.
TEST(ExportProgram, UsageErrors) {
    TempDir dir("cliexport");
    fs::copy_file(kExample, dir / "A.PIC");
    const struct {
        std::vector<std::string> args;
        std::string first;
    } cases[] = {
        {{"export"}, "zeltorix-cli: export: no drawing given"},
        {{"export", "A.PIC", "--format", "gif"},
         "zeltorix-cli: export: unknown --format 'gif' (svg, pdf or png)"},
        {{"export", "A.PIC", "-o", "a.gif"},
         "zeltorix-cli: export: a.gif: give the picture's extension (.svg, .pdf, .png) or --format"},
        {{"export", "A.PIC", "A.PIC", "-o", "a.svg"},
         "zeltorix-cli: export: several drawings need -o DIRECTORY"},
        {{"export", "A.PIC", "--width", "10"},
         "zeltorix-cli: export: a length is a positive number with its unit (10in, 250mm, 25cm, 720pt), not "
         "'10'"},
        {{"export", "A.PIC", "--width", "-3in"},
         "zeltorix-cli: export: a length is a positive number with its unit (10in, 250mm, 25cm, 720pt), not "
         "'-3in'"},
        {{"export", "A.PIC", "--width", "99999999999999999999mm"},
         "zeltorix-cli: export: a length is at most 10000in (254 m), not '99999999999999999999mm'"},
        {{"export", "A.PIC", "--width", "10001in"},
         "zeltorix-cli: export: a length is at most 10000in (254 m), not '10001in'"},
        {{"export", "A.PIC", "--dpi", "0"}, "zeltorix-cli: export: --dpi needs a positive number, not '0'"},
        {{"export", "A.PIC", "--dpi", "0x96"},
         "zeltorix-cli: export: --dpi needs a positive number, not '0x96'"},
        {{"export", "A.PIC", "--dpi", "nan"}, "zeltorix-cli: export: --dpi needs a positive number, not 'nan'"},
        {{"export", "A.PIC", "-j", "0"},
         "zeltorix-cli: export: -j needs a number of jobs from 1 to 1024, not '0'"},
        {{"export", "A.PIC", "--jobs", "2x"},
         "zeltorix-cli: export: -j needs a number of jobs from 1 to 1024, not '2x'"},
        {{"export", "A.PIC", "-j", "1025"},
         "zeltorix-cli: export: -j needs a number of jobs from 1 to 1024, not '1025'"},
        {{"export", "A.PIC", "--area", "1,2,3"},
         "zeltorix-cli: export: --area needs four whole numbers X1,Y1,X2,Y2 (world units), not '1,2,3'"},
        {{"export", "A.PIC", "--colours", "sepia"},
         "zeltorix-cli: export: unknown --colours 'sepia' (paper or screen)"},
        {{"export", "A.PIC", "--dpii", "3"}, "zeltorix-cli: export: unknown option --dpii"},
        {{"export", "A.PIC", "-o", "a.png", "--size", "0"},
         "zeltorix-cli: export: --size needs a whole number of pixels from 1 to 32767, not '0'"},
        {{"export", "A.PIC", "-o", "a.png", "--size", "32768"},
         "zeltorix-cli: export: --size needs a whole number of pixels from 1 to 32767, not '32768'"},
        {{"export", "A.PIC", "-o", "a.png", "--size", "12px"},
         "zeltorix-cli: export: --size needs a whole number of pixels from 1 to 32767, not '12px'"},
        {{"export", "A.PIC", "-o", "a.png", "--size", "64", "--dpi", "10"},
         "zeltorix-cli: export: --size takes the place of --width and --dpi"},
        {{"export", "A.PIC", "-o", "a.svg", "--size", "64"}, "zeltorix-cli: export: --size is for PNG pictures"},
    };
    for (const auto& c : cases) {
        const clitest::ProgramRun r = runCli(c.args, dir.path());
        EXPECT_EQ(r.code, 2) << c.first;
        // Only the first line is compared, so further lines of output do not matter. When there is
        // no newline, find gives npos and the whole text is taken.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.first);
    }
    // Each option is valid alone, but 100 * 600 = 60000 pixels is over the limit of 32767, which
    // shows only once the two are multiplied.
    const clitest::ProgramRun huge = runCli(
        {"export", "A.PIC", "-o", "h.png", "--width", "100in", "--dpi", "600"}, dir.path());
    EXPECT_EQ(huge.code, 1);
    EXPECT_NE(huge.err.find("is too large (at most 32767 a side): lower --width or --dpi"), std::string::npos)
        << huge.err;
    // A size past any int is named as the size it is, not as what an overflow makes of it.
    const clitest::ProgramRun wide = runCli(
        {"export", "A.PIC", "-o", "w.png", "--width", "10000in", "--dpi", "1e300"}, dir.path());
    EXPECT_EQ(wide.code, 1);
    EXPECT_EQ(wide.err.find("a PNG of 1 by 1 pixels"), std::string::npos) << wide.err;
    EXPECT_NE(wide.err.find("is too large (at most 32767 a side)"), std::string::npos) << wide.err;
    const clitest::ProgramRun font = runCli({"export", "A.PIC", "--font", "missing"}, dir.path());
    EXPECT_EQ(font.code, 1);
    EXPECT_EQ(font.err.find("zeltorix-cli: font missing.fon not found"), 0u) << font.err;
    // Several of the commands above give no output name and would write A.svg beside the drawing,
    // so its absence shows that they stopped before writing.
    EXPECT_FALSE(fs::exists(dir / "A.svg"));
}

TEST(ExportProgram, LibraryAndFontGivenAsFiles) {
    TempDir dir("cliexport");
    fs::copy_file(kExample, dir / "A.PIC");
    // A library whose slots are all empty draws no symbols: fewer segments.
    zxtest::writeBytes(dir / "blank.sym", std::vector<uint8_t>(271 * 50, 0));
    // Both runs name the same area. Left to the default, it would follow what is drawn and could
    // change once the symbols are gone.
    ASSERT_EQ(runCli({"export", "A.PIC", "-o", "full.svg", "--area", "0,0,999,999"}, dir.path()).code, 0);
    ASSERT_EQ(runCli({"export", "A.PIC", "-o", "bare.svg", "--area", "0,0,999,999", "--library", "blank.sym",
                      "--font", dataFile("linechar.fon")},
                     dir.path())
                  .code,
              0);
    const zx::Drawing d = readDrawing(kExample);
    const size_t full = parseSvg(readText(dir / "full.svg")).segs.size();
    const size_t bare = parseSvg(readText(dir / "bare.svg")).segs.size();
    size_t symbolLines = 0;
    zx::SymbolLibrary lib;
    ASSERT_TRUE(zx::readLibraryFile(dataFile("electron.sym"), lib));
    // Items are counted from 1, and a placement's symbol number is the index of its slot in the
    // library. Each placement adds its slot's line count, so a symbol used three times counts
    // three times.
    for (int i = 1; i <= d.symbolCount(); ++i)
        symbolLines += static_cast<size_t>(lib.slots[d.symbol(i).symbol].lineCount);
    // Lines and labels are the same in both pictures and cancel out, provided the font given as a
    // file is the default one. The sum also needs one segment for each symbol line, with none lost
    // to clipping, hence the wide area.
    EXPECT_EQ(full - bare, symbolLines);
}

}  // namespace
