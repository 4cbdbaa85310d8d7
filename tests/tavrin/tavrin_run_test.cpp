// TAVRIN run in-process from the start screen to the last byte sent to the printer.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "plotprint/plot_record.h"
#include "tavrin/reference_raster.h"
#include "tavrin/tavrin_harness.h"

namespace {

using tavtest::PrinterCommand;
using tavtest::RunResult;
using tavtest::RunSetup;

// Prints small plot files in-process and checks the printer bytes, the text screens, the exit code
// and the counters of the run. plotFile puts records between header and trailer, runTavrinOn
// prints them with a key script, and splitCommands cuts the stream into commands that the tests
// count or turn back into dots. The expected numbers rest on one geometry: about 5.56 file units
// to a dot, 24 dot rows to a band, 15 bands to a strip, and one pass over the file for each strip.
// Tests that must act during printing hook onKeyWaiting, whose first call comes before the start
// key and whose later calls follow the bands.
const std::string kHeader = "IN SP 1;";
const std::string kTrailer = "PU 0,0; SP;";

// The trailer only moves the lifted pen back to 0,0, so it draws nothing and cannot raise the
// largest row or column that a test expects.
std::string plotFile(const std::vector<std::string>& records) {
    std::vector<std::string> lines{kHeader};
    lines.insert(lines.end(), records.begin(), records.end());
    lines.push_back(kTrailer);
    return tavtest::plotText(lines);
}

// The other RunSetup defaults stay in force: the file exists, its name comes as the argument, and
// the bytes go to out.prn, from where they are read back into the result.
RunResult runOn(const std::string& plot, const std::string& keys = "x") {
    RunSetup setup;
    setup.plot = plot;
    setup.keys = keys;
    return tavtest::runTavrinOn(setup);
}

// Thirty short lines (the count shows at 12 and 24), then a line to row 450: a second strip.
std::string twoStripPlot() {
    std::vector<std::string> records;
    for (int i = 1; i <= 30; ++i) records.push_back("PD " + std::to_string(i * 10) + ",0;");
    records.push_back("PD 2500,0;");
    return plotFile(records);
}

// Keeps just the order of the commands, so a whole sequence can be compared without spelling out
// column counts and image bytes.
std::vector<PrinterCommand::Kind> kinds(const std::vector<PrinterCommand>& cmds) {
    std::vector<PrinterCommand::Kind> out;
    for (const auto& c : cmds) out.push_back(c.kind);
    return out;
}

TEST(TavrinRun, HeaderAndTrailerOnlyPrintOneBlankBandOfOneColumn) {
    const RunResult r = runOn(plotFile({}));
    EXPECT_EQ(r.code, 0);
    const std::vector<uint8_t> want = {0x1B, 0x40, 0x1B, 0x2A, 39, 1,    0,    0,
                                       0,    0,    0x1B, 0x4A, 24, 0x0D, 0x1B, 0x40};
    EXPECT_EQ(r.bytes, want);
    EXPECT_EQ(r.passes, 1);
    // The start screen, and a clear screen at the end.
    ASSERT_EQ(r.keyScreens.size(), 1u);
    EXPECT_EQ(r.keyScreens[0][0], std::string(36, ' ') + "TAVRIN");
    EXPECT_EQ(r.keyScreens[0][4], "Hit any key to start printing");
    for (const std::string& row : r.finalScreen) EXPECT_EQ(row, "");
}

TEST(TavrinRun, BandsAndPassesFollowTheLargestRow) {
    struct Case {
        int along;  // of the one pen-up record
        int maxRow, bands, passes;
    };
    const Case cases[] = {
        {128, 23, 1, 1},    {133, 24, 2, 1},    {1996, 359, 15, 1}, {2002, 360, 16, 2},
        {4000, 719, 30, 2}, {4004, 720, 31, 3}, {-5000, 0, 1, 1},  // rows above the paper leave maxRow at 0
    };
    for (const Case& c : cases) {
        const RunResult r = runOn(plotFile({"PU " + std::to_string(c.along) + ",0;"}));
        const auto cmds = tavtest::splitCommands(r.bytes);
        EXPECT_EQ(r.code, 0) << c.along;
        EXPECT_EQ(r.maxRow, c.maxRow) << c.along;
        EXPECT_EQ(r.passes, c.passes) << c.along;
        EXPECT_EQ(countKind(cmds, PrinterCommand::kImage), c.bands) << c.along;
        EXPECT_EQ(countKind(cmds, PrinterCommand::kFeed), c.bands) << c.along;
        EXPECT_EQ(countKind(cmds, PrinterCommand::kOther), 0) << c.along;
        ASSERT_GE(cmds.size(), 2u);
        EXPECT_EQ(cmds.front().kind, PrinterCommand::kReset);
        EXPECT_EQ(cmds.back().kind, PrinterCommand::kReset);
    }
}

TEST(TavrinRun, ColumnsAreCutAtTheRightEdgeInEveryStrip) {
    struct Case {
        std::string record;
        int columns;
    };
    const Case cases[] = {
        {"PU 2500,7991;", 1438},                         // the editor's 8-inch width fits
        {"PU 2500,8001;", 1440},                         // column 1439
        {"PU 2500,8004;", 1440},                         // column 1440 is cut
        {"PU 2500,30000;", 1440}, {"PU 2500,-500;", 1},  // columns left of the paper count as 0
    };
    for (const Case& c : cases) {
        const RunResult r = runOn(plotFile({c.record}));
        const auto cmds = tavtest::splitCommands(r.bytes);
        ASSERT_EQ(countKind(cmds, PrinterCommand::kImage), 19) << c.record;  // row 450: two strips
        for (const auto& cmd : cmds) {
            if (cmd.kind != PrinterCommand::kImage) continue;
            EXPECT_EQ(cmd.columns, c.columns) << c.record;
            EXPECT_EQ(cmd.data.size(), 3u * static_cast<size_t>(c.columns)) << c.record;
        }
    }
}

// The page the printer stream makes, band after band down the paper.
std::set<std::pair<int, int>> pageFromStream(const std::vector<PrinterCommand>& cmds) {
    // The band number counts images alone, so a missing feed would not show up in this page; the
    // feeds have to be checked separately.
    std::set<std::pair<int, int>> dots;
    int band = 0;
    for (const auto& cmd : cmds) {
        if (cmd.kind != PrinterCommand::kImage) continue;
        for (size_t i = 0; i < cmd.data.size(); ++i) {
            // Data runs column by column, three bytes to a column from top to bottom, with the
            // topmost dot in bit 0x80. In band 2, counted from 0, byte 4 is column 1, plane 1, so
            // its 0x80 bit is the dot at row 2 * 24 + 8 = 56.
            const int column = static_cast<int>(i / 3), plane = static_cast<int>(i % 3);
            for (int bit = 0; bit < 8; ++bit)
                if (cmd.data[i] & (0x80 >> bit)) dots.insert({band * 24 + plane * 8 + bit, column});
        }
        ++band;
    }
    return dots;
}

// A random drawing over four strips, partly off the paper on every side, printed and read
// back from the stream, against the same pen-down lines stepped onto one whole page. The
// file's lines are kept from the first pass for the others, which read the file again and
// compare it, or take a settled file by its stamp; a file with more lines than the store
// holds is parsed in every pass, also when the store fills up halfway through the file.
TEST(TavrinRun, PrintedPageIsTheDrawingStrippedAndBanded) {
    struct Case {
        std::string name;
        bool settled;
        size_t storeLimit;
        bool fromStore;
    };
    const Case cases[] = {
        {"lines kept, the file read again and compared", false, tav::kStoredLinesMax, true},
        {"lines kept, a settled file taken by its stamp", true, tav::kStoredLinesMax, true},
        {"more lines than the store holds", true, 150, false},
    };
    for (const Case& pass : cases) {
        SCOPED_TRACE(pass.name);
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> along(-1500, 6200), across(-800, 9000), kind(0, 3);
        std::vector<std::string> records{"PD 600,300;"};  // no pen-up first: drawn from 0,0
        for (int i = 0; i < 250; ++i) {
            records.push_back(std::string(kind(rng) == 0 ? "PU " : "PD ") + std::to_string(along(rng)) + "," +
                              std::to_string(across(rng)) + ";");
            if (i % 50 == 0) records.push_back("CO garbage between records;");
        }
        RunSetup setup;
        setup.plot = plotFile(records);
        setup.preview = true;
        setup.settled = pass.settled;
        setup.storeLimit = pass.storeLimit;
        const RunResult r = tavtest::runTavrinOn(setup);
        ASSERT_EQ(r.code, 0);

        int maxRow = 0, maxColumn = 0, penRow = 0, penColumn = 0;
        std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> lines;
        for (const std::string& rec : records) {
            const tav::PlotRecord p = tav::parsePlotRecord(rec.substr(0, 255));
            if (p.kind == tav::RecordKind::kSkip) continue;
            const int row = tav::dotPosition(p.first), column = tav::dotPosition(p.second);
            maxRow = std::max(maxRow, row);
            maxColumn = std::max(maxColumn, column);
            if (p.kind == tav::RecordKind::kPenDown) lines.push_back({{penRow, penColumn}, {row, column}});
            penRow = row;
            penColumn = column;
        }
        maxColumn = std::min(maxColumn, 1439);
        const int bands = maxRow / 24 + 1;
        EXPECT_EQ(r.maxRow, maxRow);
        EXPECT_EQ(r.passes, (bands + 14) / 15);
        ASSERT_GT(r.passes, 2);
        EXPECT_EQ(r.passesFromStore, pass.fromStore ? r.passes - 1 : 0);

        std::set<std::pair<int, int>> want;
        for (const auto& [from, to] : lines)
            tavtest::stepEveryDot(from.first, from.second, to.first, to.second, [&](int row, int c) {
                if (row >= 0 && row < bands * 24 && c >= 0 && c <= maxColumn) want.insert({row, c});
            });
        const auto cmds = tavtest::splitCommands(r.bytes);
        EXPECT_EQ(countKind(cmds, PrinterCommand::kImage), bands);
        const std::set<std::pair<int, int>> got = pageFromStream(cmds);
        EXPECT_EQ(got.size(), want.size());
        EXPECT_TRUE(got == want);

        // The preview read from the same bytes shows the same page, a pixel for each dot.
        EXPECT_TRUE(r.page.dots == want);
        EXPECT_EQ(r.page.rows, bands * 24);
    }
}

// The dots of a page, as a set.
std::set<std::pair<int, int>> pageDots(const RunResult::Page& page, int fromRow, int toRow) {
    std::set<std::pair<int, int>> dots;
    for (const auto& d : page.dots)
        if (d.first >= fromRow && d.first < toRow) dots.insert(d);
    return dots;
}

// A file rewritten while the first strip is printed: the later strips show what it holds
// when they read it, whether or not it kept its size, and whether its stamp was trusted (a
// settled file) or its bytes were compared. Rewritten with the same bytes, the later strips
// still draw from the lines kept.
TEST(TavrinRun, LaterStripsReadTheFileAsItIsThen) {
    const std::string before = plotFile({"PD 2500,0;"});    // rows 0 to 450, column 0
    const std::string sameSize = plotFile({"PD 2500,9;"});  // to column 2
    const std::string longer = plotFile({"PU 0,1000;", "PD 2500,1000;"});
    for (const bool settled : {false, true}) {
        for (const std::string& after : {sameSize, longer, before}) {
            SCOPED_TRACE(std::string(settled ? "settled, " : "fresh, ") + (after == before     ? "same bytes"
                                                                           : after == sameSize ? "same size"
                                                                                               : "longer"));
            RunSetup alone;
            alone.plot = after;
            alone.preview = true;
            const RunResult want = tavtest::runTavrinOn(alone);
            ASSERT_EQ(want.passes, 2);

            RunSetup setup;
            setup.plot = before;
            setup.preview = true;
            setup.settled = settled;
            setup.prepare = [&after](tavtest::WatchingConsole& console, const zxtest::TempDir& dir) {
                console.onKeyWaiting = [&after, &dir](int call) {
                    if (call == 2) zxtest::writeText(dir / "DRAWING.PLT", after);
                };
            };
            const RunResult r = tavtest::runTavrinOn(setup);
            ASSERT_EQ(r.code, 0);
            EXPECT_EQ(r.passes, 2);
            EXPECT_EQ(r.passesFromStore, after == before ? 1 : 0);
            RunSetup first;
            first.plot = before;
            first.preview = true;
            const RunResult firstWant = tavtest::runTavrinOn(first);
            EXPECT_TRUE(pageDots(r.page, 0, 360) == pageDots(firstWant.page, 0, 360));
            EXPECT_TRUE(pageDots(r.page, 360, 720) == pageDots(want.page, 360, 720));
            EXPECT_FALSE(pageDots(r.page, 360, 720).empty());
        }
    }
}

TEST(TavrinRun, KeysTypedAheadDuringPrinting) {
    const std::string plot = plotFile({"PD 556,556;"});  // row 100: five bands
    {
        SCOPED_TRACE("Esc stops after the first band, and the printer is still reset");
        const RunResult r = runOn(plot, "{ x <Esc> }");
        EXPECT_EQ(r.code, 0);
        const auto cmds = tavtest::splitCommands(r.bytes);
        EXPECT_EQ(kinds(cmds), (std::vector<PrinterCommand::Kind>{PrinterCommand::kReset, PrinterCommand::kImage,
                                                                  PrinterCommand::kReset}));
    }
    {
        SCOPED_TRACE("other keys are dropped and printing goes on");
        const RunResult r = runOn(plot, "{ x a b <F1> }");
        EXPECT_EQ(r.code, 0);
        const auto cmds = tavtest::splitCommands(r.bytes);
        EXPECT_EQ(countKind(cmds, PrinterCommand::kImage), 5);
        EXPECT_EQ(countKind(cmds, PrinterCommand::kFeed), 5);
        EXPECT_EQ(cmds.back().kind, PrinterCommand::kReset);
    }
    {
        SCOPED_TRACE("Esc as the start key starts the print");
        const RunResult r = runOn(plot, "<Esc>");
        EXPECT_EQ(countKind(tavtest::splitCommands(r.bytes), PrinterCommand::kImage), 5);
    }
}

TEST(TavrinRun, ScreenShowsProgressAndTheStopHint) {
    std::vector<std::string> records;
    for (int i = 1; i <= 30; ++i) records.push_back("PD " + std::to_string(i * 10) + ",0;");
    RunSetup setup;
    setup.plot = plotFile(records);
    std::vector<std::string> whilePrinting;
    setup.prepare = [&](tavtest::WatchingConsole& console, const zxtest::TempDir&) {
        console.onKeyWaiting = [&console, &whilePrinting](int call) {
            // Call 1 comes before the start key, so call 2 is the first one made during printing,
            // after band 1.
            if (call == 2) whilePrinting = console.rows();
        };
    };
    const RunResult r = tavtest::runTavrinOn(setup);
    // The file has 32 lines with header and trailer. Progress appears at every twelfth, so 12 and
    // 24 are shown and 36 is never reached.
    EXPECT_EQ(r.progress, (std::vector<std::string>{"Line:    12", "Line:    24"}));
    // Also proves that the hook ran: without a second call the list would be empty and the index
    // below out of range.
    ASSERT_EQ(whilePrinting.size(), 25u);
    EXPECT_EQ(whilePrinting[4], "<ESC> to stop printer");
}

// Every strip reads the file again: the count starts again from 0, and the stop hint comes
// back once the pass is over.
TEST(TavrinRun, EveryPassCountsAfresh) {
    RunSetup setup;
    setup.plot = twoStripPlot();
    std::vector<std::string> secondStrip;
    setup.prepare = [&](tavtest::WatchingConsole& console, const zxtest::TempDir&) {
        // Call 1 discards the keys before the start; calls 2 to 16 follow bands 1 to 15.
        console.onKeyWaiting = [&console, &secondStrip](int call) {
            if (call == 17) secondStrip = console.rows();
        };
    };
    const RunResult r = tavtest::runTavrinOn(setup);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.passes, 2);
    EXPECT_EQ(r.progress,
              (std::vector<std::string>{"Line:    12", "Line:    24", "Line:    12", "Line:    24"}));
    ASSERT_EQ(secondStrip.size(), 25u);
    EXPECT_EQ(secondStrip[4], "<ESC> to stop printer");
}

