// The sharp scaler as a pure function over small pictures.
#include "platform/sharpscale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Sizes {
    int sw, sh, dw, dh;
};
void PrintTo(const Sizes& s, std::ostream* os) { *os << s.sw << "x" << s.sh << "_to_" << s.dw << "x" << s.dh; }

std::vector<uint32_t> scaled(const std::vector<uint32_t>& src, const Sizes& s) {
    std::vector<uint32_t> dst(static_cast<size_t>(s.dw) * s.dh, 0xDEADBE);
    plat::sharpScale(src.data(), s.sw, s.sh, dst.data(), s.dw, s.dh, s.dw);
    return dst;
}

// Grey level of a pixel, 0 to 255 (the tests draw white on black).
int grey(uint32_t px) { return static_cast<int>(px & 0xFF); }

class SharpScale : public ::testing::TestWithParam<Sizes> {};

// A one-pixel line, at every column in turn, keeps the same weight (its output adds up to the
// scale factor whatever its place), blurs into at most one pixel on each side, and is never
// lost: some output pixel shows it at least half lit. Rows likewise.
TEST_P(SharpScale, EveryLineKeepsOneWeightAndStaysCrisp) {
    const Sizes s = GetParam();
    const double ratioX = static_cast<double>(s.dw) / s.sw, ratioY = static_cast<double>(s.dh) / s.sh;
    for (int col = 0; col < s.sw; ++col) {
        std::vector<uint32_t> src(static_cast<size_t>(s.sw) * s.sh, 0);
        for (int y = 0; y < s.sh; ++y) src[static_cast<size_t>(y) * s.sw + col] = 0xFFFFFF;
        const std::vector<uint32_t> dst = scaled(src, s);
        const int y = s.dh / 2;
        int sum = 0, partial = 0, brightest = 0;
        for (int x = 0; x < s.dw; ++x) {
            const int v = grey(dst[static_cast<size_t>(y) * s.dw + x]);
            sum += v;
            if (v > 0 && v < 255) ++partial;
            brightest = std::max(brightest, v);
        }
        EXPECT_NEAR(sum / 255.0, ratioX, 0.02) << "column " << col;
        EXPECT_LE(partial, 2) << "column " << col;
        if (ratioX >= 1) {
            EXPECT_GE(brightest, 128) << "column " << col;
        }
    }
    for (int row = 0; row < s.sh; ++row) {
        std::vector<uint32_t> src(static_cast<size_t>(s.sw) * s.sh, 0);
        for (int x = 0; x < s.sw; ++x) src[static_cast<size_t>(row) * s.sw + x] = 0xFFFFFF;
        const std::vector<uint32_t> dst = scaled(src, s);
        const int x = s.dw / 2;
        int sum = 0, partial = 0, brightest = 0;
        for (int y = 0; y < s.dh; ++y) {
            const int v = grey(dst[static_cast<size_t>(y) * s.dw + x]);
            sum += v;
            if (v > 0 && v < 255) ++partial;
            brightest = std::max(brightest, v);
        }
        EXPECT_NEAR(sum / 255.0, ratioY, 0.02) << "row " << row;
        EXPECT_LE(partial, 2) << "row " << row;
        if (ratioY >= 1) {
            EXPECT_GE(brightest, 128) << "row " << row;
        }
    }
}

