// The .fon image: decoding, encoding and damaged files.
#include <gtest/gtest.h>

#include <vector>

#include "editor/core/strokefont.h"

namespace {

using zx::StrokeFont;

// A font image with code c's glyph holding n strokes whose bytes count up from a seed.
std::vector<uint8_t> imageWith(int code, int n, size_t size = StrokeFont::kFileSize) {
    // The buffer is built at full size and cut or padded last, so the record can be written even
    // when the caller asks for 0 bytes. Records are 48 bytes from code 32 on: 'A' (65) starts at
    // 48 * 33 = 1584, and '~' (126) starts at 4512 and ends exactly at 4560.
    std::vector<uint8_t> bytes(StrokeFont::kFileSize, 0);
    const size_t at = 48 * static_cast<size_t>(code - 32);
    for (int k = 0; k < 44; ++k) bytes[at + k] = static_cast<uint8_t>(code + k);
    bytes[at + 44] = static_cast<uint8_t>(n);
    bytes.resize(size, 0);
    return bytes;
}

TEST(FontImage, DecodesTheFirstRecordOnly) {
    struct Case {
        size_t size;
        bool ok;
    };
    // 4560 bytes are 95 records of 48, for codes 32 to 126. One byte short must fail, while longer
    // input must decode from its first 4560 bytes.
    const Case cases[] = {{4560, true}, {4559, false}, {0, false}, {4561, true}, {9120, true}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = imageWith('A', 2, c.size);
        if (c.size > 4560) bytes[4560] = 0xff;  // trailing bytes play no part
        StrokeFont f;
        f.glyphs[0].strokeCount = 9;  // left alone on failure
        EXPECT_EQ(zx::decodeFont(bytes, f), c.ok) << c.size << " bytes";
        if (c.ok) {
            const zx::Glyph& g = f.glyph('A');
            EXPECT_EQ(g.strokeCount, 2);
            EXPECT_EQ(g.strokes[0][0], 'A');
            // Strokes lie four bytes apart, so strokes[1][3] is record byte 1 * 4 + 3 = 7 and
            // strokes[10][3] is byte 43. The latter is filled although the count is 2.
            EXPECT_EQ(g.strokes[1][3], 'A' + 7);
            EXPECT_EQ(g.strokes[10][3], 'A' + 43);
            EXPECT_EQ(f.glyph(' ').strokeCount, 0);
            EXPECT_EQ(f.glyph('~').strokeCount, 0);
        } else {
            EXPECT_EQ(f.glyphs[0].strokeCount, 9);
        }
    }
}

TEST(FontImage, StrokeCountsAreHeldToEleven) {
    struct Case {
        int stored, used;
    };
    // A record has room for eleven strokes in its first 44 bytes. Larger stored counts, 12 and 255
    // here, still decode, but the count is cut to 11.
    const Case cases[] = {{0, 0}, {11, 11}, {12, 11}, {255, 11}};
    for (const Case& c : cases) {
        StrokeFont f;
        ASSERT_TRUE(zx::decodeFont(imageWith('~', c.stored), f));
        EXPECT_EQ(f.glyph('~').strokeCount, c.used) << "stored " << c.stored;
    }
}

TEST(FontImage, EncodesTheExactLayout) {
    StrokeFont f;
    zx::Glyph& a = f.glyphs['A' - 32];
    a.strokeCount = 2;
    const uint8_t s[2][4] = {{0, 0, 2, 6}, {2, 6, 4, 0}};
    for (int e = 0; e < 2; ++e)
        for (int v = 0; v < 4; ++v) a.strokes[e][v] = s[e][v];
    a.strokes[5][0] = 99;  // beyond the count: not written
    zx::Glyph& tilde = f.glyphs[94];
    tilde.strokeCount = 11;
    for (int e = 0; e < 11; ++e) tilde.strokes[e][0] = static_cast<uint8_t>(e + 1);

    const std::vector<uint8_t> bytes = zx::encodeFont(f);
    ASSERT_EQ(bytes.size(), 4560u);
    std::vector<uint8_t> want(4560, 0);
    const size_t at = 48 * 33;
    const uint8_t aBytes[] = {0, 0, 2, 6, 2, 6, 4, 0};
    for (size_t k = 0; k < 8; ++k) want[at + k] = aBytes[k];
    want[at + 44] = 2;
    const size_t t = 48 * 94;
    for (int e = 0; e < 11; ++e) want[t + 4 * e] = static_cast<uint8_t>(e + 1);
    want[t + 44] = 11;
    EXPECT_EQ(bytes, want);

    StrokeFont back;
    ASSERT_TRUE(zx::decodeFont(bytes, back));
    // The encoder left this stroke out, so the decoded glyph has 0 there. Clearing it in f as well
    // lets the loop below compare all eleven strokes, used or not.
    a.strokes[5][0] = 0;
    for (int c = 32; c <= 126; ++c) {
        const zx::Glyph& x = f.glyph(c);
        const zx::Glyph& y = back.glyph(c);
        ASSERT_EQ(x.strokeCount, y.strokeCount) << c;
        for (int e = 0; e < 11; ++e)
            for (int v = 0; v < 4; ++v) EXPECT_EQ(x.strokes[e][v], y.strokes[e][v]) << c;
    }
}

}  // namespace
