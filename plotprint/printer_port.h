// The two printer channels TAVRIN writes to, with an optional copy of every byte into the
// page preview, so that the preview shows exactly the stream the printer gets.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/printed_page.h"
#include "platform/printer.h"

namespace tav {

struct PrinterPort {
    plat::Printer* printer = nullptr;
    plat::PrintReader* preview = nullptr;  // null: no preview
};

// The device channel (escape sequences and line ends), sent at once with whatever graphics
// bytes are waiting: false when the write failed.
bool sendControl(PrinterPort& port, const void* data, size_t size);
// Device channel bytes that go behind the graphics bytes and are sent with them (both
// channels reach one destination here), so that a band's header and paper feed cost no
// write of their own. False when the printer has failed, now or at an earlier send.
bool queueControl(PrinterPort& port, const void* data, size_t size);
// The byte channel for graphics, a run of bytes at once: the printer's status after the
// last of them (plat::kPrinterIoError on failure).
uint8_t sendGraphics(PrinterPort& port, const void* data, size_t size);

}  // namespace tav
