#include "platform/pages/printed_sheets.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "platform/snapshot.h"

namespace plat {
namespace {

constexpr double kPointsPerTick = 72.0 / kTicksPerInch;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The runs that reach the stretch [top, bottom) of the print, ink black, in ticks: the
// caller has set the scale and the origin.
void strokeRuns(cairo_t* cr, const PrintedPaper& paper, int64_t top, int64_t bottom) {
    const double width = paper.dotDiameter * kTicksPerInch;
    const int64_t reach = static_cast<int64_t>(std::ceil(width / 2)) + 1;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Runs start in order down the paper; a column run may reach down from a sheet above.
    bool any = false;
    for (const DotRun& r : paper.runs) {
        if (r.y0 >= bottom + reach) break;
        if (r.y1 < top - reach) continue;
        cairo_move_to(cr, r.x0, static_cast<double>(r.y0 - top));
        cairo_line_to(cr, r.x1, static_cast<double>(r.y1 - top));
        any = true;
    }
    if (any) cairo_stroke(cr);
}

void paintWhite(cairo_t* cr) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_restore(cr);
}

bool finished(cairo_t* cr, cairo_surface_t* surface, std::string& error) {
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    if (status != CAIRO_STATUS_SUCCESS) error = std::string("cairo: ") + cairo_status_to_string(status);
    return status == CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool printedPdf(const PrintedPaper& paper, const SheetLayout& layout, std::string& out, std::string& error) {
    std::string bytes;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(appendBytes, &bytes, layout.widthPoints, layout.heightPoints);
    cairo_t* cr = cairo_create(surface);
    for (int k = 0; k < layout.sheets; ++k) {
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, layout.widthPoints, layout.heightPoints);
        cairo_clip(cr);
        cairo_translate(cr, layout.leftPoints, 0);
        cairo_scale(cr, kPointsPerTick, kPointsPerTick);
        const int64_t top = static_cast<int64_t>(k) * layout.sheetTicks;
        strokeRuns(cr, paper, top, top + layout.sheetTicks);
        cairo_restore(cr);
        cairo_show_page(cr);
    }
    cairo_surface_finish(surface);
    const bool ok = finished(cr, surface, error);
    cairo_surface_destroy(surface);
    if (ok) out = std::move(bytes);
    return ok;
}

bool printedPng(const PrintedPaper& paper, const SheetLayout& layout, int sheet, double dpi, std::string& out,
                std::string& error) {
    const int w = std::max(1, static_cast<int>(std::lround(layout.widthPoints / 72 * dpi)));
    const int h = std::max(1, static_cast<int>(std::lround(layout.heightPoints / 72 * dpi)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    paintWhite(cr);
    cairo_scale(cr, dpi / 72, dpi / 72);
    cairo_translate(cr, layout.leftPoints, 0);
    cairo_scale(cr, kPointsPerTick, kPointsPerTick);
    const int64_t top = static_cast<int64_t>(sheet) * layout.sheetTicks;
    strokeRuns(cr, paper, top, top + layout.sheetTicks);
    bool ok = finished(cr, surface, error);
    std::string bytes;
    if (ok && cairo_surface_write_to_png_stream(surface, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS) {
        error = "cairo: cannot encode the PNG picture";
        ok = false;
    }
    cairo_surface_destroy(surface);
    if (ok) out = std::move(bytes);
    return ok;
}

bool writePrintPreview(PrintReader& reader, const std::string& path) {
    const PrintedPaper paper = printedPaper(reader);
    const int pitch = kTicksPerInch / (reader.model() == PrinterModel::k24Pin ? 180 : 120);
    const int w = kLineTicks / pitch;
    const int64_t rows = (paper.length + pitch - 1) / pitch;
    if (rows > 32767) return false;  // cairo's largest image
    const int h = std::max(1, static_cast<int>(rows));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    paintWhite(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Pixel (c, r) is the dot pitch's square whose centre is dot position (c, r).
    cairo_scale(cr, 1.0 / pitch, 1.0 / pitch);
    cairo_translate(cr, pitch / 2.0, pitch / 2.0);
    strokeRuns(cr, paper, 0, paper.length + 1);
    std::string error;
    bool ok = finished(cr, surface, error);
    if (ok) {
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
            std::copy(row, row + w, pixels.begin() + static_cast<ptrdiff_t>(y) * w);
        }
        for (uint32_t& p : pixels) p &= 0xFFFFFFu;
        ok = writePng(path, pixels, w, h);
    }
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace plat