// A slow printer holds TAVRIN up in every send. Before each one the screen is presented, so
// that it shows meanwhile what the program wrote last: the start prompt while the reset goes
// out, the stop hint before the bands of each strip, and before the reset at the end.
TEST(TavrinRun, TheScreenIsPresentedBeforeEverySend) {
    RunSetup setup;
    setup.plot = twoStripPlot();
    struct Shown {
        uint64_t generation;
        std::string row5;
        size_t printed;  // the bytes at the destination by then
    };
    std::vector<Shown> shown;
    setup.prepare = [&shown](tavtest::WatchingConsole& console, const zxtest::TempDir& dir) {
        const std::string out = dir / "out.prn";
        console.onPresent = [&shown, &console, out] {
            std::error_code ec;
            const auto size = std::filesystem::file_size(out, ec);
            shown.push_back({console.generation(), console.rows()[4], ec ? 0 : static_cast<size_t>(size)});
        };
    };
    const RunResult r = tavtest::runTavrinOn(setup);
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.passes, 2);
    ASSERT_FALSE(shown.empty());

    std::vector<Shown> changes;  // each new screen as it was first presented
    for (size_t i = 0; i < shown.size(); ++i)
        if (i == 0 || shown[i].generation != shown[i - 1].generation) changes.push_back(shown[i]);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].row5, "Hit any key to start printing");
    EXPECT_EQ(changes[0].printed, 0u);  // before the reset
    EXPECT_EQ(changes[1].row5, "<ESC> to stop printer");
    EXPECT_EQ(changes[1].printed, 2u);                    // the reset alone: no band yet
    EXPECT_EQ(changes[2].row5, "<ESC> to stop printer");  // after the second pass
    // The reset at the end and the flush come after a present too.
    EXPECT_LT(shown.back().printed, r.bytes.size());
    EXPECT_EQ(shown.back().generation, changes.back().generation);
}

