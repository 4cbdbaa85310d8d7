// One cairo drawing routine for the three picture formats; the bytes are collected in memory
// so that the caller writes the file whole. cairo writes SVG and PDF; a PNG is cairo's image
// encoded by libpng (see pngencode.h).
#include "cli/picture.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "cli/pngencode.h"

namespace cli {

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

double channel(uint32_t rgb, int shift) { return ((rgb >> shift) & 255) / 255.0; }

bool isGrey(uint32_t rgb) { return ((rgb >> 16) & 255) == ((rgb >> 8) & 255) && ((rgb >> 8) & 255) == (rgb & 255); }

// A PNG of two greys is drawn in one channel and written as a greyscale PNG: a third of the
// bytes to compress. The channel's value is the grey.
bool oneChannel(const PictureSpec& spec) {
    return spec.format == PictureFormat::kPng && isGrey(spec.foreground) && isGrey(spec.background);
}

void setColour(cairo_t* cr, uint32_t rgb, bool grey) {
    if (grey)
        cairo_set_source_rgba(cr, 0, 0, 0, channel(rgb, 0));
    else
        cairo_set_source_rgb(cr, channel(rgb, 16), channel(rgb, 8), channel(rgb, 0));
}

void draw(cairo_t* cr, const PictureSpec& spec, const std::vector<PictureSegment>& segments, bool grey) {
    // In one channel the lines are set with SOURCE: where a line covers part of a pixel the
    // pixel lies between the two greys, where OVER would only add. (SVG and PDF keep OVER,
    // which they draw as vectors; SOURCE would turn them into images.)
    if (grey) cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    setColour(cr, spec.background, grey);
    cairo_rectangle(cr, 0, 0, spec.widthPoints, spec.heightPoints);
    cairo_fill(cr);
    setColour(cr, spec.foreground, grey);
    cairo_set_line_width(cr, spec.lineWidthPoints);
    // Round ends, so that a segment of no length (a dot on paper) shows as a dot here too.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // On an image each segment is stroked alone: one path of thousands of crossing segments
    // costs cairo's stroker more than the segments one by one. SVG and PDF keep one path.
    const bool raster = spec.format == PictureFormat::kPng;
    for (const PictureSegment& s : segments) {
        cairo_move_to(cr, s.x1, s.y1);
        cairo_line_to(cr, s.x2, s.y2);
        if (raster) cairo_stroke(cr);
    }
    cairo_stroke(cr);
}

}  // namespace

void pngSize(const PictureSpec& spec, int& width, int& height) {
    // Held within an int before the conversion: a larger size is refused by its caller.
    const auto pixels = [](double n) { return static_cast<int>(std::lround(std::clamp(n, 1.0, 2e9))); };
    width = pixels(spec.widthPoints / 72.0 * spec.dpi);
    height = pixels(spec.heightPoints / 72.0 * spec.dpi);
}

bool renderPicture(const PictureSpec& spec, const std::vector<PictureSegment>& segments, std::string& out,
                   std::string& error) {
    std::string bytes;
    const bool grey = oneChannel(spec);
    int w = 0, h = 0;
    pngSize(spec, w, h);
    cairo_surface_t* surface = nullptr;
    switch (spec.format) {
    case PictureFormat::kSvg:
        surface = cairo_svg_surface_create_for_stream(appendBytes, &bytes, spec.widthPoints, spec.heightPoints);
        break;
    case PictureFormat::kPdf:
        surface = cairo_pdf_surface_create_for_stream(appendBytes, &bytes, spec.widthPoints, spec.heightPoints);
        break;
    case PictureFormat::kPng:
        surface = cairo_image_surface_create(grey ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_RGB24, w, h);
        break;
    }
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot make the picture: ") + cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    if (spec.format == PictureFormat::kPng) cairo_scale(cr, w / spec.widthPoints, h / spec.heightPoints);
    draw(cr, spec, segments, grey);
    cairo_show_page(cr);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status == CAIRO_STATUS_SUCCESS && spec.format == PictureFormat::kPng && !encodePng(surface, bytes))
        status = CAIRO_STATUS_WRITE_ERROR;
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot make the picture: ") + cairo_status_to_string(status);
        return false;
    }
    out = std::move(bytes);
    return true;
}

}  // namespace cli
