// The one band buffer: a strip of 360 rows by 1440 columns, as the 24-pin head takes it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tav {

constexpr int kStripRows = 360;      // 2 inches at 180 rows per inch
constexpr int kStripColumns = 1440;  // 8 inches at 180 dots per inch
constexpr int kBandRows = 24;        // one pass of the print head
constexpr int kBandsPerStrip = kStripRows / kBandRows;
constexpr int kPlaneBytes = kStripColumns;   // 8 rows of every column
constexpr int kBandBytes = 3 * kPlaneBytes;  // 24 rows of every column
constexpr size_t kBandBufferSize = 65001;    // 45 planes used, one byte spare

// Row r, column c of the strip is bit 0x80 >> (r mod 8) of byte (r div 8) * 1440 + c; band k
// is planes 3k, 3k + 1 and 3k + 2, the head's pins from top to bottom.
struct BandBuffer {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kBandBufferSize, 0);
};

void clearBand(BandBuffer& band);

// Sets one dot; points outside the strip are left alone.
inline void setDot(BandBuffer& band, int row, int column) {
    if (row < 0 || row >= kStripRows || column < 0 || column >= kStripColumns) return;
    band.bytes[static_cast<size_t>((row >> 3) * kPlaneBytes + column)] |= static_cast<uint8_t>(0x80u >>
                                                                                               (row & 7));
}

bool dotSet(const BandBuffer& band, int row, int column);  // false outside the strip

// Byte `plane` (0 top, 2 bottom) of column c in band k of the strip.
inline uint8_t bandByte(const BandBuffer& band, int k, int plane, int column) {
    return band.bytes[static_cast<size_t>(k * kBandBytes + plane * kPlaneBytes + column)];
}

}  // namespace tav
