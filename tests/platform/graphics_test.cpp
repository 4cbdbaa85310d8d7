// The graphics layer: modes and drivers, colours, viewport, lines with clipping and XOR,
// rectangles, text and screen blocks.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using plat::Graphics;
using plat::Screen;

// A screen opened on the given driver and mode with every driver registered.
struct Opened {
    // screen has to stay declared above g: members are built in declaration order, and g is
    // constructed from screen.
    Screen screen;
    Graphics g{screen};
    // The defaults open a 640 by 350 screen with 16 colours. Tests that write Opened o; rely on
    // that wherever they use 639, 349 or colour 15 as literals.
    explicit Opened(int driver = plat::kVGA, int mode = 1) {
        for (auto image : {plat::kDriverCGA, plat::kDriverEGAVGA, plat::kDriverHerc, plat::kDriverPC3270})
            EXPECT_GE(g.registerDriver(image), 0);
        // initGraph takes variables and can write to them (a failed opening leaves a negative
        // driver number), so it gets local copies.
        int d = driver, m = mode;
        g.initGraph(d, m, "");
        // The fatal ASSERT macros return from the enclosing function and cannot be used in a
        // constructor. A failed opening is therefore recorded here, and the test body still runs.
        EXPECT_EQ(g.graphResult(), plat::grOk);
    }
    // Reads the frame buffer directly in screen coordinates, whereas g.getPixel counts from the
    // viewport's corner. Under a viewport at (100, 50), px(103, 50) and getPixel(3, 0) are the
    // same pixel.
    uint8_t px(int x, int y) const { return screen.fb.at(x, y); }
    // Collects the pixels into an ordered set, so comparisons ignore the order of drawing. A pixel
    // painted in colour 0 counts as unlit, and a pixel painted twice shows up once, so double
    // drawing has to be caught with XOR mode instead.
    std::set<std::pair<int, int>> lit() const {
        std::set<std::pair<int, int>> s;
        for (int y = 0; y < screen.fb.height; ++y)
            for (int x = 0; x < screen.fb.width; ++x)
                if (px(x, y) != 0) s.insert({x, y});
        return s;
    }
    // Fills the screen with a repeatable pattern of every colour number.
    void scribble(unsigned seed) {
        std::mt19937 rng(seed);
        // Writes past the viewport and the write mode, straight into the buffer. The range 0 to 15
        // suits 16-colour modes only; a test in a mode with fewer colours has to fill the buffer
        // with its own limit.
        for (uint8_t& p : screen.fb.pixels) p = static_cast<uint8_t>(rng() % 16);
    }
};

// ---- drivers and modes

TEST(GraphicsModes, DriversGiveTheirSizesAndColours) {
    struct Case {
        int driver, mode, width, height, maxColor;
    };
    const Case cases[] = {
        {plat::kCGA, 4, 640, 200, 1},     {plat::kMCGA, 4, 640, 200, 1},     {plat::kCGA, 0, 320, 200, 3},
        {plat::kEGA, 1, 640, 350, 15},    {plat::kEGA, 0, 640, 200, 15},     {plat::kEGA64, 1, 640, 350, 3},
        {plat::kEGAMono, 3, 640, 350, 1}, {plat::kHercMono, 0, 720, 348, 1}, {plat::kVGA, 0, 640, 200, 15},
        {plat::kVGA, 1, 640, 350, 15},    {plat::kVGA, 2, 640, 480, 15},     {plat::kPC3270, 0, 720, 350, 1},
    };
    // A new Opened per row keeps a mode from inheriting anything from the one before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "driver " << c.driver << " mode " << c.mode);
        Opened o(c.driver, c.mode);
        EXPECT_EQ(o.g.getDriver(), c.driver);
        EXPECT_EQ(o.g.getGraphMode(), c.mode);
        EXPECT_EQ(o.g.getMaxX(), c.width - 1);
        EXPECT_EQ(o.g.getMaxY(), c.height - 1);
        EXPECT_EQ(o.g.getMaxColor(), c.maxColor);
        // Opening selects the highest colour number for drawing. Many tests below draw without
        // calling setColor and count on this.
        EXPECT_EQ(o.g.getColor(), c.maxColor);
        EXPECT_FALSE(o.screen.textMode);
        EXPECT_TRUE(o.g.isOpen());
        // The buffer holds one byte per pixel whatever the number of colours, so 640 by 350 needs
        // 224000 entries even in a two-colour mode.
        EXPECT_EQ(o.screen.fb.pixels.size(), static_cast<size_t>(c.width * c.height));
    }
}

TEST(GraphicsModes, DetectChoosesVga) {
    // Mode 0 on this driver would be 640 by 200, so the 349 expected below shows that detection
    // replaces the requested mode as well as the driver.
    Opened o(plat::kDetect, 0);
    EXPECT_EQ(o.g.getDriver(), plat::kVGA);
    EXPECT_EQ(o.g.getMaxX(), 639);
    EXPECT_EQ(o.g.getMaxY(), 349);
}

