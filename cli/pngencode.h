// PNG files of cairo's image surfaces through libpng, set for speed: a line drawing on a
// plain ground compresses well as runs at zlib's fastest level without row filters, in a
// fifth of the time cairo's own PNG writer (libpng's defaults) takes.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>

#include "cli/inkimage.h"

namespace cli {

// An A8 surface as a greyscale PNG (the channel's value is the grey), an RGB24 one as an RGB
// PNG. False when libpng fails.
bool encodePng(cairo_surface_t* surface, std::string& out);

// A two-colour image as a 1-bit palette PNG: paper in background (0xRRGGBB), ink in
// foreground. Its rows are compressed as they stand, in up to four parts at once on as many
// threads, joined into one stream. False when compression fails.
bool encodeInkPng(const InkImage& image, uint32_t background, uint32_t foreground, std::string& out);

}  // namespace cli
