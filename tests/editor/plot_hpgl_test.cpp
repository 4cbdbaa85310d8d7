// The HP-GL writer on its own: pen records, the pen position and a failing sink.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/drawing.h"
#include "editor/core/library.h"
#include "editor/core/placement.h"
#include "editor/core/strokefont.h"
#include "editor/plot/hpgl.h"

namespace {

// The lines written, without their line ends; writes fail after failAfter lines.
class Lines : public zx::PlotTextSink {
public:
    // Keeps each accepted line, so lines.size() is also the number of successful writes. With
    // failAfter 2 the first two calls succeed and the third returns false. A refused line is not
    // stored, so the count stays at the limit and later calls are refused too.
    bool writeLine(std::string_view line) override {
        if (failAfter >= 0 && static_cast<int>(lines.size()) >= failAfter) {
            ++failed;
            return false;
        }
        lines.emplace_back(line);
        return true;
    }
    std::vector<std::string> lines;
    // A negative value turns the limit off; 0 refuses the very first line.
    int failAfter = -1;
    int failed = 0;
};

// Holds what writeHpgl needs, with scales of 1, so that the numbers in the records equal the world
// coordinates. The setup s also carries results back: the tests read penAlong, segmentCount and
// writeFailed from it after a write.
struct Plot {
    zx::Drawing drawing;
    zx::SymbolLibrary library;
    zx::StrokeFont font;
    zx::PlotSetup s;
    Plot() {
        // H at unit scales: along is x, across is y.
        s.xMax = s.yMax = 999;
        s.horizontal = true;
        s.scaleAlong = s.scaleAcross = 1;
        s.limitAlong = s.limitAcross = 999;
    }
    bool write(zx::PlotTextSink& sink) { return zx::writeHpgl({drawing, library, font}, s, sink, nullptr); }
};

TEST(PlotHpgl, RecordsOfTheWalk) {
    struct Case {
        const char* name;
        std::vector<std::vector<int16_t>> lines;  // x1, y1, x2, y2
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {"nothing in the area", {{2000, 0, 2100, 0}}, {}},
        {"from the pen's start: no pen-up", {{0, 0, 100, 0}}, {"PD 100,0;"}},
        {"a chain: one pen-up", {{10, 20, 30, 40}, {30, 40, 50, 60}}, {"PU 10,20;", "PD 30,40;", "PD 50,60;"}},
        {"a break: a pen-up for each",
         {{10, 20, 30, 40}, {31, 40, 50, 60}},
         {"PU 10,20;", "PD 30,40;", "PU 31,40;", "PD 50,60;"}},
        {"larger across first: written from the smaller", {{50, 60, 10, 20}}, {"PU 10,20;", "PD 50,60;"}},
        {"drawn backwards: chained in order",
         {{30, 40, 10, 20}, {50, 60, 30, 40}},
         {"PU 10,20;", "PD 30,40;", "PD 50,60;"}},
        {"a chain in the other order is none",
         {{50, 60, 30, 40}, {30, 40, 10, 20}},
         {"PU 30,40;", "PD 50,60;", "PU 10,20;", "PD 30,40;"}},
        {"zero length", {{5, 5, 5, 5}}, {"PU 5,5;", "PD 5,5;"}},
    };
    for (const Case& c : cases) {
        // A fresh Plot for each case puts the pen at its start, 0,0, which is why the line from
        // 0,0 needs no pen-up.
        Plot p;
        for (const auto& l : c.lines) p.drawing.appendLine(l[0], l[1], l[2], l[3]);
        Lines out;
        EXPECT_TRUE(p.write(out)) << c.name;
        // Header and trailer are expected around every case, even when no segment is in the area.
        std::vector<std::string> want{"IN SP 1;"};
        want.insert(want.end(), c.records.begin(), c.records.end());
        want.push_back("PU 0,0; SP;");
        EXPECT_EQ(out.lines, want) << c.name;
    }
}

// A frame on the area's edges keeps all four sides at every width and length: the limits
// cover the far edges, which the scales can put a unit beyond the rounded rows.
TEST(PlotHpgl, TheAreasFarEdgesAreKept) {
    for (bool horizontal : {false, true}) {
        for (int hundredths = 100; hundredths <= 800; ++hundredths) {
            for (double length : {0.0, 3.3}) {
                Plot p;
                // Drops the unit scales and limits set by the constructor, so the area has to be
                // filled in again before the scales are computed.
                p.s = zx::PlotSetup{};
                p.s.xMin = 0;
                p.s.yMin = 0;
                p.s.xMax = p.s.yMax = 999;
                p.s.horizontal = horizontal;
                // The order matters: the width sets both scales, a typed length then replaces the
                // one along, and finishScales turns the result into plotter units and limits.
                zx::scaleForWidth(p.s, hundredths / 100.0);
                if (length > 0) zx::applyLength(p.s, length);
                zx::finishScales(p.s, zx::kHpglDevice);
                for (const auto& l : {std::array<int16_t, 4>{0, 0, 999, 0},
                                      {999, 0, 999, 999},
                                      {999, 999, 0, 999},
                                      {0, 999, 0, 0}})
                    p.drawing.appendLine(l[0], l[1], l[2], l[3]);
                Lines out;
                ASSERT_TRUE(p.write(out));
                int sides = 0, farAlong = 0;
                for (const std::string& line : out.lines) {
                    // Only pen-downs are counted, one for each side drawn; the number of pen-ups
                    // depends on how the sides chain.
                    if (line.rfind("PD ", 0) != 0) continue;
                    ++sides;
                    // The first number of a record is the position along, and stoi stops at the
                    // comma: "PD 100,0;" gives 100.
                    farAlong = std::max(farAlong, std::stoi(line.substr(3)));
                }
                const std::string what = std::string(horizontal ? "H" : "V") + " at " +
                                         std::to_string(hundredths) + " hundredths" +
                                         (length > 0 ? ", 3.3 inches long" : "");
                EXPECT_EQ(sides, 4) << what;
                EXPECT_EQ(farAlong, zx::roundHalfAway(999 * p.s.scaleAlong)) << what;
            }
        }
    }
}

TEST(PlotHpgl, TheWalkStopsAtTheFirstFailedRecord) {
    Plot p;
    // Ten separate strokes, at x 10 to 100. None starts where the one before ended, so each takes
    // a pen-up and a pen-down.
    for (int i = 1; i <= 10; ++i)
        p.drawing.appendLine(static_cast<int16_t>(10 * i), 0, static_cast<int16_t>(10 * i), 5);
    // The refused record is in turn the header, the first pen-up, the first pen-down and the
    // second pen-up.
    for (int lines : {0, 1, 2, 3}) {
        Lines out;
        out.failAfter = lines;
        EXPECT_FALSE(p.write(out)) << lines;
        EXPECT_EQ(out.lines.size(), static_cast<size_t>(lines)) << lines;
        EXPECT_TRUE(p.s.writeFailed || lines == 0) << lines;
        // The header alone, or the pen-up and pen-down of the segment in hand: no more walk.
        EXPECT_EQ(p.s.segmentCount, lines == 0 ? 0 : lines <= 2 ? 1 : 2) << lines;
    }
    Lines trailer;
    trailer.failAfter = 21;  // header and ten segments of two records
    EXPECT_FALSE(p.write(trailer));
    // Only the trailer, the 22nd line, is refused here. The write returns false, yet writeFailed
    // stays clear because the walk itself was complete. The flag was set by the last pass of the
    // loop above, so this also shows that each write clears it.
    EXPECT_FALSE(p.s.writeFailed);
    EXPECT_EQ(p.s.segmentCount, 10);
}

TEST(PlotHpgl, EveryOutputStartsAtThePensHome) {
    Plot p;
    p.drawing.appendLine(0, 0, 100, 0);
    Lines first, second;
    ASSERT_TRUE(p.write(first));
    // The position of the last pen-down remains after the write; the trailer's "PU 0,0;" does not
    // change it.
    EXPECT_EQ(p.s.penAlong, 100);
    ASSERT_TRUE(p.write(second));
    // If the pen position were carried over from the first write, the second would open with a
    // pen-up to 0,0.
    EXPECT_EQ(second.lines, first.lines);
    EXPECT_EQ(p.s.segmentCount, 1);
}

TEST(PlotHpgl, TheTextHasCrLfLineEnds) {
    Plot p;
    p.drawing.appendLine(0, 0, 2500, 0);
    // The constructor's limit of 999 would leave the far end at 2500 outside.
    p.s.limitAlong = 2500;
    zx::PlotText text;
    // The writer hands over bare lines, as the Lines sink shows; this sink adds CR LF to each.
    ASSERT_TRUE(p.write(text));
    EXPECT_EQ(text.text, "IN SP 1;\r\nPD 2500,0;\r\nPU 0,0; SP;\r\n");
}

}  // namespace
