// Setting the dots of one pen-down line that fall inside the current strip.
#pragma once

#include "plotprint/band_buffer.h"

namespace tav {

// Steps from (r1, c1) to (r2, c2) along the longer axis with an error term started at half
// that axis's length (the row axis when both are equal), setting each dot that lies in rows
// 0 to 359 and columns 0 to 1439. Instead of walking through the steps outside the strip it
// starts at the first step inside and stops after the last, with the error term that those
// steps would have left, so the dots are the same as walking every step.
void rasterSegment(BandBuffer& band, int r1, int c1, int r2, int c2);

}  // namespace tav
