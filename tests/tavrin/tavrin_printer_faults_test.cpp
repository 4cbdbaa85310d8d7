// A printer that fails after N bytes, for N at and around every point where the printer
// stream is sent (the reset at the start, then every full buffer of the printer, and the
// rest with the reset at the end) and every band boundary (each band's header, its columns,
// its line feed, the strips' ends where the file is read again), and the first and last
// bytes. Each time: the message "Printer error.  Hit any key " waits for one key, the program
// ends with exit code 1, the printer holds exactly the first N bytes of the whole print, and
// the print stopped at the send that failed: no later strip of the file was read.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/printer.h"
#include "plotprint/band_buffer.h"
#include "tavrin/tavrin_harness.h"

namespace {

using tavtest::RunResult;
using tavtest::RunSetup;

// A line across the whole width and nine strips down: 135 bands of 1440 columns, some
// 580 KB of printer bytes.
const std::string kPlot = tavtest::plotText({"IN SP 1;", "PD 18000,8000;", "PU 0,0; SP;"});

constexpr long long kReset = 2;
constexpr long long kHeader = 5;
constexpr long long kImage = 3 * tav::kStripColumns;
constexpr long long kFeed = 4;
constexpr long long kBand = kHeader + kImage + kFeed;

RunResult printWithPrinterFailingAfter(long long n, plat::FaultPlan& plan) {
    RunSetup setup;
    setup.plot = kPlot;
    setup.keys = "x y";  // the start, and the key the message waits for
    plan.printerFailAfter = n;
    plat::ScopedFaultPlan on(plan);
    return tavtest::runTavrinOn(setup);
}

// The print without faults, once.
const RunResult& wholePrint() {
    static const RunResult whole = [] {
        RunSetup setup;
        setup.plot = kPlot;
        return tavtest::runTavrinOn(setup);
    }();
    return whole;
}

long long bandCount() { return (static_cast<long long>(wholePrint().bytes.size()) - 2 * kReset) / kBand; }

// The send points and band boundaries of bands firstBand..endBand-1, and the byte on either
// side of each.
std::vector<long long> sendPoints(long long firstBand, long long endBand) {
    const long long from = kReset + firstBand * kBand - 1, to = kReset + endBand * kBand;
    const auto buffer = static_cast<long long>(plat::kPrinterBufferSize);
    std::set<long long> at;
    auto around = [&](long long p) {
        for (long long d = -1; d <= 1; ++d)
            if (p + d >= from && p + d < to) at.insert(p + d);
    };
    for (long long b = firstBand; b < endBand; ++b) {
        const long long start = kReset + b * kBand;
        around(start);                     // the header, after the last band's feed
        around(start + kHeader);           // the first column
        around(start + kHeader + kImage);  // the line feed
    }
    for (long long p = kReset; p < to + 1; p += buffer) around(p);  // a full buffer sent
    return {at.begin(), at.end()};
}

// The file passes made when the print stops for the byte at offset n refused: the bytes after
// the reset go out a full buffer at a time, so the failure shows when the buffer holding
// byte n is sent, in the band that filled it (or with the reset at the end).
int passesBefore(long long n) {
    if (n < kReset) return 0;
    const auto buffer = static_cast<long long>(plat::kPrinterBufferSize);
    const long long sentAt = kReset + ((n - kReset) / buffer + 1) * buffer;  // the buffer's end
    const long long lastBand = bandCount() - 1;
    const long long band = std::min((sentAt - 1 - kReset) / kBand, lastBand);
    return static_cast<int>(band / tav::kBandsPerStrip) + 1;
}

void expectPrinterError(long long n) {
    SCOPED_TRACE("failing after " + std::to_string(n) + " bytes");
    const std::vector<uint8_t>& whole = wholePrint().bytes;
    plat::FaultPlan plan;
    const RunResult r = printWithPrinterFailingAfter(n, plan);
    EXPECT_TRUE(plan.printerFailed);
    EXPECT_EQ(r.code, 1);
    ASSERT_EQ(r.keyScreens.size(), 2u) << "the start key and the one after the message";
    EXPECT_EQ(r.keyScreens[1][4], "Printer error.  Hit any key");
    for (const std::string& row : r.finalScreen) EXPECT_EQ(row, "");
    ASSERT_EQ(r.bytes.size(), static_cast<size_t>(n));
    EXPECT_TRUE(std::equal(r.bytes.begin(), r.bytes.end(), whole.begin())) << "the start of the whole print";
    EXPECT_EQ(r.passes, passesBefore(n));
}

TEST(TavrinPrinterFaults, TheWholePrintIsWhatTheSweepCuts) {
    const RunResult& whole = wholePrint();
    ASSERT_EQ(whole.code, 0);
    EXPECT_EQ(whole.maxColumn, tav::kStripColumns - 1);
    EXPECT_EQ(whole.passes, 9);
    EXPECT_EQ(bandCount(), 135);
    EXPECT_EQ(whole.bytes.size(), static_cast<size_t>(2 * kReset + 135 * kBand));
    // A printer that takes every byte fails nothing.
    plat::FaultPlan plan;
    const RunResult r = printWithPrinterFailingAfter(static_cast<long long>(whole.bytes.size()), plan);
    EXPECT_FALSE(plan.printerFailed);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.keyScreens.size(), 1u);
    EXPECT_EQ(r.bytes, whole.bytes);
}

// The first and the last bytes: the reset at the start, the reset after the last band.
TEST(TavrinPrinterFaults, AtTheFirstAndTheLastBytes) {
    const long long total = static_cast<long long>(wholePrint().bytes.size());
    for (long long n : {0LL, 1LL, 2LL, 3LL, total - 3, total - 2, total - 1}) expectPrinterError(n);
}

// One strip of fifteen bands a case, so that the points of each strip are swept apart.
class TavrinPrinterFaultsInStrip : public ::testing::TestWithParam<int> {};

TEST_P(TavrinPrinterFaultsInStrip, AtAndAroundEverySendPoint) {
    const long long first = GetParam() * tav::kBandsPerStrip;
    const long long end = std::min<long long>(first + tav::kBandsPerStrip, bandCount());
    const std::vector<long long> points = sendPoints(first, end);
    ASSERT_FALSE(points.empty());
    for (long long n : points) expectPrinterError(n);
    std::cout << "[ points   ] strip " << GetParam() + 1 << ": " << points.size() << " printer failure points\n";
}

INSTANTIATE_TEST_SUITE_P(Strips, TavrinPrinterFaultsInStrip, ::testing::Range(0, 9),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "strip" + std::to_string(p.param + 1);
                         });

}  // namespace
