// The placement rule shared by every floor that draws, plots or copies placed symbols.
#pragma once

namespace zx {

// Definition point (x, y) turned by orientation 0..3: (x, y), (-y, x), (-x, -y), (y, -x).
void turnPoint(int orientation, int x, int y, int& X, int& Y);
// Round, halves away from zero.
int roundHalfAway(double v);
// Round(v * s) with s = scale / 10 in double precision: a coordinate at a scale in tenths.
// The factor is not exact for most scales, so a product that would be a half can round
// down (15 at 4.1 gives 61).
int scaleTenths(int v, int scale);

}  // namespace zx
