/*
 * Draws the dots a PrintReader has collected into one white-backed picture, then divides that
 * picture's rows among sheets of paper. Tick positions become pixels through a whole-number pitch,
 * which rendering and sheet cutting both take from previewDotsPerInch. The sheet step needs the
 * height that rendering returned, and the sheet writer needs the same pixels and width.
 */
#include "platform/printed_preview.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/snapshot.h"

namespace plat {

// Each value must divide 2160 exactly, as the pitch is an integer quotient: 12 ticks at 180, 18 at
// 120.
int previewDotsPerInch(PrinterModel model) { return model == PrinterModel::k24Pin ? 180 : 120; }

void renderPrintPreview(PrintReader& reader, std::vector<uint32_t>& pixels, int& width, int& height) {
    const int pitch = kTicksPerInch / previewDotsPerInch(reader.model());
    width = kLineTicks / pitch;
    // Rounds up so a partial last row is kept: at pitch 18, 19 ticks give 2 rows.
    height = static_cast<int>(std::max<int64_t>(1, (reader.paperLength() + pitch - 1) / pitch));
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFFFFFFu);
    // Pixel (c, r) stands for the place (c, r) pitches from the top left corner.
    const double radius = printHead(reader.model()).dotDiameter * kTicksPerInch / 2;
    const int reach = static_cast<int>(std::ceil(radius / pitch));
    for (const PrintedDot& d : reader.dots()) {
        // Nearest pixel to the dot's centre: at pitch 18, x = 26 gives column 1 and x = 27 column
        // 2.
        const int64_t row = (d.y + pitch / 2) / pitch, column = (d.x + pitch / 2) / pitch;
        for (int64_t r = row - reach; r <= row + reach; ++r) {
            if (r < 0 || r >= height) continue;
            for (int64_t c = column - reach; c <= column + reach; ++c) {
                // Without this, column -1 would index the last pixel of the row above.
                if (c < 0 || c >= width) continue;
                const double dx = static_cast<double>(c * pitch - d.x),
                             dy = static_cast<double>(r * pitch - d.y);
                // An 8-pin dot's radius is about 14.5 ticks, so one centred on a pixel leaves its
                // neighbours 18 ticks away white, while one midway blackens both.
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

PreviewSheets previewSheets(PrinterModel model, int64_t paperTicks, int height, PaperKind kind) {
    PreviewSheets out;
    out.layout = layOutSheets(kind, paperTicks);
    out.dotsPerInch = previewDotsPerInch(model);
    const int64_t pitch = kTicksPerInch / out.dotsPerInch;
    // Row r stands for the place r pitches down: sheet k takes the rows from the first place
    // at or below k * sheetTicks to the last above the next sheet's top.
    auto firstRowFrom = [&](int64_t ticks) {
        // Rounds up, capped at the picture's end: at pitch 18, 100 ticks give row 6, at 108.
        return static_cast<int>(std::min<int64_t>(height, (ticks + pitch - 1) / pitch));
    };
    for (int k = 0; k < out.layout.sheets; ++k) {
        const int64_t top = static_cast<int64_t>(k) * out.layout.sheetTicks;
        PreviewSheet sheet;
        sheet.firstRow = firstRowFrom(top);
        // Ending where the next sheet begins, by the same rounding, leaves no row lost or
        // repeated.
        sheet.rows = firstRowFrom(top + out.layout.sheetTicks) - sheet.firstRow;
        sheet.topInches = static_cast<double>(sheet.firstRow * pitch - top) / kTicksPerInch;
        out.sheets.push_back(sheet);
    }
    return out;
}

bool writePreviewSheet(const std::vector<uint32_t>& pixels, int width, const PreviewSheet& sheet,
                       const std::string& path) {
    // Negative values are rejected before the casts, which would turn them into huge sizes.
    if (width <= 0 || sheet.firstRow < 0 || sheet.rows < 0 ||
        static_cast<size_t>(sheet.firstRow + sheet.rows) * static_cast<size_t>(width) > pixels.size())
        return false;
    if (sheet.rows == 0)
        return writePng(path, std::vector<uint32_t>(static_cast<size_t>(width), 0xFFFFFFu), width, 1);
    const auto from = pixels.begin() + static_cast<std::ptrdiff_t>(sheet.firstRow) * width;
    const std::vector<uint32_t> rows(from, from + static_cast<std::ptrdiff_t>(sheet.rows) * width);
    return writePng(path, rows, width, sheet.rows);
}

}  // namespace plat
