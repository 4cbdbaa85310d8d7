#include "plotprint/strip_raster.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace tav {
namespace {

constexpr int64_t kNever = INT64_MAX / 4;

int64_t ceilDiv(int64_t num, int64_t den) {  // num > 0, den > 0
    return (num + den - 1) / den;
}

// Along the major axis the minor offset after k steps is m(k) = (e0 + k inc) div den, with
// 0 <= e0 < den, so m(0) = 0 and m never falls. First k with m(k) >= target:
int64_t firstStepReaching(int64_t e0, int64_t inc, int64_t den, int64_t target) {
    if (target <= 0) return 0;
    if (inc == 0) return kNever;
    return ceilDiv(target * den - e0, inc);
}

// Last k with m(k) <= limit (-1 when none).
int64_t lastStepWithin(int64_t e0, int64_t inc, int64_t den, int64_t limit) {
    if (limit < 0) return -1;
    if (inc == 0) return kNever;
    return ((limit + 1) * den - 1 - e0) / inc;
}

// The offsets m for which p + s m lies in lo..hi, as [from, to].
void offsetRange(int64_t p, int64_t s, int64_t lo, int64_t hi, int64_t& from, int64_t& to) {
    if (s > 0) {
        from = lo - p;
        to = hi - p;
    } else {
        from = p - hi;
        to = p - lo;
    }
}

// Rows top to bottom of one column, all inside the strip: whole bytes of 8 rows at a time.
void fillColumn(uint8_t* bytes, int top, int bottom, int column) {
    for (int plane = top >> 3; plane <= bottom >> 3; ++plane) {
        const int from = plane == top >> 3 ? top & 7 : 0;
        const int to = plane == bottom >> 3 ? bottom & 7 : 7;
        const auto mask = static_cast<uint8_t>((0xFFu >> from) & (0xFFu << (7 - to)));
        bytes[plane * kPlaneBytes + column] |= mask;
    }
}

// One line stepped along its major axis: `steps` steps of `majorStep`, the minor axis moving
// by `minorStep` whenever the error term reaches `steps`.
template <bool kRowMajor>
void stepLine(BandBuffer& band, int64_t major1, int64_t minor1, int64_t steps, int64_t inc,
              int64_t majorStep, int64_t minorStep) {
    const int64_t majorLimit = kRowMajor ? kStripRows - 1 : kStripColumns - 1;
    const int64_t minorLimit = kRowMajor ? kStripColumns - 1 : kStripRows - 1;
    const int64_t e0 = steps / 2;

    int64_t kFrom = 0, kTo = steps;
    int64_t lo, hi;
    offsetRange(major1, majorStep, 0, majorLimit, lo, hi);
    kFrom = std::max(kFrom, lo);
    kTo = std::min(kTo, hi);
    if (steps == 0) {
        // A single dot: the minor axis must lie inside on its own.
        if (minor1 < 0 || minor1 > minorLimit) return;
    } else {
        offsetRange(minor1, minorStep, 0, minorLimit, lo, hi);
        kFrom = std::max(kFrom, firstStepReaching(e0, inc, steps, lo));
        kTo = std::min(kTo, lastStepWithin(e0, inc, steps, hi));
    }
    if (kFrom > kTo) return;

    int64_t num = steps == 0 ? 0 : e0 + kFrom * inc;
    int64_t e = steps == 0 ? 0 : num % steps;
    const int major = static_cast<int>(major1 + majorStep * kFrom);
    const int minor = static_cast<int>(minor1 + minorStep * (steps == 0 ? 0 : num / steps));
    const int count = static_cast<int>(kTo - kFrom) + 1;  // dots to set, all inside the strip
    uint8_t* const bytes = band.bytes.data();

    if (inc == 0) {
        // Along one row or one column: a run of one bit across bytes, or of bits down planes.
        if (kRowMajor) {
            const int top = majorStep > 0 ? major : major - (count - 1);
            fillColumn(bytes, top, top + count - 1, minor);
        } else {
            const int left = majorStep > 0 ? major : major - (count - 1);
            uint8_t* p = bytes + (minor >> 3) * kPlaneBytes + left;
            const auto bit = static_cast<uint8_t>(0x80u >> (minor & 7));
            for (int i = 0; i < count; ++i) p[i] |= bit;
        }
        return;
    }

    const int row = kRowMajor ? major : minor;
    const int column = kRowMajor ? minor : major;

    // The dot as a byte and a bit: a row step moves the bit, and the byte by a plane when
    // the bit leaves it; a column step moves the byte.
    uint8_t* p = bytes + (row >> 3) * kPlaneBytes + column;
    unsigned bit = 0x80u >> (row & 7);
    const int rowStep = static_cast<int>(kRowMajor ? majorStep : minorStep);
    const int columnStep = static_cast<int>(kRowMajor ? minorStep : majorStep);
    auto stepRow = [&p, &bit, rowStep] {
        if (rowStep > 0) {
            bit >>= 1;
            if (bit == 0) {
                bit = 0x80u;
                p += kPlaneBytes;
            }
        } else {
            bit <<= 1;
            if (bit == 0x100u) {
                bit = 0x01u;
                p -= kPlaneBytes;
            }
        }
    };
    for (int i = 1;; ++i) {
        *p |= static_cast<uint8_t>(bit);
        if (i == count) break;
        if (kRowMajor) stepRow(); else p += columnStep;
        e += inc;
        if (e >= steps) {
            if (kRowMajor) p += columnStep; else stepRow();
            e -= steps;
        }
    }
}

}  // namespace

void rasterSegment(BandBuffer& band, int r1, int c1, int r2, int c2) {
    if ((r1 < 0 && r2 < 0) || (r1 >= kStripRows && r2 >= kStripRows)) return;
    int64_t dr = static_cast<int64_t>(r2) - r1;
    int64_t dc = static_cast<int64_t>(c2) - c1;
    const int64_t sr = dr < 0 ? -1 : 1;
    const int64_t sc = dc < 0 ? -1 : 1;
    dr = std::llabs(dr);
    dc = std::llabs(dc);
    if (dc > dr) {
        stepLine<false>(band, c1, r1, dc, dr, sc, sr);
    } else {
        stepLine<true>(band, r1, c1, dr, dc, sr, sc);
    }
}

}  // namespace tav
