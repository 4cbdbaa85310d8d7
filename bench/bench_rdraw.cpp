// The redraw of a Drawing filled to the editor's limits, start-up to the first menu, and the
// symbol list's picture of the highlighted symbol drawn again as the highlight moves, on the
// headless platform.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <string>

#include "editor/app/app.h"
#include "editor/core/screen.h"
#include "editor/symbols/preview.h"
#include "platform/graphics.h"
#include "platform/headless/headless_console.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/textscreen.h"

namespace {

// The data directory beside the benchmark program (the build tree's data/).
std::string dataDir() {
    // readlink writes no terminating NUL, so the string is built from the returned length n. A
    // failed or empty read falls back to "data" in the current directory.
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "data";
    const std::string exe(buf, static_cast<size_t>(n));
    return exe.substr(0, exe.rfind('/')) + "/data";
}

// Member order matters: the later members are built from the earlier ones, with ed last, and
// destruction runs in reverse, so ed goes before the parts it was given.
struct Headless {
    plat::Screen screen;
    plat::Graphics gfx{screen};
    plat::TextScreen text{screen};
    plat::Printer printer{"/dev/null"};
    plat::HeadlessConsole console{screen, plat::KeyScript{}};
    zx::Editor ed{zx::Platform{screen, console, gfx, text, printer}};

    explicit Headless(const std::string& driver) {
        ed.programDataDir = dataDir();
        if (zx::startUp(ed, {"linechar", "electron", "15", "1", driver}) != 0)
            throw std::runtime_error("start-up failed");
    }
};

// 100 lines, 50 placements of a 30-line symbol and 50 labels of 6 characters (300 in all),
// everything inside the window so that all of it is drawn.
void fillToLimits(zx::Editor& ed) {
    zx::SymbolDef& def = ed.library.slots[1];
    def.name = "BM";
    def.lineCount = 30;
    // The segments fan around the symbol's origin: j = 0 runs from (-15,-10) to (15,10), j = 15 is
    // the vertical from (0,-10) to (0,10).
    for (int j = 0; j < 30; ++j)
        def.lines[j] = zx::SymbolLine{static_cast<int16_t>(-15 + j), -10, static_cast<int16_t>(15 - j), 10};
    if (ed.library.count < 1) ed.library.count = 1;

    zx::Drawing& d = ed.drawing;
    d.clear();
    // The remainders scatter the start points over x 5 to 284 and y 5 to 324 without a random
    // generator, so each run draws the same picture. For i = 1 the line goes from (42,58) to
    // (269,311).
    for (int i = 0; i < zx::Drawing::kMaxLines; ++i) {
        const int16_t a = static_cast<int16_t>((i * 37) % 280 + 5);
        const int16_t b = static_cast<int16_t>((i * 53) % 320 + 5);
        d.appendLine(a, b, static_cast<int16_t>(290 - a / 2), static_cast<int16_t>(330 - b / 3));
    }
    for (int i = 0; i < zx::Drawing::kMaxSymbols; ++i)
        d.appendSymbol(static_cast<int16_t>(20 + (i % 10) * 27), static_cast<int16_t>(20 + (i / 10) * 60), 1,
                       static_cast<int16_t>(i % 4), 10);
    // Five columns 55 apart and rows 32 apart; i = 7 gives "R107kX" at (115,42) with scale 2.
    for (int i = 0; i < zx::Drawing::kMaxLabels; ++i)
        d.appendLabel(static_cast<int16_t>(5 + (i % 5) * 55), static_cast<int16_t>(10 + (i / 5) * 32),
                      static_cast<int16_t>(1 + i % 2), "R" + std::to_string(100 + i) + "kX");
}

// Start-up and filling happen once before the loop, so only rdraw is timed.
void BM_Rdraw(benchmark::State& state) {
    Headless h(state.range(0) == 1 ? "1" : "3");
    fillToLimits(h.ed);
    for (auto _ : state) {
        zx::rdraw(h.ed);
        benchmark::DoNotOptimize(h.screen.fb.pixels.data());
    }
    state.SetLabel(state.range(0) == 1 ? "CGA" : "EGA");
}
BENCHMARK(BM_Rdraw)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// Each pass builds a new Headless and destroys it at the end of the loop body, so the time
// includes teardown as well as start-up.
void BM_StartUpToFirstMenu(benchmark::State& state) {
    for (auto _ : state) {
        auto h = std::make_unique<Headless>("0");
        benchmark::DoNotOptimize(h->ed.settings.menuRow);
    }
}
BENCHMARK(BM_StartUpToFirstMenu)->Unit(benchmark::kMillisecond);

// One move of the symbol list's highlight as the right half sees it: the half cleared and a
// 30-line symbol drawn large with its name and description, on CGA, EGA and Hercules.
void BM_ListPicture(benchmark::State& state) {
    const std::string driver = std::to_string(state.range(0));
    Headless h(driver);
    fillToLimits(h.ed);
    zx::SymbolDef& def = h.ed.library.slots[1];
    def.description = "Thirty crossing lines";
    for (auto _ : state) {
        zx::drawSymbolPreview(h.ed, &def);
        benchmark::DoNotOptimize(h.screen.fb.pixels.data());
    }
    state.SetLabel(driver == "1" ? "CGA" : driver == "3" ? "EGA" : "Hercules");
}
BENCHMARK(BM_ListPicture)->Arg(1)->Arg(3)->Arg(7)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
