// One cairo drawing routine for the three picture formats; the bytes are collected in memory
// so that the caller writes the file whole.
#include "cli/picture.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>

namespace cli {

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void setColour(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
}

void draw(cairo_t* cr, const PictureSpec& spec, const std::vector<PictureSegment>& segments) {
    setColour(cr, spec.background);
    cairo_rectangle(cr, 0, 0, spec.widthPoints, spec.heightPoints);
    cairo_fill(cr);
    setColour(cr, spec.foreground);
    cairo_set_line_width(cr, spec.lineWidthPoints);
    // Round ends, so that a segment of no length (a dot on paper) shows as a dot here too.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const PictureSegment& s : segments) {
        cairo_move_to(cr, s.x1, s.y1);
        cairo_line_to(cr, s.x2, s.y2);
    }
    cairo_stroke(cr);
}

}  // namespace

void pngSize(const PictureSpec& spec, int& width, int& height) {
    width = static_cast<int>(std::lround(spec.widthPoints / 72.0 * spec.dpi));
    height = static_cast<int>(std::lround(spec.heightPoints / 72.0 * spec.dpi));
    if (width < 1) width = 1;
    if (height < 1) height = 1;
}

bool renderPicture(const PictureSpec& spec, const std::vector<PictureSegment>& segments, std::string& out,
                   std::string& error) {
    std::string bytes;
    cairo_surface_t* surface = nullptr;
    switch (spec.format) {
    case PictureFormat::kSvg:
        surface = cairo_svg_surface_create_for_stream(appendBytes, &bytes, spec.widthPoints, spec.heightPoints);
        break;
    case PictureFormat::kPdf:
        surface = cairo_pdf_surface_create_for_stream(appendBytes, &bytes, spec.widthPoints, spec.heightPoints);
        break;
    case PictureFormat::kPng: {
        int w = 0, h = 0;
        pngSize(spec, w, h);
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        break;
    }
    }
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot make the picture: ") + cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    if (spec.format == PictureFormat::kPng) {
        int w = 0, h = 0;
        pngSize(spec, w, h);
        cairo_scale(cr, w / spec.widthPoints, h / spec.heightPoints);
    }
    draw(cr, spec, segments);
    cairo_show_page(cr);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status == CAIRO_STATUS_SUCCESS && spec.format == PictureFormat::kPng)
        status = cairo_surface_write_to_png_stream(surface, appendBytes, &bytes);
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
