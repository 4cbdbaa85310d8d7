// Symbol drawing on the screen (the placement rule, the screen factors, rounding, erasing,
// damaged values), the ERSYM hit test and the list's page sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/core/screen.h"
#include "editor/symbols/symbols.h"
#include "harness.h"

namespace {

using zxtest::HeadlessRun;

// The lit pixels of the DrawingArea: their bounding box and count.
struct Lit {
    // The corners start beyond the screen on the opposite sides, so the first lit pixel sets them.
    // With nothing lit, x1 stays above x2 and the count is 0.
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
    int count = 0;
    int colour = -1;  // the colour of the last lit pixel found
};

Lit litPixels(const HeadlessRun& r) {
    Lit l;
    for (int y = 0; y < r.ed->geo.areaBottom; ++y)
        for (int x = 0; x < r.ed->geo.areaRight; ++x) {
            const uint8_t p = r.pixel(x, y);
            if (p == 0) continue;
            l.x1 = std::min(l.x1, x);
            l.y1 = std::min(l.y1, y);
            l.x2 = std::max(l.x2, x);
            l.y2 = std::max(l.y2, y);
            ++l.count;
            l.colour = p;
        }
    return l;
}

// A started editor with an empty screen, ready for direct calls.
struct Bench {
    HeadlessRun r{""};
    Bench() {
        EXPECT_EQ(r.run(), 2);
        clearArea();
    }
    zx::Editor& ed() { return *r.ed; }
    // Clearing acts on the current viewport, so the DrawingArea has to be selected first. It stays
    // selected afterwards.
    void clearArea() {
        zx::setAreaViewport(ed());
        ed().gfx.clearViewPort();
    }
    // Replaces the whole slot, so no line of an earlier definition remains. library.count and the
    // sorted index are not updated, since drawSymbol is given the slot number directly.
    void define(int slot, const std::vector<zx::SymbolLine>& lines, const std::string& name = "AB") {
        zx::SymbolDef& d = ed().library.slots[static_cast<size_t>(slot)];
        d = zx::SymbolDef{};
        d.name = name;
        d.lineCount = static_cast<int16_t>(lines.size());
        for (size_t i = 0; i < lines.size(); ++i) d.lines[i] = lines[i];
    }
    // Draws through the DrawingArea viewport, as every caller does.
    void draw(int x, int y, int slot, int orientation, bool visible, int scale) {
        zx::setAreaViewport(ed());
        zx::drawSymbol(ed(), x, y, slot, orientation, visible, scale);
        zx::setScreenViewport(ed());
    }
};

TEST(DrawSymbol, PlacementRuleOnTheScreen) {
    // One definition line, one placement; the screen end points are checked through the
    // bounding box of what is lit (sx = 2 (x - originX) + Round(X 2s/10),
    // sy = areaBottom + originY - y - Round(Y s/10)).
    struct Case {
        const char* what;
        zx::SymbolLine line;
        int x, y, orientation, scale;
        int originX, originY;
        int sx1, dy1, sx2, dy2;  // expected x and (areaBottom - y) of the lit box
    };
    // Halves round away from zero: 3 at scale 5 is 1.5 and gives 2 (52), and -3 gives -2 (48). The
    // row for 4.1 up expects 61 and not 62, because the binary value nearest 4.1 is slightly
    // smaller and 15 times it falls short of 61.5; computing in whole tenths would break it. With
    // originX 50, x 100 lands at 2 * (100 - 50) = 100.
    const Case cases[] = {
        {"as defined", {0, 0, 10, 0}, 100, 50, 0, 10, 0, 0, 200, 50, 220, 50},
        {"quarter turn counter-clockwise", {0, 0, 10, 0}, 100, 50, 1, 10, 0, 0, 200, 60, 200, 50},
        {"half turn", {0, 0, 10, 0}, 100, 50, 2, 10, 0, 0, 180, 50, 200, 50},
        {"quarter turn clockwise", {0, 0, 10, 0}, 100, 50, 3, 10, 0, 0, 200, 50, 200, 40},
        {"U turns y into -x", {0, 0, 0, 10}, 100, 50, 1, 10, 0, 0, 180, 50, 200, 50},
        {"D turns y into x", {0, 0, 0, 10}, 100, 50, 3, 10, 0, 0, 200, 50, 220, 50},
        {"scale 0.5 rounds 1.5 up", {0, 0, 0, 3}, 100, 50, 0, 5, 0, 0, 200, 52, 200, 50},
        {"scale 0.5 rounds -1.5 down", {0, 0, 0, -3}, 100, 50, 0, 5, 0, 0, 200, 50, 200, 48},
        {"scale 0.5 across: factor 1.0", {0, 0, 3, 0}, 100, 50, 0, 5, 0, 0, 200, 50, 203, 50},
        {"scale 0.1 up: 2.5 gives 3", {0, 0, 0, 25}, 100, 50, 0, 1, 0, 0, 200, 53, 200, 50},
        {"scale 0.1 down: -2.5 gives -3", {0, 0, 0, -25}, 100, 50, 0, 1, 0, 0, 200, 50, 200, 47},
        {"scale 0.1 across: 0.2 a unit", {0, 0, 25, 0}, 100, 50, 0, 1, 0, 0, 200, 50, 205, 50},
        {"scale 0.3 across: 0.6 gives 1", {-1, 0, 1, 0}, 100, 50, 0, 3, 0, 0, 199, 50, 201, 50},
        {"scale 0.3 across: 1.8 gives 2", {0, 0, 3, 0}, 100, 50, 0, 3, 0, 0, 200, 50, 202, 50},
        {"scale 1.5 turned: 1.5 gives 2", {0, 0, 1, 0}, 100, 50, 1, 15, 0, 0, 200, 52, 200, 50},
        {"scale 4.1 up: 15 x 4.1 is below 61.5", {0, 0, 0, 15}, 100, 50, 0, 41, 0, 0, 200, 111, 200, 50},
        {"scale 2.3 down: -25 x 2.3 is above -57.5", {0, 0, 0, -25}, 100, 100, 0, 23, 0, 0, 200, 100, 200, 43},
        {"scale 4.1 across: 15 x 8.2 gives 123", {0, 0, 15, 0}, 100, 50, 0, 41, 0, 0, 200, 50, 323, 50},
        {"scale 10 doubles across", {0, 0, 7, 3}, 100, 100, 0, 100, 0, 0, 200, 130, 340, 100},
        {"window origin moved", {0, 0, 10, 0}, 100, 150, 0, 10, 50, 100, 100, 50, 120, 50},
        {"both ends off the reference", {-5, -2, 5, 2}, 100, 50, 2, 10, 0, 0, 190, 48, 210, 52},
    };
    for (const Case& c : cases) {
        Bench b;
        b.ed().win.originX = static_cast<int16_t>(c.originX);
        b.ed().win.originY = static_cast<int16_t>(c.originY);
        b.define(7, {c.line});
        b.draw(c.x, c.y, 7, c.orientation, true, c.scale);
        const Lit l = litPixels(b.r);
        const int bottom = b.ed().geo.areaBottom;
        // The expected ends come in the order of the case, the box in screen order, hence min and
        // max. Heights count up from areaBottom while screen y grows downwards.
        EXPECT_EQ(l.x1, std::min(c.sx1, c.sx2)) << c.what;
        EXPECT_EQ(l.x2, std::max(c.sx1, c.sx2)) << c.what;
        EXPECT_EQ(l.y1, std::min(bottom - c.dy1, bottom - c.dy2)) << c.what;
        EXPECT_EQ(l.y2, std::max(bottom - c.dy1, bottom - c.dy2)) << c.what;
    }
}

TEST(DrawSymbol, DrawsEveryLineInTheCurrentColourAndErasesInColourZero) {
    Bench b;
    // A cross and a diagonal through the reference point, which lands at x 200, 100 above
    // areaBottom. The diagonal's end (-10, -10) goes to x 200 - 20 = 180 and height 90.
    b.define(3, {{-10, 0, 10, 0}, {0, -10, 0, 10}, {-10, -10, 10, 10}});
    const int drawColour = b.ed().settings.drawColour;

    b.ed().gfx.setColor(2);
    b.draw(100, 100, 3, 0, true, 10);
    const Lit drawn = litPixels(b.r);
    EXPECT_EQ(drawn.colour, 2) << "drawn in the colour current at the call";
    // After the call the settings' drawing colour is current, not the 2 set before it, so a caller
    // wanting another colour has to set it again for the next symbol.
    EXPECT_EQ(b.ed().gfx.getColor(), drawColour);
    EXPECT_EQ(b.r.pixel(200, b.ed().geo.areaBottom - 100), 2);  // the crossing point
    EXPECT_EQ(b.r.pixel(180, b.ed().geo.areaBottom - 90), 2);   // the diagonal's end
    EXPECT_EQ(b.r.pixel(200, b.ed().geo.areaBottom - 110), 2);  // the vertical's top

    // Colour 5 must not show, as erasing passes over the current colour. Place, orientation and
    // scale repeat the first call so that the same pixels are hit.
    b.ed().gfx.setColor(5);
    b.draw(100, 100, 3, 0, false, 10);
    EXPECT_EQ(litPixels(b.r).count, 0) << "erasing draws the same lines in colour 0";
    EXPECT_EQ(b.ed().gfx.getColor(), drawColour);
}

TEST(DrawSymbol, LinesBeyondTheAreaAreCutAtItsEdges) {
    Bench b;
    const zx::Geometry& g = b.ed().geo;
    // Reference point near the top right corner: the line runs on past the frame.
    b.define(4, {{-20, 0, 40, 0}, {0, -20, 0, 40}});
    zx::rdraw(b.ed());
    // Copied after the redraw and before the symbol, so a difference found below comes from the
    // symbol alone.
    std::vector<uint8_t> before = b.r.screen.fb.pixels;
    b.draw(290, 330, 4, 0, true, 10);
    // The reference x is 2 * 290 = 580. Uncut, the horizontal line would run from 540 to 660 and
    // the vertical from 20 below sy to 40 above it; the near ends are checked in full, the far
    // ones at the area's edge.
    const int sx = 580, sy = g.areaBottom - 330;
    EXPECT_EQ(b.r.pixel(sx - 40, sy), b.ed().settings.drawColour);
    EXPECT_EQ(b.r.pixel(g.areaRight - 1, sy), b.ed().settings.drawColour);
    EXPECT_EQ(b.r.pixel(sx, 0), b.ed().settings.drawColour);
    EXPECT_EQ(b.r.pixel(sx, sy + 20), b.ed().settings.drawColour);
    for (int y = 0; y <= g.maxY; ++y)
        for (int x = 0; x <= g.maxX; ++x) {
            if (x < g.areaRight && y < g.areaBottom) continue;
            ASSERT_EQ(b.r.pixel(x, y), before[static_cast<size_t>(y) * (g.maxX + 1) + x])
                << "outside the DrawingArea at " << x << "," << y;
        }

    // A symbol wholly off the window draws nothing at all.
    b.clearArea();
    b.define(5, {{-10, 0, 10, 0}, {0, -10, 0, 10}});
    // One point off each side. x 400 lands at 800 with an arm back to 780, x -30 at -60 with an
    // arm up to -40, and y -30 lies 30 below the bottom edge with an arm ending 20 below it.
    const int offWindow[][2] = {{400, 100}, {-30, 100}, {100, 400}, {100, -30}};
    for (const auto& p : offWindow) {
        b.draw(p[0], p[1], 5, 0, true, 10);
        EXPECT_EQ(litPixels(b.r).count, 0) << p[0] << "," << p[1];
    }
}

TEST(DrawSymbol, ValuesNoPlacementHoldsDrawNothing) {
    struct Case {
        const char* what;
        int slot, orientation, lineCount;
    };
    const Case cases[] = {
        {"slot 0", 0, 0, 1},
        {"slot 101", 101, 0, 1},
        {"negative slot", -3, 0, 1},
        {"orientation 4", 5, 4, 1},
        {"orientation -1", 5, -1, 1},
        {"empty slot", 5, 0, 0},
        {"negative line count", 5, 0, -4},
    };
    for (const Case& c : cases) {
        Bench b;
        // Every slot holds a line, so that drawing any slot at all would show.
        for (int s = 0; s <= zx::SymbolLibrary::kSlots; ++s) b.define(s, {{-10, 0, 10, 0}});
        // A slot outside the table has no entry to change, so drawSymbol just gets the bare
        // number.
        if (c.slot >= 0 && c.slot <= zx::SymbolLibrary::kSlots)
            b.ed().library.slots[static_cast<size_t>(c.slot)].lineCount = static_cast<int16_t>(c.lineCount);
        b.ed().gfx.setColor(3);
        b.draw(100, 100, c.slot, c.orientation, true, 10);
        EXPECT_EQ(litPixels(b.r).count, 0) << c.what;
        // Even a call that draws nothing leaves the drawing colour current instead of the 3 set
        // above.
        EXPECT_EQ(b.ed().gfx.getColor(), b.ed().settings.drawColour) << c.what;
    }
}

TEST(DrawSymbol, LineCountAboveThirtyDrawsTheThirtyLines) {
    Bench b;
    std::vector<zx::SymbolLine> lines;
    // The lines stand 10 pixels apart on the screen and light 4 pixels each (heights 0 to 3), so
    // none overlap and the total is 120. The first is at x 300 - 200 = 100, the last at 100 + 290
    // = 390.
    for (int i = 0; i < 30; ++i)
        lines.push_back({static_cast<int16_t>(-100 + 5 * i), 0, static_cast<int16_t>(-100 + 5 * i), 3});
    b.define(9, lines);
    // Set after define, which writes the count itself. Too high a count is cut to 30 lines,
    // whereas a negative one draws nothing.
    b.ed().library.slots[9].lineCount = 31000;
    b.draw(150, 100, 9, 0, true, 10);
    const Lit l = litPixels(b.r);
    EXPECT_EQ(l.count, 30 * 4);
    EXPECT_EQ(l.x1, 100);
    EXPECT_EQ(l.x2, 100 + 2 * 5 * 29);
}

TEST(ErsymHit, ToleranceGrowsWithTheScaleInWholeUnits) {
    struct Case {
        int scale, dx, dy;
        bool hit;
    };
    // The rows fit a tolerance of 4 + scale / 5 in whole division: 4 at scales 1 and 4, 5 at 5 and
    // 9, 6 at 10 and 14, 7 at 15, 24 at 100. An offset equal to the tolerance still hits, and each
    // axis is tested separately, so (24, -24) hits while (24, 25) misses.
    const Case cases[] = {
        {1, 4, 4, true},      {1, 5, 0, false},    {1, 0, -5, false},    {1, -4, -4, true}, {4, 4, 0, true},
        {4, 5, 0, false},     {5, 5, 5, true},     {5, 6, 0, false},     {9, -5, 5, true},  {10, 6, -6, true},
        {10, 7, 0, false},    {10, 0, 7, false},   {14, 6, 6, true},     {15, 7, 7, true},  {100, 24, -24, true},
        {100, -25, 0, false}, {100, 0, 25, false}, {100, 24, 25, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zx::ersymHit(500 + c.dx, 400 + c.dy, c.scale, 500, 400), c.hit)
            << "scale " << c.scale << " offset " << c.dx << "," << c.dy;
    }
}

TEST(SymbolList, PageSizes) {
    struct Case {
        int listed, page, rows;
    };
    // A page holds up to 20 rows and the last one what is left: 45 - 40 = 5 on page 3. With 40
    // entries page 2 is still full, and an empty list gives 0 rows for page 1.
    const Case cases[] = {
        {45, 1, 20}, {45, 2, 20}, {45, 3, 5},   {20, 1, 20}, {1, 1, 1},
        {40, 2, 20}, {21, 2, 1},  {100, 5, 20}, {0, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zx::listPageRows(c.listed, c.page), c.rows) << c.listed << " listed, page " << c.page;
}

}  // namespace
