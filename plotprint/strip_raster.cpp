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

// The minor offset of a dot worked out on its own instead of stepped to: m = n div steps by
// a multiply, n * kMagic(steps) >> kMagicShift, exact while n * steps < 2^kMagicShift (true
// for every n of a line of at most kDirectSteps steps, since n < 1441 steps in the strip).
constexpr int kMagicShift = 52;
constexpr int64_t kDirectSteps = int64_t{1} << 20;

constexpr uint64_t divisionMagic(int64_t steps) {
    return ((uint64_t{1} << kMagicShift) + static_cast<uint64_t>(steps) - 1) / static_cast<uint64_t>(steps);
}

inline int quotient(uint64_t n, uint64_t magic) { return static_cast<int>((n * magic) >> kMagicShift); }

// One dot in each row from top to top + count - 1 (all inside the strip), its column
// minor + kSign * (n div steps), n going up by dn a row. Taken top to bottom whichever way
// the line was drawn, eight rows of a plane at a time with their bits fixed.
template <int kSign>
void rowsDown(uint8_t* bytes, int top, int count, int minor, uint64_t n, uint64_t dn, uint64_t magic) {
    int row = top;
    const int end = top + count;
    for (; row < end && (row & 7) != 0; ++row, n += dn)
        bytes[(row >> 3) * kPlaneBytes + minor + kSign * quotient(n, magic)] |= static_cast<uint8_t>(0x80u >>
                                                                                                     (row & 7));
    for (; row + 8 <= end; row += 8, n += 8 * dn) {
        uint8_t* plane = bytes + (row >> 3) * kPlaneBytes + minor;
        plane[kSign * quotient(n, magic)] |= 0x80;
        plane[kSign * quotient(n + dn, magic)] |= 0x40;
        plane[kSign * quotient(n + 2 * dn, magic)] |= 0x20;
        plane[kSign * quotient(n + 3 * dn, magic)] |= 0x10;
        plane[kSign * quotient(n + 4 * dn, magic)] |= 0x08;
        plane[kSign * quotient(n + 5 * dn, magic)] |= 0x04;
        plane[kSign * quotient(n + 6 * dn, magic)] |= 0x02;
        plane[kSign * quotient(n + 7 * dn, magic)] |= 0x01;
    }
    for (; row < end; ++row, n += dn)
        bytes[(row >> 3) * kPlaneBytes + minor + kSign * quotient(n, magic)] |= static_cast<uint8_t>(0x80u >>
                                                                                                     (row & 7));
}

// One dot in each column from `column` on, `count` of them stepping by columnStep, its row
// minor + rowStep * (n div steps), n going up by inc a column.
void columnsAlong(uint8_t* bytes, int column, int count, int columnStep, int minor, int rowStep, uint64_t n,
                  uint64_t inc, uint64_t magic) {
    for (int i = 0; i < count; ++i, column += columnStep, n += inc) {
        const int row = minor + rowStep * quotient(n, magic);
        bytes[(row >> 3) * kPlaneBytes + column] |= static_cast<uint8_t>(0x80u >> (row & 7));
    }
}

// One line stepped along its major axis: `steps` steps of `majorStep`, the minor axis moving
// by `minorStep` whenever the error term reaches `steps`.
template <bool kRowMajor>
void stepLine(BandBuffer& band, int64_t major1, int64_t minor1, int64_t steps, int64_t inc, int64_t majorStep,
              int64_t minorStep) {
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

    if (steps <= kDirectSteps) {
        // Every dot from the error term it would have: no carry to foresee from step to step.
        const uint64_t magic = divisionMagic(steps);
        const auto n = static_cast<uint64_t>(e);
        const auto un = static_cast<uint64_t>(inc);
        if (kRowMajor) {
            const int top = majorStep > 0 ? major : major - (count - 1);
            // Upwards the rows are taken from the line's far end back: n falls by inc a row.
            const uint64_t first = majorStep > 0 ? n : n + static_cast<uint64_t>(count - 1) * un;
            const uint64_t dn = majorStep > 0 ? un : 0 - un;
            if (minorStep > 0)
                rowsDown<1>(bytes, top, count, minor, first, dn, magic);
            else
                rowsDown<-1>(bytes, top, count, minor, first, dn, magic);
        } else {
            columnsAlong(bytes, major, count, static_cast<int>(majorStep), minor, static_cast<int>(minorStep), n,
                         un, magic);
        }
        return;
    }

    // Longer lines than any plot file makes: stepped dot by dot.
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
        if (kRowMajor)
            stepRow();
        else
            p += columnStep;
        e += inc;
        if (e >= steps) {
            if (kRowMajor)
                p += columnStep;
            else
                stepRow();
            e -= steps;
        }
    }
}

// A line of at most kShortSteps steps with both ends inside the strip, so every dot is too:
// no test of the strip's edges, and each dot's minor offset worked out on its own (as in
// rowsDown) with the division's multiplier from a table, so that no dot waits for the one
// before it and no branch guesses where the minor axis steps.
constexpr int kShortSteps = 64;

struct ShortMagic {
    uint64_t of[kShortSteps + 1] = {};
    constexpr ShortMagic() {
        for (int s = 1; s <= kShortSteps; ++s) of[s] = divisionMagic(s);
    }
};
constexpr ShortMagic kShortMagic;

inline bool inStrip(int r, int c) {
    return static_cast<unsigned>(r) < unsigned{kStripRows} && static_cast<unsigned>(c) < unsigned{kStripColumns};
}

inline void plot(uint8_t* bytes, int r, int c) {
    bytes[(r >> 3) * kPlaneBytes + c] |= static_cast<uint8_t>(0x80u >> (r & 7));
}

void shortLine(uint8_t* bytes, int r, int c, int dr, int dc, int sr, int sc) {
    plot(bytes, r, c);
    if (dc > dr) {
        const uint64_t magic = kShortMagic.of[dc];
        uint64_t n = static_cast<uint64_t>(dc / 2);
        for (int k = 1; k <= dc; ++k) {
            n += static_cast<uint64_t>(dr);
            plot(bytes, r + sr * quotient(n, magic), c + sc * k);
        }
    } else if (dr > 0) {
        const uint64_t magic = kShortMagic.of[dr];
        uint64_t n = static_cast<uint64_t>(dr / 2);
        for (int k = 1; k <= dr; ++k) {
            n += static_cast<uint64_t>(dc);
            plot(bytes, r + sr * k, c + sc * quotient(n, magic));
        }
    }
}

}  // namespace

void rasterSegment(BandBuffer& band, int r1, int c1, int r2, int c2) {
    if ((r1 < 0 && r2 < 0) || (r1 >= kStripRows && r2 >= kStripRows)) return;
    if (inStrip(r1, c1) && inStrip(r2, c2)) {
        const int dr = std::abs(r2 - r1), dc = std::abs(c2 - c1);
        if (dr <= kShortSteps && dc <= kShortSteps) {
            shortLine(band.bytes.data(), r1, c1, dr, dc, r2 < r1 ? -1 : 1, c2 < c1 ? -1 : 1);
            return;
        }
    }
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
