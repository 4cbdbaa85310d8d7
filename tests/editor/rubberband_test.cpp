// The rubber band of DRLIN, COBOX and MOBOX: shown at the cross-hair while the point is
// picked, and leaving the Drawing, the screen and the saved file exactly as without it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "childrun.h"
#include "editor/core/pick.h"
#include "editor/core/screen.h"
#include "harness.h"
#include "menu.h"
#include "testutil.h"

namespace {

using zxtest::HeadlessRun;
using zxtest::TempCwd;

const std::string kDrlin = zxtest::menuKeys("Drlin");
const std::string kCobox = zxtest::menuKeys("Cobox");
const std::string kMobox = zxtest::menuKeys("Mobox");

// A drawing to copy and move: a few lines around (150, 168), where the cursor starts, drawn.
void someLines(zx::Editor& ed) {
    ed.drawing.appendLine(120, 150, 140, 150);
    ed.drawing.appendLine(140, 150, 140, 130);
    ed.drawing.appendLine(125, 145, 135, 135);
    zxtest::redrawAsMainLoop(ed);
}

struct Outcome {
    std::vector<uint8_t> screen;
    std::vector<uint8_t> image;
    std::string status;
};

Outcome runWith(const std::string& keys, bool band) {
    HeadlessRun r(keys);
    EXPECT_EQ(r.run([&](zx::Editor& ed) {
        ed.rubberBand = band;
        someLines(ed);
    }),
              2)
        << keys;
    return {r.screen.fb.pixels, std::vector<uint8_t>(r.ed->drawing.image.begin(), r.ed->drawing.image.end()),
            r.status()};
}

TEST(RubberBand, DrawingScreenAndFileAreAsWithoutIt) {
    // Each script in steps; after every step the editor waits somewhere no band is shown (the
    // next start point, a message, the main menu), and both runs must agree there.
    struct Case {
        const char* what;
        const char* item;  // the command's menu item, where the main loop is afterwards
        std::vector<std::string> steps;
    };
    // The box holds the three lines; a corner at y 0 puts it out of range.
    const std::string box = "<Left*4> <Down*1> <Enter> <Right*4> <Down*3> <Enter> ";
    const Case cases[] = {
        {"DRLIN",
         "Drlin",
         {kDrlin + "<Right*5> <Up*3> <Enter> <Right*4> <Down*2> <Enter>",
          "<Tab> <Left*7> <Tab> <Enter> <Down*6> <Left*2> <Enter>",        // over the lines
          "<Enter> <Enter>",                                               // same point: no line
          "<Enter> <Right*2> <Up> <Left*2> <Down> <Enter>",                // back to it: no line
          "<Enter> <F3> <Up*2> <Right*3> <F3> <Left> <Enter>",             // cross changed
          "<Enter> <Right*20> <Down*9> <Enter>",                           // to the window's edge
          "<Enter> <Left*5> W <Right*10> <Enter> <Esc> <Down*3> <Enter>",  // window changed
          "<Enter> <Up*4> <Right*2> <Esc>"}},                              // given up: menu
        {"COBOX",
         "Cobox",
         {kCobox + box + "<Right*8> <Up*2> <Enter> <Down*30> <Enter>",       // a copy, out of range
          "<Space> <Up*20> <Right*3> <Enter> <F3> <Down*25> <Enter>",        // small cross
          "<Space> <F3> W <Left*10> <Enter> <Esc> <Up*15> <Enter> <Esc>"}},  // window changed
        {"MOBOX",
         "Mobox",
         {kMobox + box + "<Right*8> <Up*2> <Enter> <Down*30> <Enter>",
          "<Space> <Up*12> <Tab> <Left*3> <Tab> <Enter> <F3> <Down*25> <Enter>",
          "<Space> <F3> W <Left*10> <Enter> <Esc> <Up*15> <Enter> <Esc>"}},
    };
    for (const Case& c : cases) {
        std::string keys;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            keys += c.steps[i] + " ";
            const Outcome plain = runWith(keys, false), banded = runWith(keys, true);
            EXPECT_TRUE(banded.image == plain.image) << c.what << " step " << i + 1;
            EXPECT_TRUE(banded.screen == plain.screen) << c.what << " step " << i + 1;
            EXPECT_EQ(banded.status, plain.status) << c.what << " step " << i + 1;
        }
        // Something was drawn, copied or moved: the steps did the work they were written for.
        EXPECT_FALSE(runWith(keys, false).image == runWith("", false).image) << c.what;

        // The saved files agree byte for byte.
        std::vector<uint8_t> saved[2];
        for (const bool band : {false, true}) {
            TempCwd dir;
            HeadlessRun r(keys + " " + zxtest::menuKeys("Save", c.item) + "D OUT <Enter> ");
            ASSERT_EQ(r.run([&](zx::Editor& ed) {
                ed.rubberBand = band;
                someLines(ed);
            }),
                      2);
            saved[band] = zxtest::readBytes("OUT.PIC");
        }
        EXPECT_EQ(saved[0].size(), 22014u) << c.what;
        EXPECT_TRUE(saved[0] == saved[1]) << c.what;
    }
}

