// The default library "electron" as built from its source: names, descriptions, sizes and
// the ends that wires join, which must lie on the cursor's 10-unit step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/core/library.h"

namespace {

using Point = std::pair<int, int>;

// The static locals load the file on the first call and keep it for the whole process, so the
// references and pointers handed out here and by byName stay valid between tests. The check on the
// load result runs on each call, so a failed load shows up in each test that uses the library.
const zx::SymbolLibrary& electron() {
    static zx::SymbolLibrary lib;
    static const bool loaded = zx::readLibraryFile(TEST_BUILD_DIR "/data/electron.sym", lib);
    EXPECT_TRUE(loaded);
    return lib;
}

const zx::SymbolDef* byName(const std::string& name) {
    const zx::SymbolLibrary& lib = electron();
    const int slot = zx::findSymbol(lib, name);
    // Slots count from 1, so findSymbol's 0 means no match and becomes a null pointer that callers
    // must test before use.
    return slot == 0 ? nullptr : &lib.slots[static_cast<size_t>(slot)];
}

// How many line ends of the symbol lie at each point.
std::map<Point, int> endCounts(const zx::SymbolDef& d) {
    std::map<Point, int> ends;
    // Entries past lineCount may still hold old bytes, so the loop stops there. Two lines
    // (-20,0)-(-10,0) and (-10,0)-(10,0) give 1 at (-20,0), 2 at the joint (-10,0) and 1 at
    // (10,0).
    for (int i = 0; i < d.lineCount; ++i) {
        const zx::SymbolLine& l = d.lines[static_cast<size_t>(i)];
        ++ends[{l.x1, l.y1}];
        ++ends[{l.x2, l.y2}];
    }
    return ends;
}

TEST(DefaultLibrary, NamesDescriptionsAndSizes) {
    const zx::SymbolLibrary& lib = electron();
    std::set<std::string> names;
    int named = 0;
    for (int s = 1; s <= lib.count; ++s) {
        const zx::SymbolDef& d = lib.slots[static_cast<size_t>(s)];
        // A removed symbol keeps its slot with an empty name; it is skipped and not counted as
        // named.
        if (d.name.empty()) continue;
        ++named;
        EXPECT_TRUE(names.insert(d.name).second) << d.name << " twice";
        // Fatal, unlike the checks around it: a name of another length ends the whole test at this
        // slot.
        ASSERT_EQ(d.name.size(), 2u) << "slot " << s;
        for (char c : d.name)
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'Z')) << d.name;
        EXPECT_FALSE(d.description.empty()) << d.name;
        EXPECT_LE(d.description.size(), 25u) << d.name;
        bool lower = false;
        for (char c : d.description) lower = lower || std::islower(static_cast<unsigned char>(c));
        EXPECT_TRUE(lower) << d.name << ": descriptions are written in mixed case";
        EXPECT_GE(d.lineCount, 1) << d.name;
        EXPECT_LE(d.lineCount, 30) << d.name;
        for (int i = 0; i < d.lineCount; ++i) {
            const zx::SymbolLine& l = d.lines[static_cast<size_t>(i)];
            EXPECT_FALSE(l.x1 == l.x2 && l.y1 == l.y2) << d.name << " line " << i + 1 << " is a point";
            // Coordinates are relative to the symbol's reference point, so each end must lie in
            // the square from -30 to 30, both limits included.
            for (int v : {l.x1, l.y1, l.x2, l.y2})
                EXPECT_LE(std::abs(v), 30) << d.name << " line " << i + 1 << " reaches far out";
        }
    }
    // A lower bound lets the library grow without touching this test, while a library with few or
    // no names cannot pass merely because the loop had little to check.
    EXPECT_GE(named, 40);
}

