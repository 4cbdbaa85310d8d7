// PLOT of a Drawing at the editor's limits (100 lines, 50 placements of 30-line symbols, 50
// labels of 300 characters in all) over the whole world: the HP-GL file from its one walk,
// and a 20-inch 8-pin print at 8 inches width (7 strips, 7 walks, every band) into /dev/null.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "editor/app/app.h"
#include "editor/plot/bandprint.h"
#include "editor/plot/hpgl.h"
#include "editor/plot/plotsetup.h"
#include "editor/plot/printerchannels.h"
#include "editor/plot/walk.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/headless/headless_console.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/textscreen.h"

namespace {

std::string dataDir() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "data";
    const std::string exe(buf, static_cast<size_t>(n));
    return exe.substr(0, exe.rfind('/')) + "/data";
}

// The editor started headless with the default font and library, its Drawing full.
struct Editor {
    plat::Screen screen;
    plat::Graphics gfx{screen};
    plat::TextScreen text{screen};
    plat::Printer printer{"/dev/null"};
    plat::HeadlessConsole console{screen, plat::KeyScript{}};
    zx::Editor ed{zx::Platform{screen, console, gfx, text, printer}};

    Editor() {
        ed.programDataDir = dataDir();
        if (zx::startUp(ed, {"linechar", "electron", "15", "1", "3"}) != 0) throw std::runtime_error("start-up failed");
        zx::SymbolDef& def = ed.library.slots[1];
        def.lineCount = 30;
        for (int j = 0; j < 30; ++j)
            def.lines[j] = zx::SymbolLine{static_cast<int16_t>(-15 + j), -10, static_cast<int16_t>(15 - j), 10};
        zx::Drawing& d = ed.drawing;
        d.clear();
        for (int i = 0; i < zx::Drawing::kMaxLines; ++i) {
            const int16_t a = static_cast<int16_t>((i * 37) % 900 + 20), b = static_cast<int16_t>((i * 53) % 900 + 20);
            d.appendLine(a, b, static_cast<int16_t>(990 - a / 2), static_cast<int16_t>(990 - b / 3));
        }
        for (int i = 0; i < zx::Drawing::kMaxSymbols; ++i)
            d.appendSymbol(static_cast<int16_t>(60 + (i % 10) * 90), static_cast<int16_t>(60 + (i / 10) * 190), 1,
                           static_cast<int16_t>(i % 4), static_cast<int16_t>(10 + 5 * (i % 5)));
        for (int i = 0; i < zx::Drawing::kMaxLabels; ++i)
            d.appendLabel(static_cast<int16_t>(20 + (i % 5) * 190), static_cast<int16_t>(40 + (i / 5) * 95),
                          static_cast<int16_t>(1 + i % 3), "R" + std::to_string(100 + i) + "kX");
    }
    zx::PlotScene scene() const { return {ed.drawing, ed.library, ed.font}; }
};

// The whole world, V, 8 inches wide; a length typed in when length > 0.
zx::PlotSetup wholeWorld(int device, double length) {
    zx::PlotSetup s;
    s.xMax = s.yMax = 999;
    zx::setDeviceSequences(s, device);
    zx::scaleForWidth(s, 8);
    if (length > 0) zx::applyLength(s, length);
    zx::finishScales(s, device);
    return s;
}

void BM_PlotHpglFile(benchmark::State& state) {
    Editor e;
    char dir[] = "/tmp/bench_plot.XXXXXX";
    if (mkdtemp(dir) == nullptr) throw std::runtime_error("mkdtemp failed");
    const std::string file = std::string(dir) + "/drawing.PLT";
    const bool toFile = state.range(0) == 1;
    size_t bytes = 0;
    int32_t segments = 0;
    for (auto _ : state) {
        zx::PlotSetup s = wholeWorld(zx::kHpglDevice, 0);
        if (toFile) {
            // As PLOT writes it: beside the old file, synced, then renamed into place.
            zx::PlotFile plotFile;
            if (!plotFile.begin(file) || !zx::writeHpgl(e.scene(), s, plotFile, nullptr) || !plotFile.finish())
                state.SkipWithError("file not written");
        } else {
            zx::PlotText text;
            if (!zx::writeHpgl(e.scene(), s, text, nullptr)) state.SkipWithError("write failed");
            bytes = text.text.size();
            benchmark::DoNotOptimize(text.text.data());
        }
        segments = s.segmentCount;
    }
    state.counters["segments"] = segments;
    if (!toFile) state.counters["bytes"] = static_cast<double>(bytes);
    state.SetLabel(toFile ? "walk, records and the file in place" : "walk and records in memory");
    std::remove(file.c_str());
    rmdir(dir);
}
BENCHMARK(BM_PlotHpglFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

class NullMonitor : public zx::PlotMonitor {
public:
    void walkStarting() override { ++walks; }
    int walks = 0;
};

void BM_PlotEightPin20Inches(benchmark::State& state) {
    Editor e;
    int walks = 0;
    for (auto _ : state) {
        zx::PlotSetup s = wholeWorld(1, 20);
        zx::PrinterChannels channels(e.printer, e.console, nullptr);
        NullMonitor monitor;
        if (zx::printBands(e.scene(), s, channels, 0, 0, &monitor) != zx::PrintEnd::kFinished)
            state.SkipWithError("print failed");
        if (!e.printer.close()) state.SkipWithError("close failed");
        walks = monitor.walks;
    }
    state.counters["walks"] = walks;
    state.counters["bands"] = 2880 / 16 + 1;
}
BENCHMARK(BM_PlotEightPin20Inches)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