using Pixels = std::set<std::pair<int, int>>;

Pixels litIn(const HeadlessRun& r) {
    Pixels p;
    for (int y = 0; y <= r.ed->geo.areaBottom; ++y)
        for (int x = 0; x <= r.ed->geo.areaRight; ++x)
            if (r.pixel(x, y) != 0) p.insert({x, y});
    return p;
}

// The pixels where the screens of the two runs differ.
Pixels differing(const HeadlessRun& a, const HeadlessRun& b) {
    Pixels p;
    for (int y = 0; y <= a.ed->geo.maxY; ++y)
        for (int x = 0; x <= a.ed->geo.maxX; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) p.insert({x, y});
    return p;
}

// What the band should show for the cross-hair at the cursor: the shape drawn alone on a
// cleared DrawingArea (by `draw`, in screen pixels), without the pixels of the cross there.
template <class Draw>
Pixels bandPixels(HeadlessRun& r, Draw draw) {
    zx::Editor& ed = *r.ed;
    plat::Graphics& g = ed.gfx;
    g.setWriteMode(plat::kCopyPut);
    g.setColor(1);
    zx::setAreaViewport(ed);
    g.clearViewPort();
    draw(g);
    const Pixels shape = litIn(r);
    g.clearViewPort();
    zx::setScreenViewport(ed);
    zx::drawCross(ed, ed.cursorX, ed.cursorY);
    const Pixels cross = litIn(r);
    Pixels out;
    for (const auto& p : shape)
        if (cross.count(p) == 0) out.insert(p);
    return out;
}

TEST(RubberBand, ShowsTheLineFromTheStartWhileTheEndIsPicked) {
    struct Case {
        const char* keys;  // after DRLIN's start point
        int startX, startY;
        size_t least;  // pixels the band shows at least beyond the cross
    };
    const Case cases[] = {
        {"<Right*4> <Up*3>", 150, 168, 70},
        {"<Right*9>", 150, 168, 0},  // wholly on the cross's own line
        {"<Down*7>", 150, 168, 0},
        {"<Tab> <Right*37> <Up> <Tab>", 150, 168, 30},                  // shallow: its end on the cross's row
        {"<F3> <Left*6> <Down*2>", 150, 168, 100},                      // the small cross
        {"<F3> <Right*2>", 150, 168, 20},                               // along the small cross and beyond it
        {"<Right*3> <F3> <Up*2> <F3>", 150, 168, 50},                   // the cross changed twice
        {"<Up*2> W <Right*12> <Enter> <Esc> <Left*3>", 150, 168, 100},  // the window moved
        {"", 150, 168, 0},                                              // on the start point
    };
    for (const Case& c : cases) {
        const std::string keys = kDrlin + "<Enter> " + c.keys;
        HeadlessRun plain(keys), banded(keys);
        ASSERT_EQ(plain.run(), 2) << c.keys;
        ASSERT_EQ(banded.run([](zx::Editor& ed) { ed.rubberBand = true; }), 2) << c.keys;
        ASSERT_EQ(banded.ed->cursorX, plain.ed->cursorX);
        ASSERT_EQ(banded.ed->cursorY, plain.ed->cursorY);
        const Pixels shown = differing(banded, plain);
        zx::Editor& ed = *banded.ed;
        const Pixels want = bandPixels(banded, [&](plat::Graphics& g) {
            g.line(zx::worldToScreenX(ed, c.startX), zx::worldToScreenY(ed, c.startY),
                   zx::worldToScreenX(ed, ed.cursorX), zx::worldToScreenY(ed, ed.cursorY));
        });
        EXPECT_EQ(shown, want) << c.keys;
        EXPECT_GE(shown.size(), c.least) << c.keys;
    }
}

