// PLOT on the 8-pin printer with the printer failing after N bytes, for N at and around every
// point where the stream is sent in pieces: the reset and the margin at the start, every
// pass's ESC L, its graphics bytes (sent whole at the next control sequence), the line feeds
// between the passes and after the band, the strips' ends (where the drawing is walked
// again), and the reset at the end. Each time: "Printer error.  Hit any key " waits for one
// key, then the PLOT screen is back; the printer holds exactly the first N bytes of the
// whole print.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "editor/plot/plotsetup.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "plot_harness.h"

namespace {

using plottest::Bytes;
using plottest::PlotRun;

// The world from (0, 0) to (999, 104) printed 8 inches wide (960 columns a pass) and 10
// inches long: 91 bands in four strips. The error's key is "y".
const std::string kPrint = plottest::plotArea(0, 0, 299, 35) +
                           "V 8 <Enter> L 10 <Enter> 0 <Enter> 0 <Enter> x y";

void crossedArea(zx::Editor& ed) {
    ed.drawing.appendLine(0, 0, 999, 104);
    ed.drawing.appendLine(0, 104, 999, 0);
}

constexpr long long kStart = 2 + 3;  // ESC @, then the Epson margin ESC l 0
constexpr long long kColumns = 960;
constexpr long long kPass = 4 + kColumns;     // ESC L nL nH and the columns
constexpr long long kBand = 2 * (kPass + 4);  // each pass followed by ESC J n CR
constexpr long long kEnd = 4;                 // ESC @ CR LF
constexpr long long kBands = 91;

const Bytes& wholePrint() {
    static const Bytes whole = [] {
        PlotRun r(kPrint);
        EXPECT_EQ(r.run(crossedArea), 2);
        return r.printed();
    }();
    return whole;
}

std::string plotTitle() { return std::string(37, ' ') + "PLOT"; }

void expectPrinterError(long long n) {
    SCOPED_TRACE("failing after " + std::to_string(n) + " bytes");
    plat::FaultPlan plan;
    plan.printerFailAfter = n;
    PlotRun r(kPrint);
    int rc = 0;
    {
        plat::ScopedFaultPlan on(plan);
        rc = r.run(crossedArea);
    }
    EXPECT_TRUE(plan.printerFailed);
    EXPECT_EQ(rc, 2) << "the script used up on the PLOT screen";
    ASSERT_GE(r.screens().size(), 2u);
    EXPECT_EQ(r.screens()[r.screens().size() - 2][12], "Printer error.  Hit any key");
    EXPECT_EQ(r.screens().back()[0], plotTitle()) << "the PLOT screen again";
    const Bytes got = r.printed();
    const Bytes& whole = wholePrint();
    ASSERT_EQ(got.size(), static_cast<size_t>(n));
    EXPECT_TRUE(std::equal(got.begin(), got.end(), whole.begin())) << "the start of the whole print";
}

// The points at which the stream of bands first..end-1 is sent in pieces, with the bytes on
// either side.
std::vector<long long> sendPoints(long long first, long long end) {
    std::set<long long> at;
    for (long long b = first; b < end; ++b) {
        const long long s = kStart + b * kBand;
        for (long long p : {s, s + 4, s + kPass, s + kPass + 4, s + kPass + 8, s + 2 * kPass + 4})
            for (long long d = -1; d <= 1; ++d) at.insert(p + d);
    }
    std::vector<long long> out;
    for (long long p : at)
        if (p >= kStart + first * kBand - 1 && p < kStart + end * kBand) out.push_back(p);
    return out;
}

TEST(PlotPrinterFaults, TheWholePrintIsWhatTheSweepCuts) {
    const Bytes& whole = wholePrint();
    ASSERT_EQ(whole.size(), static_cast<size_t>(kStart + kBands * kBand + kEnd));
    EXPECT_EQ(whole[kStart], 0x1B);
    EXPECT_EQ(whole[kStart + 1], 'L');
    EXPECT_EQ(whole[kStart + 2] + 256 * whole[kStart + 3], kColumns);
    EXPECT_LT(kPass, static_cast<long long>(plat::kPrinterBufferSize)) << "each pass is sent whole";
    // A printer that takes every byte fails nothing.
    plat::FaultPlan plan;
    plan.printerFailAfter = static_cast<long long>(whole.size());
    PlotRun r(kPrint);
    {
        plat::ScopedFaultPlan on(plan);
        EXPECT_EQ(r.run(crossedArea), 2);
    }
    EXPECT_FALSE(plan.printerFailed);
    EXPECT_EQ(r.printed(), whole);
}

TEST(PlotPrinterFaults, AtTheFirstAndTheLastBytes) {
    const long long total = static_cast<long long>(wholePrint().size());
    for (long long n : {0LL, 1LL, 2LL, 3LL, 4LL, total - 5, total - 4, total - 3, total - 1})
        expectPrinterError(n);
}

// One strip of 27 bands a case (the last one ten bands).
class PlotPrinterFaultsInStrip : public ::testing::TestWithParam<int> {};

TEST_P(PlotPrinterFaultsInStrip, AtAndAroundEverySendPoint) {
    const long long first = GetParam() * zx::kStripBands;
    const long long end = std::min<long long>(first + zx::kStripBands, kBands);
    const std::vector<long long> points = sendPoints(first, end);
    ASSERT_FALSE(points.empty());
    for (long long n : points) expectPrinterError(n);
    std::cout << "[ points   ] strip " << GetParam() + 1 << ": " << points.size() << " printer failure points\n";
}

INSTANTIATE_TEST_SUITE_P(Strips, PlotPrinterFaultsInStrip, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "strip" + std::to_string(p.param + 1);
                         });

}  // namespace