// A first pen-down record with no pen-up before it starts at file position 0, 0, in the
// strips below the first too: one unbroken diagonal down three strips.
TEST(TavrinRun, FirstLineStartsAtTheOriginInEveryStrip) {
    RunSetup setup;
    setup.plot = plotFile({"PD 5560,5560;"});  // row and column 1000
    setup.preview = true;
    const RunResult r = tavtest::runTavrinOn(setup);
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.passes, 3);
    EXPECT_EQ(r.page.dots.size(), 1001u);
    for (int i = 0; i <= 1000; ++i) ASSERT_TRUE(r.page.dots.count({i, i})) << i;
}

TEST(TavrinRun, PrinterThatCannotBeWritten) {
    RunSetup setup;
    setup.plot = plotFile({"PD 556,556;"});
    setup.keys = "x y";
    // On Linux /dev/full can be opened, but writes to it fail as on a full disk, so the error
    // comes from sending bytes and not from opening.
    setup.destination = "/dev/full";
    const RunResult r = tavtest::runTavrinOn(setup);
    EXPECT_EQ(r.code, 1);
    ASSERT_EQ(r.keyScreens.size(), 2u);  // the start key and one after the message
    // The message is checked on the screen saved at the second key read, because the screen is
    // cleared once that key has been taken.
    EXPECT_EQ(r.keyScreens[1][4], "Printer error.  Hit any key");
    EXPECT_EQ(r.passes, 0);  // the reset at the start failed: the file was never read
    EXPECT_NE(r.failure.find("/dev/full"), std::string::npos);
    for (const std::string& row : r.finalScreen) EXPECT_EQ(row, "");
}