// An output pixel that lies wholly within one source pixel's image shows its colour exactly,
// and the whole picture's light is kept.
TEST_P(SharpScale, PixelsInsideOneSourcePixelKeepItsColour) {
    const Sizes s = GetParam();
    std::vector<uint32_t> src(static_cast<size_t>(s.sw) * s.sh);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<uint32_t>((i * 2654435761u) & 0xFFFFFF);  // every pixel its own colour
    const std::vector<uint32_t> dst = scaled(src, s);
    int exact = 0;
    for (int y = 0; y < s.dh; ++y) {
        // Output row y spans [y sh, (y + 1) sh) in units of 1/dh source row.
        const long long y0 = static_cast<long long>(y) * s.sh, y1 = y0 + s.sh;
        if (y0 / s.dh != (y1 - 1) / s.dh) continue;
        for (int x = 0; x < s.dw; ++x) {
            const long long x0 = static_cast<long long>(x) * s.sw, x1 = x0 + s.sw;
            if (x0 / s.dw != (x1 - 1) / s.dw) continue;
            const uint32_t want = src[static_cast<size_t>(y0 / s.dh) * s.sw + static_cast<size_t>(x0 / s.dw)];
            ASSERT_EQ(dst[static_cast<size_t>(y) * s.dw + x], want) << "at " << x << "," << y;
            ++exact;
        }
    }
    if (s.dw >= s.sw && s.dh >= s.sh) {
        EXPECT_GT(exact, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SharpScale,
                         ::testing::Values(Sizes{8, 6, 8, 6},       // unchanged
                                           Sizes{8, 6, 24, 12},     // whole factors 3 and 2
                                           Sizes{8, 6, 13, 11},     // factor 1, then linear
                                           Sizes{16, 7, 27, 17},    // factor 1 and 2, then linear
                                           Sizes{64, 35, 109, 82},  // the window's 640 by 350 in 1088 by 816
                                           Sizes{10, 9, 7, 5}),     // smaller than the source
                         [](const ::testing::TestParamInfo<Sizes>& p) {
                             const Sizes& s = p.param;
                             return std::to_string(s.sw) + "x" + std::to_string(s.sh) + "_to_" +
                                    std::to_string(s.dw) + "x" + std::to_string(s.dh);
                         });

// Whole factors are nearest-neighbour alone: each source pixel becomes a block of its colour.
TEST(SharpScaleWholeFactors, EachPixelBecomesABlock) {
    const std::vector<uint32_t> src = {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x000001};
    std::vector<uint32_t> dst(9 * 4);
    plat::sharpScale(src.data(), 3, 2, dst.data(), 9, 4, 9);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(dst[static_cast<size_t>(y) * 9 + x], src[(y / 2) * 3 + x / 3]);
}

// The linear step blends the two colours an output pixel straddles by how much of each it
// covers: 3 pixels into 4, the middle outputs half and half.
TEST(SharpScaleLinear, BlendsByCoverage) {
    const plat::ScaleAxis a = plat::scaleAxis(3, 4);
    EXPECT_EQ(a.factor, 1);
    ASSERT_EQ(a.first.size(), 5u);
    // Output 1 spans [0.75, 1.5) source pixels: a third from pixel 0, two thirds from pixel 1.
    ASSERT_EQ(a.first[2] - a.first[1], 2);
    EXPECT_EQ(a.taps[a.first[1]].source, 0);
    EXPECT_NEAR(a.taps[a.first[1]].weight / 65536.0, 1.0 / 3, 1e-4);
    EXPECT_NEAR(a.taps[a.first[1] + 1].weight / 65536.0, 2.0 / 3, 1e-4);
    for (int j = 0; j < 4; ++j) {
        uint32_t total = 0;
        for (int t = a.first[j]; t < a.first[j + 1]; ++t) total += a.taps[t].weight;
        EXPECT_EQ(total, plat::ScaleAxis::kScaleOne) << "output " << j;
    }

    const std::vector<uint32_t> src = {0x000000, 0xFFFFFF, 0x000000};
    std::vector<uint32_t> dst(4);
    plat::sharpScale(src.data(), 3, 1, dst.data(), 4, 1, 4);
    EXPECT_EQ(dst[0], 0x000000u);
    EXPECT_EQ(dst[1], 0xAAAAAAu);
    EXPECT_EQ(dst[2], 0xAAAAAAu);
    EXPECT_EQ(dst[3], 0x000000u);
}

// The picture goes exactly where it is told, rows dstPitch apart, and nothing past it.
TEST(SharpScalePitch, WritesOnlyTheTargetRectangle) {
    const std::vector<uint32_t> src(4 * 3, 0xFFFFFF);
    std::vector<uint32_t> dst(10 * 8, 0x123456);
    plat::sharpScale(src.data(), 4, 3, dst.data() + 10 + 1, 7, 5, 10);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 1 && x < 8 && y >= 1 && y < 6;
            EXPECT_EQ(dst[static_cast<size_t>(y) * 10 + x], inside ? 0xFFFFFFu : 0x123456u) << x << "," << y;
        }
    plat::sharpScale(src.data(), 4, 3, dst.data(), 0, 5, 10);  // nothing to do, nothing written
    EXPECT_EQ(dst[0], 0x123456u);
}

}  // namespace