TEST(RubberBand, ShowsTheBoxFrameAtTheCrossHairWhileTheNewCornerIsPicked) {
    struct Case {
        const char* what;
        std::string keys;
    };
    const std::string box = "<Left*4> <Down*1> <Enter> <Right*2> <Down*3> <Enter> ";
    const Case cases[] = {
        {"COBOX", kCobox + box + "<Right*8> <Up*2>"},
        {"COBOX, small cross", kCobox + box + "<F3> <Right*3> <Down*4>"},
        {"COBOX, second copy", kCobox + box + "<Right*8> <Enter> <Down*5>"},
        {"MOBOX", kMobox + box + "<Left*5>"},
        {"MOBOX, after a move", kMobox + box + "<Right*8> <Enter> <Up*6> <Left>"},
        {"MOBOX, window changed", kMobox + box + "W <Right*9> <Enter> <Esc> <Down>"},
    };
    for (const Case& c : cases) {
        HeadlessRun plain(c.keys), banded(c.keys);
        ASSERT_EQ(plain.run(someLines), 2) << c.what;
        ASSERT_EQ(banded.run([](zx::Editor& ed) {
            ed.rubberBand = true;
            someLines(ed);
        }),
                  2)
            << c.what;
        const Pixels shown = differing(banded, plain);
        zx::Editor& ed = *banded.ed;
        const zx::BoxSelection b = ed.box;
        const Pixels want = bandPixels(banded, [&](plat::Graphics& g) {
            g.rectangle(zx::worldToScreenX(ed, ed.cursorX), zx::worldToScreenY(ed, ed.cursorY),
                        zx::worldToScreenX(ed, ed.cursorX + b.x2 - b.x1),
                        zx::worldToScreenY(ed, ed.cursorY - (b.y2 - b.y1)));
        });
        EXPECT_EQ(shown, want) << c.what;
        EXPECT_GT(shown.size(), 20u) << c.what;
    }
}

TEST(RubberBand, TheProgramShowsItWithTheOptionOrAFollowedPointer) {
    // A screenshot while DRLIN waits for the end point, for each way of starting the editor.
    const auto shot = [](const std::vector<std::string>& options) {
        TempCwd dir;
        zxtest::writeText("keys.txt", "<Enter> <Enter> <Right*4> <Up*3> <shot s.png> <Esc> <Esc>");
        zxtest::ChildOptions o;
        o.argv = {TEST_BUILD_DIR "/zeltorix", "--video=headless", "--keys=keys.txt", "--printer=/dev/null"};
        o.argv.insert(o.argv.end(), options.begin(), options.end());
        o.cwd = dir.path();
        const zxtest::ChildResult res = zxtest::runChild(o);
        EXPECT_EQ(res.code(), 2) << res.err;
        return zxtest::readBytes("s.png");
    };
    const std::vector<uint8_t> plain = shot({});
    const std::vector<uint8_t> banded = shot({"--rubber-band"});
    ASSERT_FALSE(plain.empty());
    EXPECT_FALSE(banded == plain);
    EXPECT_TRUE(shot({"--mouse", "--pointer=follow"}) == banded);
    EXPECT_TRUE(shot({"--mouse", "--pointer=dos"}) == plain);
}

}  // namespace
