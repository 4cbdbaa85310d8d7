// zeltorix-cli export as a user runs it: the whole process, from start to the written file,
// for a drawing at the editor's limits (100 lines, 50 placed symbols, 50 labels of 299
// characters in all), to SVG, PDF and PNG at 150 dpi and 8 inches wide.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "editor/core/drawing.h"
#include "editor/core/library.h"
#include "testutil.h"

extern char** environ;

namespace {

std::string buildDir() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    const std::string exe = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("./bench");
    return exe.substr(0, exe.rfind('/'));
}

// The symbols of the default library with the most lines, so that the walk has the most to do.
std::vector<int16_t> busiestSymbols() {
    zx::SymbolLibrary lib;
    zx::readLibraryFile(buildDir() + "/data/electron.sym", lib);
    std::vector<int16_t> slots;
    for (int k = 1; k <= lib.count; ++k) slots.push_back(static_cast<int16_t>(k));
    std::stable_sort(slots.begin(), slots.end(),
                     [&lib](int16_t a, int16_t b) { return lib.slots[a].lineCount > lib.slots[b].lineCount; });
    slots.resize(std::min<size_t>(slots.size(), 10));
    return slots;
}

zx::Drawing fullDrawing() {
    std::mt19937 rng(17);
    std::uniform_int_distribution<int> coord(0, 999), turn(0, 3), scale(5, 30), labelScale(1, 5),
        letter('A', 'Z');
    zx::Drawing d;
    for (int i = 0; i < zx::Drawing::kMaxLines; ++i)
        d.appendLine(static_cast<int16_t>(coord(rng)), static_cast<int16_t>(coord(rng)),
                     static_cast<int16_t>(coord(rng)), static_cast<int16_t>(coord(rng)));
    const std::vector<int16_t> symbols = busiestSymbols();
    for (int i = 0; i < zx::Drawing::kMaxSymbols; ++i)
        d.appendSymbol(static_cast<int16_t>(coord(rng)), static_cast<int16_t>(coord(rng)),
                       symbols[i % symbols.size()], static_cast<int16_t>(turn(rng)),
                       static_cast<int16_t>(scale(rng)));
    for (int i = 0; i < zx::Drawing::kMaxLabels; ++i) {
        std::string text(i < 49 ? 6 : 5, ' ');  // 299 characters
        for (char& c : text) c = static_cast<char>(letter(rng));
        d.appendLabel(static_cast<int16_t>(coord(rng)), static_cast<int16_t>(coord(rng)),
                      static_cast<int16_t>(labelScale(rng)), text);
    }
    return d;
}

// Runs the program to its end; false unless it ended with exit code 0.
bool runWhole(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void exportWhole(benchmark::State& state, const char* extension, const char* dpi = "150",
                 std::vector<std::string> extra = {}) {
    zxtest::TempDir dir("benchexport");
    const zx::Drawing d = fullDrawing();
    const std::string in = dir / "FULL.PIC", out = dir / (std::string("full.") + extension);
    zxtest::writeBytes(in, std::vector<uint8_t>(d.image.begin(), d.image.end()));
    std::vector<std::string> args = {
        buildDir() + "/zeltorix-cli", "export", in, "-o", out, "--width", "8in", "--dpi", dpi};
    args.insert(args.end(), extra.begin(), extra.end());
    for (auto _ : state)
        if (!runWhole(args)) state.SkipWithError("zeltorix-cli export failed");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out));
}

void BM_ExportSvg(benchmark::State& state) { exportWhole(state, "svg"); }
void BM_ExportPdf(benchmark::State& state) { exportWhole(state, "pdf"); }
void BM_ExportPng(benchmark::State& state) { exportWhole(state, "png"); }
void BM_ExportPng600(benchmark::State& state) { exportWhole(state, "png", "600"); }
void BM_ExportPng600Antialias(benchmark::State& state) { exportWhole(state, "png", "600", {"--antialias"}); }