// A destination that takes so many bytes and then refuses more: the print stops at the
// failed write with the message and exit code 1, and what reached the printer is the start
// of a whole print. A printer that fails only at the reset after the last band has still
// lost the end of the drawing, and says so.
TEST(TavrinRun, PrinterFailingPartWay) {
    const std::string plot = plotFile({"PD 556,1000;"});
    const RunResult whole = runOn(plot);
    ASSERT_EQ(whole.code, 0);
    // Column 1000 / 5.56 rounds to 180, so a band is 5 command bytes, 3 * 181 = 543 data bytes and
    // 4 feed bytes, 552 in all. Five bands and two resets of 2 bytes make 2764.
    ASSERT_EQ(whole.bytes.size(), 2 + 5 * (5 + 3 * 181 + 4) + 2u);

    struct Case {
        std::string name;
        rlim_t limit;
    };
    // The limits come to 654, 2762 and 2763 bytes: 100 bytes into band 2, all bands but none of
    // the closing reset, and just the first byte of that reset.
    const Case cases[] = {
        {"inside the second band", 2 + (5 + 3 * 181 + 4) + 100},
        {"at the reset after the last band", whole.bytes.size() - 2},
        {"inside the reset after the last band", whole.bytes.size() - 1},
    };
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error that the program can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    for (const Case& c : cases) {
        RunSetup setup;
        setup.plot = plot;
        setup.keys = "x y";
        // The limit holds for every file the process writes, so it is lowered here, after the plot
        // file has been written. Only the soft limit changes, which lets the old value be put back
        // without special rights.
        setup.prepare = [&](tavtest::WatchingConsole&, const zxtest::TempDir&) {
            struct rlimit lim = old;
            lim.rlim_cur = c.limit;
            setrlimit(RLIMIT_FSIZE, &lim);
        };
        RunResult r;
        try {
            r = tavtest::runTavrinOn(setup);
        } catch (...) {
            // The limit and the signal setting belong to the whole process and would otherwise
            // carry over into the tests that run later.
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
            throw;
        }
        // Lifted before the checks, because a failed ASSERT leaves the function at once and would
        // skip it.
        setrlimit(RLIMIT_FSIZE, &old);

        EXPECT_EQ(r.code, 1) << c.name;
        ASSERT_EQ(r.keyScreens.size(), 2u) << c.name;
        EXPECT_EQ(r.keyScreens[1][4], "Printer error.  Hit any key") << c.name;
        for (const std::string& row : r.finalScreen) EXPECT_EQ(row, "") << c.name;
        ASSERT_EQ(r.bytes.size(), c.limit) << c.name;
        // Since the sizes are known to match the limit, comparing against the start of the whole
        // print shows that nothing was altered, skipped or sent twice before the failure.
        EXPECT_TRUE(std::equal(r.bytes.begin(), r.bytes.end(), whole.bytes.begin())) << c.name;
    }
    std::signal(SIGXFSZ, oldHandler);
}

