// The symbol list's picture of the highlighted symbol in the right half: what the symbol
// renderer draws, on every adapter, following the highlight, and fitted large to its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/core/geometry.h"
#include "editor/core/screen.h"
#include "editor/core/symboldraw.h"
#include "editor/symbols/preview.h"
#include "editor/symbols/symbols.h"
#include "files_screentext.h"
#include "harness.h"
#include "menu.h"

namespace {

using zxtest::HeadlessRun;

const std::string kLisym = zxtest::menuKeys("Lisym");

struct Shape {
    const char* name;
    const char* description;
    std::vector<zx::SymbolLine> lines;
};

// Shapes whose fitting differs: wide, tall, far from the reference point, tiny, flat, a
// single spot, none at all. In name order, so entry k of the list is shape k.
const std::vector<Shape>& shapes() {
    static const std::vector<Shape> s = {
        {"DG", "Tiny diagonal", {{0, 0, 1, 1}}},
        {"EM", "No lines", {}},
        {"HZ", "Flat", {{0, 0, 30, 0}, {10, 0, 20, 0}}},
        {"NG", "Away from its point", {{-100, -90, -80, -70}, {-80, -70, -95, -60}, {-95, -60, -100, -90}}},
        {"PT", "One spot", {{5, 5, 5, 5}}},
        {"RS",
         "Resistor",
         {{-20, 0, -10, 0},
          {-10, 0, -7, 4},
          {-7, 4, -3, -4},
          {-3, -4, 1, 4},
          {1, 4, 5, -4},
          {5, -4, 8, 0},
          {8, 0, 20, 0}}},
        {"TL", "Tall and thin", {{0, -40, 0, 40}, {0, 40, 3, 37}, {0, -40, -3, -37}}},
    };
    return s;
}

zx::SymbolDef defOf(const Shape& s) {
    zx::SymbolDef d;
    d.name = s.name;
    d.description = s.description;
    d.lineCount = static_cast<int16_t>(s.lines.size());
    for (size_t i = 0; i < s.lines.size(); ++i) d.lines[i] = s.lines[i];
    return d;
}

// The shapes in reverse over the slots, a free slot among them, and fillers named Z0 to Z19
// after them, so that the list runs to a second page.
void shapedLibrary(zx::Editor& ed) {
    ed.library = zx::SymbolLibrary{};
    int slot = 0;
    for (auto it = shapes().rbegin(); it != shapes().rend(); ++it) {
        ed.library.slots[static_cast<size_t>(++slot)] = defOf(*it);
        if (slot == 3) ++slot;  // left free
    }
    for (int i = 0; i < 20; ++i) {
        zx::SymbolDef d;
        d.name = std::string("Z") + static_cast<char>('0' + i % 10);
        if (i >= 10) d.name[0] = 'Y';
        d.description = "Filler " + d.name;
        d.lineCount = 2;
        d.lines[0] = {0, 0, static_cast<int16_t>(5 + i), 0};
        d.lines[1] = {0, 0, 0, static_cast<int16_t>(-3 - i)};
        ed.library.slots[static_cast<size_t>(++slot)] = d;
    }
    ed.library.count = static_cast<int16_t>(slot);
    zx::sortSymbolIndex(ed.library);
}

// The definition at list entry k (from 1): the shapes, then the fillers in name order.
zx::SymbolDef entryDef(const zx::Editor& ed, int entry) {
    int seen = 0;
    for (int p = 1; p <= ed.library.count; ++p) {
        const zx::SymbolDef& d =
            ed.library.slots[static_cast<size_t>(ed.library.sortedIndex[static_cast<size_t>(p)])];
        if (!d.name.empty() && ++seen == entry) return d;
    }
    ADD_FAILURE() << "no entry " << entry;
    return {};
}

std::vector<std::string> driverArgs(int driver) {
    return {"linechar", "electron", "15", "1", std::to_string(driver)};
}

// The right half as the symbol renderer and the screen font draw the picture, made on the
// run's own screen after its pixels were taken.
std::vector<uint8_t> rendererPicture(HeadlessRun& r, const zx::SymbolDef& def) {
    zx::Editor& ed = *r.ed;
    plat::Graphics& g = ed.gfx;
    const zx::SymbolPreview p = zx::previewLayout(ed.geo, def);
    g.setViewPort(0, 0, ed.geo.maxX, ed.geo.maxY, true);
    g.setWriteMode(plat::kCopyPut);
    g.setViewPort(p.halfLeft, 0, ed.geo.maxX, ed.geo.maxY, true);
    g.clearViewPort();
    g.setViewPort(0, 0, ed.geo.maxX, ed.geo.maxY, true);
    g.setColor(ed.settings.drawColour);
    zx::drawSymbolLines(g, def, p.x, p.y, 0, p.scale, ed.geo.maxX, ed.geo.maxY);
    g.outTextXY(p.nameX, p.nameY, def.name);
    g.outTextXY(p.descriptionX, p.descriptionY, def.description);
    return r.screen.fb.pixels;
}

// The first pixel of the right half where two screens differ, as "(x, y) a vs b"; empty
// when they agree there.
std::string rightHalfDifference(const zx::Geometry& geo, const std::vector<uint8_t>& a,
                                const std::vector<uint8_t>& b) {
    const int width = geo.maxX + 1;
    for (int y = 0; y <= geo.maxY; ++y)
        for (int x = geo.maxX / 2 + 1; x <= geo.maxX; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            if (a[i] != b[i])
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ") " + std::to_string(a[i]) +
                       " vs " + std::to_string(b[i]);
        }
    return {};
}

TEST(LisymPicture, RightHalfIsTheHighlightedSymbolAsTheRendererDrawsIt) {
    struct Case {
        const char* keys;
        int entry;  // highlighted
    };
    const Case cases[] = {
        {"", 1},
        {"<Down>", 2},
        {"<Down*5>", 6},
        {"<Down*6>", 7},
        {"<Down*6> <Up*4>", 3},  // moving back leaves nothing of the larger pictures
        {"<Down*2> <Up> <Up>", 1},
        {"<PgDn>", 21},
        {"<PgDn> <Down*5>", 26},
        {"<PgDn> <Up>", 20},
    };
    for (const int driver : {plat::kCGA, plat::kEGA, plat::kEGAMono, plat::kHercMono, plat::kPC3270}) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.keys) + " on driver " + std::to_string(driver);
            HeadlessRun r(kLisym + c.keys, driverArgs(driver));
            int colour = 0;
            ASSERT_EQ(r.run([&](zx::Editor& ed) {
                shapedLibrary(ed);
                // Not the default colour, and one the adapter shows as its own.
                colour = ed.gfx.getMaxColor() >= 5 ? 5 : 1;
                ed.settings.drawColour = colour;
                // Something to cover: a drawing under the right half.
                zx::setAreaViewport(ed);
                ed.gfx.setColor(colour);
                for (int i = 0; i < 40; ++i) ed.gfx.line(300, i * 4, ed.geo.areaRight, 190 - i * 3);
                zx::setScreenViewport(ed);
                ed.gfx.moveTo(0, zx::statusY(ed));
            }),
                      2)
                << what;
            const std::vector<uint8_t> shown = r.screen.fb.pixels;
            const zx::SymbolDef def = entryDef(*r.ed, c.entry);
            const std::vector<uint8_t> want = rendererPicture(r, def);
            EXPECT_EQ(rightHalfDifference(r.ed->geo, shown, want), "") << what << ", entry " << def.name;

