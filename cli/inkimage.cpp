/*
 * Turns thick line segments into runs of set bits, one run for each pixel row they touch. For each
 * row inkSegment joins the spans cut from the two end discs and from the straight body between
 * them; the whole shape is convex, so one interval from lo to hi describes it. The run is then
 * clipped to the image and ORed in, which lets strokes overlap in any order. An image whose
 * allocation failed is left alone by inkSegment, but ink() reads the bytes without that check.
 */
#include "cli/inkimage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace cli {

namespace {

constexpr double kNone = std::numeric_limits<double>::infinity();

// Where a x + b lies within [low, high], as an interval of x (empty: from > to).
void within(double a, double b, double low, double high, double& from, double& to) {
    // With a near zero the value hardly depends on x, so the row lies wholly inside the band or
    // wholly outside it, and the division below is avoided.
    if (std::abs(a) < 1e-12) {
        from = b >= low && b <= high ? -kNone : kNone;
        to = b >= low && b <= high ? kNone : -kNone;
        return;
    }
    from = (low - b) / a;
    to = (high - b) / a;
    if (from > to) std::swap(from, to);
}

// Adds the part of the row at height cy that lies within r of (px, py).
void disc(double px, double py, double r, double cy, double& lo, double& hi) {
    const double e = cy - py;
    if (e * e > r * r) return;
    const double half = std::sqrt(r * r - e * e);
    lo = std::min(lo, px - half);
    hi = std::max(hi, px + half);
}

// Both ends are inclusive and must lie inside the row, with from <= to. From 3 to 12, head is 0x1F
// (pixels 3 to 7) and tail is 0xF8 (pixels 8 to 12); in a single byte the two masks are ANDed.
void fillRow(uint8_t* row, int from, int to) {
    const int firstByte = from >> 3, lastByte = to >> 3;
    const auto head = static_cast<uint8_t>(0xFFu >> (from & 7));
    const auto tail = static_cast<uint8_t>(0xFFu << (7 - (to & 7)));
    if (firstByte == lastByte) {
        row[firstByte] |= head & tail;
        return;
    }
    row[firstByte] |= head;
    if (lastByte > firstByte + 1)
        std::memset(row + firstByte + 1, 0xFF, static_cast<size_t>(lastByte - firstByte - 1));
    row[lastByte] |= tail;
}

}  // namespace

// The members are initialised in the order they are declared, so rowBytes must stay before size
// and size before bytes_. A width of 10 takes 3 bytes a row: the filter byte and two of pixels.
InkImage::InkImage(int w, int h)
    : width(w),
      height(h),
      rowBytes(1 + (static_cast<size_t>(w) + 7) / 8),
      size(rowBytes * static_cast<size_t>(h)),
      bytes_(static_cast<uint8_t*>(std::calloc(size, 1))) {}

bool InkImage::ink(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    return (bytes()[static_cast<size_t>(y) * rowBytes + 1 + static_cast<size_t>(x >> 3)] >> (7 - (x & 7))) & 1;
}

void inkSegment(InkImage& image, double x1, double y1, double x2, double y2, double width) {
    const double r = width / 2;
    // Written as !(r > 0) so that a NaN width is turned away too.
    if (image.bytes() == nullptr || !(r > 0) || !std::isfinite(x1 + y1 + x2 + y2 + r)) return;
    // Rows whose centres y + 0.5 fall within the segment's extent: a horizontal line at y = 2 with
    // r = 1 gives rows 1 and 2.
    const double top = std::max(0.0, std::ceil(std::min(y1, y2) - r - 0.5));
    const double bottom = std::min(image.height - 1.0, std::floor(std::max(y1, y2) + r - 0.5));
    const double dx = x2 - x1, dy = y2 - y1, length = std::hypot(dx, dy);
    const double ux = length > 0 ? dx / length : 0, uy = length > 0 ? dy / length : 0;
    for (int y = static_cast<int>(top); y <= bottom; ++y) {
        const double cy = y + 0.5;
        double lo = kNone, hi = -kNone;
        disc(x1, y1, r, cy, lo, hi);
        disc(x2, y2, r, cy, lo, hi);
        if (length > 0) {
            // Along the segment from 0 to its length, and at most r from its line.
            double a0, a1, s0, s1;
            within(ux, -x1 * ux + (cy - y1) * uy, 0, length, a0, a1);
            within(-uy, x1 * uy + (cy - y1) * ux, -r, r, s0, s1);
            const double from = std::max(a0, s0), to = std::min(a1, s1);
            if (from <= to) {
                lo = std::min(lo, from);
                hi = std::max(hi, to);
            }
        }
        if (lo > hi) continue;
        // The pixels whose centres x + 0.5 lie in [lo, hi].
        const double first = std::max(0.0, std::ceil(lo - 0.5));
        const double last = std::min(image.width - 1.0, std::floor(hi - 0.5));
        // A span that falls between two pixel centres inks nothing in this row.
        if (first > last) continue;
        fillRow(image.row(y) + 1, static_cast<int>(first), static_cast<int>(last));
    }
}

}  // namespace cli
