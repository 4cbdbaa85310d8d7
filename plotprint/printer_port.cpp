/*
 * Passes bytes to the preview decoder, if there is one, and then to the printer.
 */
#include "plotprint/printer_port.h"

namespace tav {

bool sendControl(PrinterPort& port, const void* data, size_t size) {
    // Decoding comes first, so the preview includes bytes whose write then fails.
    if (port.preview != nullptr) decodeBytes(*port.preview, data, size);
    return port.printer->write(data, size);
}

uint8_t sendGraphicsByte(PrinterPort& port, uint8_t byte) {
    if (port.preview != nullptr) decodeByte(*port.preview, byte);
    return port.printer->printByte(byte);
}

}  // namespace tav
