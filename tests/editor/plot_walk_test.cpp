// The plot walk: the point and label transforms, the clipping steps, the order of the
// segments, the progress count and the stop on a failed write.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editor/core/drawing.h"
#include "editor/core/library.h"
#include "editor/core/strokefont.h"
#include "editor/plot/plotsetup.h"
#include "editor/plot/walk.h"

namespace {

struct Seg {
    int a1, b1, a2, b2;
    bool operator==(const Seg&) const = default;
};

void PrintTo(const Seg& s, std::ostream* os) {
    *os << "(" << s.a1 << "," << s.b1 << ")-(" << s.a2 << "," << s.b2 << ")";
}

// Keeps the segments; with failAfter set, the writes after that many fail.
class Recorder : public zx::PlotOutput {
public:
    void segment(zx::PlotSetup& s, int16_t a1, int16_t b1, int16_t a2, int16_t b2) override {
        segs.push_back({a1, b1, a2, b2});
        if (failAfter >= 0 && static_cast<int>(segs.size()) > failAfter) s.writeFailed = true;
    }
    std::vector<Seg> segs;
    int failAfter = -1;
};

class CountWatcher : public zx::PlotMonitor {
public:
    void segmentsCounted(int32_t count) override { counts.push_back(count); }
    std::vector<int32_t> counts;
};

zx::PlotSetup setup(int xMin, int yMin, int xMax, int yMax, bool horizontal, double along, double across,
                    int limitAlong = 10000, int limitAcross = 10000) {
    zx::PlotSetup s;
    s.xMin = static_cast<int16_t>(xMin);
    s.yMin = static_cast<int16_t>(yMin);
    s.xMax = static_cast<int16_t>(xMax);
    s.yMax = static_cast<int16_t>(yMax);
    s.horizontal = horizontal;
    s.scaleAlong = along;
    s.scaleAcross = across;
    s.limitAlong = static_cast<int16_t>(limitAlong);
    s.limitAcross = static_cast<int16_t>(limitAcross);
    return s;
}

// A scene to walk: the test fills the drawing, the library and the font.
struct Scene {
    zx::Drawing drawing;
    zx::SymbolLibrary library;
    zx::StrokeFont font;
    zx::PlotScene view() const { return {drawing, library, font}; }
};

TEST(PlotTransform, PointsOfBothOrientations) {
    struct Case {
        const char* name;
        bool horizontal;
        double x, y;
        int stripOffset;
        int64_t along, across;
    };
    // Area (100, 200) to (300, 400), 2 along and 3 across per world unit.
    const Case cases[] = {
        {"V: top left corner", false, 100, 400, 0, 0, 0},
        {"V: bottom right corner", false, 300, 200, 0, 400, 600},
        {"V: second strip", false, 100, 200, 432, -32, 0},
        {"V: outside the area", false, 50, 500, 0, -200, -150},
        {"H: bottom left corner", true, 100, 200, 0, 0, 0},
        {"H: top right corner", true, 300, 400, 0, 400, 600},
        {"H: second strip", true, 300, 200, 432, -32, 0},
        {"V: a fraction kept to the end", false, 100.25, 399.75, 0, 1, 1},  // 0.5 and 0.75
        {"V: halves away from zero", false, 99.5, 400.25, 0, -1, -2},       // -0.5 and -1.5
    };
    for (const Case& c : cases) {
        zx::PlotSetup s = setup(100, 200, 300, 400, c.horizontal, 2, 3);
        s.stripOffset = static_cast<int16_t>(c.stripOffset);
        const zx::PlotPoint p = zx::plotPoint(s, c.x, c.y);
        EXPECT_EQ(p.along, c.along) << c.name;
        EXPECT_EQ(p.across, c.across) << c.name;
    }
}

TEST(PlotTransform, LabelPointsHalveTheFactorAcrossTheDrawing) {
    // hx in half world units: 2 xMin is the area's left edge.
    zx::PlotSetup v = setup(100, 200, 300, 400, false, 2, 3);
    EXPECT_EQ(zx::labelPoint(v, 200, 400).across, 0);
    EXPECT_EQ(zx::labelPoint(v, 210, 390).across, 15);  // 10 half units at 1.5
    EXPECT_EQ(zx::labelPoint(v, 210, 390).along, 20);
    EXPECT_EQ(zx::labelPoint(v, 201, 400).across, 2);  // 1.5 rounded away from zero

    zx::PlotSetup h = setup(100, 200, 300, 400, true, 2, 3);
    h.stripOffset = 5;
    EXPECT_EQ(zx::labelPoint(h, 210, 205).along, 5);  // 10 half units at 1, less the strip
    EXPECT_EQ(zx::labelPoint(h, 210, 205).across, 15);
}

TEST(PlotClip, TheStepsInTheirOrder) {
    struct Case {
        const char* name;
        Seg in;
        bool kept;
        Seg out;
    };
    // Limits: along 100, across 50.
    const Case cases[] = {
        {"inside", {10, 5, 20, 30}, true, {10, 5, 20, 30}},
        {"zero length", {7, 7, 7, 7}, true, {7, 7, 7, 7}},
        {"on the limits", {0, 0, 100, 50}, true, {0, 0, 100, 50}},
        {"both above along 0", {-5, 10, -1, 20}, false, {}},
        {"both left of across 0", {10, -5, 20, -1}, false, {}},
        {"both below the along limit", {101, 10, 150, 20}, false, {}},
        {"both right of the across limit", {10, 51, 20, 90}, false, {}},
        {"cut to start at along 0", {-10, 5, 10, 5}, true, {0, 5, 10, 5}},
        {"the same given the other way", {10, 5, -10, 5}, true, {0, 5, 10, 5}},
        {"cut at the along limit", {90, 5, 110, 25}, true, {90, 5, 100, 15}},
        {"leaves across 0 before along 0", {-30, 10, 10, -10}, false, {}},
        {"leaves across 0 after the along limit", {90, -10, 130, 10}, false, {}},
        {"cut at across 0", {0, -10, 20, 10}, true, {10, 0, 20, 10}},
        {"cut at the across limit", {0, 40, 20, 60}, true, {0, 40, 10, 50}},
        {"larger across first", {0, 30, 10, 20}, true, {10, 20, 0, 30}},
        {"equal across: smaller along first", {10, 5, 0, 5}, true, {0, 5, 10, 5}},
        // The along cut is rounded from the far end, and the across cut works on its result.
        {"along cut from the far end", {-7, -7, 1, 5}, true, {0, 3, 1, 5}},
        {"across cut on the shortened segment", {-7, -7, 3, 1}, true, {1, 0, 3, 1}},
        {"both cuts at both ends", {-50, -25, 150, 75}, true, {0, 0, 100, 50}},
    };
    const zx::PlotSetup s = setup(0, 0, 0, 0, false, 1, 1, 100, 50);
    for (const Case& c : cases) {
        zx::PlotPoint p1{c.in.a1, c.in.b1}, p2{c.in.a2, c.in.b2};
        const bool kept = zx::clipSegment(s, p1, p2);
        EXPECT_EQ(kept, c.kept) << c.name;
        if (kept && c.kept) {
            const Seg got{static_cast<int>(p1.along), static_cast<int>(p1.across), static_cast<int>(p2.along),
                          static_cast<int>(p2.across)};
            EXPECT_EQ(got, c.out) << c.name;
        }
    }
}

TEST(PlotWalk, TheAreasEdgesOnTheFirstRowAndColumn) {
    Scene sc;
    sc.drawing.appendLine(100, 400, 300, 400);  // V: the top edge
    sc.drawing.appendLine(100, 200, 100, 400);  // H: the left edge
    sc.drawing.appendLine(100, 200, 300, 200);  // H: the bottom edge
    for (bool horizontal : {false, true}) {
        zx::PlotSetup s = setup(100, 200, 300, 400, horizontal, 0, 0);
        zx::scaleForWidth(s, 5);
        zx::finishScales(s, 1);
        Recorder rec;
        zx::walkDrawing(sc.view(), s, rec, nullptr);
        // 3.6 rows a world unit: the area is 720 rows long; the bottom edge (V) lies
        // beyond the first strip.
        if (!horizontal) {
            ASSERT_EQ(rec.segs.size(), 2u);
            EXPECT_EQ(rec.segs[0], (Seg{0, 0, 0, 600}));
            EXPECT_EQ(rec.segs[1], (Seg{0, 0, 431, 0}));  // cut at the strip's last row
        } else {
            ASSERT_EQ(rec.segs.size(), 3u);
            EXPECT_EQ(rec.segs[0], (Seg{0, 600, 431, 600}));
            EXPECT_EQ(rec.segs[1], (Seg{0, 0, 0, 600}));
            EXPECT_EQ(rec.segs[2], (Seg{0, 0, 431, 0}));
        }
        EXPECT_EQ(s.segmentCount, 3);
    }
}

TEST(PlotWalk, LinesThenPlacementsThenLabelsInRecordOrder) {
    Scene sc;
    sc.drawing.appendLine(0, 0, 10, 0);
    sc.drawing.appendLine(0, 20, 0, 30);
    zx::SymbolDef& def = sc.library.slots[7];
    def.name = "AB";
    def.lineCount = 2;
    def.lines[0] = {0, 0, 3, 0};
    def.lines[1] = {0, 0, 0, 2};
    sc.drawing.appendSymbol(50, 50, 7, 0, 10);
    sc.drawing.appendSymbol(60, 60, 7, 1, 5);  // a quarter turn at half size
    zx::Glyph& a = sc.font.glyphs['A' - 32];
    a.strokeCount = 2;
    a.strokes[0][0] = 0, a.strokes[0][1] = 0, a.strokes[0][2] = 4, a.strokes[0][3] = 0;
    a.strokes[1][0] = 0, a.strokes[1][1] = 0, a.strokes[1][2] = 0, a.strokes[1][3] = 6;
    sc.drawing.appendLabel(100, 100, 2, "A A");

    // H with unit scales: along is x (labels: half units at 1/2), across is y.
    zx::PlotSetup s = setup(0, 0, 999, 999, true, 1, 1);
    Recorder rec;
    zx::walkDrawing(sc.view(), s, rec, nullptr);
    const std::vector<Seg> want = {
        {0, 0, 10, 0},
        {0, 20, 0, 30},  // lines
        {50, 50, 53, 50},
        {50, 50, 50, 52},  // placement 1
        {60, 60, 60, 62},
        {59, 60, 60, 60},  // (3, 0) turned to (0, 1.5); (0, 2) to (-1, 0)
        // "A A" at scale 2: strokes of 8 and 12 half units, 14 half units a character.
        {100, 100, 104, 100},
        {100, 100, 100, 112},
        {114, 100, 118, 100},
        {114, 100, 114, 112},
    };
    EXPECT_EQ(rec.segs, want);
}

TEST(PlotWalk, AFractionOfAPlacedPointIsKeptUntilTheTransform) {
    Scene sc;
    zx::SymbolDef& def = sc.library.slots[1];
    def.lineCount = 1;
    def.lines[0] = {3, 0, 3, 0};
    sc.drawing.appendSymbol(100, 100, 1, 1, 5);  // (3, 0) lies at (100, 101.5)
    zx::PlotSetup s = setup(0, 0, 999, 999, true, 1, 2);
    Recorder rec;
    zx::walkDrawing(sc.view(), s, rec, nullptr);
    ASSERT_EQ(rec.segs.size(), 1u);
    EXPECT_EQ(rec.segs[0], (Seg{100, 203, 100, 203}));  // 101.5 x 2, not Round(101.5) x 2
}

TEST(PlotWalk, DamagedValuesGiveNoSegments) {
    Scene sc;
    zx::SymbolDef& def = sc.library.slots[1];
    def.lineCount = 1;
    def.lines[0] = {0, 0, 5, 0};
    sc.drawing.appendSymbol(10, 10, 0, 0, 10);    // slot 0
    sc.drawing.appendSymbol(10, 10, 101, 0, 10);  // beyond the library
    sc.drawing.appendSymbol(10, 10, 1, 4, 10);    // no such orientation
    sc.drawing.appendSymbol(10, 10, 1, -1, 10);
    sc.library.slots[2].lineCount = 31;  // more lines than a definition holds
    sc.drawing.appendSymbol(10, 10, 2, 0, 10);
    zx::Glyph& b = sc.font.glyphs['B' - 32];
    b.strokeCount = 1;
    b.strokes[0][2] = 1;
    sc.drawing.appendLabel(10, 10, 1, std::string("\x7f\x01\xc8", 3) + "B");  // no glyphs, then B
    zx::PlotSetup s = setup(0, 0, 999, 999, true, 1, 1);
    Recorder rec;
    zx::walkDrawing(sc.view(), s, rec, nullptr);
    // Slot 2's 30 lines (all at the reference point), then B three characters on: at 41
    // half units, along 20.5 rounded away from zero.
    ASSERT_EQ(rec.segs.size(), 31u);
    EXPECT_EQ(rec.segs.back(), (Seg{21, 10, 21, 10}));
    EXPECT_EQ(s.segmentCount, 31);
}

TEST(PlotWalk, AFarPointIsClippedWithoutWrapping) {
    // A tiny area at 8 inches: the line's far end lies about 190,000 rows away.
    Scene sc;
    sc.drawing.appendLine(0, 0, 999, 999);
    sc.drawing.appendLine(999, 0, 0, 999);  // crosses the area's far corner only
    zx::PlotSetup s = setup(500, 500, 503, 503, false, 0, 0);
    zx::scaleForWidth(s, 8);
    zx::finishScales(s, 1);
    Recorder rec;
    zx::walkDrawing(sc.view(), s, rec, nullptr);
    ASSERT_GE(rec.segs.size(), 1u);
    const Seg d = rec.segs[0];
    // On x = y: along = (503 - t) * scaleAlong, across = (t - 500) * scaleAcross.
    auto onLine = [&](int along, int across) {
        const double t = 503 - along / s.scaleAlong;
        return std::abs((t - 500) * s.scaleAcross - across) <= 1.0;
    };
    EXPECT_TRUE(onLine(d.a1, d.b1)) << ::testing::PrintToString(d);
    EXPECT_TRUE(onLine(d.a2, d.b2)) << ::testing::PrintToString(d);
    EXPECT_EQ(d.b2, 959);
    EXPECT_EQ(d.a2, 0);
    EXPECT_EQ(d.a1, 431);
    for (const Seg& g : rec.segs) {
        EXPECT_GE(std::min({g.a1, g.a2, g.b1, g.b2}), 0);
        EXPECT_LE(std::max(g.a1, g.a2), 431);
        EXPECT_LE(std::max(g.b1, g.b2), 959);
    }
}

TEST(PlotWalk, CountsEverySegmentAndShowsEveryTwelfth) {
    Scene sc;
    for (int i = 0; i < 30; ++i) sc.drawing.appendLine(static_cast<int16_t>(i), 0, static_cast<int16_t>(i), 5);
    for (int i = 0; i < 7; ++i) sc.drawing.appendLine(900, 900, 950, 950);  // outside: counted, dropped
    zx::PlotSetup s = setup(0, 0, 100, 100, false, 1, 1, 100, 100);
    Recorder rec;
    CountWatcher watch;
    zx::walkDrawing(sc.view(), s, rec, &watch);
    EXPECT_EQ(rec.segs.size(), 30u);
    EXPECT_EQ(s.segmentCount, 37);
    EXPECT_EQ(watch.counts, (std::vector<int32_t>{12, 24, 36}));
}

TEST(PlotWalk, AFailedWriteEndsTheWalkAfterTheSegmentInHand) {
    Scene sc;
    for (int i = 0; i < 5; ++i) sc.drawing.appendLine(0, 0, 10, 10);
    sc.drawing.appendSymbol(10, 10, 1, 0, 10);
    sc.library.slots[1].lineCount = 3;
    zx::PlotSetup s = setup(0, 0, 999, 999, false, 1, 1);
    Recorder rec;
    rec.failAfter = 2;
    zx::walkDrawing(sc.view(), s, rec, nullptr);
    EXPECT_EQ(rec.segs.size(), 3u);
    EXPECT_EQ(s.segmentCount, 3);
    rec.segs.clear();
    rec.failAfter = 6;  // fails in the placement's lines
    s.writeFailed = false;
    zx::walkDrawing(sc.view(), s, rec, nullptr);
    EXPECT_EQ(rec.segs.size(), 7u);
}

TEST(PlotWalk, EveryWalkClearsTheBandBuffers) {
    Scene sc;
    zx::PlotSetup s = setup(0, 0, 999, 999, false, 1, 1);
    s.evenRows[0] = 0xFF;
    s.oddRows[28000] = 0x01;
    Recorder rec;
    zx::walkDrawing(sc.view(), s, rec, nullptr);
    EXPECT_EQ(s.evenRows, std::vector<uint8_t>(28001, 0));
    EXPECT_EQ(s.oddRows, std::vector<uint8_t>(28001, 0));
}

}  // namespace
