// PLOT into HP-GL files, end to end: the records line by line, the name field, failed writes,
// and a file printed by TAVRIN whose page shows the drawing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editor/core/placement.h"
#include "faultsweep.h"
#include "files_fixtures.h"
#include "plot_harness.h"

namespace {

using plottest::PlotRun;

std::vector<std::string> fileLines(const std::string& path) {
    const std::string text = zxtest::readText(path);
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back("(no line end) " + text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Full-view corners (0, 12) and (30, 29) on EGA: the world from (0, 36) to (100, 86), 100
// across and 50 along; at 5 inches the HP-GL limits are 5000 across and 2500 along.
const std::string kSmallArea = plottest::plotArea(0, 12, 30, 29);
const std::string kToFile = "P 4 V 5 <Enter> <Enter> ";

TEST(PlotFile, RecordsLineByLine) {
    struct Case {
        const char* name;
        std::vector<std::vector<int16_t>> lines;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {"an empty area: two lines", {{500, 500, 600, 600}}, {}},
        {"the top edge from the pen's start", {{0, 86, 100, 86}}, {"PD 0,5000;"}},
        {"the left edge, drawn upwards", {{0, 36, 0, 86}}, {"PD 2500,0;"}},
        {"a chain: one pen-up",
         {{10, 86, 50, 61}, {50, 61, 100, 36}},
         {"PU 0,500;", "PD 1250,2500;", "PD 2500,5000;"}},
        {"cut at the area's edge", {{50, 61, 200, 61}}, {"PU 1250,2500;", "PD 1250,5000;"}},
    };
    for (const Case& c : cases) {
        PlotRun r(kSmallArea + kToFile + "t <Enter>");
        EXPECT_EQ(r.run([&](zx::Editor& ed) {
            for (const auto& l : c.lines) ed.drawing.appendLine(l[0], l[1], l[2], l[3]);
        }),
                  2)
            << c.name;
        std::vector<std::string> want{"IN SP 1;"};
        want.insert(want.end(), c.records.begin(), c.records.end());
        want.push_back("PU 0,0; SP;");
        EXPECT_EQ(fileLines(r.dir / "t.PLT"), want) << c.name;
        EXPECT_EQ(r.screens().back()[0], std::string(37, ' ') + "PLOT") << c.name;  // back on the PLOT screen
    }
}

TEST(PlotFile, TheNameField) {
    struct Case {
        const char* name;
        std::string drawingName, keys, file;
    };
    const Case cases[] = {
        {"the drawing's name offered", "drawing", "<Enter>", "drawing.PLT"},
        {"typing replaces it", "drawing", "abc <Enter>", "abc.PLT"},
        {"Esc ends the name like Enter", "drawing", "abc <Esc>", "abc.PLT"},
        {"Esc keeps the offered name", "drawing", "<Esc>", "drawing.PLT"},
        {"Backspace edits it", "drawing", "<Bksp*2> <Enter>", "drawi.PLT"},
        {"a directory in the name", "sub/part", "<Enter>", "sub/part.PLT"},
        {"no name: .PLT", "", "<Enter>", ".PLT"},
    };
    for (const Case& c : cases) {
        PlotRun r(plottest::plotWholeWorld() + kToFile + c.keys);
        std::filesystem::create_directory(r.dir / "sub");
        EXPECT_EQ(r.run([&](zx::Editor& ed) { ed.settings.drawingName = c.drawingName; }), 2) << c.name;
        EXPECT_EQ(fileLines(r.dir / c.file), (std::vector<std::string>{"IN SP 1;", "PU 0,0; SP;"})) << c.name;
        // The field at its first key: the prompt and the offered name.
        std::string field = "File name (no ext.): " + c.drawingName;
        field.erase(field.find_last_not_of(' ') + 1);
        EXPECT_EQ(r.screensShowing(9, field), 1) << c.name;
    }

    // A drawing name too long for the field is offered relative to the current directory.
    PlotRun r(plottest::plotWholeWorld() + kToFile + "<Enter>");
    const std::string deep = "a-directory-whose-name-is-rather-long";  // 37 characters
    ASSERT_GT(r.dir.path().size() + deep.size() + 9, 55u);
    std::filesystem::create_directory(r.dir / deep);
    EXPECT_EQ(r.run([&](zx::Editor& ed) { ed.settings.drawingName = r.dir / (deep + "/drawing"); }), 2);
    EXPECT_FALSE(zxtest::readText(r.dir / (deep + "/drawing.PLT")).empty());
}

// A drawing deep in a directory outside the current one: its name is offered whole, the
// field widened to it, and the plot file is written at that whole path; the field shows the
// name's end on its own row.
TEST(PlotFile, ALongPathIsNeverCut) {
    zxtest::TempDir outside("zxplotdeep");
    std::string deep = outside.path();
    for (const char* part : {"/a-directory-with-a-long-name", "/and-another-one-below-it", "/and-a-third"})
        deep += part;
    std::filesystem::create_directories(deep);
    const std::string drawing = deep + "/drawing";
    ASSERT_GT(drawing.size(), 80u);  // longer than the field, longer than a row of the screen
    struct Case {
        const char* name;
        std::string keys, file;
    };
    const Case cases[] = {
        {"the offered path as it is", "<Enter>", drawing + ".PLT"},
        {"edited at its end", "<Bksp*7> plotted <Enter>", deep + "/plotted.PLT"},
    };
    for (const Case& c : cases) {
        PlotRun r(plottest::plotWholeWorld() + kToFile + c.keys);
        EXPECT_EQ(r.run([&](zx::Editor& ed) { ed.settings.drawingName = drawing; }), 2) << c.name;
        EXPECT_EQ(fileLines(c.file), (std::vector<std::string>{"IN SP 1;", "PU 0,0; SP;"})) << c.name;
        EXPECT_EQ(r.screens().back()[0], std::string(37, ' ') + "PLOT") << c.name;  // no failure message
        // At the field's first key: the prompt and the path's last 58 characters. At every key
        // of the field the row below stays clear.
        const std::string prompt = "File name (no ext.): ";
        EXPECT_EQ(r.screensShowing(9, prompt + drawing.substr(drawing.size() - (80 - 1 - prompt.size()))), 1)
            << c.name;
        int fieldKeys = 0;
        for (const auto& s : r.screens()) {
            if (s[8].compare(0, prompt.size(), prompt) != 0) continue;
            ++fieldKeys;
            EXPECT_EQ(s[9], "") << c.name;
        }
        EXPECT_GE(fieldKeys, 1) << c.name;
    }
}

TEST(PlotFile, AFailedWriteKeepsTheOldFile) {
    const std::string message = "Unable to save file. Hit any key";
    {
        SCOPED_TRACE("a directory that is not there");
        PlotRun r(plottest::plotWholeWorld() + kToFile + "nodir/t <Enter> x");
        EXPECT_EQ(r.run(), 2);
        ASSERT_GE(r.screens().size(), 2u);
        EXPECT_EQ(r.screens()[r.screens().size() - 2][12], message);
        EXPECT_EQ(r.screens().back()[0], std::string(37, ' ') + "PLOT");
    }
    {
        SCOPED_TRACE("a full disk");
        PlotRun r(plottest::plotWholeWorld() + kToFile + "t <Enter> x");
        const std::string old = "IN SP 1;\r\nPD 5,5;\r\nPU 0,0; SP;\r\n";
        zxtest::writeText(r.dir / "t.PLT", old);
        int rc = 0;
        {
            zxtest::FileSizeLimit limit(2000);
            rc = r.run([](zx::Editor& ed) {
                for (int i = 0; i < 100; ++i)  // some 3,000 bytes of records
                    ed.drawing.appendLine(static_cast<int16_t>(5 * i), 0, static_cast<int16_t>(5 * i), 999);
            });
        }
        EXPECT_EQ(rc, 2);
        EXPECT_EQ(zxtest::readText(r.dir / "t.PLT"), old);
        EXPECT_EQ(zxtest::dirEntries(r.dir.path()),
                  (std::vector<std::string>{"t.PLT"}));  // nothing left beside it
        ASSERT_GE(r.screens().size(), 2u);
        EXPECT_EQ(r.screens()[r.screens().size() - 2][12], message);
    }
    {
        SCOPED_TRACE("an existing file is replaced, matched without regard to case");
        PlotRun r(plottest::plotWholeWorld() + kToFile + "T <Enter>");
        zxtest::writeText(r.dir / "t.plt", "old");
        EXPECT_EQ(r.run(), 2);
        EXPECT_EQ(zxtest::dirEntries(r.dir.path()), (std::vector<std::string>{"t.plt"}));
        EXPECT_EQ(zxtest::readText(r.dir / "t.plt"), "IN SP 1;\r\nPU 0,0; SP;\r\n");
    }
}

// The plot file with each of its file steps failing in turn: every time the message, the old
// file byte for byte and nothing beside it; then the run in which no step fails writes it.
TEST(PlotFile, FailingAtEveryFileStep) {
    const std::string old = "IN SP 1;\r\nPD 5,5;\r\nPU 0,0; SP;\r\n";
    std::unique_ptr<PlotRun> r;
    auto fill = [](zx::Editor& ed) {
        // Some 1,600 segments: more than one block of the file.
        zx::SymbolDef& def = ed.library.slots[1];
        def.lineCount = 30;
        for (int j = 0; j < 30; ++j) def.lines[j] = {static_cast<int16_t>(j), 0, static_cast<int16_t>(j), 20};
        for (int i = 0; i < 50; ++i)
            ed.drawing.appendSymbol(static_cast<int16_t>(20 * i), static_cast<int16_t>(10 * i), 1, 0, 10);
        for (int i = 0; i < 100; ++i)
            ed.drawing.appendLine(static_cast<int16_t>(9 * i), 0, static_cast<int16_t>(9 * i), 999);
    };
    const zxtest::FaultSweep sweep = zxtest::sweepFileFaults(
        [&](long) {
            r = std::make_unique<PlotRun>(plottest::plotWholeWorld() + kToFile + "t <Enter> x");
            zxtest::writeText(r->dir / "t.PLT", old);
            ASSERT_EQ(r->run(fill), 2);
        },
        [&](long, const plat::FaultPlan&) {
            ASSERT_GE(r->screens().size(), 2u);
            EXPECT_EQ(r->screens()[r->screens().size() - 2][12], "Unable to save file. Hit any key");
            EXPECT_EQ(zxtest::readText(r->dir / "t.PLT"), old);
            EXPECT_EQ(zxtest::dirEntries(r->dir.path()), std::vector<std::string>{"t.PLT"});
        });
    EXPECT_EQ(sweep.failed, zxtest::everyFileStep());
    const std::vector<std::string> lines = fileLines(r->dir / "t.PLT");
    EXPECT_GT(lines.size(), 2000u);
    EXPECT_EQ(lines.back(), "PU 0,0; SP;");
    EXPECT_EQ(r->screens().back()[0], std::string(37, ' ') + "PLOT");
}

// The drawing's ideal segments in world units, for the round trip.
struct WorldSegment {
    double x1, y1, x2, y2;
};

std::vector<WorldSegment> idealSegments(const zx::Editor& ed) {
    std::vector<WorldSegment> out;
    const zx::Drawing& d = ed.drawing;
    for (int i = 1; i <= d.lineCount(); ++i) {
        const zx::DrawingLine l = d.line(i);
        out.push_back({double(l.x1), double(l.y1), double(l.x2), double(l.y2)});
    }
    for (int i = 1; i <= d.symbolCount(); ++i) {
        const zx::SymbolPlacement p = d.symbol(i);
        const zx::SymbolDef& def = ed.library.slots[static_cast<size_t>(p.symbol)];
        for (int k = 0; k < def.lineCount; ++k) {
            const zx::SymbolLine& l = def.lines[static_cast<size_t>(k)];
            int X1, Y1, X2, Y2;
            zx::turnPoint(p.orientation, l.x1, l.y1, X1, Y1);
            zx::turnPoint(p.orientation, l.x2, l.y2, X2, Y2);
            const double s = p.scale / 10.0;
            out.push_back({p.x + X1 * s, p.y + Y1 * s, p.x + X2 * s, p.y + Y2 * s});
        }
    }
    for (int i = 1; i <= d.labelCount(); ++i) {
        const zx::Label lb = d.label(i);
        const std::string text = d.labelText(i);
        for (size_t k = 0; k < text.size(); ++k) {
            const zx::Glyph& g = ed.font.glyph(static_cast<unsigned char>(text[k]));
            // Glyph units: half world units across, world units up.
            const double x0 = lb.x + 3.5 * lb.scale * static_cast<double>(k);
            for (int e = 0; e < g.strokeCount; ++e) {
                const uint8_t* st = g.strokes[e];
                out.push_back({x0 + st[0] * lb.scale / 2.0, double(lb.y + st[1] * lb.scale),
                               x0 + st[2] * lb.scale / 2.0, double(lb.y + st[3] * lb.scale)});
            }
        }
    }
    return out;
}

TEST(PlotFile, PrintedByTavrinTheDrawingComesBack) {
    PlotRun r(plottest::plotWholeWorld() + "P 4 V 8 <Enter> <Enter> drawing <Enter>");
    std::vector<WorldSegment> ideal;
    EXPECT_EQ(r.run([&](zx::Editor& ed) {
        ed.drawing.appendLine(20, 20, 980, 20);
        ed.drawing.appendLine(20, 20, 20, 980);
        ed.drawing.appendLine(100, 900, 900, 150);
        zx::SymbolDef& def = ed.library.slots[100];
        def.name = "TR";
        def.lineCount = 3;
        def.lines[0] = {0, 0, 10, 5};
        def.lines[1] = {10, 5, 0, 10};
        def.lines[2] = {0, 10, 0, 0};
        ed.drawing.appendSymbol(500, 500, 100, 1, 25);
        ed.drawing.appendSymbol(300, 300, 100, 3, 37);
        ed.drawing.appendLabel(100, 800, 3, "ZELTORIX 123");
        ideal = idealSegments(ed);
    }),
              2);

    // TAVRIN on the file, its page read back from the printer bytes.
    const std::string cmd = "cd '" + r.dir.path() +
                            "' && echo x | '" TEST_BUILD_DIR
                            "/tavrin' drawing --preview=page.png --printer=/dev/null >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const plottest::Picture page = plottest::readPicture(r.dir / "page.png");
    ASSERT_EQ(page.width, 1440);

    // The ideal page: 8 inches (959 dots at 120 an inch) for the 999 world units across, the
    // same length a unit along, at 180 dots an inch; y = 999 on the first row.
    const double dotsPerUnit = 959.0 / 120 * 180 / 999;
    std::vector<std::vector<uint8_t>> near(static_cast<size_t>(page.height + 8), std::vector<uint8_t>(1448, 0));
    std::vector<std::pair<double, double>> samples;
    for (const WorldSegment& s : ideal) {
        const double r1 = (999 - s.y1) * dotsPerUnit, c1 = s.x1 * dotsPerUnit;
        const double r2 = (999 - s.y2) * dotsPerUnit, c2 = s.x2 * dotsPerUnit;
        const int steps = 1 + static_cast<int>(std::ceil(std::max(std::abs(r2 - r1), std::abs(c2 - c1))));
        for (int k = 0; k <= steps; ++k) {
            const double row = r1 + (r2 - r1) * k / steps, col = c1 + (c2 - c1) * k / steps;
            samples.push_back({row, col});
            for (int dr = -2; dr <= 2; ++dr)
                for (int dc = -2; dc <= 2; ++dc) {
                    const int y = static_cast<int>(std::lround(row)) + dr,
                              x = static_cast<int>(std::lround(col)) + dc;
                    if (y >= 0 && x >= 0 && y < page.height + 8 && x < 1448)
                        near[static_cast<size_t>(y)][static_cast<size_t>(x)] = 1;
                }
        }
    }
    // Every printed dot lies on an ideal segment, within two dots.
    int dark = 0, stray = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y)) {
                ++dark;
                stray += near[static_cast<size_t>(y)][static_cast<size_t>(x)] == 0;
            }
    EXPECT_GT(dark, 3000);
    EXPECT_EQ(stray, 0);
    // And every point of every ideal segment has a printed dot within two dots.
    int missed = 0;
    for (const auto& [row, col] : samples) {
        bool found = false;
        for (int dr = -2; dr <= 2 && !found; ++dr)
            for (int dc = -2; dc <= 2 && !found; ++dc)
                found = page.at(static_cast<int>(std::lround(col)) + dc,
                                static_cast<int>(std::lround(row)) + dr);
        missed += !found;
    }
    EXPECT_EQ(missed, 0);
}

}  // namespace
