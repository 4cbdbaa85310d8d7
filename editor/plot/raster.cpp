// RasterSegment and the band buffers' dot layout.
#include "editor/plot/raster.h"

namespace zx {

void setDot(PlotSetup& s, int row, int column) {
    // The walk clips to the strip; a dot outside it would lie outside the buffers.
    if (row < 0 || row >= kStripRows || column < 0 || column >= kBandBytes) return;
    const size_t at = static_cast<size_t>((row >> 4) * kBandBytes + column);
    const uint8_t bit = static_cast<uint8_t>(0x80u >> ((row >> 1) & 7));
    (row & 1 ? s.oddRows : s.evenRows)[at] |= bit;
}

void rasterSegment(PlotSetup& s, int a, int b, int a2, int b2) {
    setDot(s, a, b);
    int da = a2 - a, db = b2 - b;
    const int sa = da < 0 ? -1 : 1, sb = db < 0 ? -1 : 1;
    if (da < 0) da = -da;
    if (db < 0) db = -db;
    if (db > da) {
        int e = db / 2;
        for (int i = 0; i < db; ++i) {
            b += sb;
            e += da;
            if (e >= db) {
                a += sa;
                e -= db;
            }
            setDot(s, a, b);
        }
    } else {
        int e = da / 2;
        for (int i = 0; i < da; ++i) {
            a += sa;
            e += db;
            if (e >= da) {
                b += sb;
                e -= da;
            }
            setDot(s, a, b);
        }
    }
}

}  // namespace zx