            // The texts read back from the screen, and the picture in the drawing colour.
            const zx::SymbolPreview p = zx::previewLayout(r.ed->geo, def);
            const int width = r.ed->geo.maxX + 1;
            const auto cells = [](const std::string& t) { return static_cast<int>(t.size()); };
            EXPECT_EQ(zxtest::readCells(shown, width, p.nameX, p.nameY, cells(def.name)), def.name) << what;
            EXPECT_EQ(zxtest::readCells(shown, width, p.descriptionX, p.descriptionY, cells(def.description)),
                      def.description)
                << what;
            int lit = 0;
            for (int y = p.top; y <= p.bottom; ++y)
                for (int x = p.left; x <= p.right; ++x) {
                    const uint8_t px = shown[static_cast<size_t>(y) * width + x];
                    if (px == 0) continue;
                    ++lit;
                    ASSERT_EQ(px, want[static_cast<size_t>(y) * width + x]) << what;
                }
            EXPECT_EQ(lit > 0, def.lineCount > 0) << what << ", entry " << def.name;
        }
    }
}

// The lit pixels of a whole screen: their bounding box.
struct Box {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
    bool empty() const { return x2 < 0; }
};

Box litBox(const HeadlessRun& r) {
    Box b;
    const zx::Geometry& geo = r.ed->geo;
    for (int y = 0; y <= geo.maxY; ++y)
        for (int x = 0; x <= geo.maxX; ++x)
            if (r.pixel(x, y) != 0) {
                b.x1 = std::min(b.x1, x);
                b.y1 = std::min(b.y1, y);
                b.x2 = std::max(b.x2, x);
                b.y2 = std::max(b.y2, y);
            }
    return b;
}

