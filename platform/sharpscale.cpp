// Sharp scaling: whole-factor nearest-neighbour, then linear filtering by coverage.
#include "platform/sharpscale.h"

#include <algorithm>

namespace plat {

ScaleAxis scaleAxis(int sourceSize, int targetSize) {
    ScaleAxis a;
    a.sourceSize = std::max(sourceSize, 1);
    a.targetSize = std::max(targetSize, 1);
    const long long n = a.sourceSize, m = a.targetSize;
    a.factor = static_cast<int>(std::max(1LL, m / n));
    const long long k = a.factor, p = n * k;  // the enlarged size

    // Measured in units of 1/m enlarged pixel: enlarged pixel i spans [i m, (i + 1) m), output
    // pixel j spans [j p, (j + 1) p). Each output pixel takes from every enlarged pixel the
    // share of itself that this one covers.
    a.first.reserve(static_cast<size_t>(m) + 1);
    for (long long j = 0; j < m; ++j) {
        a.first.push_back(static_cast<int>(a.taps.size()));
        const long long start = j * p, end = start + p;
        uint32_t given = 0;
        size_t largest = a.taps.size();
        long long largestShare = -1;
        for (long long i = start / m; i * m < end; ++i) {
            const long long share = std::min(end, (i + 1) * m) - std::max(start, i * m);
            const int source = static_cast<int>(i / k);
            const uint32_t weight = static_cast<uint32_t>(share * ScaleAxis::kScaleOne / p);
            if (a.taps.size() > static_cast<size_t>(a.first.back()) && a.taps.back().source == source) {
                a.taps.back().weight += weight;
            } else {
                a.taps.push_back({source, weight});
            }
            given += weight;
            if (share > largestShare) {
                largestShare = share;
                largest = a.taps.size() - 1;
            }
        }
        // What rounding down left over goes to the pixel that covers most, so the weights of
        // every output pixel add up to exactly one.
        a.taps[largest].weight += ScaleAxis::kScaleOne - given;
    }
    a.first.push_back(static_cast<int>(a.taps.size()));
    return a;
}

void sharpScale(const uint32_t* src, const ScaleAxis& xAxis, const ScaleAxis& yAxis, uint32_t* dst,
                int dstPitch) {
    const int sw = xAxis.sourceSize, sh = yAxis.sourceSize;
    const int dw = xAxis.targetSize, dh = yAxis.targetSize;

    // Across first: each source row becomes dw pixels of three channels in 8.8 fixed point.
    std::vector<uint16_t> across(static_cast<size_t>(sh) * static_cast<size_t>(dw) * 3);
    for (int y = 0; y < sh; ++y) {
        const uint32_t* in = src + static_cast<size_t>(y) * sw;
        uint16_t* out = across.data() + static_cast<size_t>(y) * dw * 3;
        for (int x = 0; x < dw; ++x) {
            uint32_t r = 0, g = 0, b = 0;
            for (int t = xAxis.first[x]; t < xAxis.first[x + 1]; ++t) {
                const uint32_t px = in[xAxis.taps[t].source], w = xAxis.taps[t].weight;
                r += ((px >> 16) & 0xFF) * w;
                g += ((px >> 8) & 0xFF) * w;
                b += (px & 0xFF) * w;
            }
            out[3 * x] = static_cast<uint16_t>((r + 0x80) >> 8);
            out[3 * x + 1] = static_cast<uint16_t>((g + 0x80) >> 8);
            out[3 * x + 2] = static_cast<uint16_t>((b + 0x80) >> 8);
        }
    }

    // Then down: each output row mixes the rows its taps name.
    constexpr uint32_t kHalf = 1u << 23;
    for (int y = 0; y < dh; ++y) {
        uint32_t* out = dst + static_cast<size_t>(y) * dstPitch;
        const int t0 = yAxis.first[y], t1 = yAxis.first[y + 1];
        for (int x = 0; x < dw; ++x) {
            uint32_t r = 0, g = 0, b = 0;
            for (int t = t0; t < t1; ++t) {
                const uint16_t* in = across.data() + (static_cast<size_t>(yAxis.taps[t].source) * dw + x) * 3;
                const uint32_t w = yAxis.taps[t].weight;
                r += in[0] * w;
                g += in[1] * w;
                b += in[2] * w;
            }
            out[x] = (std::min<uint32_t>((r + kHalf) >> 24, 255) << 16) |
                     (std::min<uint32_t>((g + kHalf) >> 24, 255) << 8) |
                     std::min<uint32_t>((b + kHalf) >> 24, 255);
        }
    }
}

void sharpScale(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh, int dstPitch) {
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    sharpScale(src, scaleAxis(sw, dw), scaleAxis(sh, dh), dst, dstPitch);
}

}  // namespace plat
