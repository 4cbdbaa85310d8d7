// The symbol list (LISYM, and the list behind DRSYM's empty code): pages, rows, highlight,
// keys, and the screen put back as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/symbols/symbols.h"
#include "files_screentext.h"
#include "harness.h"
#include "menu.h"
#include "platform/graphics.h"

namespace {

using zxtest::HeadlessRun;

const std::string kLisym = zxtest::menuKeys("Lisym");
// Back to the top of the menu, where the highlight started, once LISYM has ended.
const std::string kBackToDrlin = zxtest::menuMoves("Drlin", "Lisym");

// Named symbols in reverse name order over the slots, with free slots among them, so that
// the list has to follow the sorted index. Entry e (from 1) is named kNames[e - 1].
std::vector<std::string> namesFor(int named) {
    // The letter comes from i / 10 and the digit from i % 10, so the names are already in sorted
    // order: i = 20 gives C0, and 45 names run from A0 to E4.
    std::vector<std::string> names;
    for (int i = 0; i < named; ++i)
        names.push_back(std::string(1, static_cast<char>('A' + i / 10)) + static_cast<char>('0' + i % 10));
    return names;
}

// Fills the slots from 1 upwards with the names from last to first, stepping over freeSlots. With
// 45 names and slots 5, 17 and 30 free, E4 lands in slot 1 and A0 in slot 48. A free slot number
// beyond the last slot needed has no effect, so small libraries can be given the same list.
void libraryOf(zx::Editor& ed, int named, const std::vector<int>& freeSlots) {
    const std::vector<std::string> names = namesFor(named);
    ed.library = zx::SymbolLibrary{};
    int slot = 0;
    int next = named - 1;
    while (next >= 0) {
        ++slot;
        zx::SymbolDef& d = ed.library.slots[static_cast<size_t>(slot)];
        d = zx::SymbolDef{};
        bool isFree = false;
        for (int f : freeSlots) isFree = isFree || f == slot;
        if (isFree) continue;
        d.name = names[static_cast<size_t>(next)];
        d.description = "Part " + d.name + " of the set";
        d.lineCount = 1;
        d.lines[0] = {0, 0, 10, 0};
        --next;
    }
    // The count is the highest slot reached, free ones included, not the number of names. It and
    // the names have to be in place before the index is sorted.
    ed.library.count = static_cast<int16_t>(slot);
    zx::sortSymbolIndex(ed.library);
}

// The open list as the user sees it: page rows with their numbers, names and descriptions,
// and the highlighted row (0 when no row or more than one is highlighted).
struct ListView {
    std::vector<std::string> rows;  // 20 rows
    int highlighted = 0;
};

ListView viewList(const HeadlessRun& r) {
    const zx::Geometry& g = r.ed->geo;
    const int width = g.maxX + 1;
    ListView v;
    for (int row = 1; row <= 20; ++row) {
        // Undo this row's highlight in a copy; the row is the highlighted one when its text
        // reads correctly only that way.
        std::vector<uint8_t> px = r.screen.fb.pixels;
        // With cells eight pixels wide, x 31 to 48 takes in the two name characters at columns 4
        // and 5 and one pixel on either side. Row r lies in text band r + 1, below the heading.
        for (int y = (row + 1) * g.rowHeight; y < (row + 2) * g.rowHeight; ++y)
            for (int x = 31; x <= 48; ++x) {
                uint8_t& p = px[static_cast<size_t>(y) * width + x];
                // Complementing the four colour bits is its own reverse: 0 becomes 15 and 15
                // becomes 0, so an inverted row turns readable and a plain one does not.
                p = static_cast<uint8_t>(~p & 15);
            }
        const int ty = (row + 1) * g.rowHeight + g.menuTextTop;
        const std::string plain = zxtest::readCells(r.screen.fb.pixels, width, 0, ty, 38);
        const std::string undone = zxtest::readCells(px, width, 0, ty, 38);
        const bool lit = plain.find('?') != std::string::npos;
        // A second highlighted row sets -1, which stays for the rest of the loop and becomes 0 at
        // the end, so two lit rows cannot pass for one.
        if (lit && undone.find('?') == std::string::npos) v.highlighted = v.highlighted == 0 ? row : -1;
        v.rows.push_back(lit ? undone : plain);
    }
    if (v.highlighted < 0) v.highlighted = 0;
    return v;
}

// The name is the last of a list of that length, so entry must be at least 1. Entry 21 gives " 21
// C0   Part C0 of the set". The wording has to match the description that libraryOf stores.
std::string entryText(int entry) {
    const std::string name = namesFor(entry).back();
    char num[8];
    std::snprintf(num, sizeof num, "%3d", entry);
    return std::string(num) + " " + name + "   Part " + name + " of the set";
}

// Blank rows pad the page to 20, so text left over from a fuller page shows up as a difference.
std::vector<std::string> pageRows(int first, int last) {
    std::vector<std::string> rows;
    for (int e = first; e <= last; ++e) rows.push_back(entryText(e));
    while (rows.size() < 20) rows.push_back("");
    return rows;
}

TEST(Lisym, PagesRowsAndHighlight) {
    struct Case {
        const char* keys;
        int named;
        int first, last;  // entries shown
        int highlighted;
    };
    // Turning to a later page highlights row 1, turning back highlights row 20, and Up or Down
    // past the page's edge turns it too. From page 3, PgUp gives row 20 of page 2, and two Downs
    // then lead to rows 1 and 2 of page 3.
    const Case cases[] = {
        {"", 45, 1, 20, 1},
        {"<PgDn>", 45, 21, 40, 1},
        {"<PgDn> <PgDn>", 45, 41, 45, 1},
        {"<PgDn> <PgDn> <PgDn>", 45, 41, 45, 1},
        {"<PgDn> <PgDn> <Down*4> <Down>", 45, 41, 45, 5},
        {"<PgDn> <PgUp>", 45, 1, 20, 20},
        {"<PgDn> <Up>", 45, 1, 20, 20},
        {"<Down*19>", 45, 1, 20, 20},
        {"<Down*19> <Down>", 45, 21, 40, 1},
        {"<Down*3> <Up>", 45, 1, 20, 3},
        {"<Up> <PgUp>", 45, 1, 20, 1},
        {"<PgDn> <PgDn> <PgUp> <Down*2>", 45, 41, 45, 2},
        {"<PgDn> <PgDn> <PgUp> <Up>", 45, 21, 40, 19},
        {"x <Tab> <F2> <Right> <Left>", 45, 1, 20, 1},
        {"<Down*19> <Down>", 20, 1, 20, 20},
        {"<PgDn>", 20, 1, 20, 1},
        {"<Down> <Down>", 2, 1, 2, 2},
        {"<PgDn> <Down*5>", 21, 21, 21, 1},
    };
    for (const Case& c : cases) {
        HeadlessRun r(kLisym + c.keys);
        ASSERT_EQ(r.run([&](zx::Editor& ed) { libraryOf(ed, c.named, {5, 17, 30}); }), 2) << c.keys;
        const ListView v = viewList(r);
        const std::vector<std::string> want = pageRows(c.first, c.last);
        for (int row = 0; row < 20; ++row)
            EXPECT_EQ(v.rows[static_cast<size_t>(row)], want[static_cast<size_t>(row)])
                << c.keys << " (" << c.named << " named), row " << row + 1;
        EXPECT_EQ(v.highlighted, c.highlighted) << c.keys << " (" << c.named << " named)";
    }
}

TEST(Lisym, FrameOfThePage) {
    HeadlessRun r(kLisym);
    ASSERT_EQ(r.run([](zx::Editor& ed) { libraryOf(ed, 3, {}); }), 2);
    const zx::Geometry& g = r.ed->geo;
    const int width = g.maxX + 1;
    EXPECT_EQ(zxtest::readCells(r.screen.fb.pixels, width, 0, g.menuTextTop, 39), "           Symbols");
    EXPECT_EQ(zxtest::readCells(r.screen.fb.pixels, width, 0, g.maxY - 7, 39),
              "PgUp   PgDn   <RET> select   <ESC> exit");
    for (int y = 0; y <= g.maxY; ++y) ASSERT_NE(r.pixel(g.maxX / 2 - 4, y), 0) << "dividing line at y " << y;
    // The right half holds the highlighted symbol's picture: the menu is covered meanwhile.
    EXPECT_EQ(zxtest::readCells(r.screen.fb.pixels, width, g.areaRight + 2, g.menuTextTop, 5), "");
}

TEST(Lisym, ClosingPutsTheScreenBackPixelForPixel) {
    struct Case {
        const char* keys;
    };
    const Case cases[] = {
        {"<Esc>"},
        {"<Enter>"},
        {"<Down*3> <PgDn> <PgDn> <Down> <Esc>"},
        {"<PgDn> <Up> <Enter>"},
    };
    for (const Case& c : cases) {
        // Choosing LISYM moved the menu highlight, so it is moved back here; otherwise the menu
        // itself would differ from the saved pixels.
        HeadlessRun r(kLisym + c.keys + " " + kBackToDrlin);
        std::vector<uint8_t> before;
        ASSERT_EQ(r.run([&](zx::Editor& ed) {
            libraryOf(ed, 45, {2, 9});
            // A busy picture in many colours across the left half's edge.
            zx::setAreaViewport(ed);
            for (int i = 0; i < 120; ++i) {
                // The colours run from 1 to 15 and leave out 0, so no line vanishes into the
                // background.
                ed.gfx.setColor(1 + i % 15);
                ed.gfx.line(i * 5, 0, 600 - i * 3, 335);
                ed.gfx.line(0, i * 3, 598, 335 - i * 2);
            }
            zx::setScreenViewport(ed);
            ed.gfx.setColor(ed.settings.drawColour);
            ed.gfx.moveTo(0, zx::statusY(ed));
            // Taken last, once viewport, colour and position are set back after the drawing, so it
            // is the picture that LISYM covers.
            before = r.screen.fb.pixels;
        }),
                  2)
            << c.keys;
        EXPECT_TRUE(r.screen.fb.pixels == before) << c.keys;
        EXPECT_EQ(r.ed->settings.menuRow, zxtest::menuRow("Drlin")) << c.keys << ": the list had closed";
        EXPECT_EQ(r.ed->gfx.getViewSettings().x2, r.ed->geo.maxX) << "whole-screen viewport";
    }
}

TEST(Lisym, LibraryWithoutNamesShowsNothing) {
    HeadlessRun r(kLisym + kBackToDrlin);
    std::vector<uint8_t> before;
    ASSERT_EQ(r.run([&](zx::Editor& ed) {
        ed.library = zx::SymbolLibrary{};
        ed.library.count = 3;
        zx::sortSymbolIndex(ed.library);
        before = r.screen.fb.pixels;
    }),
              2);
    EXPECT_EQ(r.ed->settings.menuRow, zxtest::menuRow("Drlin"))
        << "LISYM ended at once; the moves reached the menu";
    EXPECT_TRUE(r.screen.fb.pixels == before);
}

// The keys go straight to the list, since chooseSymbol is called from the setup itself and not
// through the menu.
TEST(ChooseSymbol, YieldsTheHighlightedNameOrNothing) {
    struct Case {
        const char* keys;
        const char* result;
    };
    const Case cases[] = {
        {"<Enter>", "A0"},
        {"<Down*2> <Enter>", "A2"},
        {"<PgDn> <PgDn> <Down*4> <Enter>", "E4"},
        {"<PgDn> <Up> <Enter>", "B9"},
        {"<Down*5> <Esc>", ""},
        {"<PgDn> <Esc>", ""},
        {"q <Space> <Enter>", "A0"},
    };
    for (const Case& c : cases) {
        HeadlessRun r(c.keys);
        // A value that no case expects, so the empty result of <Esc> can be told from a call that
        // did not happen.
        std::string result = "(not run)";
        ASSERT_EQ(r.run([&](zx::Editor& ed) {
            // Slots 1 and 46 stay free, so A0 sits in slot 47 and E4 in slot 2; taking slot order
            // for list order would return the wrong name.
            libraryOf(ed, 45, {1, 46});
            result = zx::chooseSymbol(ed);
        }),
                  2)
            << c.keys;
        EXPECT_EQ(result, c.result) << c.keys;
        EXPECT_EQ(r.ed->gfx.getX(), 0) << c.keys;
        EXPECT_EQ(r.ed->gfx.getY(), r.ed->geo.maxY - 7) << c.keys;
    }
}

}  // namespace
