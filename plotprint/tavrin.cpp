/*
 * Runs the print job from the name prompt to the final reset. printPlotFile sends bands of 24 rows
 * from a buffer that holds one strip of 360, and readPlotPass reads the whole plot file again to
 * fill each strip, so the buffer stays the same size however long the plot is. The functions share
 * their state through TavrinRun: stripOffset must be set before a pass, and maxColumn clamped
 * after it, before bands go out. The first pass also finds maxRow, which ends the loop.
 */
#include "plotprint/tavrin.h"

#include <cstdio>

#include "platform/files.h"
#include "plotprint/plot_record.h"
#include "plotprint/strip_raster.h"

namespace tav {
namespace {

constexpr uint8_t kEscKey = 27;
constexpr uint8_t kEnterKey = 13;
constexpr uint8_t kBackspaceKey = 8;
constexpr size_t kNameMax = 63;  // what fits after the prompt on its row

constexpr uint8_t kReset[] = {0x1B, 0x40};
// 0x18 is 24 rows, exactly one band, so consecutive bands join without a gap; the CR then returns
// the head to column 0.
constexpr uint8_t kFeedBand[] = {0x1B, 0x4A, 0x18, 0x0D};

// One key; an extended key (0 and its scan code) is read whole and reported as 0.
uint8_t readWholeKey(plat::Console& console) {
    uint8_t key = console.readKey();
    if (key == 0) console.readKey();
    return key;
}

void discardKeys(plat::Console& console) {
    while (console.keyWaiting()) console.readKey();
}

void showAtRow5(TavrinRun& run, const char* text) {
    run.screen.gotoXY(1, 5);
    run.screen.clearToEol();
    run.screen.write(text);
}

// Reads a name from the keyboard, echoed at the cursor: Backspace takes back a character,
// Esc clears the entry, Enter ends it.
std::string readNameLine(TavrinRun& run) {
    std::string name;
    for (;;) {
        uint8_t key = readWholeKey(run.console);
        if (key == kEnterKey) break;
        if (key == kBackspaceKey) {
            // With nothing typed, stepping back would run into the prompt.
            if (name.empty()) continue;
            name.pop_back();
            // Back, blank, back: the character is wiped and the cursor is left on its place.
            run.screen.backspace();
            run.screen.write(" ");
            run.screen.backspace();
        } else if (key == kEscKey) {
            for (; !name.empty(); name.pop_back()) run.screen.backspace();
            int col = run.screen.whereX(), row = run.screen.whereY();
            run.screen.clearToEol();
            run.screen.gotoXY(col, row);
        } else if (key >= 32 && key != 127 && name.size() < kNameMax) {
            // Control codes, 127 and the 0 of an extended key fall through without an echo, as do
            // characters past the limit.
            name.push_back(static_cast<char>(key));
            run.screen.write(std::string(1, static_cast<char>(key)));
        }
    }
    run.screen.newLine();
    return name;
}

PrintOutcome printerFailed(TavrinRun& run) {
    showAtRow5(run, "Printer error.  Hit any key ");
    run.printerError = true;
    // Keys typed ahead are dropped first, or one of them would dismiss the message before it is
    // read.
    discardKeys(run.console);
    readWholeKey(run.console);
    return PrintOutcome::kPrinterError;
}

bool sendBandHeader(TavrinRun& run, int columns) {
    // The count goes low byte first: 1440 columns are sent as 160 and 5.
    const uint8_t header[] = {0x1B, 0x2A, 39, static_cast<uint8_t>(columns % 256),
                              static_cast<uint8_t>(columns / 256)};
    return sendControl(run.printer, header, sizeof header);
}

// The three bytes of every column of band k; false when the printer reports an I/O error.
bool sendBandColumns(TavrinRun& run, int k) {
    // The bytes sent must match the count in the header, maxColumn + 1 columns of three; with
    // fewer, the following command would be printed as dots.
    for (int c = 0; c <= run.maxColumn; ++c) {
        sendGraphicsByte(run.printer, bandByte(run.band, k, 0, c));
        sendGraphicsByte(run.printer, bandByte(run.band, k, 1, c));
        uint8_t status = sendGraphicsByte(run.printer, bandByte(run.band, k, 2, c));
        if ((status & plat::kPrinterIoError) != 0) return false;
    }
    return true;
}

// Esc typed while bands go out stops the print; other keys are dropped.
bool stopRequested(TavrinRun& run) {
    if (!run.console.keyWaiting()) return false;
    uint8_t key = run.console.readKey();
    // The scan code is read only if it is already waiting, so the print loop does not block here
    // as readWholeKey could.
    if (key == 0 && run.console.keyWaiting()) run.console.readKey();
    return key == kEscKey;
}

// File values can reach column 5893 (32767 / 5.56), but a plane has 1440. Past that, bandByte
// would read from the next plane.
void clampColumns(TavrinRun& run) {
    if (run.maxColumn > kStripColumns - 1) run.maxColumn = static_cast<int16_t>(kStripColumns - 1);
}

}  // namespace

void drawBandSegment(TavrinRun& run, int r1, int c1, int r2, int c2) {
    // Wraps instead of overflowing on a file of more than two thousand million lines.
    run.segmentCount = static_cast<int32_t>(static_cast<uint32_t>(run.segmentCount) + 1u);
    if (run.segmentCount % 12 == 0) {
        char count[16];
        std::snprintf(count, sizeof count, "%5ld", static_cast<long>(run.segmentCount));
        // Column 7 is just after the six characters of "Line: ".
        run.screen.gotoXY(7, 5);
        run.screen.write(count);
        run.console.refresh();
    }
    rasterSegment(run.band, r1, c1, r2, c2);
}

bool readPlotPass(TavrinRun& run) {
    ++run.passCount;
    clearBand(run.band);
    // Every pass starts with the pen at the paper's origin, which in strip rows is -stripOffset:
    // -720 for the third strip.
    run.penRow = static_cast<int16_t>(-run.stripOffset);
    run.penColumn = 0;

    plat::File file;
    bool ok = file.open(plat::resolvePath(run.fileName));
    std::string line;
    while (ok && !file.eof()) {
        if (!file.readLine(line, 255)) {
            ok = false;
            break;
        }
        const PlotRecord rec = parsePlotRecord(line);
        if (rec.kind == RecordKind::kSkip) continue;
        // Rows are relative to the strip: a first number of 4000 maps to dot 719, which with
        // stripOffset 360 is 359, the last row of the second strip.
        const int16_t row = static_cast<int16_t>(dotPosition(rec.first) - run.stripOffset);
        const int16_t column = dotPosition(rec.second);
        // Only in the first pass is the strip row also the paper row. Pen-up moves count towards
        // both limits too.
        if (run.stripOffset == 0 && row > run.maxRow) run.maxRow = row;
        if (column > run.maxColumn) run.maxColumn = column;
        // Lines wholly outside the strip are passed on as well; they are counted, and
        // rasterSegment sets only the dots inside.
        if (rec.kind == RecordKind::kPenDown) drawBandSegment(run, run.penRow, run.penColumn, row, column);
        run.penRow = row;
        run.penColumn = column;
    }
    if (file.isOpen()) file.close();
    if (ok) return true;

    showAtRow5(run, "Unable to read file");
    run.screen.newLine();
    run.failure = "Unable to read file " + run.fileName;
    return false;
}

PrintOutcome printPlotFile(TavrinRun& run) {
    run.printerError = false;
    if (!sendControl(run.printer, kReset, sizeof kReset)) return printerFailed(run);

    run.stripOffset = 0;
    run.maxRow = 0;
    run.maxColumn = 0;
    run.segmentCount = 0;
    showAtRow5(run, "Line: ");
    if (!readPlotPass(run)) return PrintOutcome::kUnreadable;

    clampColumns(run);
    showAtRow5(run, "<ESC> to stop printer");
    int k = 0;
    // n counts bands over the whole job from 1, while k is the band within the current strip, 0 to
    // 14.
    for (int n = 1;; ++n) {
        if (!sendBandHeader(run, run.maxColumn + 1)) return printerFailed(run);
        if (!sendBandColumns(run, k)) return printerFailed(run);
        // Checked only after a complete bit image, so the reset that runTavrin sends next is not
        // taken as graphics data. A stop counts as printed.
        if (stopRequested(run)) return PrintOutcome::kPrinted;
        if (!sendControl(run.printer, kFeedBand, sizeof kFeedBand)) return printerFailed(run);
        // n * 24 is the first row not yet printed: a maxRow of 23 ends after one band, 24 needs a
        // second.
        if (n * kBandRows > run.maxRow) return PrintOutcome::kPrinted;
        if (n % kBandsPerStrip == 0) {
            run.stripOffset = static_cast<int16_t>(run.stripOffset + kStripRows);
            run.segmentCount = 0;
            showAtRow5(run, "Line: ");
            if (!readPlotPass(run)) return PrintOutcome::kUnreadable;
            // Each pass raises maxColumn beyond the edge again if the file has wider columns, so
            // one clamp at the start would not last.
            clampColumns(run);
            showAtRow5(run, "<ESC> to stop printer");
            k = 0;
        } else {
            ++k;
        }
    }
}

int runTavrin(TavrinRun& run) {
    run.screen.clear();
    run.screen.gotoXY(37, 1);
    run.screen.write("TAVRIN");
    run.screen.newLine();
    run.screen.newLine();

    std::string name;
    if (run.argument) {
        name = *run.argument;
    } else {
        run.screen.write("File (no ext.): ");
        name = readNameLine(run);
    }
    // Leaves before anything is sent to the printer.
    if (name.empty()) return 0;

    run.fileName = name + ".PLT";
    run.screen.gotoXY(1, 5);
    run.screen.write("Hit any key to start printing ");
    // The start must come from a fresh key, not one typed ahead.
    discardKeys(run.console);
    readWholeKey(run.console);

    PrintOutcome outcome = printPlotFile(run);
    // The screen is not cleared, so the message from readPlotPass stays visible.
    if (outcome == PrintOutcome::kUnreadable) return 1;
    if (outcome == PrintOutcome::kPrinted) {
        // The reset and the flush at the end are checked too: a printer that fails only here
        // has still lost the drawing.
        bool ok = sendControl(run.printer, kReset, sizeof kReset);
        // close() stands first so that it runs even when the reset failed.
        ok = run.printer.printer->close() && ok;
        if (!ok) outcome = printerFailed(run);
    } else {
        run.printer.printer->close();
    }
    run.screen.clear();
    if (outcome == PrintOutcome::kPrinterError) {
        run.failure = "Printer error on " + run.printer.printer->destination();
        return 1;
    }
    return 0;
}

}  // namespace tav
