/*
 * Blanks the strip buffer and reads single dots back by the layout setDot writes.
 */
#include "plotprint/band_buffer.h"

#include <algorithm>

namespace tav {

void clearBand(BandBuffer& band) { std::fill(band.bytes.begin(), band.bytes.end(), uint8_t{0}); }

bool dotSet(const BandBuffer& band, int row, int column) {
    if (row < 0 || row >= kStripRows || column < 0 || column >= kStripColumns) return false;
    // Row 13, column 5: byte 1445, bit 0x04.
    return (band.bytes[static_cast<size_t>((row >> 3) * kPlaneBytes + column)] & (0x80u >> (row & 7))) != 0;
}

}  // namespace tav
