// PrintDotMatrix: where on the paper the drawing starts, then the print on the PLOT screen.
#include <string>

#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/status.h"
#include "editor/plot/bandprint.h"
#include "editor/plot/plot.h"
#include "editor/plot/plotscreen.h"
#include "editor/plot/printerchannels.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/printable_name.h"
#include "platform/printed_preview.h"

namespace zx {

namespace {

constexpr int kDistanceField = 6;
constexpr double kPaperInches = 8;
constexpr long kMaxDistanceDown = 10;

// A whole number of inches up to limit; text that is no whole number counts as 0. False
// when the user left with Esc.
bool askDistance(Editor& ed, int row, const char* prompt, double limit, long& distance) {
    for (;;) {
        clearRowFrom(ed, 1, row);
        ed.text.write(prompt);
        std::string answer;
        editTextOnTextScreen(ed, answer, kDistanceField);
        if (ed.escFlag) return false;
        long v = 0;
        if (!plat::readWhole(answer, v)) v = 0;
        if (v >= 0 && static_cast<double>(v) <= limit) {
            distance = v;
            return true;
        }
    }
}

}  // namespace

void printDotMatrix(Editor& ed, PlotSetup& s) {
    long across = 0, down = 0;
    if (!askDistance(ed, 9, "Enter distance across to start (in.): ", kPaperInches - s.widthInches, across))
        return;
    if (!askDistance(ed, 11, "Enter distance down to start (in.): ", kMaxDistanceDown, down)) return;
    writeAt(ed, 1, kProgressRow, "Hit any key to start   <ESC> to exit ");
    if (waitForKey(ed) == kEsc) return;

    const int device = ed.settings.plotDevice;
    ed.printer.setModel(printerModel(device));
    ed.printer.setJobTitle("ZELTORIX " +
                           (ed.settings.drawingName.empty() ? std::string("PLOT") : ed.settings.drawingName));
    plat::PrintReader page(printerModel(device));
    const bool preview = !ed.previewFile.empty();
    PrinterChannels channels(ed.printer, ed.console, preview || ed.printed ? &page : nullptr);
    ScreenMonitor monitor(ed, "Line: ", true);
    const PlotScene scene{ed.drawing, ed.library, ed.font};
    const PrintEnd end = printBands(scene, s, channels, static_cast<int>(across), static_cast<int>(down),
                                    &monitor);
    // Everything goes out now, so a print command starts printing; a failure there is a
    // printer error too. Closing also clears the failure for the next print.
    const bool sent = channels.finish();
    if (preview) {
        const std::string file = nextPreviewFile(ed);
        if (!plat::writePrintPreview(page, file))
            plat::writeMessageLine(plat::Stream::kError,
                                   "zeltorix: cannot write the preview " + plat::printableName(file));
    }
    if (ed.printed) ed.printed(page);

    if (end == PrintEnd::kPrinterError || !sent) {
        if (!sent && !ed.printer.pageFailure().empty())
            plat::writeMessageLine(
                plat::Stream::kError,
                "zeltorix: printer error on " + ed.printer.destination() + ": " + ed.printer.pageFailure());
        clearRowFrom(ed, 1, kProgressRow);
        ed.text.write("Printer error.  Hit any key ");
        waitForKey(ed);
    } else if (!ed.printer.jobId().empty()) {
        // A print server took the pages: its job, as a printer message on the PLOT screen.
        plat::writeMessageLine(plat::Stream::kError, "zeltorix: printing as job " + ed.printer.jobId());
        clearRowFrom(ed, 1, kProgressRow);
        ed.text.write("Printing as job " + ed.printer.jobId() + ".  Hit any key ");
        waitForKey(ed);
    }
}

}  // namespace zx
