// TAVRIN's plot file: the whole print into a memory printer with the preview decoding the
// same bytes, then the preview written as a picture. The printed page must be the plot's
// pen-down lines stepped dot by dot, in bands of the stream's exact form.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "platform/files.h"
#include "platform/headless/headless_console.h"
#include "platform/keyscript.h"
#include "platform/printed_page.h"
#include "platform/printed_preview.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/textscreen.h"
#include "plotprint/band_buffer.h"
#include "plotprint/plot_record.h"
#include "plotprint/printer_port.h"
#include "plotprint/tavrin.h"
#include "tavrin/reference_raster.h"

namespace {

using zxfuzz::expect;

// The printer's bytes stay in memory: a memfd that the printer opens by its /proc name.
int printerFd() {
    static const int fd = [] {
        const int f = memfd_create("zxfuzz-printer", 0);
        if (f < 0) zxfuzz::fail("memfd_create failed");
        return f;
    }();
    return fd;
}

std::vector<uint8_t> printed() {
    std::vector<uint8_t> bytes(static_cast<size_t>(lseek(printerFd(), 0, SEEK_END)));
    if (!bytes.empty() &&
        pread(printerFd(), bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        zxfuzz::fail("cannot read the memory printer");
    return bytes;
}

struct Plot {
    struct Segment {
        int r1, c1, r2, c2;
    };
    int maxRow = 0, maxColumn = 0;
    std::vector<Segment> down;
};

// The file's records, read line by line as TAVRIN reads them, in dots from the origin.
Plot readPlot(const std::string& path) {
    Plot plot;
    plat::File f;
    if (!f.open(path)) zxfuzz::fail("cannot open the plot file");
    int row = 0, column = 0;
    std::string line;
    while (!f.eof() && f.readLine(line, 255)) {
        const tav::PlotRecord rec = tav::parsePlotRecord(line);
        if (rec.kind == tav::RecordKind::kSkip) continue;
        const int r = tav::dotPosition(rec.first), c = tav::dotPosition(rec.second);
        plot.maxRow = std::max(plot.maxRow, r);
        plot.maxColumn = std::max(plot.maxColumn, c);
        if (rec.kind == tav::RecordKind::kPenDown) plot.down.push_back({row, column, r, c});
        row = r;
        column = c;
    }
    return plot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zxfuzz::writeFile("FZ.PLT", data, size);
    if (ftruncate(printerFd(), 0) != 0) zxfuzz::fail("cannot empty the memory printer");

    plat::Screen screen;
    screen.textMode = true;
    plat::TextScreen text(screen);
    plat::KeyScript script;
    std::string error;
    if (!plat::parseKeyScript("x", script, error)) zxfuzz::fail(error);
    plat::HeadlessConsole console(screen, std::move(script));
    plat::Printer printer("/proc/self/fd/" + std::to_string(printerFd()));
    plat::PrintReader page(plat::PrinterModel::k24Pin);
    tav::PrinterPort port{&printer, &page};
    auto run = std::make_unique<tav::TavrinRun>(text, console, port);
    run->argument = "FZ";
    int code = -1;
    try {
        code = tav::runTavrin(*run);
    } catch (const plat::ScriptEnded&) {
        zxfuzz::fail("TAVRIN waited for a key after the one that starts the print");
    }
    expect(code == 0 && run->failure.empty(), "the print failed: " + run->failure);

    // The stream: a reset, bands of a header, three bytes per column and a feed, a reset.
    const Plot plot = readPlot(zxfuzz::workDir() + "/FZ.PLT");
    const int bands = plot.maxRow / tav::kBandRows + 1;
    const int columns = std::min(plot.maxColumn, tav::kStripColumns - 1) + 1;
    const std::vector<uint8_t> bytes = printed();
    const size_t bandSize = 5 + 3 * static_cast<size_t>(columns) + 4;
    expect(bytes.size() == 4 + bands * bandSize, "printer stream length");
    expect(bytes[0] == 0x1B && bytes[1] == '@', "no reset first");
    for (int b = 0; b < bands; ++b) {
        const uint8_t* p = bytes.data() + 2 + b * bandSize;
        expect(p[0] == 0x1B && p[1] == '*' && p[2] == 39 && p[3] + 256 * p[4] == columns,
               "band header " + std::to_string(b));
        const uint8_t* feed = p + 5 + 3 * columns;
        expect(feed[0] == 0x1B && feed[1] == 'J' && feed[2] == 24 && feed[3] == 13,
               "band feed " + std::to_string(b));
    }
    expect(bytes[bytes.size() - 2] == 0x1B && bytes.back() == '@', "no reset last");
    expect(run->passCount == (bands - 1) / tav::kBandsPerStrip + 1, "passes over the file");

    // The preview page: every dot of every pen-down line within the columns sent, no other.
    const int rows = bands * tav::kBandRows;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    plat::renderPrintPreview(page, pixels, width, height);
    expect(height == rows && width == tav::kStripColumns, "preview size");
    std::vector<uint8_t> expected(static_cast<size_t>(rows) * tav::kStripColumns, 0);
    for (const Plot::Segment& s : plot.down)
        tavtest::stepEveryDot(s.r1, s.c1, s.r2, s.c2, [&](int r, int c) {
            if (r >= 0 && r < rows && c >= 0 && c < columns)
                expected[static_cast<size_t>(r) * tav::kStripColumns + static_cast<size_t>(c)] = 1;
        });
    expect(std::equal(pixels.begin(), pixels.end(), expected.begin(),
                      [](uint32_t p, uint8_t d) { return (p == 0) == (d != 0); }),
           "the printed page is not the plot's lines");
    // The picture of pages up to a strip tall: enough to check it, short enough to fuzz fast.
    if (bands <= tav::kBandsPerStrip)
        expect(plat::writePrintPreview(page, zxfuzz::workDir() + "/preview.png"), "the preview picture");
    return 0;
}
