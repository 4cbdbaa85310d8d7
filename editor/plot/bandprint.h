// Bit-image printing on an 8-pin Epson or IBM printer: the drawing in bands of 16 rows, each
// in two passes of the head (even rows, a feed of one unit, odd rows), rasterised in strips
// of 27 bands with one walk of the Drawing for each strip.
#pragma once
#include <cstddef>
#include <cstdint>

#include "editor/plot/plotsetup.h"
#include "editor/plot/walk.h"

namespace zx {

// The two channels of the printer: the device for escape sequences and line ends, and the
// byte-wise service for graphics bytes, whose status has bit 3 set on an I/O error.
class DotMatrixPrinter {
public:
    virtual ~DotMatrixPrinter() = default;
    virtual bool control(const uint8_t* data, size_t size) = 0;  // false when the write failed
    virtual uint8_t graphics(uint8_t byte) = 0;
};

constexpr uint8_t kPrinterStatusError = 0x08;

enum class PrintEnd { kFinished, kStopped, kPrinterError };

// Resets the printer, sends the margin (10 characters an inch of distanceAcross) and six
// line ends an inch of distanceDown, then the bands from row 0 to lengthRows; ends with a
// reset. Asks the monitor for a stop after each pass: a stop sends nothing more. Returns at
// the first failed write or error status.
PrintEnd printBands(const PlotScene& scene, PlotSetup& s, DotMatrixPrinter& printer, int distanceAcross,
                    int distanceDown, PlotMonitor* monitor);

}  // namespace zx
