// PLOT of a Drawing at the editor's limits (100 lines, 50 placements of 30-line symbols, 50
// labels of 300 characters in all) over the whole world: the HP-GL file from its one walk,
// and a 20-inch 8-pin print at 8 inches width (7 strips, 7 walks, every band) into /dev/null.
// The printed pages: that print's bytes made into a PDF, and TAVRIN's print of the example
// drawing's plot file to pdf:.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/app/app.h"
#include "editor/files/picimage.h"
#include "editor/plot/bandprint.h"
#include "editor/plot/hpgl.h"
#include "editor/plot/plotsetup.h"
#include "editor/plot/printerchannels.h"
#include "editor/plot/walk.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/headless/headless_console.h"
#include "platform/pages/page_delivery.h"
#include "platform/pages/printed_sheets.h"
#include "platform/paper.h"
#include "platform/printed_page.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/textscreen.h"
#include "plotprint/tavrin.h"

namespace {

// Finds the data directory from the program's own path: /proc/self/exe is read and all from the
// last slash on is cut off, so a program at /b/bench_plot gives /b/data. readlink writes no ending
// zero, so the string is built from the length it returns. When the link can't be read, the
// relative path "data" is used, which depends on the working directory.
std::string dataDir() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "data";
    const std::string exe(buf, static_cast<size_t>(n));
    return exe.substr(0, exe.rfind('/')) + "/data";
}

// The editor started headless with the default font and library, its Drawing full.
struct Editor {
    // The order of the members matters: gfx, text, console and ed are built from the ones above
    // them, and members are constructed in the order of declaration and destroyed in reverse.
    plat::Screen screen;
    plat::Graphics gfx{screen};
    plat::TextScreen text{screen};
    plat::Printer printer{"/dev/null"};
    plat::HeadlessConsole console{screen, plat::KeyScript{}};
    zx::Editor ed{zx::Platform{screen, console, gfx, text, printer}};

    Editor() {
        ed.programDataDir = dataDir();
        // The data directory must be set before start-up, and the changes to the library and the
        // Drawing come after it, on an editor that has started.
        if (zx::startUp(ed, {"linechar", "electron", "15", "1", "3"}) != 0)
            throw std::runtime_error("start-up failed");
        // Slot 1 is changed in memory only, and all placements below use it. Line j runs from
        // (-15+j, -10) to (15-j, 10): j = 0 gives (-15,-10) to (15,10), j = 15 the upright from
        // (0,-10) to (0,10). All of them cross at the origin.
        zx::SymbolDef& def = ed.library.slots[1];
        def.lineCount = 30;
        for (int j = 0; j < 30; ++j)
            def.lines[j] = zx::SymbolLine{static_cast<int16_t>(-15 + j), -10, static_cast<int16_t>(15 - j), 10};
        zx::Drawing& d = ed.drawing;
        d.clear();
        // The remainders keep a and b within 20 to 919, so the far ends lie within 531 to 980 and
        // 684 to 984, inside the world of 0 to 999. For i = 1 the line goes from (57, 73) to (962,
        // 966).
        for (int i = 0; i < zx::Drawing::kMaxLines; ++i) {
            const int16_t a = static_cast<int16_t>((i * 37) % 900 + 20),
                          b = static_cast<int16_t>((i * 53) % 900 + 20);
            d.appendLine(a, b, static_cast<int16_t>(990 - a / 2), static_cast<int16_t>(990 - b / 3));
        }
        // Rows of ten, 90 apart across and 190 apart down. The turn cycles through 0 to 3 and the
        // scale through 10, 15, 20, 25 and 30.
        for (int i = 0; i < zx::Drawing::kMaxSymbols; ++i)
            d.appendSymbol(static_cast<int16_t>(60 + (i % 10) * 90), static_cast<int16_t>(60 + (i / 10) * 190),
                           1, static_cast<int16_t>(i % 4), static_cast<int16_t>(10 + 5 * (i % 5)));
        // Rows of five labels. The texts run from R100kX on, six characters each, so 50 of them
        // make the 300.
        for (int i = 0; i < zx::Drawing::kMaxLabels; ++i)
            d.appendLabel(static_cast<int16_t>(20 + (i % 5) * 190), static_cast<int16_t>(40 + (i / 5) * 95),
                          static_cast<int16_t>(1 + i % 3), "R" + std::to_string(100 + i) + "kX");
    }
    zx::PlotScene scene() const { return {ed.drawing, ed.library, ed.font}; }
};

// Gives -1 when the file can't be opened; otherwise the size is the position after seeking to the
// end.
long long fileSize(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return -1;
    std::fseek(f, 0, SEEK_END);
    const long long n = std::ftell(f);
    std::fclose(f);
    return n;
}

