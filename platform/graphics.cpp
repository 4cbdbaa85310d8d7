// The graphics layer: driver and mode bookkeeping, colours, viewport, lines, text and blocks,
// all drawn into the Screen's indexed-colour framebuffer.
#include "platform/graphics.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace plat {

namespace {

using i64 = long long;
__extension__ using i128 = __int128;

// How the colour numbers of a mode become RGB.
enum ColourKind {
    kKindPalette16 = 0,  // EGA and VGA 16 colours: each number through the 16-entry palette
    kKindPalette4 = 1,   // EGA with 64 K, 640 by 350: numbers 0 to 3 through the palette
    kKindCga2 = 2,       // CGA and MCGA two colours: 0 black, 1 in the colour set by setBkColor
    kKindCga4 = 3,       // CGA 320 by 200: background plus one of the four fixed CGA palettes
    kKindMono = 4        // Hercules, EGA monochrome, 3270 PC: 0 black, 1 white
};

struct ModeInfo {
    int width, height, maxColour, kind;
};

// Every mode of every driver: its size, highest colour number and colour kind.
struct ModeRow {
    int driver, mode;
    ModeInfo info;
};
constexpr ModeRow kModes[] = {
    {kCGA, 0, {320, 200, 3, kKindCga4}},       {kCGA, 1, {320, 200, 3, kKindCga4}},
    {kCGA, 2, {320, 200, 3, kKindCga4}},       {kCGA, 3, {320, 200, 3, kKindCga4}},
    {kCGA, 4, {640, 200, 1, kKindCga2}},       {kMCGA, 0, {320, 200, 3, kKindCga4}},
    {kMCGA, 1, {320, 200, 3, kKindCga4}},      {kMCGA, 2, {320, 200, 3, kKindCga4}},
    {kMCGA, 3, {320, 200, 3, kKindCga4}},      {kMCGA, 4, {640, 200, 1, kKindCga2}},
    {kMCGA, 5, {640, 480, 1, kKindCga2}},      {kEGA, 0, {640, 200, 15, kKindPalette16}},
    {kEGA, 1, {640, 350, 15, kKindPalette16}}, {kEGA64, 0, {640, 200, 15, kKindPalette16}},
    {kEGA64, 1, {640, 350, 3, kKindPalette4}}, {kEGAMono, 3, {640, 350, 1, kKindMono}},
    {kHercMono, 0, {720, 348, 1, kKindMono}},  {kVGA, 0, {640, 200, 15, kKindPalette16}},
    {kVGA, 1, {640, 350, 15, kKindPalette16}}, {kVGA, 2, {640, 480, 15, kKindPalette16}},
    {kPC3270, 0, {720, 350, 1, kKindMono}},
};

bool lookupMode(int driver, int mode, ModeInfo& out) {
    for (const ModeRow& row : kModes) {
        if (row.driver == driver && row.mode == mode) {
            out = row.info;
            return true;
        }
    }
    return false;
}

// The driver image that serves a driver number, or -1.
int imageFor(int driver) {
    switch (driver) {
        case kCGA:
        case kMCGA: return kDriverCGA;
        case kEGA:
        case kEGA64:
        case kEGAMono:
        case kVGA: return kDriverEGAVGA;
        case kHercMono: return kDriverHerc;
        case kPC3270: return kDriverPC3270;
        default: return -1;
    }
}

constexpr uint8_t kDefaultPalette16[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
// The four-colour EGA mode starts with black, light cyan, light magenta and white, so that its
// highest colour number, the drawing colour, is white.
constexpr uint8_t kDefaultPalette4[4] = {0, 59, 61, 63};

// The 16 colours of the CGA (and of the text screen).
constexpr uint32_t kCgaRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// The four fixed palettes of the 320 by 200 CGA modes (colours 1 to 3), by mode number.
constexpr int kCga4Palettes[4][3] = {{10, 12, 14}, {11, 13, 15}, {2, 4, 6}, {3, 5, 7}};

constexpr uint32_t kMonoLit = 0xE8E8E0;  // a soft white, as on a monochrome monitor

// Blocks larger than this on a side are refused: no display comes near it, and it keeps a
// careless request from allocating a huge buffer.
constexpr i64 kMaxImageSide = 4096;

struct Rect {
    i64 x1, y1, x2, y2;  // inclusive; empty when x1 > x2 or y1 > y2
};

// Lines.
//
// A line is stepped along its major axis (x when |dx| >= |dy|), always from the end point with
// the smaller major coordinate, so that a line and its reverse give the same pixels. Step i
// (0 .. d, d = the major length, a = the minor length) is at major + i and at minor
// + s * floor((2 i a + d) / (2 d)): the minor offset is rounded to the nearest integer, exact
// halves towards the far end point. Both end points are drawn and no pixel twice.
//
// Clipping computes the first and last step whose pixel lies inside the clip rectangle and draws
// only those, so the pixels shown are exactly those of the unclipped line that fall inside.

// First and last step inside the clip, in the integer type W wide enough for the products.
template <class W>
bool stepRange(i64 m0, i64 n0, i64 d, i64 a, int s, i64 mlo, i64 mhi, i64 nlo, i64 nhi, i64& ilo, i64& ihi) {
    ilo = std::max<i64>(0, mlo - m0);
    ihi = std::min<i64>(d, mhi - m0);
    if (ilo > ihi) return false;
    // The minor offset f(i) = floor((2 i a + d) / (2 d)) runs from 0 to a; it must lie in [klo, khi].
    const i64 klo = s > 0 ? nlo - n0 : n0 - nhi;
    const i64 khi = s > 0 ? nhi - n0 : n0 - nlo;
    if (khi < 0 || klo > a || klo > khi) return false;
    if (a > 0) {
        const W den = static_cast<W>(2) * a;
        if (klo > 0) {
            // f(i) >= k  <=>  i >= (2 d k - d) / (2 a)
            const W num = static_cast<W>(2) * d * klo - d;
            ilo = std::max<i64>(ilo, static_cast<i64>((num + den - 1) / den));
        }
        if (khi < a) {
            // f(i) <= k  <=>  i < (2 d k + d) / (2 a)
            const W num = static_cast<W>(2) * d * khi + d;
            ihi = std::min<i64>(ihi, static_cast<i64>((num + den - 1) / den) - 1);
        }
    }
    return ilo <= ihi;
}

// Offset and remainder of step i: f(i) and (2 i a + d) mod 2 d.
template <class W>
void stepState(i64 i, i64 d, i64 a, i64& f, i64& r) {
    const W n = static_cast<W>(2) * i * a + d;
    const W d2 = static_cast<W>(2) * d;
    f = static_cast<i64>(n / d2);
    r = static_cast<i64>(n % d2);
}

template <bool Xor>
void runLine(uint8_t* pix, ptrdiff_t idx, ptrdiff_t majorStep, ptrdiff_t minorStep, i64 count, i64 r, i64 a2,
             i64 d2, uint8_t colour) {
    for (i64 k = 0; k < count; ++k) {
        if constexpr (Xor)
            pix[idx] ^= colour;
        else
            pix[idx] = colour;
        r += a2;
        if (r >= d2) {
            r -= d2;
            idx += minorStep;
        }
        idx += majorStep;
    }
}

// Draws the line between two screen points into fb, clipped to clip (inside the screen).
// Returns whether any pixel was written.
bool drawLine(Framebuffer& fb, const Rect& clip, i64 x1, i64 y1, i64 x2, i64 y2, uint8_t colour, bool xorMode) {
    if (clip.x1 > clip.x2 || clip.y1 > clip.y2) return false;
    const i64 adx = x2 > x1 ? x2 - x1 : x1 - x2;
    const i64 ady = y2 > y1 ? y2 - y1 : y1 - y2;
    const bool xMajor = adx >= ady;
    // Major and minor coordinates, ordered by the major one.
    i64 m0 = xMajor ? x1 : y1, n0 = xMajor ? y1 : x1;
    i64 m1 = xMajor ? x2 : y2, n1 = xMajor ? y2 : x2;
    if (m0 > m1) {
        std::swap(m0, m1);
        std::swap(n0, n1);
    }
    const i64 d = m1 - m0;
    const i64 a = n1 > n0 ? n1 - n0 : n0 - n1;
    const int s = n1 >= n0 ? 1 : -1;
    const i64 mlo = xMajor ? clip.x1 : clip.y1, mhi = xMajor ? clip.x2 : clip.y2;
    const i64 nlo = xMajor ? clip.y1 : clip.x1, nhi = xMajor ? clip.y2 : clip.x2;

    const ptrdiff_t w = fb.width;
    if (d == 0) {  // a single point
        if (m0 < mlo || m0 > mhi || n0 < nlo || n0 > nhi) return false;
        const ptrdiff_t idx = xMajor ? static_cast<ptrdiff_t>(n0) * w + m0 : static_cast<ptrdiff_t>(m0) * w + n0;
        if (xorMode)
            fb.pixels[idx] ^= colour;
        else
            fb.pixels[idx] = colour;
        return true;
    }

    // Coordinates this small keep every product within 64 bits.
    constexpr i64 kSmall = i64{1} << 28;
    const bool small = std::max({m0 < 0 ? -m0 : m0, m1 < 0 ? -m1 : m1, n0 < 0 ? -n0 : n0, n1 < 0 ? -n1 : n1}) <=
                       kSmall;
    i64 ilo = 0, ihi = 0, f = 0, r = 0;
    const bool inside = m0 >= mlo && m1 <= mhi && std::min(n0, n1) >= nlo && std::max(n0, n1) <= nhi;
    if (inside) {
        ilo = 0;
        ihi = d;
        f = 0;
        r = d;
    } else if (small) {
        if (!stepRange<i64>(m0, n0, d, a, s, mlo, mhi, nlo, nhi, ilo, ihi)) return false;
        stepState<i64>(ilo, d, a, f, r);
    } else {
        if (!stepRange<i128>(m0, n0, d, a, s, mlo, mhi, nlo, nhi, ilo, ihi)) return false;
        stepState<i128>(ilo, d, a, f, r);
    }

    const i64 m = m0 + ilo, n = n0 + s * f;
    const ptrdiff_t idx = xMajor ? static_cast<ptrdiff_t>(n) * w + m : static_cast<ptrdiff_t>(m) * w + n;
    const ptrdiff_t majorStep = xMajor ? 1 : w;
    const ptrdiff_t minorStep = xMajor ? s * w : s;
    if (xorMode)
        runLine<true>(fb.pixels.data(), idx, majorStep, minorStep, ihi - ilo + 1, r, 2 * a, 2 * d, colour);
    else
        runLine<false>(fb.pixels.data(), idx, majorStep, minorStep, ihi - ilo + 1, r, 2 * a, 2 * d, colour);
    return true;
}

Rect intersect(const Rect& a, const Rect& b) {
    return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

Rect screenRect(const Framebuffer& fb) { return {0, 0, fb.width - 1, fb.height - 1}; }

// Where drawing may go: the viewport within the screen, or the whole screen without clipping.
Rect clipRect(const Framebuffer& fb, const ViewSettings& v) {
    if (!v.clip) return screenRect(fb);
    return intersect(screenRect(fb), Rect{v.x1, v.y1, v.x2, v.y2});
}

void fillRect(Framebuffer& fb, const Rect& r, uint8_t value) {
    if (r.x1 > r.x2 || r.y1 > r.y2) return;
    const size_t len = static_cast<size_t>(r.x2 - r.x1 + 1);
    for (i64 y = r.y1; y <= r.y2; ++y)
        std::memset(fb.pixels.data() + static_cast<ptrdiff_t>(y) * fb.width + r.x1, value, len);
}

int clampInt(i64 v) { return static_cast<int>(std::clamp<i64>(v, -2147483647LL - 1, 2147483647LL)); }

}  // namespace

uint32_t egaColourRgb(int value) {
    const int v = value & 63;
    const uint32_t r = ((v >> 2) & 1) * 0xAAu + ((v >> 5) & 1) * 0x55u;
    const uint32_t g = ((v >> 1) & 1) * 0xAAu + ((v >> 4) & 1) * 0x55u;
    const uint32_t b = (v & 1) * 0xAAu + ((v >> 3) & 1) * 0x55u;
    return (r << 16) | (g << 8) | b;
}

Graphics::Graphics(Screen& screen) : screen_(screen) {
    // Until graphics is opened the layer behaves like a 16-colour screen of the current size.
    view_ = {0, 0, screen_.fb.width - 1, screen_.fb.height - 1, true};
    updatePalette();
}

int Graphics::registerDriver(DriverImage image) {
    const int i = static_cast<int>(image);
    if (i < 0 || i > 3) {
        result_ = grInvalidDriver;
        return grInvalidDriver;
    }
    registered_[i] = true;
    result_ = grOk;
    static constexpr int kNumbers[4] = {kCGA, kVGA, kHercMono, kPC3270};
    return kNumbers[i];
}

void Graphics::initGraph(int& driver, int& mode, const std::string& /*driverPath*/) {
    int d = driver, m = mode;
    if (d == kDetect) {
        // The adapter found is a VGA; it is served in its 640 by 350 mode.
        d = kVGA;
        m = 1;
    }
    ModeInfo info{};
    int result = grOk;
    if (d == kIBM8514 || d == kATT400 || d < 0 || d > kPC3270)
        result = grInvalidDriver;  // no driver for this adapter is linked in
    else if (!registered_[imageFor(d)])
        result = grFileNotFound;  // its driver was not registered, and no file is searched
    else if (!lookupMode(d, m, info))
        result = grInvalidMode;
    if (result != grOk) {
        result_ = result;
        driver = result;  // as the BGI reports a failure
        return;
    }
    driver = d;
    mode = m;
    driver_ = d;
    open_ = true;
    applyMode(m);
    result_ = grOk;
}

int Graphics::graphResult() {
    const int r = result_;
    result_ = grOk;
    return r;
}

std::string Graphics::graphErrorMsg(int code) {
    switch (code) {
        case grOk: return "No error";
        case grNoInitGraph: return "(BGI) graphics not installed (use InitGraph)";
        case grNotDetected: return "Graphics hardware not detected";
        case grFileNotFound: return "Device driver file not found";
        case grInvalidDriver: return "Invalid device driver file";
        case grNoLoadMem: return "Not enough memory to load driver";
        case grNoScanMem: return "Out of memory in scan fill";
        case grNoFloodMem: return "Out of memory in flood fill";
        case grFontNotFound: return "Font file not found";
        case grNoFontMem: return "Not enough memory to load font";
        case grInvalidMode: return "Invalid graphics mode for selected driver";
        case grError: return "Graphics error";
        case grIOerror: return "Graphics I/O error";
        case grInvalidFont: return "Invalid font file";
        case grInvalidFontNum: return "Invalid font number";
        case grInvalidVersion: return "Invalid version number";
        default: return "Graphics error (" + std::to_string(code) + ")";
    }
}

void Graphics::applyMode(int mode) {
    ModeInfo info{};
    lookupMode(driver_, mode, info);
    mode_ = mode;
    maxColour_ = info.maxColour;
    colourKind_ = info.kind;
    screen_.fb.resize(info.width, info.height);
    view_ = {0, 0, info.width - 1, info.height - 1, true};
    colour_ = maxColour_;
    bkColour_ = 0;
    litColour_ = 15;
    writeMode_ = kCopyPut;
    penX_ = penY_ = 0;
    textSize_ = 1;
    justifyH_ = 0;
    justifyV_ = 2;
    if (colourKind_ == kKindPalette4)
        std::copy(std::begin(kDefaultPalette4), std::end(kDefaultPalette4), palette_);
    else
        std::copy(std::begin(kDefaultPalette16), std::end(kDefaultPalette16), palette_);
    screen_.textMode = false;
    updatePalette();
    screen_.touch();
}

void Graphics::setGraphMode(int mode) {
    if (!open_) {
        result_ = grNoInitGraph;
        return;
    }
    ModeInfo info{};
    if (!lookupMode(driver_, mode, info)) {
        result_ = grInvalidMode;
        return;
    }
    applyMode(mode);
}

void Graphics::restoreCrtMode() {
    screen_.textMode = true;
    screen_.touch();
}

void Graphics::closeGraph() {
    open_ = false;
    screen_.textMode = true;
    screen_.touch();
}

int Graphics::getMaxColor() const { return maxColour_; }

void Graphics::setColor(int colour) { colour_ = colour & maxColour_; }

void Graphics::setBkColor(int colour) {
    bkColour_ = colour & 15;
    if (colourKind_ == kKindCga2) litColour_ = bkColour_;
    updatePalette();
    screen_.touch();
}

void Graphics::setPalette(int index, int colour) {
    const bool hasPalette = colourKind_ == kKindPalette16 || colourKind_ == kKindPalette4;
    if (!hasPalette || index < 0 || index > maxColour_) {
        result_ = grError;
        return;
    }
    palette_[index] = static_cast<uint8_t>(colour & 63);
    updatePalette();
    screen_.touch();
}

void Graphics::updatePalette() {
    std::array<uint32_t, 16>& rgb = screen_.rgb;
    switch (colourKind_) {
        case kKindPalette16:
        case kKindPalette4:
            for (int i = 0; i < 16; ++i) rgb[i] = egaColourRgb(palette_[i & maxColour_]);
            // The background colour shows the palette entry it names.
            rgb[0] = egaColourRgb(palette_[bkColour_ & maxColour_]);
            break;
        case kKindCga2:
            rgb[0] = 0x000000;
            rgb[1] = kCgaRgb[litColour_ & 15];
            break;
        case kKindCga4: {
            const int* p = kCga4Palettes[mode_ & 3];
            rgb[0] = kCgaRgb[bkColour_ & 15];
            for (int i = 1; i < 4; ++i) rgb[i] = kCgaRgb[p[i - 1]];
            break;
        }
        default:
            rgb[0] = 0x000000;
            rgb[1] = kMonoLit;
            break;
    }
    // Numbers beyond the mode's colour bits show as the colour they are masked to.
    for (int i = maxColour_ + 1; i < 16; ++i) rgb[i] = rgb[i & maxColour_];
}

void Graphics::setViewPort(int x1, int y1, int x2, int y2, bool clip) {
    // Any rectangle is kept as given: drawing is relative to its top left and confined to its
    // part on the screen, which may be empty. Nothing outside it is ever touched.
    view_ = {x1, y1, x2, y2, clip};
    penX_ = penY_ = 0;
}

void Graphics::clearViewPort() {
    fillRect(screen_.fb, intersect(screenRect(screen_.fb), Rect{view_.x1, view_.y1, view_.x2, view_.y2}), 0);
    penX_ = penY_ = 0;
    screen_.touch();
}

void Graphics::clearDevice() {
    std::fill(screen_.fb.pixels.begin(), screen_.fb.pixels.end(), uint8_t{0});
    penX_ = penY_ = 0;
    screen_.touch();
}

void Graphics::moveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void Graphics::moveRel(int dx, int dy) {
    penX_ = clampInt(static_cast<i64>(penX_) + dx);
    penY_ = clampInt(static_cast<i64>(penY_) + dy);
}

void Graphics::setTextStyle(int /*font*/, int /*direction*/, int size) {
    // Only the built-in font, horizontally, is drawn.
    textSize_ = std::clamp(size, 1, 10);
}

void Graphics::setTextJustify(int horiz, int vert) {
    justifyH_ = horiz;
    justifyV_ = vert;
}

void Graphics::drawGlyph(long long x, long long y, unsigned char c) {
    const Rect clip = clipRect(screen_.fb, view_);
    const i64 s = textSize_;
    if (x > clip.x2 || y > clip.y2 || x + 8 * s <= clip.x1 || y + 8 * s <= clip.y1) return;
    const uint8_t* rows = font8x8(c);
    const uint8_t colour = static_cast<uint8_t>(colour_ & maxColour_);
    const ptrdiff_t w = screen_.fb.width;
    uint8_t* pix = screen_.fb.pixels.data();
    for (int r = 0; r < 8; ++r) {
        const uint8_t bits = rows[r];
        if (bits == 0) continue;
        const i64 py1 = std::max(y + r * s, clip.y1), py2 = std::min(y + r * s + s - 1, clip.y2);
        if (py1 > py2) continue;
        for (int col = 0; col < 8; ++col) {
            if (!(bits & (0x80 >> col))) continue;
            const i64 px1 = std::max(x + col * s, clip.x1), px2 = std::min(x + col * s + s - 1, clip.x2);
            for (i64 py = py1; py <= py2; ++py)
                for (i64 px = px1; px <= px2; ++px) pix[static_cast<ptrdiff_t>(py) * w + px] = colour;
        }
    }
}

void Graphics::outText(const std::string& text) {
    outTextXY(penX_, penY_, text);
    penX_ = clampInt(static_cast<i64>(penX_) + static_cast<i64>(text.size()) * 8 * textSize_);
}

void Graphics::outTextXY(int x, int y, const std::string& text) {
    const i64 cell = 8 * textSize_;
    const i64 right = clipRect(screen_.fb, view_).x2;
    i64 sx = static_cast<i64>(x) + view_.x1;
    const i64 sy = static_cast<i64>(y) + view_.y1;
    for (unsigned char c : text) {
        if (sx > right) break;
        drawGlyph(sx, sy, c);
        sx += cell;
    }
    if (!text.empty()) screen_.touch();
}

void Graphics::setWriteMode(int mode) {
    if (mode == kCopyPut || mode == kXorPut)
        writeMode_ = mode;
    else
        result_ = grError;
}

void Graphics::plot(int x, int y, int colour) {
    const i64 sx = static_cast<i64>(x) + view_.x1, sy = static_cast<i64>(y) + view_.y1;
    if (drawLine(screen_.fb, clipRect(screen_.fb, view_), sx, sy, sx, sy,
                 static_cast<uint8_t>(colour & maxColour_), writeMode_ == kXorPut))
        screen_.touch();
}

void Graphics::line(int x1, int y1, int x2, int y2) {
    if (x1 == x2 && y1 == y2) {
        plot(x1, y1, colour_);
        return;
    }
    const i64 ox = view_.x1, oy = view_.y1;
    if (drawLine(screen_.fb, clipRect(screen_.fb, view_), x1 + ox, y1 + oy, x2 + ox, y2 + oy,
                 static_cast<uint8_t>(colour_ & maxColour_), writeMode_ == kXorPut))
        screen_.touch();
}

void Graphics::lineTo(int x, int y) {
    line(penX_, penY_, x, y);
    penX_ = x;
    penY_ = y;
}

void Graphics::rectangle(int x1, int y1, int x2, int y2) {
    // Four sides that share no pixel, so that XOR drawing twice restores every corner.
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    line(left, top, right, top);
    if (bottom > top) line(left, bottom, right, bottom);
    if (bottom - top >= 2) {
        line(left, top + 1, left, bottom - 1);
        if (right > left) line(right, top + 1, right, bottom - 1);
    }
}

void Graphics::putPixel(int x, int y, int colour) {
    const i64 sx = static_cast<i64>(x) + view_.x1, sy = static_cast<i64>(y) + view_.y1;
    const Rect c = clipRect(screen_.fb, view_);
    if (sx < c.x1 || sx > c.x2 || sy < c.y1 || sy > c.y2) return;
    screen_.fb.pixels[static_cast<size_t>(sy) * screen_.fb.width + static_cast<size_t>(sx)] =
        static_cast<uint8_t>(colour & maxColour_);
    screen_.touch();
}

int Graphics::getPixel(int x, int y) const {
    const i64 sx = static_cast<i64>(x) + view_.x1, sy = static_cast<i64>(y) + view_.y1;
    if (sx < 0 || sy < 0 || sx >= screen_.fb.width || sy >= screen_.fb.height) return 0;
    return screen_.fb.at(static_cast<int>(sx), static_cast<int>(sy));
}

unsigned Graphics::imageSize(int x1, int y1, int x2, int y2) const {
    const i64 w = (x2 > x1 ? static_cast<i64>(x2) - x1 : static_cast<i64>(x1) - x2) + 1;
    const i64 h = (y2 > y1 ? static_cast<i64>(y2) - y1 : static_cast<i64>(y1) - y2) + 1;
    if (w > kMaxImageSide || h > kMaxImageSide) return 0;
    return static_cast<unsigned>(w * h + 4);  // the pixels and a header of two 16-bit sizes
}

void Graphics::getImage(int x1, int y1, int x2, int y2, Image& out) const {
    const i64 ax1 = static_cast<i64>(std::min(x1, x2)) + view_.x1;
    const i64 ay1 = static_cast<i64>(std::min(y1, y2)) + view_.y1;
    const i64 w = static_cast<i64>(std::max(x1, x2)) - std::min(x1, x2) + 1;
    const i64 h = static_cast<i64>(std::max(y1, y2)) - std::min(y1, y2) + 1;
    if (w > kMaxImageSide || h > kMaxImageSide) {
        out.width = out.height = 0;
        out.pixels.clear();
        return;
    }
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.pixels.assign(static_cast<size_t>(w * h), 0);  // parts off the screen read as colour 0
    const Rect r = intersect(screenRect(screen_.fb), Rect{ax1, ay1, ax1 + w - 1, ay1 + h - 1});
    for (i64 y = r.y1; y <= r.y2; ++y) {
        for (i64 x = r.x1; x <= r.x2; ++x) {
            out.pixels[static_cast<size_t>((y - ay1) * w + (x - ax1))] =
                screen_.fb.pixels[static_cast<size_t>(y) * screen_.fb.width + static_cast<size_t>(x)];
        }
    }
}

void Graphics::putImage(int x, int y, const Image& image, int op) {
    if (op < kCopyPut || op > kNotPut) {
        result_ = grError;
        return;
    }
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        return;
    const i64 ax = static_cast<i64>(x) + view_.x1, ay = static_cast<i64>(y) + view_.y1;
    const Rect r = intersect(clipRect(screen_.fb, view_),
                             Rect{ax, ay, ax + image.width - 1, ay + image.height - 1});
    if (r.x1 > r.x2 || r.y1 > r.y2) return;
    const uint8_t mask = static_cast<uint8_t>(maxColour_);
    for (i64 py = r.y1; py <= r.y2; ++py) {
        uint8_t* dst = screen_.fb.pixels.data() + static_cast<ptrdiff_t>(py) * screen_.fb.width;
        const uint8_t* src = image.pixels.data() + static_cast<ptrdiff_t>(py - ay) * image.width;
        for (i64 px = r.x1; px <= r.x2; ++px) {
            const uint8_t v = static_cast<uint8_t>(src[px - ax] & mask);
            switch (op) {
                case kCopyPut: dst[px] = v; break;
                case kXorPut: dst[px] = static_cast<uint8_t>(dst[px] ^ v); break;
                case kOrPut: dst[px] = static_cast<uint8_t>(dst[px] | v); break;
                case kAndPut: dst[px] = static_cast<uint8_t>(dst[px] & v); break;
                default: dst[px] = static_cast<uint8_t>(~v & mask); break;
            }
        }
    }
    screen_.touch();
}

}  // namespace plat
