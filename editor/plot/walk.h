// The plot walk: every line, symbol line and label stroke of the Drawing as a segment in
// plot coordinates, clipped to the plot area and handed to the output that is running.
#pragma once
#include <cstdint>

#include "editor/plot/plotsetup.h"

namespace zx {

class Drawing;
struct SymbolLibrary;
struct StrokeFont;

// What the walk reads.
struct PlotScene {
    const Drawing& drawing;
    const SymbolLibrary& library;
    const StrokeFont& font;
};

// Where the segments go: the band raster of the dot-matrix output or the HP-GL pen writer.
class PlotOutput {
public:
    virtual ~PlotOutput() = default;
    // A clipped segment: 0 <= along <= limitAlong and 0 <= across <= limitAcross at both
    // ends, across1 <= across2, and along1 <= along2 when the across values are equal.
    virtual void segment(PlotSetup& s, int16_t along1, int16_t across1, int16_t along2, int16_t across2) = 0;
};

// What the person watching an output sees and does: the count of segments while the
// Drawing is walked, and a stop asked for between the passes of the print head.
class PlotMonitor {
public:
    virtual ~PlotMonitor() = default;
    virtual void walkStarting() {}
    virtual void segmentsCounted(int32_t /*count*/) {}  // every 12 segments of a walk
    virtual void walkEnded() {}
    virtual bool stopRequested() { return false; }
};

// A point in plot coordinates before clipping, in a type wide enough for any point of the
// Drawing: only clipping narrows it to the 16-bit plot range.
struct PlotPoint {
    int64_t along = 0, across = 0;
};

// The point transform of world coordinates (fractions kept, as placed symbol points have).
PlotPoint plotPoint(const PlotSetup& s, double x, double y);
// The label transform: hx in half world units across the drawing, vy in world units.
PlotPoint labelPoint(const PlotSetup& s, int64_t hx, int64_t vy);

// Clips a segment to 0..limitAlong and 0..limitAcross and orders its ends; false when
// nothing of it is left.
bool clipSegment(const PlotSetup& s, PlotPoint& p1, PlotPoint& p2);
// Counts the segment (the monitor sees every 12th count), clips it and hands it on.
void emitSegment(PlotSetup& s, PlotOutput& out, PlotMonitor* monitor, PlotPoint p1, PlotPoint p2);

// One pass over the Drawing: lines, then placements, then labels. Clears the band buffers
// first and stops after the segment in hand when writeFailed becomes true.
void walkDrawing(const PlotScene& scene, PlotSetup& s, PlotOutput& out, PlotMonitor* monitor);

}  // namespace zx
