// TAVRIN's run: the main sequence, the print loop, one pass over the plot file per strip and
// the drawing of one pen-down line into the band buffer.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/textscreen.h"
#include "plotprint/band_buffer.h"
#include "plotprint/line_store.h"
#include "plotprint/plot_reader.h"
#include "plotprint/printer_port.h"

namespace tav {

enum class PrintOutcome { kPrinted, kPrinterError, kUnreadable };

struct TavrinRun {
    TavrinRun(plat::TextScreen& s, plat::Console& c, PrinterPort& p) : screen(s), console(c), printer(p) {}

    plat::TextScreen& screen;
    plat::Console& console;
    PrinterPort& printer;
    std::optional<std::string> argument;  // the name given on the command line, if any

    // Set when the run ends with exit code 1: what failed, for a line after the screen is gone.
    std::string failure;
    // Set after a print: what was printed (lines, bands, destination), for a line after the
    // screen, which ends blank, when no terminal showed it.
    std::string summary;

    // Working state of the print.
    BandBuffer band;
    PlotReader reader;  // the file, a block at a time, in every pass
    // The file's lines from the pass that parsed it; a later pass still reads the whole file
    // (so that a file gone or unreadable is reported there as ever) and draws from the store
    // when the file's digest and length are those of the parse, else parses it again.
    LineStore store;
    std::string fileName;      // name + ".PLT", resolved at every open
    int16_t stripOffset = 0;   // paper row of strip row 0
    int16_t maxRow = 0;        // largest row in the file (first pass)
    int16_t maxColumn = 0;     // largest column in the file
    int32_t segmentCount = 0;  // pen-down lines drawn in this pass
    int32_t linesInFile = 0;   // pen-down lines the first pass counted
    int bandsSent = 0;
    bool stopped = false;  // Esc between bands
    int16_t penRow = 0;
    int16_t penColumn = 0;
    bool printerError = false;
    int passCount = 0;        // passes over the file so far
    int passesFromStore = 0;  // of them, passes drawn from the store
};

// The whole program after its options: heading, name, start key, print, reset. Returns the
// exit code: 0 printed (or Esc, or an empty name), 1 when the file could not be read or the
// printer failed.
int runTavrin(TavrinRun& run);

// The print loop over all bands, reading the file again for every strip.
PrintOutcome printPlotFile(TavrinRun& run);

// One pass over the file for the current strip; false (with the message shown) when the
// file cannot be opened or read.
bool readPlotPass(TavrinRun& run);

// Counts the line, shows the count every 12th, and sets its dots that fall in the strip.
void drawBandSegment(TavrinRun& run, int r1, int c1, int r2, int c2);

}  // namespace tav
