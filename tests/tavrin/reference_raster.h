// Reference rasterisers for checking TAVRIN's strip raster: the line stepped dot by dot
// through every step, in or out of the strip.
#pragma once
#include <cstdlib>

#include "plotprint/band_buffer.h"

namespace tavtest {

// Every step of the line from (r1, c1) to (r2, c2), handed to dot(row, column) in order.
template <class Dot>
void stepEveryDot(int r1, int c1, int r2, int c2, Dot&& dot) {
    int r = r1, c = c1;
    dot(r, c);
    int dr = r2 - r1, dc = c2 - c1;
    const int sr = dr < 0 ? -1 : 1;
    const int sc = dc < 0 ? -1 : 1;
    dr = std::abs(dr);
    dc = std::abs(dc);
    if (dc > dr) {
        int e = dc / 2;
        for (int i = 0; i < dc; ++i) {
            c += sc;
            e += dr;
            if (e >= dc) {
                r += sr;
                e -= dc;
            }
            dot(r, c);
        }
    } else {
        int e = dr / 2;
        for (int i = 0; i < dr; ++i) {
            r += sr;
            e += dc;
            if (e >= dr) {
                c += sc;
                e -= dr;
            }
            dot(r, c);
        }
    }
}

// The strip raster taken literally: both ends above or both below the strip set nothing,
// otherwise every step is walked and only the dots inside the strip are set.
inline void literalRasterSegment(tav::BandBuffer& band, int r1, int c1, int r2, int c2) {
    if ((r1 < 0 && r2 < 0) || (r1 >= tav::kStripRows && r2 >= tav::kStripRows)) return;
    stepEveryDot(r1, c1, r2, c2, [&band](int r, int c) { tav::setDot(band, r, c); });
}

}  // namespace tavtest
