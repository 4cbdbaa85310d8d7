// The hit tests of ERLIN and ERTXT at their boundaries.
#include <gtest/gtest.h>

#include <ostream>

#include "editor/commands/hittest.h"

namespace {

// One point to try against one line record, with the answer expected from zx::lineHit. World y
// grows upward, so "above" in a case name means a larger cy than the line's.
struct LineCase {
    const char* what;
    zx::DrawingLine line;
    int cx, cy;
    bool hit;
};
// Readable, stable case names in test listings and failures.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.what; }

// The fixture is empty and only carries the case type. The four suites below feed the same test
// body, so a new boundary needs just one more entry in the suite it belongs to.
class LineHit : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineHit, Boundary) {
    const LineCase& c = GetParam();
    EXPECT_EQ(zx::lineHit(c.line, c.cx, c.cy), c.hit) << c.what << " at (" << c.cx << ", " << c.cy << ")";
}

// The fields are x1, y1, x2, y2 and an orientation code: 1 horizontal, 2 vertical, 0 oblique. The
// code has to agree with the coordinates; the Damaged suite holds records where it does not.
constexpr zx::DrawingLine kHorizontal{0, 10, 20, 10, 1};
constexpr zx::DrawingLine kHorizontalReversed{20, 10, 0, 10, 1};
constexpr zx::DrawingLine kVertical{10, 20, 10, 0, 2};
constexpr zx::DrawingLine kSteep{0, 0, 10, 20, 0};
constexpr zx::DrawingLine kDiagonal{0, 0, 300, 300, 0};

// Across the line the tolerance is 2 units inclusive: around y 10, cy 8 and 12 hit while 7 and 13
// miss. Along the line there is none, so x 20 hits and x 21 misses. Swapping the two ends must not
// change either result.
INSTANTIATE_TEST_SUITE_P(
    Horizontal, LineHit,
    ::testing::Values(LineCase{"2 above", kHorizontal, 5, 12, true},
                      LineCase{"right end", kHorizontal, 20, 10, true},
                      LineCase{"left end, 2 below", kHorizontal, 0, 8, true},
                      LineCase{"3 above", kHorizontal, 5, 13, false},
                      LineCase{"3 below", kHorizontal, 5, 7, false},
                      LineCase{"past the right end", kHorizontal, 21, 10, false},
                      LineCase{"before the left end", kHorizontal, -1, 10, false},
                      LineCase{"ends given right to left", kHorizontalReversed, 0, 12, true},
                      LineCase{"ends given right to left, past", kHorizontalReversed, 21, 10, false}));

// kVertical stores its upper end first, so these cases also need the y range to be put in order
// before cy is compared with it.
INSTANTIATE_TEST_SUITE_P(Vertical, LineHit,
                         ::testing::Values(LineCase{"2 right", kVertical, 12, 5, true},
                                           LineCase{"top end", kVertical, 10, 20, true},
                                           LineCase{"bottom end, 2 left", kVertical, 8, 0, true},
                                           LineCase{"3 right", kVertical, 13, 5, false},
                                           LineCase{"3 left", kVertical, 7, 5, false},
                                           LineCase{"above the top", kVertical, 10, 21, false},
                                           LineCase{"below the bottom", kVertical, 10, -1, false}));

// Distance is measured along y, not at a right angle. kSteep passes through (5, 10), so (5, 13) is
// 3 away and misses, though its perpendicular distance is only about 1.3. At x 11 the extended
// line would be at y 22, just 2 from the point, yet x ends at 10 and the pick misses. The largest
// case multiplies 60000 by 59999, more than a signed 32-bit integer holds.
INSTANTIATE_TEST_SUITE_P(
    Oblique, LineHit,
    ::testing::Values(LineCase{"distance 2", kSteep, 5, 12, true},
                      LineCase{"distance exactly 3 above", kSteep, 5, 13, false},
                      LineCase{"distance exactly 3 below", kSteep, 5, 7, false},
                      LineCase{"on the line", kSteep, 5, 10, true},
                      LineCase{"outside the bounding box", kSteep, 11, 20, false},
                      LineCase{"below the bounding box", kSteep, 1, -1, false},
                      // y on the line is 2.5 at x 1: 2.5 away hits, though whole-number
                      // division would make it 3.
                      LineCase{"fractional distance", zx::DrawingLine{0, 0, 10, 25, 0}, 1, 5, true},
                      LineCase{"fractional distance 3.5", zx::DrawingLine{0, 0, 10, 25, 0}, 1, 6, false},
                      LineCase{"product above 16 bits", kDiagonal, 200, 201, true},
                      LineCase{"product above 16 bits, 3 off", kDiagonal, 200, 203, false},
                      LineCase{"product above 32 bits", zx::DrawingLine{-30000, -30000, 30000, 30000, 0}, 29999,
                               29998, true}));

// Each point lies on the segment between the stored ends, so the miss must come from the
// orientation code. In the last record x1 equals x2, so computing y from an oblique slope would
// divide by zero.
INSTANTIATE_TEST_SUITE_P(
    Damaged, LineHit,
    ::testing::Values(LineCase{"unknown orientation code", zx::DrawingLine{0, 10, 20, 10, 3}, 5, 10, false},
                      LineCase{"negative orientation code", zx::DrawingLine{0, 10, 20, 10, -1}, 5, 10, false},
                      LineCase{"oblique code on a vertical record", zx::DrawingLine{10, 0, 10, 20, 0}, 10, 5,
                               false}));

struct LabelCase {
    int scale;
    int cx, cy;
    bool hit;
};

// The cases fit a half side of 2 * scale + 2, edge included: 4 at scale 1, 8 at scale 3, 12 at
// scale 5. The corner (104, 96) hits, so the area is a square and not a circle.
TEST(LabelHit, SquareAroundTheAnchorGrowsWithTheScale) {
    const LabelCase cases[] = {
        {1, 104, 96, true},  {1, 96, 104, true},   {1, 100, 100, true},  {1, 105, 100, false},
        {1, 95, 100, false}, {1, 100, 105, false}, {1, 100, 95, false},  {1, 105, 105, false},
        {5, 112, 88, true},  {5, 88, 112, true},   {5, 113, 100, false}, {5, 100, 87, false},
        {3, 108, 108, true}, {3, 109, 100, false},
    };
    for (const LabelCase& c : cases) {
        // The cast is needed because braces reject narrowing a run-time int to the label's 16-bit
        // scale.
        const zx::Label label{100, 100, static_cast<int16_t>(c.scale), 1};
        EXPECT_EQ(zx::labelHit(label, c.cx, c.cy), c.hit)
            << "scale " << c.scale << " at (" << c.cx << ", " << c.cy << ")";
    }
}

}  // namespace
