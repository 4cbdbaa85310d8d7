// TAVRIN's speed: whole runs into a printer file for a schematic-like plot file and for a
// million random pen-down lines over 8 by 20 inches, and the strip raster's jump to the first
// dot inside the strip against walking every step of every line.
//
//   bench_tavrin                       run the benchmarks
//   bench_tavrin --write-files=DIR     only write schematic.PLT and random.PLT into DIR
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/headless/headless_console.h"
#include "platform/keyscript.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/textscreen.h"
#include "plotprint/band_buffer.h"
#include "plotprint/plot_record.h"
#include "plotprint/printer_port.h"
#include "plotprint/strip_raster.h"
#include "plotprint/tavrin.h"
#include "tavrin/reference_raster.h"

namespace {

constexpr int kAlongMax = 20000;  // 20 inches
constexpr int kAcrossMax = 8000;  // 8 inches

// About 5,000 short horizontal and vertical runs, as a schematic's wires and symbols give.
std::string schematicPlot() {
    std::mt19937 rng(5000);
    std::uniform_int_distribution<int> along(0, kAlongMax), across(0, kAcrossMax), length(40, 1500), dir(0, 1);
    std::string out = "IN SP 1;\r\n";
    for (int i = 0; i < 5000; ++i) {
        const int a = along(rng), b = across(rng), len = length(rng);
        const bool down = dir(rng) == 0;
        const int a2 = down ? std::min(kAlongMax, a + len) : a;
        const int b2 = down ? b : std::min(kAcrossMax, b + len);
        out += "PU " + std::to_string(a) + "," + std::to_string(b) + ";\r\n";
        out += "PD " + std::to_string(a2) + "," + std::to_string(b2) + ";\r\n";
    }
    return out + "PU 0,0; SP;\r\n";
}

// A million pen-down records to random points: long lines in every direction.
std::string randomPlot() {
    std::mt19937 rng(1000000);
    std::uniform_int_distribution<int> along(0, kAlongMax), across(0, kAcrossMax);
    std::string out = "IN SP 1;\r\n";
    out.reserve(16 * 1000000);
    for (int i = 0; i < 1000000; ++i)
        out += "PD " + std::to_string(along(rng)) + "," + std::to_string(across(rng)) + ";\r\n";
    return out + "PU 0,0; SP;\r\n";
}

struct Files {
    std::filesystem::path dir;
    Files() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bench-tavrin-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        std::ofstream(dir / "schematic.PLT", std::ios::binary) << schematicPlot();
        std::ofstream(dir / "random.PLT", std::ios::binary) << randomPlot();
    }
    ~Files() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Files& files() {
    static Files f;
    return f;
}

// One whole run, key to start and all, with the bytes going to a fresh printer file.
void wholeRun(benchmark::State& state, const char* name) {
    const std::filesystem::path dir = files().dir;
    const std::string out = (dir / "out.prn").string();
    plat::KeyScript script;
    std::string error;
    plat::parseKeyScript("x", script, error);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(out);
        state.ResumeTiming();
        plat::Screen screen;
        plat::HeadlessConsole console(screen, script);
        plat::TextScreen text(screen);
        plat::Printer printer(out);
        tav::PrinterPort port{&printer, nullptr};
        tav::TavrinRun run(text, console, port);
        run.argument = (dir / name).string();
        if (tav::runTavrin(run) != 0) state.SkipWithError("run failed");
        state.counters["passes"] = run.passCount;
    }
    state.counters["printer_bytes"] = static_cast<double>(std::filesystem::file_size(out));
}

void BM_WholeRunSchematic(benchmark::State& state) { wholeRun(state, "schematic"); }
void BM_WholeRunRandomMillion(benchmark::State& state) { wholeRun(state, "random"); }

// The random file's pen-down lines in dots, and its strips.
struct Lines {
    std::vector<int> r1, c1, r2, c2;
    int strips = 0;
};

const Lines& randomLines() {
    static Lines lines = [] {
        Lines l;
        std::mt19937 rng(1000000);
        std::uniform_int_distribution<int> along(0, kAlongMax), across(0, kAcrossMax);
        int pr = 0, pc = 0, maxRow = 0;
        for (int i = 0; i < 1000000; ++i) {
            const int r = tav::dotPosition(static_cast<int16_t>(along(rng)));
            const int c = tav::dotPosition(static_cast<int16_t>(across(rng)));
            l.r1.push_back(pr);
            l.c1.push_back(pc);
            l.r2.push_back(r);
            l.c2.push_back(c);
            pr = r;
            pc = c;
            maxRow = std::max(maxRow, r);
        }
        l.strips = (maxRow / 24 + 1 + 14) / 15;
        return l;
    }();
    return lines;
}

// Every strip of the random file, as the passes draw them, with the given raster.
template <void (*Raster)(tav::BandBuffer&, int, int, int, int)>
void allStrips(benchmark::State& state) {
    const Lines& l = randomLines();
    const size_t count = static_cast<size_t>(state.range(0));
    tav::BandBuffer band;
    for (auto _ : state) {
        for (int s = 0; s < l.strips; ++s) {
            const int offset = s * tav::kStripRows;
            tav::clearBand(band);
            for (size_t i = 0; i < count; ++i) Raster(band, l.r1[i] - offset, l.c1[i], l.r2[i] - offset, l.c2[i]);
            benchmark::DoNotOptimize(band.bytes.data());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count) * l.strips);
}

void BM_StripsJump(benchmark::State& state) { allStrips<tav::rasterSegment>(state); }
void BM_StripsLiteral(benchmark::State& state) { allStrips<tavtest::literalRasterSegment>(state); }

}  // namespace

BENCHMARK(BM_WholeRunSchematic)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WholeRunRandomMillion)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StripsJump)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_StripsLiteral)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--write-files=", 0) == 0) {
            const std::filesystem::path dir = arg.substr(14);
            std::ofstream(dir / "schematic.PLT", std::ios::binary) << schematicPlot();
            std::ofstream(dir / "random.PLT", std::ios::binary) << randomPlot();
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
