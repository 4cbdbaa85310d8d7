// The editor's printer as the two channels of an 8-pin printer, and the preview of what it
// prints: each byte sent is also decoded into a page, which is written as a picture.
#pragma once
#include <cstddef>
#include <cstdint>

#include "editor/plot/bandprint.h"
#include "platform/page_decoder.h"
#include "platform/printer.h"

namespace zx {
struct Editor;

class PrinterChannels : public DotMatrixPrinter {
public:
    PrinterChannels(plat::Printer& printer, plat::PageDecoder* preview) : printer_(printer), preview_(preview) {}
    bool control(const uint8_t* data, size_t size) override;
    uint8_t graphics(uint8_t byte) override;

private:
    plat::Printer& printer_;
    plat::PageDecoder* preview_;  // null: no preview
};

// The page the printer of plotDevice 1 to 3 prints: its feed counts 1/144 inch (Epson 144)
// or 1/216 inch (Epson 216, IBM).
const plat::PageFormat& previewFormat(int plotDevice);

// The file of the n-th preview of a run: the --preview name itself while a run has printed
// once, "NAME-n.png" for every print once it prints more than once.
std::string previewFileName(const std::string& preview, int n);

// The file for the page of the print just made; the first one is renamed to its numbered
// name when a second print comes.
std::string nextPreviewFile(Editor& ed);

}  // namespace zx
