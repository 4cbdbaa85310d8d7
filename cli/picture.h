// Pictures of line segments through cairo: SVG, PDF and PNG from one drawing routine.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cli/formats.h"

namespace cli {

// A segment in points (1/72 inch) from the picture's top left corner, y downwards.
struct PictureSegment {
    double x1, y1, x2, y2;
};

struct PictureSpec {
    const PictureFormat* format = &defaultPictureFormat();
    double widthPoints = 576;
    double heightPoints = 576;
    double dpi = 150;                // raster formats only
    uint32_t foreground = 0x000000;  // 0xRRGGBB
    uint32_t background = 0xFFFFFF;
    double lineWidthPoints = 0.5;
    // PNG: grey (or coloured) edges where a line covers part of a pixel. Without, every pixel
    // is one of the two colours and the file is a two-colour (1-bit palette) PNG.
    bool antialias = false;
};

// The pixel size of a PNG for these picture settings: its width and height in inches times the dpi, rounded.
void pngSize(const PictureSpec& spec, int& width, int& height);

// Draws the segments on the background and returns the file's bytes in out, in the picture's
// format (through its writer).
bool renderPicture(const PictureSpec& spec, const std::vector<PictureSegment>& segments, std::string& out,
                   std::string& error);

// The writers of the formats' table.
bool writeSvg(const PictureSpec& spec, const std::vector<PictureSegment>& segments, std::string& out,
              std::string& error);
bool writePdf(const PictureSpec& spec, const std::vector<PictureSegment>& segments, std::string& out,
              std::string& error);
bool writePng(const PictureSpec& spec, const std::vector<PictureSegment>& segments, std::string& out,
              std::string& error);

}  // namespace cli
