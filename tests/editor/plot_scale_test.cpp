// The PLOT scale computation, the device table and the numbers of the PLOT screen.
#include <gtest/gtest.h>

#include <string>

#include "editor/plot/plotsetup.h"

namespace {

// Builds a setup with only the area and orientation filled in. Vertical puts x across the paper
// and y along it; horizontal swaps them. The corners must fit in 16 bits.
zx::PlotSetup area(int xMin, int yMin, int xMax, int yMax, bool horizontal) {
    zx::PlotSetup s;
    s.xMin = static_cast<int16_t>(xMin);
    s.yMin = static_cast<int16_t>(yMin);
    s.xMax = static_cast<int16_t>(xMax);
    s.yMax = static_cast<int16_t>(yMax);
    s.horizontal = horizontal;
    return s;
}

TEST(PlotScale, AHundredAcrossAndFiftyAlongAtFiveInches) {
    zx::PlotSetup s = area(100, 200, 200, 250, false);
    // Five inches at 120 dots are 600 dots, or 6 a unit across 100 units. Along, 144 rows an inch
    // make that 7.2, so 50 units take 360 rows, or 2.5 inches.
    const double length = zx::scaleForWidth(s, 5);
    EXPECT_EQ(s.widthDots, 600);
    EXPECT_DOUBLE_EQ(s.scaleAcross, 6);
    EXPECT_DOUBLE_EQ(s.scaleAlong, 7.2);
    EXPECT_DOUBLE_EQ(length, 2.5);
    EXPECT_EQ(s.lengthRows, 360);

    // A copy, because finishScales changes the setup and the HP-GL check below needs the
    // unfinished scales.
    zx::PlotSetup printer = s;
    zx::finishScales(printer, 1);
    EXPECT_EQ(printer.limitAlong, 431);  // one strip
    EXPECT_EQ(printer.limitAcross, 600);
    EXPECT_DOUBLE_EQ(printer.scaleAcross, 6);

    zx::finishScales(s, zx::kHpglDevice);
    // 600 x 8.333 is 4999.8 and 360 x 6.944 is 2499.84, both rounded to the nearest unit.
    EXPECT_EQ(s.limitAcross, 5000);
    EXPECT_EQ(s.limitAlong, 2500);
    EXPECT_DOUBLE_EQ(s.scaleAcross, 6 * 8.333);
    EXPECT_DOUBLE_EQ(s.scaleAlong, 7.2 * 6.944);
}

TEST(PlotScale, HorizontalTakesTheXAxisAlongThePaper) {
    zx::PlotSetup s = area(100, 200, 200, 250, true);  // 100 along, 50 across
    zx::scaleForWidth(s, 5);
    EXPECT_DOUBLE_EQ(s.scaleAcross, 12);
    EXPECT_EQ(s.lengthRows, 1440);  // 100 along x 14.4: 10 inches
}

TEST(PlotScale, WidthsAndLengths) {
    struct Case {
        double width;
        int widthDots;
    };
    // Widths round to the nearest dot, 300.48 to 300 and 300.504 to 301, and stop at 959: 8 inches
    // would be 960.
    for (const Case& c :
         {Case{1, 120}, Case{8, 959}, Case{7.99, 959}, Case{7.98, 958}, Case{2.504, 300}, Case{2.5042, 301}}) {
        zx::PlotSetup s = area(0, 0, 999, 999, false);
        zx::scaleForWidth(s, c.width);
        EXPECT_EQ(s.widthDots, c.widthDots) << c.width;
    }

    // A typed length stretches along only.
    zx::PlotSetup s = area(100, 200, 200, 250, false);
    zx::scaleForWidth(s, 5);
    zx::applyLength(s, 20);
    EXPECT_EQ(s.lengthRows, 2880);
    EXPECT_DOUBLE_EQ(s.scaleAlong, 20 * 144.0 / 50);
    EXPECT_DOUBLE_EQ(s.scaleAcross, 6);
    zx::finishScales(s, zx::kHpglDevice);
    EXPECT_EQ(s.limitAlong, 19999);  // Round(2880 x 6.944)
    // The rows come from the typed inches alone, 2.9931 x 144 = 431.006, so the scales already
    // finished for HP-GL do not matter.
    zx::applyLength(s, 2.9931);
    EXPECT_EQ(s.lengthRows, 431);
}

TEST(PlotScale, LengthsBeyondThePlotRangeAreHeldThere) {
    // A thin area 999 along and 3 across at 8 inches is over 2,600 inches long.
    zx::PlotSetup s = area(0, 0, 3, 999, false);
    // The returned length is not held: 959 / 3 x 1.2 x 999 is about 383,216 rows, or 2,661 inches.
    // Only lengthRows stops at 32767.
    const double length = zx::scaleForWidth(s, 8);
    EXPECT_GT(length, 2600);
    EXPECT_EQ(s.lengthRows, 32767);
    zx::finishScales(s, zx::kHpglDevice);
    // The limit is held again after the conversion to plotter units, which would take 32767 rows
    // far past the 16-bit range.
    EXPECT_EQ(s.limitAlong, 32767);
    EXPECT_EQ(s.limitAcross, 7991);
}

TEST(PlotScale, DeviceSequences) {
    struct Case {
        int device;
        std::string command, tail;
        int feed;
    };
    for (const Case& c : {Case{1, "l", "", 22}, Case{2, "l", "", 15}, Case{3, "X", "P", 22}}) {
        zx::PlotSetup s;
        zx::setDeviceSequences(s, c.device);
        EXPECT_EQ(s.marginCommand, c.command) << c.device;
        EXPECT_EQ(s.marginTail, c.tail) << c.device;
        EXPECT_EQ(s.bandFeed, c.feed) << c.device;
    }
    // The table counts from 0 and the menu from 1, so entry 3 carries the text for key 4.
    EXPECT_STREQ(zx::kPlotDeviceTable[3].menuText, "<4> HPGL file");
}

}  // namespace