// A print command that takes every byte but then reports failure: the print is not reported
// as done.
TEST(TavrinRun, PrintCommandThatFails) {
    struct Case {
        std::string destination;
        int code;
        size_t keys;  // keys read: the start key, and one after a printer error
    };
    // The bytes go to the shell command after the bar. cat takes them all in both cases, so the
    // writes succeed, and the exit status 3 can be known only when the command has ended.
    const Case cases[] = {
        {"|cat >/dev/null", 0, 1},
        {"|cat >/dev/null; exit 3", 1, 2},
    };
    for (const Case& c : cases) {
        RunSetup setup;
        setup.plot = plotFile({"PD 556,1000;"});
        setup.keys = "x y";
        setup.destination = c.destination;
        const RunResult r = tavtest::runTavrinOn(setup);
        EXPECT_EQ(r.code, c.code) << c.destination;
        ASSERT_EQ(r.keyScreens.size(), c.keys) << c.destination;
        if (c.code != 0) {
            EXPECT_EQ(r.keyScreens[1][4], "Printer error.  Hit any key") << c.destination;
            EXPECT_NE(r.failure.find(c.destination), std::string::npos) << c.destination;
        }
    }
}

TEST(TavrinRun, FileThatCannotBeRead) {
    {
        SCOPED_TRACE("missing file");
        RunSetup setup;
        setup.withFile = false;
        const RunResult r = tavtest::runTavrinOn(setup);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.finalScreen[4], "Unable to read file");
        EXPECT_EQ(r.bytes, (std::vector<uint8_t>{0x1B, 0x40}));  // no reset at the end
        EXPECT_NE(r.failure.find("Unable to read file"), std::string::npos);
    }
    {
        SCOPED_TRACE("a directory of that name");
        RunSetup setup;
        setup.withFile = false;
        setup.prepare = [](tavtest::WatchingConsole&, const zxtest::TempDir& dir) {
            std::filesystem::create_directory(dir / "DRAWING.PLT");
        };
        EXPECT_EQ(tavtest::runTavrinOn(setup).code, 1);
    }
    {
        SCOPED_TRACE("a read error in the first pass");
        RunSetup setup;
        setup.withFile = false;
        setup.prepare = [](tavtest::WatchingConsole&, const zxtest::TempDir& dir) {
            // This process's memory read at offset 0 fails with an I/O error.
            std::filesystem::create_symlink("/proc/self/mem", dir / "DRAWING.PLT");
        };
        const RunResult r = tavtest::runTavrinOn(setup);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.finalScreen[4], "Unable to read file");
        EXPECT_EQ(r.bytes, (std::vector<uint8_t>{0x1B, 0x40}));
    }
    // In the later passes, whether the lines were kept from a file that had settled (taken by
    // its stamp) or from a fresh one (its bytes compared).
    for (const bool settled : {false, true}) {
        SCOPED_TRACE(settled ? "settled file" : "fresh file");
        {
            SCOPED_TRACE("a read error in the second pass, after the lines were kept");
            RunSetup setup;
            setup.plot = plotFile({"PD 2500,100;"});
            setup.settled = settled;
            setup.prepare = [](tavtest::WatchingConsole& console, const zxtest::TempDir& dir) {
                console.onKeyWaiting = [&dir](int call) {
                    if (call != 2) return;
                    std::filesystem::remove(dir / "DRAWING.PLT");
                    std::filesystem::create_symlink("/proc/self/mem", dir / "DRAWING.PLT");
                };
            };
            const RunResult r = tavtest::runTavrinOn(setup);
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.passes, 2);
            EXPECT_EQ(r.finalScreen[4], "Unable to read file");
            EXPECT_EQ(countKind(tavtest::splitCommands(r.bytes), PrinterCommand::kImage), 15);
        }
        {
            SCOPED_TRACE("the file is gone by the second strip");
            RunSetup setup;
            setup.plot = plotFile({"PD 2500,100;"});  // row 450: two strips
            setup.settled = settled;
            setup.prepare = [](tavtest::WatchingConsole& console, const zxtest::TempDir& dir) {
                console.onKeyWaiting = [&dir](int call) {
                    if (call == 2) std::filesystem::remove(dir / "DRAWING.PLT");
                };
            };
            const RunResult r = tavtest::runTavrinOn(setup);
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.passes, 2);
            EXPECT_EQ(r.finalScreen[4], "Unable to read file");
            const auto cmds = tavtest::splitCommands(r.bytes);
            EXPECT_EQ(countKind(cmds, PrinterCommand::kImage), 15);
            EXPECT_EQ(countKind(cmds, PrinterCommand::kReset), 1);
            EXPECT_EQ(cmds.back().kind, PrinterCommand::kFeed);
        }
    }
}

