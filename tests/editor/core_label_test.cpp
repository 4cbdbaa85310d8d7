// The stroke font file and the drawing of label texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/label.h"
#include "editor/core/screen.h"
#include "harness.h"
#include "platform/snapshot.h"

namespace {

using zxtest::HeadlessRun;

// A .fon image of `size` bytes whose glyph for 'H' has two strokes.
std::vector<uint8_t> fontImage(size_t size) {
    // Bytes not set below stay zero, so 'H' is the one glyph with strokes in the image.
    std::vector<uint8_t> bytes(size, 0);
    // Each glyph record is 48 bytes and the table begins at the space, code 32. 'H' is code 72, so
    // its record starts at 48 * 40 = 1920.
    const size_t h = 48 * ('H' - 32);
    // Images too small to hold the whole 'H' record stay all zero. Without this check the size 0
    // case would write past the end of an empty vector.
    if (size >= h + 48) {
        const uint8_t strokes[] = {0, 0, 0, 6, 4, 0, 4, 6};
        for (size_t i = 0; i < sizeof strokes; ++i) bytes[h + i] = strokes[i];
        // The stroke count sits at offset 44 of the record, behind the stroke bytes.
        bytes[h + 44] = 2;
    }
    return bytes;
}

class FontFile : public ::testing::Test {
protected:
    // Writes name.fon into the test's own directory; returns the name to load it by.
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The extension is added only for the file on disk. The returned name lacks it, because
        // fontName is given without .fon.
        zxtest::writeBytes(dir_ / (name + ".fon"), bytes);
        return dir_ / name;
    }
    zxtest::TempDir dir_;
};

