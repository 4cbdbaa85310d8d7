// The two printer channels TAVRIN writes to, with an optional copy of every byte into the
// page preview, so that the preview shows exactly the stream the printer gets.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/printer.h"
#include "plotprint/page_decoder.h"

namespace tav {

struct PrinterPort {
    plat::Printer* printer = nullptr;
    PageDecoder* preview = nullptr;  // null: no preview
};

// The device channel (escape sequences and line ends): false when the write failed.
bool sendControl(PrinterPort& port, const void* data, size_t size);
// The byte channel for graphics: the printer's status byte (plat::kPrinterIoError on failure).
uint8_t sendGraphicsByte(PrinterPort& port, uint8_t byte);

}  // namespace tav
