// The dot-matrix print: the printer's set-up, the strips and the two passes of every band.
#include "editor/plot/bandprint.h"

#include <string>
#include <vector>

#include "editor/plot/raster.h"

namespace zx {

namespace {

constexpr uint8_t kEsc = 0x1B;

bool send(DotMatrixPrinter& p, std::initializer_list<uint8_t> bytes) {
    return p.control(bytes.begin(), bytes.size());
}

// One pass: ESC L nL nH and the band's columns 0 to widthDots, the status tested after each;
// only the pins of mask print.
bool sendPass(DotMatrixPrinter& p, const PlotSetup& s, const std::vector<uint8_t>& rows, int band,
              uint8_t mask) {
    const int n = s.widthDots + 1;
    if (!send(p, {kEsc, 'L', static_cast<uint8_t>(n % 256), static_cast<uint8_t>(n / 256)})) return false;
    const uint8_t* bytes = rows.data() + static_cast<size_t>(band) * kBandBytes;
    for (int c = 0; c < n; ++c)
        if (p.graphics(bytes[c] & mask) & kPrinterStatusError) return false;
    return true;
}

// The pins of one pass of the band from paper row first that print rows up to lengthRows:
// the even pass holds rows first, first + 2, ... from the top pin down, the odd pass the
// rows between. All eight but in the last band.
uint8_t passMask(int first, int lengthRows, bool odd) {
    uint8_t mask = 0;
    for (int pin = 0; pin < 8; ++pin)
        if (first + 2 * pin + (odd ? 1 : 0) <= lengthRows) mask = static_cast<uint8_t>(mask | (0x80 >> pin));
    return mask;
}

void walkStrip(const PlotScene& scene, PlotSetup& s, PlotMonitor* monitor) {
    if (monitor != nullptr) monitor->walkStarting();
    RasterOutput raster;
    walkDrawing(scene, s, raster, monitor);
    if (monitor != nullptr) monitor->walkEnded();
}

}  // namespace

PrintEnd printBands(const PlotScene& scene, PlotSetup& s, DotMatrixPrinter& p, int distanceAcross,
                    int distanceDown, PlotMonitor* monitor) {
    if (!send(p, {kEsc, '@'})) return PrintEnd::kPrinterError;
    std::string margin(1, static_cast<char>(kEsc));
    margin += s.marginCommand;
    margin.push_back(static_cast<char>(10 * distanceAcross));
    margin += s.marginTail;
    if (!p.control(reinterpret_cast<const uint8_t*>(margin.data()), margin.size()))
        return PrintEnd::kPrinterError;
    for (int i = 0; i < 6 * distanceDown; ++i)
        if (!send(p, {0x0D, 0x0A})) return PrintEnd::kPrinterError;

    s.stripOffset = 0;
    s.segmentCount = 0;
    walkStrip(scene, s, monitor);
    auto stop = [monitor] { return monitor != nullptr && monitor->stopRequested(); };
    for (int band = 1, b = 0;; ++band) {
        // The last band's rows beyond lengthRows lie outside the area: they print blank.
        const int first = 16 * (band - 1);
        if (!sendPass(p, s, s.evenRows, b, passMask(first, s.lengthRows, false))) return PrintEnd::kPrinterError;
        if (stop()) return PrintEnd::kStopped;
        if (!send(p, {kEsc, 'J', 1, 0x0D})) return PrintEnd::kPrinterError;
        if (!sendPass(p, s, s.oddRows, b, passMask(first, s.lengthRows, true))) return PrintEnd::kPrinterError;
        if (stop()) return PrintEnd::kStopped;
        if (!send(p, {kEsc, 'J', s.bandFeed, 0x0D})) return PrintEnd::kPrinterError;
        if (band * 16 > s.lengthRows) {
            if (!send(p, {kEsc, '@', 0x0D, 0x0A})) return PrintEnd::kPrinterError;
            return PrintEnd::kFinished;
        }
        if (band % kStripBands == 0) {
            s.stripOffset = static_cast<int16_t>(s.stripOffset + kStripRows);
            s.segmentCount = 0;
            b = 0;
            walkStrip(scene, s, monitor);
        } else {
            ++b;
        }
    }
}

}  // namespace zx