TEST_F(FontFile, LoadsExactlyOneRecord) {
    struct Case {
        size_t size;
        bool loads;
    };
    // 4560 is 95 records of 48 bytes, one for each code from 32 to 126. One byte less must fail,
    // while 6000 shows that extra bytes at the end are accepted.
    const Case cases[] = {{4560, true}, {4559, false}, {6000, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        HeadlessRun r("");
        // The size is part of the name, so the cases, which share one directory, do not overwrite
        // each other's files.
        const std::string name = write("f" + std::to_string(c.size), fontImage(c.size));
        r.run([&](zx::Editor& ed) {
            ed.settings.fontName = name;
            ed.escFlag = c.loads;  // loading must clear or set it
            // 9 differs from the 2 in the image, so the checks below can tell a replaced glyph
            // from an untouched one.
            ed.font.glyphs['H' - 32].strokeCount = 9;
            zx::loadFont(ed);
            EXPECT_EQ(ed.escFlag, !c.loads);
            const zx::Glyph& g = ed.font.glyph('H');
            if (c.loads) {
                EXPECT_EQ(g.strokeCount, 2);
                // First and last byte of the second stroke {4, 0, 4, 6}; a record read at a
                // shifted offset would not match both.
                EXPECT_EQ(g.strokes[1][0], 4);
                EXPECT_EQ(g.strokes[1][3], 6);
            } else {
                EXPECT_EQ(g.strokeCount, 9);  // a failed load leaves the font alone
            }
        });
    }
}

TEST_F(FontFile, MissingFileFails) {
    HeadlessRun r("");
    r.run([&](zx::Editor& ed) {
        ed.settings.fontName = dir_ / "absent";
        zx::loadFont(ed);
        EXPECT_TRUE(ed.escFlag);
    });
}

TEST_F(FontFile, ShortFontEndsStartUp) {
    const std::string name = write("short", fontImage(4559));
    HeadlessRun r("", {name});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(r.startUpOnly(), 1);
    // Standard error names the file that was found and could not be read.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Unable to read font file: " + name + ".fon cannot be read as a font file\n");
    EXPECT_NE(plat::textScreenDump(r.screen).find("Unable to read font file" + std::string(56, ' ') + "\n"),
              std::string::npos);
}

// A font with one stroke per glyph for A (upright) and B (across, 4 units, at height 2).
zx::StrokeFont testFont() {
    zx::StrokeFont f;
    zx::Glyph& a = f.glyphs['A' - 32];
    a.strokeCount = 1;
    // A stroke is x1, y1, x2, y2 in glyph units, with y counted upward from the baseline.
    a.strokes[0][0] = 0, a.strokes[0][1] = 0, a.strokes[0][2] = 0, a.strokes[0][3] = 6;
    zx::Glyph& b = f.glyphs['B' - 32];
    b.strokeCount = 1;
    b.strokes[0][0] = 1, b.strokes[0][1] = 2, b.strokes[0][2] = 5, b.strokes[0][3] = 2;
    return f;
}

// Lit pixels of one screen row within [x1, x2].
std::vector<int> litIn(const HeadlessRun& r, int y, int x1, int x2) {
    std::vector<int> xs;
    for (int x = x1; x <= x2; ++x)
        if (r.pixel(x, y) != 0) xs.push_back(x);
    return xs;
}

TEST(LabelDrawing, GlyphsAdvanceSevenUnitsPerScaleStep) {
    struct Case {
        const char* name;
        int originX, x;
        std::string text;
        int scale;
        std::vector<int> uprights;  // x of each A's stroke on the row just above the baseline
    };
    const Case cases[] = {
        {"A A at scale 2 from x 50", 0, 50, "AA", 2, {100, 114}},
        {"scale 1", 0, 10, "AAA", 1, {20, 27, 34}},
        {"space and codes outside 32..126 leave gaps",
         0,
         10,
         std::string("A \x7f\x01"
                     "A~A",
                     7),
         1,
         {20, 48, 62}},
        {"moved window", 30, 50, "AA", 3, {40, 61}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun r("");
        r.run([&](zx::Editor& ed) {
            ed.font = testFont();
            ed.gfx.clearDevice();
            ed.win.originX = static_cast<int16_t>(c.originX);
            zx::setAreaViewport(ed);
            zx::drawLabel(ed, c.x, 100, c.text, c.scale, true);
            EXPECT_EQ(litIn(r, 335 - 100 - 1, 0, 597), c.uprights);
            EXPECT_EQ(ed.gfx.getColor(), ed.settings.drawColour);
        });
    }
}

TEST(LabelDrawing, StrokesScaleAcrossAndUp) {
    HeadlessRun r("");
    r.run([&](zx::Editor& ed) {
        ed.font = testFont();
        ed.gfx.clearDevice();
        ed.win.originY = 50;
        zx::drawLabel(ed, 20, 70, "BA", 3, true);  // B: x 43..55 at y 335 - (20 + 6) = 309
        EXPECT_EQ(litIn(r, 309, 0, 597),
                  (std::vector<int>{43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 61}));
        // A: x 40 + 21 = 61 from y 315 up to 297.
        EXPECT_EQ(litIn(r, 297, 0, 597), std::vector<int>{61});
        EXPECT_TRUE(litIn(r, 296, 0, 597).empty());
        EXPECT_TRUE(litIn(r, 316, 0, 597).empty());
    });
}

TEST(LabelDrawing, ErasingDrawsInColourZero) {
    HeadlessRun r("");
    r.run([&](zx::Editor& ed) {
        ed.font = testFont();
        ed.gfx.clearDevice();
        zx::drawLabel(ed, 10, 100, "AB", 2, true);
        EXPECT_FALSE(litIn(r, 234, 0, 597).empty());
        // A colour other than 0 is current here, so erasing has to choose colour 0 by itself.
        ed.gfx.setColor(7);
        zx::drawLabel(ed, 10, 100, "AB", 2, false);
        for (int y = 200; y < 240; ++y) EXPECT_TRUE(litIn(r, y, 0, 597).empty()) << y;
        EXPECT_EQ(ed.gfx.getColor(), ed.settings.drawColour);
        // One glyph drawn visible uses the current colour.
        ed.gfx.setColor(9);
        // Unlike drawLabel, drawGlyph takes x as a pixel column and does not double it. y 100
        // still means a baseline at row 235, so the stroke covers row 232.
        zx::drawGlyph(ed, 100, 100, 'A', 1, true);
        EXPECT_EQ(r.pixel(100, 232), 9);
        EXPECT_EQ(ed.gfx.getColor(), ed.settings.drawColour);
    });
}

TEST(LabelDrawing, AtMostEightyCharactersAreDrawn) {
    HeadlessRun r("");
    r.run([&](zx::Editor& ed) {
        ed.font = testFont();
        // This also removes the frame line and the menu, which would otherwise be counted in the
        // scan up to x 639.
        ed.gfx.clearDevice();
        ed.win.originX = 0;
        zx::setScreenViewport(ed);
        zx::drawLabel(ed, 0, 100, std::string(81, 'A'), 1, true);
        const std::vector<int> xs = litIn(r, 234, 0, 639);
        ASSERT_EQ(xs.size(), 80u);
        // The 80th stroke is at 79 * 7 = 553. An 81st would be at 560, still on the screen, so it
        // is the limit that drops it and not clipping.
        EXPECT_EQ(xs.back(), 79 * 7);
    });
}

}  // namespace
