// Sharp scaling of a picture to any size: every source pixel is first repeated by the largest
// whole factor that fits (per axis), then the enlarged picture is brought to the target size
// with linear filtering. Each output pixel mixes the enlarged pixels it covers, weighted by
// how much of it each covers, so every source line keeps the same weight wherever it lies and
// an edge blurs into at most one output pixel.
#pragma once
#include <cstdint>
#include <vector>

namespace plat {

// One axis of the scaling: for each output index, the source pixels it mixes and their
// weights, which add up to kScaleOne.
struct ScaleAxis {
    static constexpr uint32_t kScaleOne = 1u << 16;
    struct Tap {
        int source;
        uint32_t weight;
    };
    int sourceSize = 0;
    int targetSize = 0;
    int factor = 1;          // the whole factor of the nearest-neighbour step
    std::vector<int> first;  // per output index: its first tap in taps
    std::vector<Tap> taps;   // first[i] .. first[i + 1] - 1 belong to output index i
};

// The taps of one axis from sourceSize to targetSize pixels (both at least 1).
ScaleAxis scaleAxis(int sourceSize, int targetSize);

// Scales src (sw by sh pixels of 0xRRGGBB, row-major) into dst: dw by dh pixels at dst with
// dstPitch pixels from one row to the next. Nothing is written when a size is not positive.
void sharpScale(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh, int dstPitch);

// The same with the axes already worked out (for a caller that scales often to one size).
void sharpScale(const uint32_t* src, const ScaleAxis& xAxis, const ScaleAxis& yAxis, uint32_t* dst,
                int dstPitch);

}  // namespace plat
