/*
 * Copies printer bytes to the preview, if there is one, before the printer gets them, so the
 * preview has them even when the write fails.
 */
#include "plotprint/printer_port.h"

namespace tav {

bool sendControl(PrinterPort& port, const void* data, size_t size) {
    if (port.preview != nullptr) port.preview->take(data, size);
    return port.printer->write(data, size);
}

// Just the error bit counts; other status bits still give true.
bool queueControl(PrinterPort& port, const void* data, size_t size) {
    return (sendGraphics(port, data, size) & plat::kPrinterIoError) == 0;
}

uint8_t sendGraphics(PrinterPort& port, const void* data, size_t size) {
    if (port.preview != nullptr) port.preview->take(data, size);
    return port.printer->printBytes(data, size);
}

}  // namespace tav
