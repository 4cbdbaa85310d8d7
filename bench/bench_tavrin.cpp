// TAVRIN's speed: whole runs into a printer file for a schematic-like plot file, for
// 100,000 and a million random pen-down lines over 8 by 20 inches and for a million short
// ones, and the strip raster's
// jump to the first dot inside the strip against walking every step of every line.
//
//   bench_tavrin                          run the benchmarks
//   bench_tavrin --write-files=DIR        only write schematic.PLT, random100k.PLT,
//                                         random.PLT (a million lines), short.PLT (a
//                                         million short ones) and lines1k.PLT (a
//                                         thousand) into DIR
//   bench_tavrin --agreement=A.png,B.pbm  compare TAVRIN's preview page with another
//                                         program's page dot for dot (see pageAgreement)
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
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

// Pen-down records to random points: long lines in every direction.
std::string randomPlot(int count = 1000000) {
    std::mt19937 rng(static_cast<unsigned>(count));
    std::uniform_int_distribution<int> along(0, kAlongMax), across(0, kAcrossMax);
    std::string out = "IN SP 1;\r\n";
    out.reserve(16 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        out += "PD " + std::to_string(along(rng)) + "," + std::to_string(across(rng)) + ";\r\n";
    return out + "PU 0,0; SP;\r\n";
}

// A million pen-down records of at most 200 units each (141 along and across), a random walk
// over the page: the file is long and every line short, so reading it is most of the work.
std::string shortPlot() {
    std::mt19937 rng(200);
    std::uniform_int_distribution<int> step(-141, 141);
    std::string out = "IN SP 1;\r\n";
    out.reserve(16 * 1000000);
    int a = kAlongMax / 2, b = kAcrossMax / 2;
    for (int i = 0; i < 1000000; ++i) {
        a = std::clamp(a + step(rng), 0, kAlongMax);
        b = std::clamp(b + step(rng), 0, kAcrossMax);
        out += "PD " + std::to_string(a) + "," + std::to_string(b) + ";\r\n";
    }
    return out + "PU 0,0; SP;\r\n";
}

// A thousand lines between random points, the pen lifted to the first: a page with room
// between its lines, for comparing rasters line by line.
std::string sparsePlot() {
    std::mt19937 rng(1000);
    std::uniform_int_distribution<int> along(0, kAlongMax), across(0, kAcrossMax);
    std::string out = "IN SP 1;\r\n";
    for (int i = 0; i < 1001; ++i)
        out += (i == 0 ? "PU " : "PD ") + std::to_string(along(rng)) + "," + std::to_string(across(rng)) +
               ";\r\n";
    return out + "PU 0,0; SP;\r\n";
}

void writeFiles(const std::filesystem::path& dir) {
    std::ofstream(dir / "lines1k.PLT", std::ios::binary) << sparsePlot();
    std::ofstream(dir / "schematic.PLT", std::ios::binary) << schematicPlot();
    std::ofstream(dir / "random100k.PLT", std::ios::binary) << randomPlot(100000);
    std::ofstream(dir / "random.PLT", std::ios::binary) << randomPlot();
    std::ofstream(dir / "short.PLT", std::ios::binary) << shortPlot();
}

struct Files {
    std::filesystem::path dir;
    Files() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bench-tavrin-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        writeFiles(dir);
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
void BM_WholeRunRandom100k(benchmark::State& state) { wholeRun(state, "random100k"); }
void BM_WholeRunRandomMillion(benchmark::State& state) { wholeRun(state, "random"); }
void BM_WholeRunShortMillion(benchmark::State& state) { wholeRun(state, "short"); }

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
            for (size_t i = 0; i < count; ++i)
                Raster(band, l.r1[i] - offset, l.c1[i], l.r2[i] - offset, l.c2[i]);
            benchmark::DoNotOptimize(band.bytes.data());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count) * l.strips);
}

void BM_StripsJump(benchmark::State& state) { allStrips<tav::rasterSegment>(state); }
void BM_StripsLiteral(benchmark::State& state) { allStrips<tavtest::literalRasterSegment>(state); }

// A page of dots, 1 for black.
struct Page {
    int width = 0, height = 0;
    std::vector<uint8_t> dots;
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && dots[static_cast<size_t>(y) * width + x] != 0;
    }
};

bool readPng(const std::string& path, Page& page) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> grey(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr)) return false;
    page.width = static_cast<int>(image.width);
    page.height = static_cast<int>(image.height);
    page.dots.resize(grey.size());
    for (size_t i = 0; i < grey.size(); ++i) page.dots[i] = grey[i] < 128 ? 1 : 0;
    return true;
}

