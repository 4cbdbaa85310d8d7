// Printer streams written by hand for the tests of the printed page, and the extent of the
// dots a stream prints.
#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/printed_page.h"

namespace zxtest {

using Bytes = std::vector<uint8_t>;

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline const Bytes kPrinterReset{0x1B, '@'};
// ESC J n and CR.
inline Bytes paperFeed(uint8_t n) { return Bytes{0x1B, 'J', n, 0x0D}; }

// Across and down, in inches, between the centres of the outermost dots.
inline std::pair<double, double> dotExtent(plat::PrintReader& r) {
    int64_t top = INT64_MAX, bottom = 0;
    int32_t left = INT32_MAX, right = 0;
    for (const plat::PrintedDot& d : r.dots()) {
        top = std::min(top, d.y);
        bottom = std::max(bottom, d.y);
        left = std::min(left, d.x);
        right = std::max(right, d.x);
    }
    return {static_cast<double>(right - left) / plat::kTicksPerInch,
            static_cast<double>(bottom - top) / plat::kTicksPerInch};
}

}  // namespace zxtest