TEST(GraphicsModes, OpeningFailsWithAPrintableMessage) {
    struct Case {
        int driver, mode;
        bool registerAll;
    };
    // The rows fail for different reasons: drivers that do not open although every image is
    // registered, a mode number the driver lacks, driver numbers outside the supported ones, and a
    // usable driver whose image was left out.
    const Case cases[] = {
        {plat::kIBM8514, 0, true},   {plat::kATT400, 0, true},
        {plat::kEGA, 7, true},       {11, 0, true},
        {plat::kHercMono, 0, false}, {-3, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "driver " << c.driver << " mode " << c.mode);
        Screen screen;
        Graphics g(screen);
        if (c.registerAll) {
            for (auto image : {plat::kDriverCGA, plat::kDriverEGAVGA, plat::kDriverHerc, plat::kDriverPC3270})
                g.registerDriver(image);
        } else {
            g.registerDriver(plat::kDriverEGAVGA);
        }
        int d = c.driver, m = c.mode;
        g.initGraph(d, m, "");
        // Kept in a variable because reading clears the stored result; the message lookup further
        // down still needs the code.
        const int r = g.graphResult();
        EXPECT_LT(r, 0);
        // The failure is also written back into the driver variable, so a caller can notice it
        // without asking for the result.
        EXPECT_LT(d, 0);
        EXPECT_FALSE(g.isOpen());
        EXPECT_TRUE(screen.textMode);
        EXPECT_EQ(g.graphResult(), plat::grOk);  // the result is read once
        const std::string msg = Graphics::graphErrorMsg(r);
        EXPECT_FALSE(msg.empty());
    }
}

TEST(GraphicsModes, EveryResultCodeHasAPrintableMessage) {
    std::set<std::string> seen;
    for (int code = -20; code <= 0; ++code) {
        const std::string msg = Graphics::graphErrorMsg(code);
        ASSERT_FALSE(msg.empty()) << code;
        // isprint is undefined for negative values other than EOF, and plain char may be signed,
        // hence the cast.
        for (char c : msg) EXPECT_TRUE(std::isprint(static_cast<unsigned char>(c))) << code;
        seen.insert(msg);
    }
    EXPECT_EQ(Graphics::graphErrorMsg(plat::grOk), "No error");
    EXPECT_NE(Graphics::graphErrorMsg(plat::grInvalidDriver), Graphics::graphErrorMsg(plat::grInvalidMode));
}

TEST(GraphicsModes, SetGraphModeResetsTheState) {
    Opened o;
    // Each setting is first moved away from its default; otherwise the checks after setGraphMode
    // would pass even if nothing was reset.
    o.g.setViewPort(10, 10, 100, 100, true);
    o.g.setColor(3);
    o.g.setBkColor(2);
    o.g.setWriteMode(plat::kXorPut);
    o.g.setTextStyle(0, 0, 4);
    o.g.setPalette(15, 36);
    o.g.moveTo(30, 40);
    o.g.line(0, 0, 50, 50);
    // Going back to text this way keeps the driver open, so setGraphMode can follow directly.
    // After closeGraph the same call is refused with grNoInitGraph.
    o.g.restoreCrtMode();
    EXPECT_TRUE(o.screen.textMode);

    o.g.setGraphMode(1);
    EXPECT_FALSE(o.screen.textMode);
    const plat::ViewSettings v = o.g.getViewSettings();
    EXPECT_EQ(v.x1, 0);
    EXPECT_EQ(v.y1, 0);
    EXPECT_EQ(v.x2, 639);
    EXPECT_EQ(v.y2, 349);
    EXPECT_EQ(o.g.getColor(), 15);
    EXPECT_EQ(o.g.getBkColor(), 0);
    EXPECT_EQ(o.g.getX(), 0);
    EXPECT_EQ(o.g.getY(), 0);
    EXPECT_TRUE(o.lit().empty());
    EXPECT_EQ(o.screen.rgb[15], 0xFFFFFFu);
    EXPECT_EQ(o.screen.rgb[0], 0x000000u);
    // Two characters of 8 pixels at size 1. Had the size 4 set above survived, the width would be
    // 64.
    EXPECT_EQ(o.g.textWidth("ab"), 16);
    // Copy mode again: a line drawn twice stays.
    o.g.line(0, 5, 9, 5);
    o.g.line(0, 5, 9, 5);
    EXPECT_EQ(o.px(4, 5), 15);
}

TEST(GraphicsModes, ClosedGraphicsMustBeOpenedAgain) {
    Opened o;
    o.g.closeGraph();
    EXPECT_TRUE(o.screen.textMode);
    EXPECT_FALSE(o.g.isOpen());
    // With no driver open there is nothing to switch to: the call must report an error and leave
    // the screen in text mode until initGraph runs again.
    o.g.setGraphMode(1);
    EXPECT_EQ(o.g.graphResult(), plat::grNoInitGraph);
    EXPECT_TRUE(o.screen.textMode);
    int d = plat::kVGA, m = 1;
    o.g.initGraph(d, m, "");
    EXPECT_EQ(o.g.graphResult(), plat::grOk);
    EXPECT_FALSE(o.screen.textMode);
}

TEST(GraphicsModes, AnInvalidModeLeavesTheCurrentOne) {
    Opened o(plat::kHercMono, 0);
    o.g.putPixel(3, 3, 1);
    // The mode number has to be checked before anything is cleared or resized, since both the old
    // size and the pixel already drawn must survive the refusal.
    o.g.setGraphMode(2);
    EXPECT_EQ(o.g.graphResult(), plat::grInvalidMode);
    EXPECT_EQ(o.g.getMaxX(), 719);
    EXPECT_EQ(o.px(3, 3), 1);
}

// ---- colours

TEST(GraphicsColours, EgaValuesMapToRgb) {
    // In these six-bit values bits 0 to 2 add 0xAA to blue, green and red, and bits 3 to 5 add
    // 0x55 to the same channels. For example 20 is 16 + 4, a third of green plus two thirds of
    // red, which gives 0xAA5500; 57 is 56 + 1, grey 0x555555 with blue raised to 0xFF.
    const std::pair<int, uint32_t> cases[] = {
        {0, 0x000000},  {1, 0x0000AA},  {2, 0x00AA00},  {4, 0xAA0000},  {7, 0xAAAAAA},
        {20, 0xAA5500}, {56, 0x555555}, {57, 0x5555FF}, {62, 0xFFFF55}, {63, 0xFFFFFF},
    };
    for (const auto& [value, rgb] : cases) EXPECT_EQ(plat::egaColourRgb(value), rgb) << value;
}