// 1,000 copies of the example drawing to SVG with -j N (N the argument): the batch on N
// processors against one, as drawings a second. Each picture is synced to its disk as it is
// written, so on a disk the journal sets the pace; TMPDIR=/dev/shm measures the processors.
void BM_ExportThousand(benchmark::State& state) {
    zxtest::TempDir dir("benchbatch");
    std::vector<std::string> args = {buildDir() + "/zeltorix-cli",   "export", "-j",
                                     std::to_string(state.range(0)), "-o",     dir / "out/"};
    for (int i = 0; i < 1000; ++i) {
        const std::string name = dir / ("amp" + std::to_string(i) + ".PIC");
        std::filesystem::copy_file(TEST_SOURCE_DIR "/data/examples/amplifier.PIC", name);
        args.push_back(name);
    }
    for (auto _ : state)
        if (!runWhole(args)) state.SkipWithError("zeltorix-cli export failed");
    state.counters["drawings_per_s"] = benchmark::Counter(1000.0 * static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate);
}

// The cost of starting the process at all, for comparison.
void BM_StartOnly(benchmark::State& state) {
    const std::vector<std::string> args = {buildDir() + "/zeltorix-cli", "--version"};
    const std::string devnull = "/dev/null";
    for (auto _ : state) {
        pid_t pid = 0;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, devnull.c_str(), O_WRONLY, 0);
        std::vector<char*> argv = {const_cast<char*>(args[0].c_str()), const_cast<char*>(args[1].c_str()),
                                   nullptr};
        posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

BENCHMARK(BM_ExportSvg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportPng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportPng600)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportPng600Antialias)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportThousand)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The PNG's size against hp2xx's for the same picture: the drawing as PLOT's HP-GL for 8
// inches, drawn by hp2xx at the same dpi (its own pen, 0.1 mm), beside our black-on-white
// export of the same width. Printed before the benchmarks when hp2xx is installed.
void comparePngWithHp2xx() {
    if (std::system("command -v hp2xx >/dev/null 2>&1") != 0) return;
    zxtest::TempDir dir("benchpng");
    const zx::Drawing d = fullDrawing();
    const std::string full = dir / "FULL.PIC";
    zxtest::writeBytes(full, std::vector<uint8_t>(d.image.begin(), d.image.end()));
    const std::string cli = buildDir() + "/zeltorix-cli";
    for (const std::string& in : {full, std::string(TEST_SOURCE_DIR "/data/examples/amplifier.PIC")}) {
        for (const char* dpi : {"150", "600"}) {
            const std::string ours = dir / "ours.png", plt = dir / "d.PLT", theirs = dir / "hp2xx.png";
            const std::string cmd = "'" + cli + "' export '" + in + "' -o '" + ours + "' --dpi " + dpi +
                                    " && '" + cli + "' plot '" + in +
                                    "' --device hpgl --orientation v --width 8 -o '" + plt +
                                    "' && hp2xx -q -m png -d " + dpi + " -f '" + theirs + "' '" + plt +
                                    "' 2>/dev/null";
            if (std::system(cmd.c_str()) != 0) continue;
            std::printf("PNG at %s dpi of %s: %ju bytes, hp2xx %ju bytes\n", dpi,
                        in.substr(in.rfind('/') + 1).c_str(),
                        static_cast<uintmax_t>(std::filesystem::file_size(ours)),
                        static_cast<uintmax_t>(std::filesystem::file_size(theirs)));
        }
    }
}

}  // namespace

// bench_cli_export --write-drawing=FILE.PIC writes the drawing at the editor's limits that the
// benchmarks export, and nothing else.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--write-drawing=", 0) == 0) {
            const zx::Drawing d = fullDrawing();
            zxtest::writeBytes(arg.substr(16), std::vector<uint8_t>(d.image.begin(), d.image.end()));
            return 0;
        }
    }
    comparePngWithHp2xx();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
