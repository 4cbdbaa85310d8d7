#include "platform/printed_preview.h"

#include <algorithm>
#include <cmath>

#include "platform/snapshot.h"

namespace plat {

void renderPrintPreview(PrintReader& reader, std::vector<uint32_t>& pixels, int& width, int& height) {
    const int pitch = kTicksPerInch / (reader.model() == PrinterModel::k24Pin ? 180 : 120);
    width = kLineTicks / pitch;
    height = static_cast<int>(std::max<int64_t>(1, (reader.paperLength() + pitch - 1) / pitch));
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFFFFFFu);
    // Pixel (c, r) stands for the place (c, r) pitches from the top left corner.
    const double radius = printHead(reader.model()).dotDiameter * kTicksPerInch / 2;
    const int reach = static_cast<int>(std::ceil(radius / pitch));
    for (const PrintedDot& d : reader.dots()) {
        const int64_t row = (d.y + pitch / 2) / pitch, column = (d.x + pitch / 2) / pitch;
        for (int64_t r = row - reach; r <= row + reach; ++r) {
            if (r < 0 || r >= height) continue;
            for (int64_t c = column - reach; c <= column + reach; ++c) {
                if (c < 0 || c >= width) continue;
                const double dx = static_cast<double>(c * pitch - d.x), dy = static_cast<double>(r * pitch - d.y);
                if (dx * dx + dy * dy <= radius * radius) pixels[static_cast<size_t>(r * width + c)] = 0;
            }
        }
    }
}

bool writePrintPreview(PrintReader& reader, const std::string& path) {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    renderPrintPreview(reader, pixels, width, height);
    return writePng(path, pixels, width, height);
}

}  // namespace plat