// The whole world, V, 8 inches wide; a length typed in when length > 0.
zx::PlotSetup wholeWorld(int device, double length) {
    // Only the upper limits are set here; the lower ones stay as PlotSetup has them. The width is
    // applied before a typed length, and finishScales comes last, once both are settled. A length
    // of 0 leaves out applyLength.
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
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/bench_plot.XXXXXX";
    if (mkdtemp(dir) == nullptr) throw std::runtime_error("mkdtemp failed");
    const std::string file = std::string(dir) + "/drawing.PLT";
    const bool toFile = state.range(0) == 1;
    size_t bytes = 0;
    int32_t segments = 0;
    for (auto _ : state) {
        // The setup is made anew in each pass, so its cost is part of the time; the segment count
        // is read back from it after the walk.
        zx::PlotSetup s = wholeWorld(zx::kHpglDevice, 0);
        if (toFile) {
            // As PLOT writes it: beside the old file, synced, then renamed into place.
            zx::PlotFile plotFile;
            // The steps run in this order and the first failure stops the rest, so finish is not
            // reached after a failed write.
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
    // rmdir removes only an empty directory, so the file goes first. In the memory case there is
    // no file and the failed remove does no harm.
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
        // The monitor is new in each pass, so this is the count for one print, not a sum over the
        // passes.
        walks = monitor.walks;
    }
    state.counters["walks"] = walks;
    // Worked out from constants, 2880 / 16 + 1 = 181, and not counted during the print; another
    // length in wholeWorld doesn't change it.
    state.counters["bands"] = 2880 / 16 + 1;
}
BENCHMARK(BM_PlotEightPin20Inches)->Unit(benchmark::kMillisecond);

// The printer as one byte stream in memory, every byte taken.
class CollectedPrinter : public zx::DotMatrixPrinter {
public:
    bool control(const uint8_t* data, size_t size) override {
        // Control sequences and graphics bytes go to the same vector, which keeps them in the
        // order they were sent, as the reader of the stream needs them.
        bytes.insert(bytes.end(), data, data + size);
        return true;
    }
    uint8_t graphics(uint8_t byte) override {
        bytes.push_back(byte);
        return 0;
    }
    std::vector<uint8_t> bytes;
};

// The 20-inch Epson 216 print's bytes to the PDF of its letter sheets, in memory: the dots
// read from the stream, joined into runs and drawn with cairo.
void BM_PdfOfEightPin20Inches(benchmark::State& state) {
    Editor e;
    zx::PlotSetup s = wholeWorld(1, 20);
    CollectedPrinter printer;
    // Printed once, before the loop, so the time covers only the way from bytes to PDF.
    zx::printBands(e.scene(), s, printer, 0, 0, nullptr);
    size_t pdfBytes = 0, runs = 0, lone = 0;
    int sheets = 0;
    for (auto _ : state) {
        plat::PrintReader reader(plat::PrinterModel::kEpson216);
        reader.take(printer.bytes.data(), printer.bytes.size());
        const plat::PrintedPaper paper = plat::printedPaper(reader);
        const plat::SheetLayout layout = plat::layOutSheets(plat::PaperKind::kLetter, paper.length);
        std::string pdf, error;
        if (!plat::printedPdf(paper, layout, pdf, error)) state.SkipWithError(error.c_str());
        pdfBytes = pdf.size();
        runs = paper.runs.size();
        // Set back in each pass, or the count would grow with the number of iterations. A lone dot
        // is a run whose two ends coincide.
        lone = 0;
        for (const plat::DotRun& r : paper.runs) lone += r.x0 == r.x1 && r.y0 == r.y1;
        sheets = layout.sheets;
    }
    state.counters["printer_bytes"] = static_cast<double>(printer.bytes.size());
    state.counters["runs"] = static_cast<double>(runs);
    state.counters["lone_dots"] = static_cast<double>(lone);
    state.counters["sheets"] = sheets;
    state.counters["pdf_bytes"] = static_cast<double>(pdfBytes);
}
BENCHMARK(BM_PdfOfEightPin20Inches)->Unit(benchmark::kMillisecond);

// TAVRIN's whole run on the example drawing's plot file (V, 8 inches) to pdf:, the PDF
// written in place.
void BM_TavrinExampleToPdf(benchmark::State& state) {
    Editor e;
    // Takes the place of the full Drawing that Editor's constructor made.
    if (zx::readPicFile(ZX_SOURCE_DIR "/data/examples/amplifier.PIC", e.ed.drawing) != zx::PicResult::kOk)
        throw std::runtime_error("cannot read the example");
    char dir[] = "/tmp/bench_pdf.XXXXXX";
    if (mkdtemp(dir) == nullptr) throw std::runtime_error("mkdtemp failed");
    const std::string base = std::string(dir) + "/amplifier", pdf = std::string(dir) + "/amplifier.pdf";
    zx::PlotSetup s = wholeWorld(zx::kHpglDevice, 0);
    zx::PlotText text;
    zx::writeHpgl(e.scene(), s, text, nullptr);
    if (!plat::writeFileAtomically(base + ".PLT", text.text.data(), text.text.size()))
        throw std::runtime_error("cannot write the plot file");
    plat::KeyScript script;
    std::string error;
    plat::parseKeyScript("x", script, error);
    for (auto _ : state) {
        // Screen, console and printer are made anew in each pass, so each run starts with the
        // whole key script and a new print job; making them is part of the time.
        plat::Screen screen;
        plat::HeadlessConsole console(screen, script);
        plat::TextScreen screenText(screen);
        plat::Printer printer("pdf:" + pdf, plat::kPrinterStallMs, plat::deliverPrintedPages);
        printer.setModel(plat::PrinterModel::k24Pin);
        tav::PrinterPort port{&printer, nullptr};
        tav::TavrinRun run(screenText, console, port);
        // The name goes in without its extension, though the file was written as base + ".PLT".
        run.argument = base;
        if (tav::runTavrin(run) != 0) state.SkipWithError("run failed");
    }
    // Must be read before the PDF is removed below, or fileSize would give -1.
    state.counters["pdf_bytes"] = static_cast<double>(fileSize(pdf));
    std::remove(pdf.c_str());
    std::remove((base + ".PLT").c_str());
    rmdir(dir);
}
BENCHMARK(BM_TavrinExampleToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
