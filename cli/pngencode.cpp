// Encoding an image surface as PNG with libpng.
#include "cli/pngencode.h"

#include <libdeflate.h>
#include <png.h>

#include <csetjmp>
#include <memory>
#include <new>
#include <vector>
#include <zlib.h>

namespace cli {

namespace {

void append(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

void flushNothing(png_structp) {}

void appendBig32(std::string& out, uint32_t v) {
    const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
    out.append(b, 4);
}

// One chunk: its length, type, data and the CRC of type and data.
void appendChunk(std::string& out, const char* type, const void* data, size_t size) {
    appendBig32(out, static_cast<uint32_t>(size));
    out.append(type, 4);
    out.append(static_cast<const char*>(data), size);
    uint32_t crc = libdeflate_crc32(0, type, 4);
    if (size > 0) crc = libdeflate_crc32(crc, data, size);  // a null buffer would start it afresh
    appendBig32(out, crc);
}

}  // namespace

bool encodeInkPng(const InkImage& image, uint32_t background, uint32_t foreground, std::string& out) {
    if (image.bytes() == nullptr) return false;
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    if (compressor == nullptr) return false;
    const size_t bound = libdeflate_zlib_compress_bound(compressor, image.size);
    // Left unset: only the pages the compressed stream reaches are ever touched.
    const std::unique_ptr<char[]> idat(new (std::nothrow) char[bound]);
    const size_t packed = idat ? libdeflate_zlib_compress(compressor, image.bytes(), image.size, idat.get(), bound) : 0;
    libdeflate_free_compressor(compressor);
    // A chunk holds less than 2^31 bytes; no picture of at most 32767 pixels a side comes near.
    if (packed == 0 || packed > 0x7FFFFFFFu) return false;

    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    bytes.reserve(packed + 100);
    std::string header;
    appendBig32(header, static_cast<uint32_t>(image.width));
    appendBig32(header, static_cast<uint32_t>(image.height));
    header += std::string("\x01\x03\x00\x00\x00", 5);  // 1 bit, palette, deflate, filters, no interlace
    appendChunk(bytes, "IHDR", header.data(), header.size());
    const uint8_t palette[6] = {static_cast<uint8_t>(background >> 16), static_cast<uint8_t>(background >> 8),
                                static_cast<uint8_t>(background),       static_cast<uint8_t>(foreground >> 16),
                                static_cast<uint8_t>(foreground >> 8),  static_cast<uint8_t>(foreground)};
    appendChunk(bytes, "PLTE", palette, sizeof palette);
    appendChunk(bytes, "IDAT", idat.get(), packed);
    appendChunk(bytes, "IEND", nullptr, 0);
    out = std::move(bytes);
    return true;
}

bool encodePng(cairo_surface_t* surface, std::string& out) {
    cairo_surface_flush(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_A8 && format != CAIRO_FORMAT_RGB24) return false;
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const bool grey = format == CAIRO_FORMAT_A8;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    std::string bytes;
    std::vector<png_byte> row(grey ? 0 : static_cast<size_t>(width) * 3);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, append, flushNothing);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_compression_strategy(png, Z_RLE);  // runs of paper: faster and smaller here
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const unsigned char* line = data + static_cast<size_t>(y) * static_cast<size_t>(stride);
        if (grey) {
            png_write_row(png, line);
            continue;
        }
        // RGB24 pixels are 32-bit words 0x00RRGGBB in the machine's order.
        const uint32_t* px = reinterpret_cast<const uint32_t*>(line);
        for (int x = 0; x < width; ++x) {
            row[3 * static_cast<size_t>(x)] = static_cast<png_byte>(px[x] >> 16);
            row[3 * static_cast<size_t>(x) + 1] = static_cast<png_byte>(px[x] >> 8);
            row[3 * static_cast<size_t>(x) + 2] = static_cast<png_byte>(px[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    out = std::move(bytes);
    return true;
}

}  // namespace cli