TEST(GraphicsColours, DefaultPaletteAndRemapping) {
    Opened o;
    // The default palette is not simply entry n holding value n: entry 6 shows the colour of value
    // 20 and entry 8 that of value 56.
    EXPECT_EQ(o.screen.rgb[6], 0xAA5500u);  // brown
    EXPECT_EQ(o.screen.rgb[8], 0x555555u);
    EXPECT_EQ(o.screen.rgb[15], 0xFFFFFFu);
    const uint64_t before = o.screen.generation;
    // 3 is 2 + 1, green and blue at two thirds each, hence 0x00AAAA.
    o.g.setPalette(1, 3);
    EXPECT_EQ(o.screen.rgb[1], 0x00AAAAu);
    o.g.setPalette(15, 36);  // red 2/3 and red 1/3
    EXPECT_EQ(o.screen.rgb[15], 0xFF0000u);
    EXPECT_GT(o.screen.generation, before);
    // Entries run from 0 to 15, so 16 is the first index to be refused.
    o.g.setPalette(16, 3);
    EXPECT_EQ(o.g.graphResult(), plat::grError);
}

TEST(GraphicsColours, BackgroundColourShowsInColourZero) {
    struct Case {
        const char* name;
        int driver, mode, bk;
        uint32_t rgb0, rgb1;
    };
    // On VGA the background number picks a palette entry, whose colour is shown for pixel value 0
    // while entry 1 keeps its own. In the 640-wide CGA mode pixel value 0 stays black and the
    // chosen colour goes to value 1 instead.
    const Case cases[] = {
        {"VGA: a palette entry", plat::kVGA, 1, 1, 0x0000AA, 0x0000AA},
        {"VGA: brown entry", plat::kVGA, 1, 6, 0xAA5500, 0x0000AA},
        {"VGA: back to black", plat::kVGA, 1, 0, 0x000000, 0x0000AA},
        {"CGA 320: a CGA colour", plat::kCGA, 1, 9, 0x5555FF, 0x55FFFF},
        {"CGA 640: lit pixels instead", plat::kCGA, 4, 9, 0x000000, 0x5555FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opened o(c.driver, c.mode);
        o.g.setBkColor(c.bk);
        // The number passed in is what comes back, even in the mode where it recolours the lit
        // pixels and leaves colour 0 alone.
        EXPECT_EQ(o.g.getBkColor(), c.bk);
        EXPECT_EQ(o.screen.rgb[0], c.rgb0);
        EXPECT_EQ(o.screen.rgb[1], c.rgb1);
    }
}

TEST(GraphicsColours, FourColourEgaUsesItsPalette) {
    Opened o(plat::kEGA64, 1);
    EXPECT_EQ(o.screen.rgb[0], 0x000000u);
    EXPECT_EQ(o.screen.rgb[3], 0xFFFFFFu);
    o.g.setPalette(3, 20);
    EXPECT_EQ(o.screen.rgb[3], 0xAA5500u);
    // Only two bits of the number count in a four-colour mode: 15 & 3 is 3.
    o.g.setColor(15);
    EXPECT_EQ(o.g.getColor(), 3);
}

TEST(GraphicsColours, TwoColourCgaShowsLitPixelsInTheBackgroundColour) {
    Opened o(plat::kCGA, 4);
    EXPECT_EQ(o.screen.rgb[0], 0x000000u);
    EXPECT_EQ(o.screen.rgb[1], 0xFFFFFFu);
    o.g.setBkColor(1);
    EXPECT_EQ(o.screen.rgb[1], 0x0000AAu);
    EXPECT_EQ(o.screen.rgb[0], 0x000000u);
    o.g.setBkColor(14);
    EXPECT_EQ(o.screen.rgb[1], 0xFFFF55u);
    o.g.setPalette(1, 4);  // no palette in this mode
    EXPECT_EQ(o.g.graphResult(), plat::grError);
    // The refused palette call must leave the entry as the last background call set it.
    EXPECT_EQ(o.screen.rgb[1], 0xFFFF55u);
}

TEST(GraphicsColours, MonochromeModesShowBlackAndWhite) {
    for (const auto& [driver, mode] :
         {std::pair{plat::kHercMono, 0}, std::pair{plat::kEGAMono, 3}, std::pair{plat::kPC3270, 0}}) {
        Opened o(driver, mode);
        EXPECT_EQ(o.screen.rgb[0], 0x000000u);
        const uint32_t lit = o.screen.rgb[1];
        // Takes the blue, green and red bytes in turn. The bound of 0xD0 asks for a bright,
        // near-white colour without fixing the exact shade, so a driver may tint it slightly.
        for (int shift : {0, 8, 16}) EXPECT_GE((lit >> shift) & 0xFF, 0xD0u) << driver;
    }
}

TEST(GraphicsColours, ColourNumbersAreMaskedToTheMode) {
    Opened o(plat::kCGA, 4);
    // With two colours a single bit is kept, 15 & 1 = 1. The buffer must never receive a number
    // above the mode's maximum, as it serves as an index into the palette.
    o.g.putPixel(5, 5, 15);
    EXPECT_EQ(o.px(5, 5), 1);
    o.g.setColor(15);
    o.g.line(0, 0, 3, 0);
    EXPECT_EQ(o.px(2, 0), 1);
}

// ---- lines

TEST(GraphicsLines, ExactPixels) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        std::vector<std::pair<int, int>> pixels;
    };
    // Halves round away from the end with the smaller major coordinate. In "shallow" x = 1 gives y
    // = 0.5, drawn at 1; in "shallow rising" x = 1 gives 3.5, drawn at 3. Each reversed row lists
    // the same pixels as its forward row, so the result must not depend on which end is given
    // first.
    const Case cases[] = {
        {"horizontal", 2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {"horizontal reversed", 6, 3, 2, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {"vertical", 4, 1, 4, 4, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
        {"vertical reversed", 4, 4, 4, 1, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
        {"shallow", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {"shallow reversed", 4, 2, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {"shallow rising", 0, 4, 4, 2, {{0, 4}, {1, 3}, {2, 3}, {3, 2}, {4, 2}}},
        {"shallow rising reversed", 4, 2, 0, 4, {{0, 4}, {1, 3}, {2, 3}, {3, 2}, {4, 2}}},
        {"steep", 0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        {"steep reversed", 2, 5, 0, 0, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        {"steep leftwards", 5, 0, 3, 5, {{5, 0}, {5, 1}, {4, 2}, {4, 3}, {3, 4}, {3, 5}}},
        {"diagonal", 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"anti-diagonal", 4, 1, 1, 4, {{4, 1}, {3, 2}, {2, 3}, {1, 4}}},
        {"single point", 3, 3, 3, 3, {{3, 3}}},
        {"long shallow",
         0,
         0,
         10,
         1,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opened o;
        o.g.line(c.x1, c.y1, c.x2, c.y2);
        const std::set<std::pair<int, int>> want(c.pixels.begin(), c.pixels.end());
        EXPECT_EQ(o.lit(), want);
        // Both end points belong to the line, including when they coincide.
        EXPECT_EQ(o.px(c.x1, c.y1), 15);
        EXPECT_EQ(o.px(c.x2, c.y2), 15);
    }
}

TEST(GraphicsLines, RelativeToTheViewportAndMovingThePen) {
    Opened o;
    o.g.setViewPort(100, 50, 200, 150, true);
    EXPECT_EQ(o.g.getX(), 0);
    EXPECT_EQ(o.g.getY(), 0);
    o.g.setColor(5);
    o.g.line(0, 0, 3, 0);
    EXPECT_EQ(o.px(100, 50), 5);
    EXPECT_EQ(o.px(103, 50), 5);
    EXPECT_EQ(o.g.getPixel(3, 0), 5);
    o.g.moveTo(10, 10);
    // lineTo draws from the pen and leaves it at the target. Row 12 in the viewport is screen row
    // 62.
    o.g.lineTo(10, 12);
    EXPECT_EQ(o.g.getX(), 10);
    EXPECT_EQ(o.g.getY(), 12);
    EXPECT_EQ(o.px(110, 62), 5);
    // Relative to the pen at (10, 12): 10 - 4 = 6 and 12 + 3 = 15.
    o.g.moveRel(-4, 3);
    EXPECT_EQ(o.g.getX(), 6);
    EXPECT_EQ(o.g.getY(), 15);
}

// The pixels of the unclipped line, one per major-axis step, that fall inside the clip:
// step i of d is rounded to the nearest, halves towards the far end, from the end point with
// the smaller major coordinate. Only steps in the clip's major range can be visible.
std::set<std::pair<int, int>> expectedClipped(long long x1, long long y1, long long x2, long long y2,
                                              long long cx1, long long cy1, long long cx2, long long cy2) {
    // With end points across the whole int range, i and a can each come close to 2^32, so 2 * i *
    // a can reach about 2^65 and overflow 64 bits. __extension__ keeps pedantic builds from
    // warning about the non-standard type.
    __extension__ using i128 = __int128;
    std::set<std::pair<int, int>> out;
    // Exact diagonals count as x-major. From here on m is the coordinate that moves one pixel per
    // step and n the one that is rounded.
    const bool xMajor = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
    long long m0 = xMajor ? x1 : y1, n0 = xMajor ? y1 : x1, m1 = xMajor ? x2 : y2, n1 = xMajor ? y2 : x2;
    // Starting from the smaller major coordinate makes a line and its reverse round alike. Both
    // coordinates have to be swapped together or the slope would change sign.
    if (m0 > m1) {
        std::swap(m0, m1);
        std::swap(n0, n1);
    }
    const long long d = m1 - m0, a = std::llabs(n1 - n0), s = n1 >= n0 ? 1 : -1;
    // Cutting the range first keeps the loop to the clip's width or height; walking a full-range
    // line would take over four billion steps.
    const long long lo = std::max(m0, xMajor ? cx1 : cy1), hi = std::min(m1, xMajor ? cx2 : cy2);
    for (long long m = lo; m <= hi; ++m) {
        const long long i = m - m0;
        // Adding d before dividing by 2d rounds to the nearest with halves up, and the sign is
        // applied only afterwards, so falling and rising lines both round towards the far end. For
        // (0, 4) to (4, 2), d = 4 and a = 2: step 1 gives (4 + 4) / 8 = 1, so y = 4 - 1 = 3. A
        // single point has d = 0 and must skip the division.
        const long long f = d == 0 ? 0 : static_cast<long long>((i128{2} * i * a + d) / (i128{2} * d));
        const long long n = n0 + s * f;
        const long long x = xMajor ? m : n, y = xMajor ? n : m;
        // The minor coordinate can still lie outside the clip. Whatever passes this test lies
        // within the clip, so narrowing to int loses nothing.
        if (x >= cx1 && x <= cx2 && y >= cy1 && y <= cy2) out.insert({static_cast<int>(x), static_cast<int>(y)});
    }
    return out;
}

TEST(GraphicsLines, ClippingShowsExactlyTheVisiblePixels) {
    std::mt19937 rng(12345);
    auto near = std::uniform_int_distribution<int>(-60, 700);
    auto far = std::uniform_int_distribution<int>(-30000, 30000);
    // Kind 0 takes a coordinate around the screen, any other kind one from the far range.
    auto pick = [&](int kind) { return kind == 0 ? near(rng) : far(rng); };
    const int vx1 = 37, vy1 = 21, vx2 = 500, vy2 = 300;
    Opened o;
    o.g.setViewPort(vx1, vy1, vx2, vy2, true);
    for (int n = 0; n < 600; ++n) {
        // x1 shares its kind with y2, and y1 with x2, so the lines mix near and far coordinates
        // and cross the clip edges at many slopes.
        const int k1 = static_cast<int>(rng() % 3 == 0), k2 = static_cast<int>(rng() % 2);
        const int x1 = pick(k1), y1 = pick(k2), x2 = pick(k2), y2 = pick(k1);
        // Clearing just the viewport is deliberate here: a pixel drawn outside it would stay lit
        // and fail this comparison or a later one.
        o.g.clearViewPort();
        o.g.line(x1, y1, x2, y2);
        // line takes viewport coordinates while the model works in screen coordinates, so the
        // corner is added to both end points.
        const auto want = expectedClipped(x1 + vx1, y1 + vy1, x2 + vx1, y2 + vy1, vx1, vy1, vx2, vy2);
        ASSERT_EQ(o.lit(), want) << x1 << "," << y1 << " - " << x2 << "," << y2;
    }
}

TEST(GraphicsLines, ClippingExtremeEndPoints) {
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
    // negating it would not give an int constant.
    const int big = 2147483647, small = -2147483647 - 1;
    // Differences such as big - small are 4294967295 and overflow 32-bit arithmetic. The last row
    // lies wholly off the screen, next to the top of the int range, and must draw nothing.
    const std::vector<std::array<int, 4>> cases = {
        {small, small, big, big},
        {small, 100, big, 200},
        {100, small, 200, big},
        {big, 0, small, 349},
        {small, 349, 639, 0},
        {0, 0, big, 1},
        {-1000000000, 5, 1000000000, 300},
        {320, small, 321, big},
        {big, big, big - 5, big},
    };
    Opened o;
    for (const auto& c : cases) {
        o.g.clearDevice();
        o.g.line(c[0], c[1], c[2], c[3]);
        EXPECT_EQ(o.lit(), expectedClipped(c[0], c[1], c[2], c[3], 0, 0, 639, 349))
            << c[0] << "," << c[1] << " - " << c[2] << "," << c[3];
    }
}

TEST(GraphicsLines, XorTwiceRestoresTheScreen) {
    std::mt19937 rng(777);
    auto coord = std::uniform_int_distribution<int>(-400, 1000);
    Opened o;
    o.scribble(1);
    o.g.setViewPort(20, 10, 600, 330, true);
    const std::vector<uint8_t> before = o.screen.fb.pixels;
    o.g.setWriteMode(plat::kXorPut);
    o.g.setColor(15);
    std::vector<std::array<int, 4>> lines;
    for (int n = 0; n < 300; ++n) lines.push_back({coord(rng), coord(rng), coord(rng), coord(rng)});
    lines.push_back({50, 50, 50, 50});  // a single point
    lines.push_back({60, 70, 60, 70});
    for (const auto& l : lines) {
        // Compared after each pair, so a failure names the line that caused it instead of showing
        // up only in the final comparison.
        const std::vector<uint8_t> start = o.screen.fb.pixels;
        o.g.line(l[0], l[1], l[2], l[3]);
        o.g.line(l[2], l[3], l[0], l[1]);  // the reverse is the same set of pixels
        ASSERT_EQ(o.screen.fb.pixels, start) << l[0] << "," << l[1] << " - " << l[2] << "," << l[3];
    }
    EXPECT_EQ(o.screen.fb.pixels, before);
    // The single point really was drawn once: XOR once changes it.
    o.g.line(50, 50, 50, 50);
    // The viewport starts at (20, 10), so (50, 50) is screen column 70 in row 60, and a row is 640
    // bytes long.
    EXPECT_EQ(o.g.getPixel(50, 50), before[60 * 640 + 70] ^ 15);
}

TEST(GraphicsLines, PutPixelCopiesAndClips) {
    Opened o;
    o.g.setViewPort(10, 10, 20, 20, true);
    o.g.setWriteMode(plat::kXorPut);
    o.g.putPixel(0, 0, 9);
    // putPixel does not follow the write mode: under XOR the second call would give 9 ^ 9 = 0 and
    // erase the pixel.
    o.g.putPixel(0, 0, 9);
    EXPECT_EQ(o.px(10, 10), 9);
    o.g.putPixel(-1, 0, 9);
    // Columns 10 to 20 inclusive make the viewport 11 pixels wide, so 11 is the first coordinate
    // outside it.
    o.g.putPixel(11, 5, 9);
    o.g.putPixel(5, 11, 9);
    EXPECT_EQ(o.lit().size(), 1u);
    EXPECT_EQ(o.g.getPixel(0, 0), 9);
    EXPECT_EQ(o.g.getPixel(-100, -100), 0);  // off the screen
}

TEST(GraphicsLines, RectangleSidesShareNoPixel) {
    const std::array<int, 4> cases[] = {
        {10, 10, 20, 15}, {20, 15, 10, 10}, {5, 5, 5, 5},        {5, 5, 12, 5},     {5, 5, 5, 12},
        {5, 5, 9, 6},     {5, 5, 6, 9},     {-10, 20, 100, 400}, {630, -5, 700, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << "," << c[1] << " - " << c[2] << "," << c[3]);
        Opened o;
        // XOR exposes shared corners: a pixel drawn by two sides would flip back to 0 and be
        // missing from the lit set. The flat, two-row and single-point cases are where sides most
        // easily overlap.
        o.g.setWriteMode(plat::kXorPut);
        o.g.setColor(7);
        o.g.rectangle(c[0], c[1], c[2], c[3]);
        // Every perimeter pixel on the screen toggled exactly once, nothing else.
        const int l = std::min(c[0], c[2]), r = std::max(c[0], c[2]);
        const int t = std::min(c[1], c[3]), b = std::max(c[1], c[3]);
        // The sides are taken from the unclipped corners and only the loops are limited to the
        // screen. A side beyond the edge must vanish, not be moved onto the border.
        std::set<std::pair<int, int>> want;
        for (int y = std::max(t, 0); y <= std::min(b, 349); ++y)
            for (int x = std::max(l, 0); x <= std::min(r, 639); ++x)
                if (x == l || x == r || y == t || y == b) want.insert({x, y});
        EXPECT_EQ(o.lit(), want);
        for (const auto& [x, y] : want) EXPECT_EQ(o.px(x, y), 7);
        o.g.rectangle(c[0], c[1], c[2], c[3]);
        EXPECT_TRUE(o.lit().empty());
    }
}

// ---- viewport

TEST(GraphicsViewport, ClearingFillsOnlyTheViewport) {
    Opened o;
    o.scribble(3);
    for (uint8_t& p : o.screen.fb.pixels) p = static_cast<uint8_t>(p | 1);  // nothing is 0
    o.g.setViewPort(100, 40, 149, 59, true);
    o.g.moveTo(7, 7);
    o.g.clearViewPort();
    EXPECT_EQ(o.g.getX(), 0);
    EXPECT_EQ(o.g.getY(), 0);
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) {
            // Both corners are inclusive, so the cleared block is 50 by 20 pixels.
            const bool inside = x >= 100 && x <= 149 && y >= 40 && y <= 59;
            ASSERT_EQ(o.px(x, y) == 0, inside) << x << "," << y;
        }
    const plat::ViewSettings v = o.g.getViewSettings();
    EXPECT_EQ(v.x1, 100);
    EXPECT_EQ(v.y2, 59);
}

TEST(GraphicsViewport, ARectangleOffTheScreenTouchesNothingOutsideIt) {
    Opened o;
    o.scribble(4);
    for (uint8_t& p : o.screen.fb.pixels) p = static_cast<uint8_t>(p | 1);
    const std::vector<uint8_t> before = o.screen.fb.pixels;
    // The left edge lies to the right of the right edge, so the viewport is empty. The line below
    // would run from screen column -100 to 800 and cross the whole row if that were ignored.
    o.g.setViewPort(700, 342, 639, 349, true);  // starts right of the screen
    o.g.clearViewPort();
    o.g.line(-800, 0, 100, 0);
    o.g.outText("abc");
    EXPECT_EQ(o.screen.fb.pixels, before);
    o.g.setViewPort(630, 100, 700, 110, true);  // partly off the screen
    o.g.clearViewPort();
    // The visible part reaches to column 639 and row 110; the neighbours at column 629 and row 111
    // must keep their colour, which is never 0 after the fill above.
    EXPECT_EQ(o.px(630, 100), 0);
    EXPECT_EQ(o.px(639, 110), 0);
    EXPECT_NE(o.px(629, 100), 0);
    EXPECT_NE(o.px(639, 111), 0);
}

TEST(GraphicsViewport, ClearDeviceClearsEverything) {
    Opened o;
    o.scribble(5);
    o.g.setViewPort(10, 10, 20, 20, true);
    o.g.moveTo(3, 3);
    // Unlike clearViewPort this wipes the whole screen. The pen goes home in both cases, and the
    // viewport stays as it was set.
    o.g.clearDevice();
    EXPECT_TRUE(o.lit().empty());
    EXPECT_EQ(o.g.getX(), 0);
    EXPECT_EQ(o.g.getViewSettings().x1, 10);
}

// ---- text

// The cells a string of the built-in font lights at (x, y) with the given size.
std::set<std::pair<int, int>> textPixels(const std::string& s, int x, int y, int size) {
    std::set<std::pair<int, int>> out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Characters above 127 may be negative as plain char, and the cast turns them into codes
        // from 0 to 255.
        const uint8_t* rows = plat::font8x8(static_cast<unsigned char>(s[i]));
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                if (rows[r] & (0x80 >> c))
                    for (int dy = 0; dy < size; ++dy)
                        for (int dx = 0; dx < size; ++dx)
                            out.insert({x + static_cast<int>(i) * 8 * size + c * size + dx, y + r * size + dy});
    }
    return out;
}

TEST(GraphicsText, OutTextMovesThePenOutTextXYDoesNot) {
    for (int size : {1, 2, 5}) {
        SCOPED_TRACE(size);
        Opened o;
        o.g.setTextStyle(0, 0, size);
        o.g.moveTo(16, 20);
        o.g.outText("Ab1");
        // Each character advances the pen by 8 * size, so three at size 5 move it from 16 to 136.
        EXPECT_EQ(o.g.getX(), 16 + 3 * 8 * size);
        EXPECT_EQ(o.g.getY(), 20);
        o.g.outTextXY(100, 100, "xyz");
        EXPECT_EQ(o.g.getX(), 16 + 3 * 8 * size);
        auto want = textPixels("Ab1", 16, 20, size);
        const auto xyz = textPixels("xyz", 100, 100, size);
        want.insert(xyz.begin(), xyz.end());
        EXPECT_EQ(o.lit(), want);
        EXPECT_EQ(o.g.textWidth("Ab1"), 24 * size);
    }
}

TEST(GraphicsText, DrawnInTheColourOverWhatIsThere) {
    Opened o;
    o.g.setViewPort(8, 16, 300, 200, true);
    o.g.setWriteMode(plat::kXorPut);  // text ignores it
    o.g.setColor(4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) o.g.putPixel(x, y, 9);
    o.g.outTextXY(0, 0, "W");
    // Drawing twice separates copying from XOR, where 9 ^ 4 ^ 4 would bring back 9. The unlit
    // pixels of the cell must keep the 9 too, as text paints no background.
    o.g.outTextXY(0, 0, "W");
    const uint8_t* w = plat::font8x8('W');
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) EXPECT_EQ(o.px(8 + c, 16 + r), (w[r] & (0x80 >> c)) ? 4 : 9) << r << c;
}

TEST(GraphicsText, ClippedPixelByPixel) {
    Opened o;
    o.g.setViewPort(100, 100, 111, 103, true);  // one and a half cells wide, half a cell high
    o.g.outTextXY(0, 0, "HH");
    std::set<std::pair<int, int>> want;
    for (const auto& p : textPixels("HH", 100, 100, 1))
        if (p.first <= 111 && p.second <= 103) want.insert(p);
    // Without this the comparison could pass on two empty sets.
    EXPECT_FALSE(want.empty());
    EXPECT_EQ(o.lit(), want);
    o.g.setViewPort(0, 0, 639, 349, true);
    o.g.clearDevice();
    o.g.setTextStyle(0, 0, 5);
    // At size 5 the cell is 40 pixels square. Columns 600 to 639 just fit, while rows 330 to 369
    // are cut after row 349.
    o.g.outTextXY(600, 330, "Z");
    std::set<std::pair<int, int>> edge;
    for (const auto& p : textPixels("Z", 600, 330, 5))
        if (p.first <= 639 && p.second <= 349) edge.insert(p);
    EXPECT_EQ(o.lit(), edge);
}

TEST(GraphicsText, TheFontIsLegible) {
    // Printable characters light something, stay in columns 0 to 6 and leave the bottom row to
    // descenders; no two characters look alike; the blank and control codes are empty.
    std::set<std::vector<uint8_t>> shapes;
    for (int c = 33; c <= 126; ++c) {
        const uint8_t* rows = plat::font8x8(static_cast<unsigned char>(c));
        bool any = false;
        for (int r = 0; r < 8; ++r) {
            any = any || rows[r] != 0;
            // Bit 0 is the rightmost column. Leaving it blank separates neighbouring characters,
            // as the cells are set 8 pixels apart with no extra gap.
            EXPECT_EQ(rows[r] & 0x01, 0) << static_cast<char>(c);
        }
        EXPECT_TRUE(any) << static_cast<char>(c);
        // insert reports false in second when the same eight rows are already in the set, which is
        // how look-alikes are found.
        EXPECT_TRUE(shapes.insert(std::vector<uint8_t>(rows, rows + 8)).second) << static_cast<char>(c);
    }
    for (int c : {0, 10, 31, 32}) {
        const uint8_t* rows = plat::font8x8(static_cast<unsigned char>(c));
        for (int r = 0; r < 8; ++r) EXPECT_EQ(rows[r], 0) << c;
    }
    const std::string descenders = "gjpqy,;_";
    for (int c = 33; c <= 126; ++c) {
        if (descenders.find(static_cast<char>(c)) == std::string::npos) {
            EXPECT_EQ(plat::font8x8(static_cast<unsigned char>(c))[7], 0) << static_cast<char>(c);
        }
    }
    const uint8_t* high = plat::font8x8(200);
    EXPECT_TRUE(std::any_of(high, high + 8, [](uint8_t r) { return r != 0; }));
}

// ---- screen blocks

TEST(GraphicsImages, NotInvertsAndTwiceRestores) {
    for (const auto& [driver, mode] :
         {std::pair{plat::kVGA, 1}, std::pair{plat::kCGA, 4}, std::pair{plat::kEGA64, 1}}) {
        SCOPED_TRACE(driver);
        Opened o(driver, mode);
        const int maxColour = o.g.getMaxColor();
        std::mt19937 rng(9);
        // The fill stays within the mode's colours; a larger number would break the was ^
        // maxColour check below.
        for (uint8_t& p : o.screen.fb.pixels) p = static_cast<uint8_t>(rng() % (maxColour + 1));
        const std::vector<uint8_t> before = o.screen.fb.pixels;
        o.g.setViewPort(10, 5, 300, 190, true);
        plat::Image img;
        // Corners are inclusive: 80 - 40 + 1 = 41 columns and 33 - 20 + 1 = 14 rows. The size is
        // checked as a lower bound, which leaves room for a header or padding.
        EXPECT_GE(o.g.imageSize(40, 20, 80, 33), 41u * 14u);
        o.g.getImage(40, 20, 80, 33, img);
        EXPECT_EQ(img.width, 41);
        EXPECT_EQ(img.height, 14);
        o.g.putImage(40, 20, img, plat::kNotPut);
        for (int y = 0; y < o.screen.fb.height; ++y)
            for (int x = 0; x < o.screen.fb.width; ++x) {
                // The block's corners shifted by the viewport's (10, 5): columns 50 to 90 and rows
                // 25 to 38.
                const bool inside = x >= 50 && x <= 90 && y >= 25 && y <= 38;
                const uint8_t was = before[static_cast<size_t>(y) * o.screen.fb.width + x];
                ASSERT_EQ(o.px(x, y), inside ? (was ^ maxColour) : was) << x << "," << y;
            }
        plat::Image inverted;
        o.g.getImage(40, 20, 80, 33, inverted);
        o.g.putImage(40, 20, inverted, plat::kNotPut);
        EXPECT_EQ(o.screen.fb.pixels, before);
        // Copy puts the saved block back as it was.
        o.g.putImage(40, 20, inverted, plat::kCopyPut);
        o.g.putImage(40, 20, img, plat::kCopyPut);
        EXPECT_EQ(o.screen.fb.pixels, before);
    }
}

TEST(GraphicsImages, CombiningOperations) {
    struct Case {
        int op;
        uint8_t screen, image, result;
    };
    // The operands 1010 and 0110 contain all four pairings of a screen bit and an image bit, so
    // one pixel checks an operation's whole truth table. NotPut ignores the screen: 0110 inverted
    // within four bits is 1001.
    const Case cases[] = {
        {plat::kCopyPut, 0b1010, 0b0110, 0b0110}, {plat::kXorPut, 0b1010, 0b0110, 0b1100},
        {plat::kOrPut, 0b1010, 0b0110, 0b1110},   {plat::kAndPut, 0b1010, 0b0110, 0b0010},
        {plat::kNotPut, 0b1010, 0b0110, 0b1001},
    };
    for (const Case& c : cases) {
        Opened o;
        plat::Image img{2, 1, {c.image, c.image}};
        o.g.putPixel(5, 5, c.screen);
        o.g.putPixel(6, 5, c.screen);
        o.g.putImage(5, 5, img, c.op);
        EXPECT_EQ(o.px(5, 5), c.result) << c.op;
        EXPECT_EQ(o.px(6, 5), c.result) << c.op;
        EXPECT_EQ(o.px(7, 5), 0) << c.op;
    }
}

TEST(GraphicsImages, BlocksAtTheEdgesAreClipped) {
    Opened o;
    o.scribble(6);
    plat::Image img;
    // The block keeps the requested 20 by 20 size although only 10 columns and 10 rows lie on the
    // screen.
    o.g.getImage(630, 340, 649, 359, img);  // partly off the screen
    ASSERT_EQ(img.width, 20);
    ASSERT_EQ(img.height, 20);
    EXPECT_EQ(img.pixels[0], o.px(630, 340));
    EXPECT_EQ(img.pixels[19 * 20 + 19], 0);  // off the screen reads as 0
    o.g.clearDevice();
    o.g.putImage(630, 340, img, plat::kCopyPut);
    o.g.putImage(-10, -10, img, plat::kCopyPut);
    o.g.putImage(5000, 5000, img, plat::kCopyPut);
    EXPECT_EQ(o.px(630, 340), img.pixels[0]);
    // Placed at (-10, -10), the image's last pixel (19, 19) lands on (9, 9).
    EXPECT_EQ(o.px(9, 9), img.pixels[19 * 20 + 19]);
    // Clipped to the viewport too.
    o.g.clearDevice();
    o.g.setViewPort(100, 100, 104, 104, true);
    plat::Image solid{10, 10, std::vector<uint8_t>(100, 7)};
    // The block covers -2 to 7 in both directions, more than the 5 by 5 viewport, so exactly 25
    // pixels appear.
    o.g.putImage(-2, -2, solid, plat::kCopyPut);
    EXPECT_EQ(o.lit().size(), 25u);
    // A damaged block does nothing.
    plat::Image bad{10, 10, std::vector<uint8_t>(5, 7)};
    o.g.clearDevice();
    // The block claims 100 pixels but holds 5. The buffer length has to be checked against width *
    // height before copying, or the copy would read past the end.
    o.g.putImage(0, 0, bad, plat::kCopyPut);
    EXPECT_TRUE(o.lit().empty());
}

TEST(GraphicsImages, HugeBlocksAreRefused) {
    Opened o;
    plat::Image img;
    // The width would be 4000000001, which does not fit a 32-bit int, so it must be rejected
    // before multiplying or allocating. The refusal leaves an empty image.
    o.g.getImage(-2000000000, 0, 2000000000, 10, img);
    EXPECT_EQ(img.width, 0);
    EXPECT_TRUE(img.pixels.empty());
    EXPECT_EQ(o.g.imageSize(-2000000000, 0, 2000000000, 10), 0u);
}

TEST(GraphicsScreen, EveryChangeIsSignalled) {
    Opened o;
    plat::Image img;
    o.g.getImage(0, 0, 3, 3, img);
    // The order matters: restoreCrtMode goes last because it leaves graphics mode, and the drawing
    // calls before it need an open graphics screen.
    const std::vector<std::function<void()>> changes = {
        [&] { o.g.line(0, 0, 5, 5); },      [&] { o.g.putPixel(1, 1, 3); },
        [&] { o.g.outTextXY(0, 0, "a"); },  [&] { o.g.clearViewPort(); },
        [&] { o.g.clearDevice(); },         [&] { o.g.putImage(0, 0, img, plat::kNotPut); },
        [&] { o.g.rectangle(1, 1, 9, 9); }, [&] { o.g.setPalette(2, 9); },
        [&] { o.g.setBkColor(3); },         [&] { o.g.setGraphMode(1); },
        [&] { o.g.restoreCrtMode(); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        // Read again before every change, so each call must raise the counter itself and cannot
        // pass on an earlier call's increase.
        const uint64_t before = o.screen.generation;
        changes[i]();
        EXPECT_GT(o.screen.generation, before) << i;
    }
}

}  // namespace