TEST(TavrinRun, DamagedFilesRunToTheEnd) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string garbage;
    for (int i = 0; i < 200000; ++i) garbage += static_cast<char>(byte(rng));
    struct Case {
        std::string name, plot;
        int maxRow, maxColumn;
    };
    const Case cases[] = {
        {"binary garbage with NUL bytes", garbage, -1, -1},
        {"a line of a megabyte, then records", std::string(1 << 20, 'P') + "\r\nPD 1112,278;\r\n", 200, 50},
        {"a record cut at 255 characters loses its end",
         "PU 556," + std::string(250, '0') + "556;\r\nPD 1112,278;\r\n", 200, 50},
        {"the rest of a cut line is dropped, even when it looks like a record",
         "PU 556,556;" + std::string(244, ' ') + "PD 9000,9000;\r\n", 100, 0},
        {"last line without a line end", "PD 556,556;", 100, 100},
        {"only line ends", "\r\n\n\r\n", 0, 0},
        {"empty file", "", 0, 0},
    };
    for (const Case& c : cases) {
        RunSetup setup;
        setup.plot = c.plot;
        const RunResult r = tavtest::runTavrinOn(setup);
        EXPECT_EQ(r.code, 0) << c.name;
        if (c.maxRow >= 0) {
            EXPECT_EQ(r.maxRow, c.maxRow) << c.name;
            EXPECT_EQ(r.maxColumn, c.maxColumn) << c.name;
        }
        EXPECT_EQ(tavtest::splitCommands(r.bytes).back().kind, PrinterCommand::kReset) << c.name;
    }
}

