// Lines inked on an image of bits, for two-colour pictures: a pixel is ink or paper, nothing
// between. The rows are laid out as a 1-bit PNG holds them, so that they are compressed as
// they stand: each begins with the byte of its PNG row filter (0, none), then its pixels, 8 to
// a byte, the leftmost in the highest bit; a set bit is ink.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace cli {

struct InkImage {
    InkImage(int w, int h);  // all paper; bytes() is null when there is no memory for it
    int width, height;
    size_t rowBytes;  // the filter byte and the pixels
    size_t size;      // rowBytes * height
    const uint8_t* bytes() const { return bytes_.get(); }
    uint8_t* row(int y) { return bytes_.get() + static_cast<size_t>(y) * rowBytes; }
    bool ink(int x, int y) const;

private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    // From calloc: the system's pages of zeros, so that the rows no line reaches are never
    // written, and cost no memory of their own.
    std::unique_ptr<uint8_t, Free> bytes_;
};

// Inks every pixel whose centre lies within width / 2 of the segment from (x1, y1) to
// (x2, y2), in pixels from the top left corner, y downwards: the line with round ends. A
// segment of no length inks a disc.
void inkSegment(InkImage& image, double x1, double y1, double x2, double y2, double width);

}  // namespace cli
