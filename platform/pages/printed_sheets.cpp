/*
 * Draws the runs of a PrintedPaper as black strokes, either all sheets into one PDF or one sheet
 * into a PNG. Both ways set up coordinates in ticks with column 0 at the left margin, let
 * strokeRuns draw the stretch a sheet shows, and take cairo's verdict from finished(). The
 * caller's out changes only on success.
 */
#include "platform/pages/printed_sheets.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace plat {
namespace {

// A tick is 1/2160 inch, so 30 ticks make a point.
constexpr double kPointsPerTick = 72.0 / kTicksPerInch;

// The closure is the std::string that collects the output; cairo hands the data over in pieces, in
// order.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The runs that reach the stretch [top, bottom) of the print, ink black, in ticks: the
// caller has set the scale and the origin.
void strokeRuns(cairo_t* cr, const PrintedPaper& paper, int64_t top, int64_t bottom) {
    // dotDiameter is in inches: 0.34 mm becomes about 28.9 ticks, and the reach below 16, so a dot
    // centred just off the sheet still leaves its edge on it.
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

// A new image surface is black, so black ink would not show without this.
void paintWhite(cairo_t* cr) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Destroys cr but leaves the surface to the caller. The context's status is read first, since it
// is gone after the destroy.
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
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendBytes, &bytes, layout.widthPoints,
                                                                   layout.heightPoints);
    cairo_t* cr = cairo_create(surface);
    for (int k = 0; k < layout.sheets; ++k) {
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, layout.widthPoints, layout.heightPoints);
        cairo_clip(cr);
        cairo_translate(cr, layout.leftPoints, 0);
        cairo_scale(cr, kPointsPerTick, kPointsPerTick);
        const int64_t top = static_cast<int64_t>(k) * layout.sheetTicks;
        strokeRuns(cr, paper, top, top + layout.sheetTicks);
        // Undoes scale, shift and clip; otherwise the next sheet's would be added to this one's.
        cairo_restore(cr);
        cairo_show_page(cr);
    }
    // Finishing writes the rest of the PDF through appendBytes, so bytes is complete, and a late
    // error visible, only after it.
    cairo_surface_finish(surface);
    const bool ok = finished(cr, surface, error);
    cairo_surface_destroy(surface);
    if (ok) out = std::move(bytes);
    return ok;
}

bool printedPng(const PrintedPaper& paper, const SheetLayout& layout, int sheet, double dpi, std::string& out,
                std::string& error) {
    // Letter at 100 dpi gives 850 by 1100 pixels.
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

}  // namespace plat
