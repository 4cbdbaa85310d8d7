// The editor's printer as the two channels of an 8-pin printer, and the preview of what it
// prints: each byte sent is also decoded into a page, which is written as a picture.
#pragma once
#include <cstddef>
#include <cstdint>

#include "editor/plot/bandprint.h"
#include "platform/console.h"
#include "platform/printed_page.h"
#include "platform/printer.h"

namespace zx {
struct Editor;

// A slow or stuck destination holds the program up in a send for as long as it takes, so
// the console presents the screen before each: the window shows the print's state, not an
// older picture. A control sequence goes out at once with the graphics bytes collected
// before it; the graphics bytes between two sequences come while the screen stays as it is.
class PrinterChannels : public DotMatrixPrinter {
public:
    PrinterChannels(plat::Printer& printer, plat::Console& console, plat::PrintReader* preview)
        : printer_(printer), console_(console), preview_(preview) {}
    bool control(const uint8_t* data, size_t size) override;
    uint8_t graphics(uint8_t byte) override;
    // Sends the rest and closes the printer (plat::Printer::close), the screen presented first.
    bool finish();

private:
    plat::Printer& printer_;
    plat::Console& console_;
    plat::PrintReader* preview_;  // null: no preview
};

// The printer of plotDevice 1 to 3: for the preview and the pages of a page destination.
plat::PrinterModel printerModel(int plotDevice);

// The file of the n-th preview of a run: the --preview name itself while a run has printed
// once, "NAME-n.png" for every print once it prints more than once.
std::string previewFileName(const std::string& preview, int n);

// The file for the page of the print just made; the first one is renamed to its numbered
// name when a second print comes.
std::string nextPreviewFile(Editor& ed);

}  // namespace zx