// The bands go out in whole printer buffers, not a write per band or per command: the
// writes counted by the kernel for this process.
TEST(TavrinRun, BandsGoOutInWholeBuffers) {
    auto writeCalls = [] {
        const std::string io = zxtest::readText("/proc/self/io");
        const size_t at = io.find("syscw: ");
        return at == std::string::npos ? -1L : std::stol(io.substr(at + 7));
    };
    const std::string plot = plotFile({"PD 2500,8000;"});  // 19 bands of 1440 columns
    // The same run once first: what a process does only the first time a path runs is not
    // the run's own writes (UndefinedBehaviorSanitizer writes to a pipe to try each new
    // vtable it checks, until it keeps the type in its cache).
    ASSERT_EQ(runOn(plot).code, 0);
    const long before = writeCalls();
    ASSERT_GE(before, 0);
    const RunResult r = runOn(plot);
    const long writes = writeCalls() - before;
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(countKind(tavtest::splitCommands(r.bytes), PrinterCommand::kImage), 19);
    // The reset at the start, whole buffers, and the rest with the reset at the end; the
    // test's own scratch files take a few more.
    EXPECT_LE(writes, static_cast<long>(r.bytes.size() / plat::kPrinterBufferSize) + 6);
}

TEST(TavrinRun, NameTypedAtThePrompt) {
    struct Case {
        std::string name, keys;
        int code;
        bool printed;
    };
    const Case cases[] = {
        {"typed name", "$DIR/drawing<Enter> x", 0, true},
        {"typed in other case", "$DIR/DRAWING<Enter> x", 0, true},
        {"backspace takes back", "$DIR/drawinx<Bksp>g<Enter> x", 0, true},
        {"Esc clears the entry", "zzz<Esc>$DIR/drawing<Enter> x", 0, true},
        {"extended keys are ignored", "<F3>$DIR/draw<Left>ing<Enter> x", 0, true},
        {"empty name ends the run", "<Enter>", 0, false},
        {"name of no file", "$DIR/nothing<Enter> x", 1, false},
    };
    for (const Case& c : cases) {
        RunSetup setup;
        setup.plot = plotFile({});
        setup.argument.reset();
        setup.keys = c.keys;
        const RunResult r = tavtest::runTavrinOn(setup);
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_EQ(countKind(tavtest::splitCommands(r.bytes), PrinterCommand::kImage), c.printed ? 1 : 0)
            << c.name;
        ASSERT_FALSE(r.keyScreens.empty()) << c.name;
        EXPECT_EQ(r.keyScreens[0][2], "File (no ext.):") << c.name;
    }
}