// A raw PBM (P4): rows of bits, most significant first, 1 for black.
bool readPbm(const std::string& path, Page& page) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    in >> magic;
    auto number = [&in](int& v) {
        in >> std::ws;
        while (in.peek() == '#') {
            std::string comment;
            std::getline(in, comment);
            in >> std::ws;
        }
        return static_cast<bool>(in >> v);
    };
    if (magic != "P4" || !number(page.width) || !number(page.height) || page.width <= 0 || page.height <= 0)
        return false;
    in.get();  // the one blank after the height
    const size_t rowBytes = static_cast<size_t>(page.width + 7) / 8;
    std::vector<uint8_t> row(rowBytes);
    page.dots.assign(static_cast<size_t>(page.width) * page.height, 0);
    for (int y = 0; y < page.height; ++y) {
        if (!in.read(reinterpret_cast<char*>(row.data()), static_cast<std::streamsize>(rowBytes))) return false;
        for (int x = 0; x < page.width; ++x)
            page.dots[static_cast<size_t>(y) * page.width + x] = (row[x / 8] >> (7 - x % 8)) & 1;
    }
    return true;
}

// The share of the black dots of both pages that have a black dot of the other page within
// one dot (the eight neighbours and the dot itself), with b shifted by (dx, dy).
struct Agreement {
    long dotsA = 0, dotsB = 0, nearA = 0, nearB = 0, exact = 0;
    double fraction() const { return dotsA + dotsB == 0 ? 1.0 : double(nearA + nearB) / double(dotsA + dotsB); }
};

bool near(const Page& p, int x, int y) {
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
            if (p.at(x + i, y + j)) return true;
    return false;
}

Agreement compare(const Page& a, const Page& b, int dx, int dy) {
    Page shifted;
    shifted.width = a.width;
    shifted.height = a.height;
    shifted.dots.assign(a.dots.size(), 0);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            shifted.dots[static_cast<size_t>(y) * a.width + x] = b.at(x + dx, y + dy);
    Agreement r;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const bool inA = a.at(x, y), inB = shifted.at(x, y);
            r.dotsA += inA;
            r.dotsB += inB;
            r.exact += inA && inB;
            if (inA && near(shifted, x, y)) ++r.nearA;
            if (inB && near(a, x, y)) ++r.nearB;
        }
    }
    return r;
}

// Compares TAVRIN's preview page with another program's page of the same plot: the other
// page is placed where it matches best within a few dots (its margins differ), and only
// the rows TAVRIN printed count. Prints the placement and the fractions; exit code 0 when
// they could be read.
int pageAgreement(const std::string& previewPath, const std::string& otherPath) {
    Page preview, other;
    if (!readPng(previewPath, preview)) {
        std::fprintf(stderr, "bench_tavrin: cannot read %s\n", previewPath.c_str());
        return 2;
    }
    if (!readPbm(otherPath, other)) {
        std::fprintf(stderr, "bench_tavrin: cannot read %s\n", otherPath.c_str());
        return 2;
    }
    // The placement with the most dots in common.
    long bestExact = -1;
    int bestDx = 0, bestDy = 0;
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            long exact = 0;
            for (int y = 0; y < preview.height; ++y)
                for (int x = 0; x < preview.width; ++x)
                    exact += preview.dots[static_cast<size_t>(y) * preview.width + x] & other.at(x + dx, y + dy);
            if (exact > bestExact) {
                bestExact = exact;
                bestDx = dx;
                bestDy = dy;
            }
        }
    }
    const Agreement r = compare(preview, other, bestDx, bestDy);
    std::printf(
        "%ld and %ld dots, the other page placed at %+d,%+d: %.4f%% within one dot (%.2f%% the same dot)\n",
        r.dotsA, r.dotsB, bestDx, bestDy, 100.0 * r.fraction(),
        r.dotsA + r.dotsB == 0 ? 100.0 : 200.0 * double(r.exact) / double(r.dotsA + r.dotsB));
    return 0;
}

}  // namespace

BENCHMARK(BM_WholeRunSchematic)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WholeRunRandom100k)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WholeRunRandomMillion)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WholeRunShortMillion)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StripsJump)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StripsLiteral)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--write-files=", 0) == 0) {
            writeFiles(arg.substr(14));
            return 0;
        }
        if (arg.rfind("--agreement=", 0) == 0) {
            const std::string paths = arg.substr(12);
            const size_t comma = paths.find(',');
            if (comma == std::string::npos) {
                std::fprintf(stderr, "bench_tavrin: --agreement=PAGE.png,OTHER.pbm\n");
                return 2;
            }
            return pageAgreement(paths.substr(0, comma), paths.substr(comma + 1));
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
