// PlotSetup: what one PLOT output works from (the area, orientation, sizes and scales), the
// plot devices, and the scale computation from a width and an optional length in inches.
//
// Plot coordinates: along runs down the paper (dot rows at 144 an inch), across from left
// to right (dot columns at 120 an inch); for an HP-GL file both are turned into units of
// about 1/1000 inch.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zx {

constexpr int kHpglDevice = 4;
constexpr int kPlotDevices = 4;

// One row of the device menu: the text and the 8-pin printer's margin sequence and band feed.
struct PlotDevice {
    const char* menuText;
    const char* marginCommand;
    const char* marginTail;
    uint8_t bandFeed;
};
// Devices 1 to 4 at index 0 to 3.
extern const PlotDevice kPlotDeviceTable[kPlotDevices];

// The dot-matrix output's band buffers: 27 bands of 1024 bytes a strip, one byte more.
constexpr int kBandBufferSize = 28001;
constexpr int kBandBytes = 1024;
constexpr int kStripBands = 27;
constexpr int kStripRows = 16 * kStripBands;  // 432 rows, 3 inches
constexpr int kMaxWidthDots = 959;            // 8 inches: 960 columns

// The largest plot coordinate: lengths are held here so that no coordinate wraps.
constexpr int kMaxPlotCoordinate = 32767;

struct PlotSetup {
    PlotSetup() : evenRows(kBandBufferSize, 0), oddRows(kBandBufferSize, 0) {}

    // The area in world coordinates; xMin < xMax and yMin < yMax.
    int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool horizontal = false;  // H: the drawing's x axis runs down the paper; V: its y axis
    double widthInches = 0;   // as typed on the PLOT screen
    int16_t widthDots = 0;    // columns 0 to widthDots at 120 an inch
    int16_t lengthRows = 0;   // rows 0 to lengthRows at 144 an inch
    double scaleAcross = 0;   // plot units per world unit
    double scaleAlong = 0;
    int16_t limitAlong = 0, limitAcross = 0;  // the largest coordinates clipping keeps
    int16_t stripOffset = 0;                  // first row of the strip being rasterised
    int16_t penAlong = 0, penAcross = 0;      // where the HP-GL pen was left
    int32_t segmentCount = 0;                 // segments of the current walk
    bool writeFailed = false;                 // a plot-file write failed: the walk stops
    std::vector<uint8_t> evenRows, oddRows;   // kBandBufferSize bytes each
    std::string marginCommand, marginTail;
    uint8_t bandFeed = 22;
};

// The margin sequence and band feed of plotDevice 1 to 3 (device 4 leaves them as they are).
void setDeviceSequences(PlotSetup& s, int plotDevice);

// The extents of the area in world units, at least 1: along and across the paper.
int alongExtent(const PlotSetup& s);
int acrossExtent(const PlotSetup& s);

// widthDots, scaleAcross, scaleAlong and lengthRows for a width in inches; returns the
// length in inches that these give.
double scaleForWidth(PlotSetup& s, double widthInches);
// The length in inches that the output reaches: the length given, or less where the rows
// (for HP-GL its units along) are held at the largest plot coordinate.
double printedLength(const PlotSetup& s, double lengthInches, int plotDevice);
// A length typed in: scaleAlong and lengthRows stretch the drawing along the paper.
void applyLength(PlotSetup& s, double lengthInches);
// The device's units and the clipping limits: HP-GL's 1/1000 inch, or one strip of rows.
void finishScales(PlotSetup& s, int plotDevice);

// Round, halves away from zero, held within the 16-bit plot coordinates 0 to 32767.
int16_t roundToPlotRange(double v);

}  // namespace zx
