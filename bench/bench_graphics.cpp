// Speed of the graphics layer on the editor's redraw work: many short lines into the drawing
// area's viewport, lines reaching far beyond it, text and clearing.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "platform/graphics.h"

namespace {

struct Opened {
    plat::Screen screen;
    plat::Graphics g{screen};
    Opened() {
        for (auto image : {plat::kDriverCGA, plat::kDriverEGAVGA, plat::kDriverHerc, plat::kDriverPC3270})
            g.registerDriver(image);
        int d = plat::kVGA, m = 1;
        g.initGraph(d, m, "");
        g.setViewPort(0, 0, 598, 335, true);  // the drawing area with its frame
    }
};

// n lines of about len pixels, centred anywhere within margin pixels around the area.
std::vector<std::array<int, 4>> randomLines(int n, int len, int margin) {
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> cx(-margin, 598 + margin), cy(-margin, 335 + margin), d(-len, len);
    std::vector<std::array<int, 4>> lines;
    for (int i = 0; i < n; ++i) {
        const int x = cx(rng), y = cy(rng);
        lines.push_back({x, y, x + d(rng), y + d(rng)});
    }
    return lines;
}

void BM_ShortLines(benchmark::State& state) {
    Opened o;
    const auto lines = randomLines(3000, 40, 40);
    for (auto _ : state) {
        for (const auto& l : lines) o.g.line(l[0], l[1], l[2], l[3]);
        benchmark::DoNotOptimize(o.screen.fb.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_ShortLines)->Unit(benchmark::kMicrosecond);

void BM_ShortLinesXor(benchmark::State& state) {
    Opened o;
    o.g.setWriteMode(plat::kXorPut);
    const auto lines = randomLines(3000, 40, 40);
    for (auto _ : state) {
        for (const auto& l : lines) o.g.line(l[0], l[1], l[2], l[3]);
        benchmark::DoNotOptimize(o.screen.fb.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_ShortLinesXor)->Unit(benchmark::kMicrosecond);

// Lines whose end points lie tens of thousands of pixels away: the invisible parts cost nothing.
void BM_FarReachingLines(benchmark::State& state) {
    Opened o;
    const auto lines = randomLines(3000, 30000, 30000);
    for (auto _ : state) {
        for (const auto& l : lines) o.g.line(l[0], l[1], l[2], l[3]);
        benchmark::DoNotOptimize(o.screen.fb.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_FarReachingLines)->Unit(benchmark::kMicrosecond);

void BM_ClearViewPort(benchmark::State& state) {
    Opened o;
    for (auto _ : state) {
        o.g.clearViewPort();
        benchmark::DoNotOptimize(o.screen.fb.pixels.data());
    }
}
BENCHMARK(BM_ClearViewPort)->Unit(benchmark::kMicrosecond);

void BM_MenuText(benchmark::State& state) {
    Opened o;
    o.g.setViewPort(0, 0, 639, 349, true);
    for (auto _ : state) {
        for (int i = 0; i < 24; ++i) o.g.outTextXY(600, i * 14 + 3, "Drlin");
        o.g.outTextXY(0, 342, "150  168   Command: RDRAW  Wait ...");
        benchmark::DoNotOptimize(o.screen.fb.pixels.data());
    }
}
BENCHMARK(BM_MenuText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
