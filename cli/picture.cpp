// One cairo drawing routine for the picture formats, and their writers; the bytes are
// collected in memory so that the caller writes the file whole. cairo writes SVG and PDF; a
// PNG is cairo's image encoded by libpng, an 8-bit grey or RGB one, or without antialiasing a
// 1-bit image inked here (see inkimage.h and pngencode.h).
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

bool isGrey(uint32_t rgb) {
    return ((rgb >> 16) & 255) == ((rgb >> 8) & 255) && ((rgb >> 8) & 255) == (rgb & 255);
}

// A PNG of two greys is drawn in one channel and written as a greyscale PNG: a third of the
// bytes to compress. The channel's value is the grey.
bool oneChannel(const PictureSpec& spec) {
    return spec.antialias && isGrey(spec.foreground) && isGrey(spec.background);
}

bool twoColours(const PictureSpec& spec) { return !spec.antialias; }

// Without antialiasing a pixel is inked when its centre lies under the line. A line thinner
// than a pixel would miss whole rows of centres, and a dot (a segment of no length, drawn as a
// disc) can fall between four centres: both are drawn at least 1.5 pixels wide, which holds a
// centre wherever they lie.
constexpr double kThinnestPixels = 1.5;

void setColour(cairo_t* cr, uint32_t rgb, bool grey) {
    if (grey)
        cairo_set_source_rgba(cr, 0, 0, 0, channel(rgb, 0));
    else
        cairo_set_source_rgb(cr, channel(rgb, 16), channel(rgb, 8), channel(rgb, 0));
}

// Two colours: every segment inked on an image of bits, the line width as cairo would scale it.
bool renderInk(const PictureSpec& spec, const std::vector<PictureSegment>& segments, int w, int h,
               std::string& out) {
    InkImage image(w, h);
    const double sx = w / spec.widthPoints, sy = h / spec.heightPoints;
    const double width = std::max(spec.lineWidthPoints * std::sqrt(sx * sy), kThinnestPixels);
    for (const PictureSegment& s : segments)
        inkSegment(image, s.x1 * sx, s.y1 * sy, s.x2 * sx, s.y2 * sy, width);
    return encodeInkPng(image, spec.background, spec.foreground, out);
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
    const bool raster = spec.format->kind == PictureKind::kRaster;
    for (const PictureSegment& s : segments) {
        cairo_move_to(cr, s.x1, s.y1);
        cairo_line_to(cr, s.x2, s.y2);
        if (raster) cairo_stroke(cr);
    }
    cairo_stroke(cr);
}

// Draws on the surface, which collects the file's bytes in bytes as it goes (a vector
// format) or, an image, is encoded into them by encode once drawn; then hands them to out.
bool render(const PictureSpec& spec, const std::vector<PictureSegment>& segments, cairo_surface_t* surface,
            std::string& bytes, bool grey, bool (*encode)(cairo_surface_t*, std::string&), std::string& out,
            std::string& error) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot make the picture: ") + cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    if (spec.format->kind == PictureKind::kRaster)
        cairo_scale(cr, cairo_image_surface_get_width(surface) / spec.widthPoints,
                    cairo_image_surface_get_height(surface) / spec.heightPoints);
    draw(cr, spec, segments, grey);
    cairo_show_page(cr);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status == CAIRO_STATUS_SUCCESS && encode && !encode(surface, bytes)) status = CAIRO_STATUS_WRITE_ERROR;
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

// cairo names an SVG's top group after its surface, "surface" and a number counted over all
// the surfaces of the process: the same drawing would give other bytes as the second picture
// of a run than as the first, and in an order that depends on the threads of a batch. The
// group is named as in a run's first picture.
void nameTopGroup(std::string& svg) {
    const std::string open = "<g id=\"surface";
    const size_t at = svg.find(open);
    if (at == std::string::npos || at > 512) return;
    size_t end = at + open.size();
    while (end < svg.size() && svg[end] >= '0' && svg[end] <= '9') ++end;
    if (end == at + open.size() || end >= svg.size() || svg[end] != '"') return;
    svg.replace(at + open.size(), end - at - open.size(), "1");
}

// A vector format: cairo's surface of it, which writes the file's bytes as it draws.
using StreamSurface = cairo_surface_t* (*)(cairo_write_func_t write, void* closure, double width, double height);

bool writeVector(StreamSurface create, const PictureSpec& spec, const std::vector<PictureSegment>& segments,
                 std::string& out, std::string& error) {
    std::string bytes;
    cairo_surface_t* surface = create(appendBytes, &bytes, spec.widthPoints, spec.heightPoints);
    return render(spec, segments, surface, bytes, false, nullptr, out, error);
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
    return spec.format->write(spec, segments, out, error);
}

bool writeSvg(const PictureSpec& spec, const std::vector<PictureSegment>& segments, std::string& out,
              std::string& error) {
    if (!writeVector(cairo_svg_surface_create_for_stream, spec, segments, out, error)) return false;
    nameTopGroup(out);
    return true;
}

bool writePdf(const PictureSpec& spec, const std::vector<PictureSegment>& segments, std::string& out,
              std::string& error) {
    return writeVector(cairo_pdf_surface_create_for_stream, spec, segments, out, error);
}

bool writePng(const PictureSpec& spec, const std::vector<PictureSegment>& segments, std::string& out,
              std::string& error) {
    std::string bytes;
    const bool grey = oneChannel(spec);
    int w = 0, h = 0;
    pngSize(spec, w, h);
    if (twoColours(spec)) {
        if (!renderInk(spec, segments, w, h, bytes)) {
            error = "cannot make the picture: out of memory";
            return false;
        }
        out = std::move(bytes);
        return true;
    }
    cairo_surface_t* surface = cairo_image_surface_create(grey ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_RGB24, w, h);
    return render(spec, segments, surface, bytes, grey, encodePng, out, error);
}

}  // namespace cli
