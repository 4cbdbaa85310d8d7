// The placement rule shared by every floor that draws, plots or copies placed symbols.
#pragma once

namespace zx {

// Definition point (x, y) turned by orientation 0..3: (x, y), (-y, x), (-x, -y), (y, -x).
void turnPoint(int orientation, int x, int y, int& X, int& Y);
// Round, halves away from zero.
int roundHalfAway(double v);
// Round(v * scale / 10): a coordinate at a scale in tenths, halves away from zero, worked
// exactly in integers (so that a half is always a half).
long long scaleTenths(long long v, long long scale);

}  // namespace zx