TEST(DefaultLibrary, WireEndsLieOnTheTenUnitStep) {
    // Each listed point is the free end of exactly one line of the symbol.
    struct Case {
        const char* name;
        std::vector<Point> ends;
    };
    const std::vector<Point> twoEnds = {{-20, 0}, {20, 0}};
    const std::vector<Point> upDown = {{0, 20}, {0, -20}};
    const std::vector<Point> transistor = {{-20, 0}, {10, 20}, {10, -20}};
    const std::vector<Point> gate = {{-20, 10}, {-20, -10}, {20, 0}};
    const Case cases[] = {
        {"RE", twoEnds},
        {"RV", twoEnds},
        {"PT", {{-20, 0}, {20, 0}, {0, 20}}},
        {"CA", twoEnds},
        {"CP", twoEnds},
        {"CV", twoEnds},
        {"LI", twoEnds},
        {"TR", {{-10, 20}, {-10, -20}, {10, 20}, {10, -20}}},
        {"DI", twoEnds},
        {"DZ", twoEnds},
        {"LE", twoEnds},
        {"PD", twoEnds},
        {"QN", transistor},
        {"QP", transistor},
        {"MN", transistor},
        {"MP", transistor},
        {"JF", transistor},
        {"JP", transistor},
        {"OA", {{-20, 10}, {-20, -10}, {20, 0}}},
        {"GN", {{0, 0}}},
        {"GC", {{0, 0}}},
        {"VC", {{0, 0}}},
        {"NE", {{0, 0}}},
        {"BA", upDown},
        {"VD", upDown},
        {"VA", upDown},
        {"IS", upDown},
        {"SW", twoEnds},
        {"PB", twoEnds},
        {"RC", twoEnds},
        {"RK", twoEnds},
        {"FU", twoEnds},
        {"LA", twoEnds},
        {"XT", twoEnds},
        {"LS", {{-10, 10}, {-10, -10}}},
        {"MI", {{20, 0}, {0, -20}}},
        {"AN", {{0, 0}}},
        {"MO", twoEnds},
        {"ME", twoEnds},
        {"VM", twoEnds},
        {"AM", twoEnds},
        {"TE", {{10, 0}}},
        {"AG", gate},
        {"NA", gate},
        {"OR", gate},
        {"NO", gate},
        {"XO", gate},
        {"NT", twoEnds},
        {"BU", twoEnds},
    };
    for (const Case& c : cases) {
        const zx::SymbolDef* d = byName(c.name);
        // Fatal because the next line dereferences the pointer; the symbols after a missing one
        // are then not examined.
        ASSERT_NE(d, nullptr) << c.name << " is missing";
        const std::map<Point, int> ends = endCounts(*d);
        for (const Point& p : c.ends) {
            // This checks the table above, not the library. The remainder takes the sign of the
            // dividend, so -20 gives 0 and -15 gives -5, and comparing with 0 works on both sides
            // of the origin.
            ASSERT_EQ(p.first % 10, 0);
            ASSERT_EQ(p.second % 10, 0);
            const auto it = ends.find(p);
            // A count of 2 or more means that lines of the symbol meet there, so the point is a
            // joint and not a free end.
            EXPECT_TRUE(it != ends.end() && it->second == 1)
                << c.name << ": no free wire end at " << p.first << "," << p.second;
        }
    }
}

TEST(DefaultLibrary, JunctionDotCoversItsReferencePoint) {
    const zx::SymbolDef* d = byName("JD");
    ASSERT_NE(d, nullptr);
    // Horizontal and vertical strokes through the middle, so that it stays filled when turned.
    bool across = false, up = false;
    for (int i = 0; i < d->lineCount; ++i) {
        const zx::SymbolLine& l = d->lines[static_cast<size_t>(i)];
        // Taking min and max makes the drawing direction irrelevant: (3,0)-(-3,0) counts like its
        // reverse. The strict comparisons demand a stroke reaching both sides, so (0,0)-(3,0) does
        // not count.
        across = across || (l.y1 == 0 && l.y2 == 0 && std::min(l.x1, l.x2) < 0 && std::max(l.x1, l.x2) > 0);
        up = up || (l.x1 == 0 && l.x2 == 0 && std::min(l.y1, l.y2) < 0 && std::max(l.y1, l.y2) > 0);
    }
    // No single line can set both flags, since one needs both y values at 0 and the other needs
    // them on opposite sides of 0; at least two strokes are required.
    EXPECT_TRUE(across);
    EXPECT_TRUE(up);
}

}  // namespace