// The renderer's picture alone on a cleared screen.
Box drawnBox(HeadlessRun& r, const zx::SymbolDef& def, int x, int y, int scale) {
    plat::Graphics& g = r.ed->gfx;
    g.setViewPort(0, 0, r.ed->geo.maxX, r.ed->geo.maxY, true);
    g.clearViewPort();
    g.setColor(1);
    zx::drawSymbolLines(g, def, x, y, 0, scale, r.ed->geo.maxX, r.ed->geo.maxY);
    return litBox(r);
}

TEST(LisymPicture, FittedAsLargeAsTheBoxAllowsAndCentred) {
    for (const int driver : {plat::kCGA, plat::kEGA, plat::kEGAMono, plat::kHercMono, plat::kPC3270}) {
        HeadlessRun r("", driverArgs(driver));
        ASSERT_EQ(r.run(), 2);
        const zx::Geometry& geo = r.ed->geo;
        for (const Shape& s : shapes()) {
            const std::string what = std::string(s.name) + " on driver " + std::to_string(driver);
            const zx::SymbolDef def = defOf(s);
            const zx::SymbolPreview p = zx::previewLayout(geo, def);

            // The box and the texts under it lie in the right half, one below the other.
            EXPECT_GT(p.left, geo.maxX / 2) << what;
            EXPECT_LE(p.right, geo.maxX) << what;
            EXPECT_LT(p.bottom, p.nameY) << what;
            EXPECT_LE(p.nameY + 8, p.descriptionY) << what;
            EXPECT_LE(p.descriptionY + 8, geo.maxY + 1) << what;
            EXPECT_GE(p.bottom - p.top, geo.maxY / 2) << what << ": a large box";

            const Box b = drawnBox(r, def, p.x, p.y, p.scale);
            if (s.lines.empty()) {
                EXPECT_TRUE(b.empty()) << what;
                EXPECT_EQ(p.scale, 10) << what;
                continue;
            }
            ASSERT_FALSE(b.empty()) << what;
            EXPECT_GE(b.x1, p.left) << what;
            EXPECT_LE(b.x2, p.right) << what;
            EXPECT_GE(b.y1, p.top) << what;
            EXPECT_LE(b.y2, p.bottom) << what;
            if (b.x1 == b.x2 && b.y1 == b.y2) {
                EXPECT_EQ(p.scale, 10) << what << ": one spot keeps its scale";
                continue;
            }
            // Centred in the box, to a pixel.
            EXPECT_LE(std::abs((b.x1 - p.left) - (p.right - b.x2)), 1) << what;
            EXPECT_LE(std::abs((b.y1 - p.top) - (p.bottom - b.y2)), 1) << what;
            // One tenth more and it would not fit the box any longer (short of the largest scale).
            if (p.scale == zx::kMaxPreviewScale) continue;
            const Box bigger = drawnBox(r, def, p.x, p.y, p.scale + 1);
            EXPECT_TRUE(bigger.x2 - bigger.x1 > p.right - p.left || bigger.y2 - bigger.y1 > p.bottom - p.top ||
                        bigger.x1 < 0 || bigger.y1 < 0 || bigger.x2 >= geo.maxX || bigger.y2 >= geo.maxY)
                << what << " at scale " << p.scale + 1;
        }
    }
}

TEST(LisymPicture, SymbolTooLargeAtTheSmallestScaleIsCutAtTheHalf) {
    HeadlessRun r(kLisym, driverArgs(plat::kEGA));
    std::vector<uint8_t> leftBefore;
    ASSERT_EQ(r.run([&](zx::Editor& ed) {
        ed.library = zx::SymbolLibrary{};
        zx::SymbolDef& d = ed.library.slots[1];
        d.name = "BG";
        d.lineCount = 2;
        d.lines[0] = {-32000, -32000, 32000, 32000};
        d.lines[1] = {-32000, 32000, 32000, -32000};
        ed.library.count = 1;
        zx::sortSymbolIndex(ed.library);
    }),
              2);
    const zx::SymbolPreview p = zx::previewLayout(r.ed->geo, r.ed->library.slots[1]);
    EXPECT_EQ(p.scale, 1);
    // The list's heading is whole; the cut lines reach the half's left edge and nothing of
    // them crosses it into the list.
    const zx::Geometry& geo = r.ed->geo;
    const int width = geo.maxX + 1;
    EXPECT_EQ(zxtest::readCells(r.screen.fb.pixels, width, 0, geo.menuTextTop, 39), "           Symbols");
    bool edgeLit = false;
    for (int y = 0; y <= geo.maxY; ++y) {
        edgeLit = edgeLit || r.pixel(geo.maxX / 2 + 1, y) != 0;
        for (int x = geo.maxX / 2 - 3; x <= geo.maxX / 2; ++x) ASSERT_EQ(r.pixel(x, y), 0) << x << ", " << y;
    }
    EXPECT_TRUE(edgeLit);
}

}  // namespace
