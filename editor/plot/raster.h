// The dot-matrix output's raster: segments of one strip set as dots in the band buffers.
//
// Row r of the strip (0 to 431) and column c are bit 0x80 >> ((r / 2) % 8) of byte
// (r / 16) * 1024 + c, in evenRows for an even r and in oddRows for an odd one: one byte is
// one print-head column of one pass, its top bit the top pin.
#pragma once
#include <cstdint>

#include "editor/plot/plotsetup.h"
#include "editor/plot/walk.h"

namespace zx {

void setDot(PlotSetup& s, int row, int column);
// A line of single dots between the two ends, both included (clipped to the strip already).
void rasterSegment(PlotSetup& s, int along1, int across1, int along2, int across2);

class RasterOutput : public PlotOutput {
public:
    void segment(PlotSetup& s, int16_t along1, int16_t across1, int16_t along2, int16_t across2) override {
        rasterSegment(s, along1, across1, along2, across2);
    }
};

}  // namespace zx
