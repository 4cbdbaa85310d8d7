#include "plotprint/tavrin.h"

#include <algorithm>
#include <chrono>

#include "platform/files.h"
#include "platform/keycodes.h"
#include "plotprint/plot_reader.h"
#include "plotprint/plot_record.h"
#include "plotprint/strip_raster.h"

namespace tav {
namespace {

constexpr size_t kNameMax = 4096;  // a path's longest, past which no name opens a file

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

// Shows the typed name in its field from column `col` to the end of the row, with the
// cursor after it; a name longer than the field shows its last characters.
void showNameField(TavrinRun& run, const std::string& name, int col, int row) {
    const size_t room = static_cast<size_t>(plat::kTextCols - col);  // the cursor takes the last column
    const size_t from = name.size() > room ? name.size() - room : 0;
    run.screen.gotoXY(col, row);
    run.screen.write(name.substr(from));
    run.screen.clearToEol();
    run.screen.gotoXY(col + static_cast<int>(name.size() - from), row);
}

// Reads a name from the keyboard, echoed at the cursor: Backspace takes back a character,
// Esc clears the entry, Enter ends it. The whole line is the name, however long: one longer
// than a path can be is refused by the open, so it is never cut down to another file's name.
std::string readNameLine(TavrinRun& run) {
    const int col = run.screen.whereX(), row = run.screen.whereY();
    std::string name;
    for (;;) {
        uint8_t key = readWholeKey(run.console);
        if (key == plat::kEnter) break;
        if (key == plat::kBackspace) {
            if (name.empty()) continue;
            name.pop_back();
        } else if (key == plat::kEsc) {
            name.clear();
        } else if (key >= plat::kSpace && key != 127 && name.size() < kNameMax) {
            name.push_back(static_cast<char>(key));
        } else {
            continue;
        }
        showNameField(run, name, col, row);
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

// The band header and the three bytes of every column of band k, as the head takes them;
// false when the printer reports an I/O error.
bool sendBand(TavrinRun& run, int k) {
    const int columns = run.maxColumn + 1;
    uint8_t out[5 + 3 * kStripColumns];
    out[0] = 0x1B;
    out[1] = 0x2A;
    out[2] = 39;
    out[3] = static_cast<uint8_t>(columns % 256);
    out[4] = static_cast<uint8_t>(columns / 256);
    if (!queueControl(run.printer, out, 5)) return false;
    const uint8_t* top = &run.band.bytes[static_cast<size_t>(k) * kBandBytes];
    const uint8_t* middle = top + kPlaneBytes;
    const uint8_t* bottom = middle + kPlaneBytes;
    uint8_t* p = out + 5;
    for (int c = 0; c < columns; ++c) {
        p[0] = top[c];
        p[1] = middle[c];
        p[2] = bottom[c];
        p += 3;
    }
    return (sendGraphics(run.printer, out + 5, 3 * static_cast<size_t>(columns)) & plat::kPrinterIoError) == 0;
}

// Esc typed while bands go out stops the print; other keys are dropped.
bool stopRequested(TavrinRun& run) {
    if (!run.console.keyWaiting()) return false;
    uint8_t key = run.console.readKey();
    if (key == 0 && run.console.keyWaiting()) run.console.readKey();
    return key == plat::kEsc;
}

// The number in decimal, blanks before it to make at least `width` characters (at most 11).
std::string rightAligned(int32_t value, size_t width) {
    char text[12];
    char* p = text + sizeof text;
    uint32_t v = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (value < 0) *--p = '-';
    while (static_cast<size_t>(text + sizeof text - p) < width) *--p = ' ';
    return std::string(p, text + sizeof text);
}

// File values can reach column 5893 (32767 / 5.56), but a plane has 1440. Past that, bandByte
// would read from the next plane.
void clampColumns(TavrinRun& run) {
    if (run.maxColumn > kStripColumns - 1) run.maxColumn = static_cast<int16_t>(kStripColumns - 1);
}

void showCount(TavrinRun& run) {
    run.screen.gotoXY(7, 5);
    run.screen.write(rightAligned(run.segmentCount, 5));
    run.console.refresh();
}

// Draws the stored lines of the groups that reach into the strip. With `counting` the count
// goes up by each group as it would line by line, shown at every 12th.
void drawFromStore(TavrinRun& run, bool counting) {
    const LineStore& store = run.store;
    const int top = run.stripOffset, bottom = top + kStripRows - 1;
    const StoredLine* line = store.lines.data();
    size_t left = store.lines.size();
    for (const RowSpan& g : store.groups) {
        const size_t n = std::min<size_t>(left, kLinesPerGroup);
        if (g.bottom >= top && g.top <= bottom)
            for (size_t i = 0; i < n; ++i)
                rasterSegment(run.band, line[i].r1 - top, line[i].c1, line[i].r2 - top, line[i].c2);
        line += n;
        left -= n;
        if (!counting) continue;
        run.segmentCount += static_cast<int32_t>(n);
        if (n == kLinesPerGroup) showCount(run);
    }
}

void countLine(TavrinRun& run) {
    // Wraps instead of overflowing on a file of more than two thousand million lines.
    run.segmentCount = static_cast<int32_t>(static_cast<uint32_t>(run.segmentCount) + 1u);
    if (run.segmentCount % kLinesPerGroup == 0) showCount(run);
}

// One pen record of a parse, its row in dots from the top of the paper. While `storing`, a
// pen-down line is counted and kept, to be drawn from the store once the file is read; when
// the store is full, the lines it holds are drawn, it is given up, and the rest are drawn as
// they come.
void takeRecord(TavrinRun& run, int16_t paperRow, int16_t column, bool penDown, bool& storing) {
    const int16_t row = static_cast<int16_t>(paperRow - run.stripOffset);
    if (run.stripOffset == 0 && row > run.maxRow) run.maxRow = row;
    if (column > run.maxColumn) run.maxColumn = column;
    if (penDown && storing) {
        countLine(run);
        const auto fromRow = static_cast<int16_t>(run.penRow + run.stripOffset);
        if (!run.store.add({fromRow, run.penColumn, paperRow, column})) {
            drawFromStore(run, false);
            run.store.clear();
            storing = false;
            rasterSegment(run.band, run.penRow, run.penColumn, row, column);
        }
    } else if (penDown) {
        drawBandSegment(run, run.penRow, run.penColumn, row, column);
    }
    run.penRow = row;
    run.penColumn = column;
}

// Reads and parses the whole file, keeping its lines when there is room for them.
bool parsePass(TavrinRun& run, const std::string& path) {
    PlotReader& file = run.reader;
    LineStore& store = run.store;
    store.clear();
    if (!file.open(path)) return false;
    plat::FileStamp before, after;
    const bool stamped = file.stamp(before);
    const int64_t openedAt = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // A pen-down line takes at least 2 bytes of the file ("PD" and a line end, or the end).
    const long long size = file.size();
    store.start(size < 0 ? store.limit : static_cast<size_t>(size / 2 + 1));
    bool storing = true;
    PlotRecord rec;
    while (file.nextRecord(rec)) {
        const int16_t paperRow = dotPosition(rec.first);
        const int16_t column = dotPosition(rec.second);
        if (column > store.maxColumn) store.maxColumn = column;
        takeRecord(run, paperRow, column, rec.kind == RecordKind::kPenDown, storing);
    }
    const bool ok = !file.failed();
    if (ok && storing) {
        drawFromStore(run, false);
        store.valid = true;
        store.digest = file.digest();
        store.length = file.bytesRead();
        store.stampTrusted = stamped && file.stamp(after) && after == before &&
                             openedAt - before.modified >= kSettledNanoseconds;
        if (store.stampTrusted) store.stamp = before;
    } else {
        store.clear();
    }
    file.close();
    return ok;
}

// Whether the file still holds the bytes the store was taken from, by its trusted stamp or
// else by reading it again; false (as a failed read) when it cannot be opened or read.
bool storeStillHolds(TavrinRun& run, const std::string& path, bool& same) {
    PlotReader& file = run.reader;
    same = false;
    if (!file.open(path)) return false;
    plat::FileStamp now;
    if (run.store.stampTrusted && file.stamp(now) && now == run.store.stamp) {
        same = true;
        file.close();
        return true;
    }
    const bool ok = file.readToEnd();
    same = ok && file.digest() == run.store.digest && file.bytesRead() == run.store.length;
    file.close();
    return ok;
}

// A pass drawn from the store, counted as it would be read.
void replayPass(TavrinRun& run) {
    drawFromStore(run, true);
    if (run.store.maxColumn > run.maxColumn) run.maxColumn = run.store.maxColumn;
}

std::string counted(int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "Printed 120 lines in 45 bands to printer.prn", or after Esc "Printed 3 of 45 bands of 120
// lines to printer.prn, stopped with Esc".
std::string printSummary(const TavrinRun& run) {
    const int bands = run.maxRow / kBandRows + 1;
    const std::string lines = counted(run.linesInFile, "line", "lines");
    const std::string to = " to " + run.printer.printer->destination();
    if (run.stopped)
        return "Printed " + std::to_string(run.bandsSent) + " of " + counted(bands, "band", "bands") + " of " +
               lines + to + ", stopped with Esc";
    return "Printed " + lines + " in " + counted(run.bandsSent, "band", "bands") + to;
}

}  // namespace

void drawBandSegment(TavrinRun& run, int r1, int c1, int r2, int c2) {
    countLine(run);
    rasterSegment(run.band, r1, c1, r2, c2);
}

bool readPlotPass(TavrinRun& run) {
    ++run.passCount;
    clearBand(run.band);
    run.penRow = static_cast<int16_t>(-run.stripOffset);
    run.penColumn = 0;

    const std::string path = plat::resolvePath(run.fileName);
    bool ok = true, same = false;
    if (run.store.valid) ok = storeStillHolds(run, path, same);
    if (ok && same) {
        ++run.passesFromStore;
        replayPass(run);
    } else if (ok) {
        ok = parsePass(run, path);
    }
    if (ok) return true;

    run.store.clear();
    showAtRow5(run, "Unable to read file");
    run.screen.newLine();
    run.failure = "Unable to read file " + run.fileName;
    return false;
}

PrintOutcome printPlotFile(TavrinRun& run) {
    run.printerError = false;
    run.console.present();  // the start prompt, still up while the printer takes the reset
    if (!sendControl(run.printer, kReset, sizeof kReset)) return printerFailed(run);

    run.stripOffset = 0;
    run.maxRow = 0;
    run.maxColumn = 0;
    run.segmentCount = 0;
    run.bandsSent = 0;
    run.stopped = false;
    showAtRow5(run, "Line: ");
    if (!readPlotPass(run)) return PrintOutcome::kUnreadable;
    run.linesInFile = run.segmentCount;

    clampColumns(run);
    showAtRow5(run, "<ESC> to stop printer");
    int k = 0;
    for (int n = 1;; ++n) {
        run.console.present();  // the screen as it is now, before the printer may hold us up
        if (!sendBand(run, k)) return printerFailed(run);
        ++run.bandsSent;
        if (stopRequested(run)) {
            run.stopped = true;
            return PrintOutcome::kPrinted;
        }
        if (!queueControl(run.printer, kFeedBand, sizeof kFeedBand)) return printerFailed(run);
        if (n * kBandRows > run.maxRow) return PrintOutcome::kPrinted;
        if (n % kBandsPerStrip == 0) {
            run.stripOffset = static_cast<int16_t>(run.stripOffset + kStripRows);
            run.segmentCount = 0;
            showAtRow5(run, "Line: ");
            if (!readPlotPass(run)) return PrintOutcome::kUnreadable;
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
    if (name.empty()) return 0;

    run.fileName = name + ".PLT";
    run.printer.printer->setJobTitle("TAVRIN " + run.fileName);
    run.screen.gotoXY(1, 5);
    run.screen.write("Hit any key to start printing ");
    discardKeys(run.console);
    readWholeKey(run.console);

    PrintOutcome outcome = printPlotFile(run);
    if (outcome == PrintOutcome::kUnreadable) return 1;
    if (outcome == PrintOutcome::kPrinted) {
        // The reset and the flush at the end are checked too: a printer that fails only here
        // has still lost the drawing.
        run.console.present();
        bool ok = sendControl(run.printer, kReset, sizeof kReset);
        ok = run.printer.printer->close() && ok;
        if (!ok) outcome = printerFailed(run);
    } else {
        run.printer.printer->close();
    }
    run.screen.clear();
    const plat::Printer& printer = *run.printer.printer;
    if (outcome == PrintOutcome::kPrinted) run.summary = printSummary(run);
    if (outcome == PrintOutcome::kPrinterError) {
        run.failure = "Printer error on " + printer.destination();
        if (!printer.pageFailure().empty()) run.failure += ": " + printer.pageFailure();
        return 1;
    }
    // A print server's job stays on the screen the program leaves.
    if (!printer.jobId().empty()) run.screen.write("Printing as job " + printer.jobId());
    return 0;
}

}  // namespace tav