// A typed name is taken whole, however long: one longer than the row shows its last part
// in the field, and one whose first 63 characters name another file still opens its own.
TEST(TavrinRun, LongNameTypedAtThePrompt) {
    const std::string tail = std::string(40, 'n') + "/" + std::string(60, 'd');
    RunSetup setup;
    setup.argument.reset();
    setup.plot = plotFile({});  // DRAWING.PLT: one band
    setup.keys = "$DIR/" + tail + "<Enter> x";
    std::string typed;
    setup.prepare = [&](tavtest::WatchingConsole&, const zxtest::TempDir& dir) {
        typed = dir.path() + "/" + tail;
        ASSERT_LT(dir.path().size(), 40u);
        std::filesystem::create_directory(dir / std::string(40, 'n'));
        zxtest::writeText(typed + ".PLT", plotFile({"PU 556,0;"}));  // its own: five bands
        // What a name cut to 63 characters would open instead: two bands.
        zxtest::writeText(typed.substr(0, 63) + ".PLT", plotFile({"PU 150,0;"}));
    };
    const RunResult r = tavtest::runTavrinOn(setup);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(countKind(tavtest::splitCommands(r.bytes), PrinterCommand::kImage), 5);
    ASSERT_EQ(r.keyScreens.size(), typed.size() + 2);  // each character, Enter, the start key
    EXPECT_EQ(r.keyScreens.back()[2], "File (no ext.): " + typed.substr(typed.size() - 63));
    EXPECT_EQ(r.keyScreens.back()[3], "");

    SCOPED_TRACE("Backspace and Esc in a long name");
    setup.keys = "$DIR/" + tail + "xyz<Bksp><Bksp><Bksp><Enter> x";
    EXPECT_EQ(countKind(tavtest::splitCommands(tavtest::runTavrinOn(setup).bytes), PrinterCommand::kImage), 5);
    setup.keys = "$DIR/" + tail + "<Esc>$DIR/drawing<Enter> x";
    const RunResult cleared = tavtest::runTavrinOn(setup);
    EXPECT_EQ(countKind(tavtest::splitCommands(cleared.bytes), PrinterCommand::kImage), 1);
    EXPECT_EQ(cleared.keyScreens.back()[2].find("File (no ext.): /"), 0u);
    EXPECT_EQ(cleared.keyScreens.back()[2].find("nnnnn"), std::string::npos) << "the long name cleared";
}

}  // namespace
