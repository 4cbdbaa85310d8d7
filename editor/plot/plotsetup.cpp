// The plot devices and the scale computation of PlotSetup.
#include "editor/plot/plotsetup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zx {

namespace {

// Turns the width, and perhaps a length, in inches into the scales, rounded sizes and clipping
// limits that the walk reads from PlotSetup. The area and orientation must be set first;
// scaleForWidth then fills both scales and applyLength may replace the one along the paper.
// finishScales comes last and once, because it multiplies the HP-GL scales in place.
constexpr double kDotsPerInch = 120;
constexpr double kRowsPerInch = 144;
constexpr double kAlongPerAcross = 1.2;  // 144 rows against 120 dots an inch
// HP-GL units (about 1/1000 inch) per dot column and per dot row.
constexpr double kHpglAcross = 8.333;
constexpr double kHpglAlong = 6.944;

}  // namespace

const PlotDevice kPlotDeviceTable[kPlotDevices] = {
    {"<1> Epson 216", "l", "", 22},
    {"<2> Epson 144", "l", "", 15},
    {"<3> IBM", "X", "P", 22},
    {"<4> HPGL file", "", "", 22},
};

void setDeviceSequences(PlotSetup& s, int plotDevice) {
    if (plotDevice < 1 || plotDevice >= kHpglDevice) return;
    const PlotDevice& d = kPlotDeviceTable[plotDevice - 1];
    s.marginCommand = d.marginCommand;
    s.marginTail = d.marginTail;
    s.bandFeed = d.bandFeed;
}

// At least 1, because the scales are found by dividing by these extents.
int alongExtent(const PlotSetup& s) { return std::max(1, s.horizontal ? s.xMax - s.xMin : s.yMax - s.yMin); }

int acrossExtent(const PlotSetup& s) { return std::max(1, s.horizontal ? s.yMax - s.yMin : s.xMax - s.xMin); }

int16_t roundToPlotRange(double v) {
    // clamp would pass a NaN through, and its conversion to an integer is undefined.
    if (std::isnan(v)) return 0;
    return static_cast<int16_t>(std::clamp(std::round(v), 0.0, static_cast<double>(kMaxPlotCoordinate)));
}

double scaleForWidth(PlotSetup& s, double widthInches) {
    s.widthInches = widthInches;
    // Eight inches round to 960 dots and are held at 959, as column 0 counts too.
    s.widthDots = std::min<int16_t>(roundToPlotRange(widthInches * kDotsPerInch), kMaxWidthDots);
    s.scaleAcross = s.widthDots / static_cast<double>(acrossExtent(s));
    s.scaleAlong = kAlongPerAcross * s.scaleAcross;
    // An area 100 across and 200 along at 4 inches gives 480 dots, scales 4.8 and 5.76, and 200 *
    // 5.76 / 144 = 8 inches. Only lengthRows is held to the plot range, not this result.
    const double length = alongExtent(s) * s.scaleAlong / kRowsPerInch;
    s.lengthRows = roundToPlotRange(length * kRowsPerInch);
    return length;
}

double printedLength(const PlotSetup& s, double lengthInches, int plotDevice) {
    if (plotDevice == kHpglDevice) {
        // Worked on a copy, so that the caller's scales are still in dots when they are finished
        // for the output.
        PlotSetup hpgl = s;
        finishScales(hpgl, plotDevice);
        if (hpgl.limitAlong < kMaxPlotCoordinate) return lengthInches;
        // About 32.77 inches, at 999.936 units an inch.
        const double most = kMaxPlotCoordinate / (kHpglAlong * kRowsPerInch);
        return std::min(lengthInches, most);
    }
    if (s.lengthRows < kMaxPlotCoordinate) return lengthInches;
    return std::min(lengthInches, s.lengthRows / kRowsPerInch);
}

void applyLength(PlotSetup& s, double lengthInches) {
    s.scaleAlong = lengthInches * kRowsPerInch / alongExtent(s);
    s.lengthRows = roundToPlotRange(kRowsPerInch * lengthInches);
}

void finishScales(PlotSetup& s, int plotDevice) {
    if (plotDevice == kHpglDevice) {
        s.scaleAcross *= kHpglAcross;
        s.scaleAlong *= kHpglAlong;
        // The limits come from the rounded rows and columns; the area's own far edges, worked
        // from the scales, can lie a unit beyond them and are kept too.
        s.limitAlong = std::max(roundToPlotRange(s.lengthRows * kHpglAlong),
                                roundToPlotRange(alongExtent(s) * s.scaleAlong));
        s.limitAcross = std::max(roundToPlotRange(s.widthDots * kHpglAcross),
                                 roundToPlotRange(acrossExtent(s) * s.scaleAcross));
    } else {
        // Rows count from the strip's first row, so the last one kept is 431.
        s.limitAlong = kStripRows - 1;
        s.limitAcross = s.widthDots;
    }
}

}  // namespace zx
