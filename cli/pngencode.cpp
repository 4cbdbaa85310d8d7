// Encoding an image surface as PNG with libpng.
#include "cli/pngencode.h"

#include <png.h>

#include <zlib.h>
#include <algorithm>
#include <csetjmp>
#include <memory>
#include <new>
#include <thread>
#include <vector>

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
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    if (size > 0)
        crc = crc32_z(crc, static_cast<const Bytef*>(data), size);  // a null buffer would start it afresh
    appendBig32(out, static_cast<uint32_t>(crc));
}

// Rows of the image as raw deflate blocks, zlib's fastest level with run-length matches. A
// part other than the last ends with an empty stored block (a sync flush): byte-aligned and
// not final, so that the parts joined in order make one stream.
struct DeflatedPart {
    std::unique_ptr<char[]> bytes;  // left unset: only the pages the stream reaches are touched
    size_t size = 0;
    uLong adler = 1;
    bool ok = false;
};

void deflatePart(const uint8_t* data, size_t size, bool last, DeflatedPart& part) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) return;
    const size_t room = deflateBound(&z, static_cast<uLong>(size)) + 64;
    part.bytes.reset(new (std::nothrow) char[room]);
    if (part.bytes) {
        z.next_in = const_cast<Bytef*>(data);
        z.avail_in = static_cast<uInt>(size);
        z.next_out = reinterpret_cast<Bytef*>(part.bytes.get());
        z.avail_out = static_cast<uInt>(room);
        const int r = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        part.ok = z.avail_in == 0 && z.avail_out > 0 && (last ? r == Z_STREAM_END : r == Z_OK);
        part.size = z.total_out;
        part.adler = adler32_z(1, data, size);
    }
    deflateEnd(&z);
}

// At most this many parts, each of at least kRowsAPart rows, compressed at once.
constexpr int kMostParts = 4;
constexpr int kRowsAPart = 256;

}  // namespace

bool encodeInkPng(const InkImage& image, uint32_t background, uint32_t foreground, std::string& out) {
    if (image.bytes() == nullptr) return false;
    const int parts = std::clamp(image.height / kRowsAPart, 1, kMostParts);
    std::vector<DeflatedPart> packed(static_cast<size_t>(parts));
    const auto rowAt = [&image, parts](int part) {
        return static_cast<size_t>(image.height) * static_cast<size_t>(part) / static_cast<size_t>(parts);
    };
    const auto compress = [&](int part) {
        const size_t from = rowAt(part) * image.rowBytes, to = rowAt(part + 1) * image.rowBytes;
        deflatePart(image.bytes() + from, to - from, part + 1 == parts, packed[static_cast<size_t>(part)]);
    };
    std::vector<std::thread> helpers;
    for (int part = 1; part < parts; ++part) helpers.emplace_back(compress, part);
    compress(0);
    for (std::thread& t : helpers) t.join();

    // The zlib stream: its header (deflate, 32K window, fastest), the parts, the Adler-32 of
    // all the rows.
    std::string stream("\x78\x01", 2);
    uLong adler = 1;
    for (int part = 0; part < parts; ++part) {
        const DeflatedPart& p = packed[static_cast<size_t>(part)];
        if (!p.ok) return false;
        stream.append(p.bytes.get(), p.size);
        adler = part == 0
                    ? p.adler
                    : adler32_combine(adler, p.adler,
                                      static_cast<z_off_t>((rowAt(part + 1) - rowAt(part)) * image.rowBytes));
    }
    appendBig32(stream, static_cast<uint32_t>(adler));
    // A chunk holds less than 2^31 bytes; no picture of at most 32767 pixels a side comes near.
    if (stream.size() > 0x7FFFFFFFu) return false;

    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    bytes.reserve(stream.size() + 100);
    std::string header;
    appendBig32(header, static_cast<uint32_t>(image.width));
    appendBig32(header, static_cast<uint32_t>(image.height));
    header += std::string("\x01\x03\x00\x00\x00", 5);  // 1 bit, palette, deflate, filters, no interlace
    appendChunk(bytes, "IHDR", header.data(), header.size());
    const uint8_t palette[6] = {static_cast<uint8_t>(background >> 16), static_cast<uint8_t>(background >> 8),
                                static_cast<uint8_t>(background),       static_cast<uint8_t>(foreground >> 16),
                                static_cast<uint8_t>(foreground >> 8),  static_cast<uint8_t>(foreground)};
    appendChunk(bytes, "PLTE", palette, sizeof palette);
    appendChunk(bytes, "IDAT", stream.data(), stream.size());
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
