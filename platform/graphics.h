// A BGI-like graphics layer of our own over the Screen's indexed-colour framebuffer.
// Coordinates are integer pixels relative to the current viewport's top left, y downwards.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace plat {

// Driver numbers as the BGI numbers them.
enum Driver {
    kDetect = 0,
    kCGA = 1,
    kMCGA = 2,
    kEGA = 3,
    kEGA64 = 4,
    kEGAMono = 5,
    kIBM8514 = 6,
    kHercMono = 7,
    kATT400 = 8,
    kVGA = 9,
    kPC3270 = 10
};

// Result codes (GraphResult).
enum GraphResultCode {
    grOk = 0,
    grNoInitGraph = -1,
    grNotDetected = -2,
    grFileNotFound = -3,
    grInvalidDriver = -4,
    grNoLoadMem = -5,
    grNoScanMem = -6,
    grNoFloodMem = -7,
    grFontNotFound = -8,
    grNoFontMem = -9,
    grInvalidMode = -10,
    grError = -11,
    grIOerror = -12,
    grInvalidFont = -13,
    grInvalidFontNum = -14,
    grInvalidVersion = -18
};

// Registrable driver images (RegisterBGIdriver): the four drivers the editor links in.
enum DriverImage { kDriverCGA = 0, kDriverEGAVGA = 1, kDriverHerc = 2, kDriverPC3270 = 3 };

enum WriteMode { kCopyPut = 0, kXorPut = 1, kOrPut = 2, kAndPut = 3, kNotPut = 4 };

struct ViewSettings {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool clip = true;
};

// A saved screen block (GetImage / PutImage).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

class Graphics {
public:
    explicit Graphics(Screen& screen);

    // Registration of a driver linked into the program; returns the driver number, negative on error.
    int registerDriver(DriverImage image);
    // Opens graphics. driver 0 detects (and reports the driver and mode chosen). Sets graphResult.
    // The display itself is opened by the Console; a failure there is reported by the caller.
    void initGraph(int& driver, int& mode, const std::string& driverPath);
    int graphResult();  // the last result, then grOk
    static std::string graphErrorMsg(int code);

    void setGraphMode(int mode);  // clears the screen, resets viewport, colours and pen
    int getGraphMode() const { return mode_; }
    int getDriver() const { return driver_; }
    void restoreCrtMode();  // to the text screen; setGraphMode returns
    void closeGraph();      // to the text screen; graphics must be opened again
    bool isOpen() const { return open_; }

    int getMaxX() const { return screen_.fb.width - 1; }
    int getMaxY() const { return screen_.fb.height - 1; }
    int getMaxColor() const;
    void setColor(int colour);
    int getColor() const { return colour_; }
    // In the two-colour CGA and MCGA modes this is the colour lit pixels show in.
    void setBkColor(int colour);
    int getBkColor() const { return bkColour_; }
    // EGA and VGA: palette entry index (0..15) shows EGA colour value (0..63, rgbRGB).
    void setPalette(int index, int colour);

    void setViewPort(int x1, int y1, int x2, int y2, bool clip);
    ViewSettings getViewSettings() const { return view_; }
    void clearViewPort();
    void clearDevice();

    void moveTo(int x, int y);
    void moveRel(int dx, int dy);
    int getX() const { return penX_; }
    int getY() const { return penY_; }

    // Built-in 8 by 8 font only; direction horizontal; size 1 .. 10 (8 * size pixels a cell).
    void setTextStyle(int font, int direction, int size);
    void setTextJustify(int horiz, int vert);               // left/top only (0, 2)
    void outText(const std::string& text);                  // moves the pen right by 8 * size a character
    void outTextXY(int x, int y, const std::string& text);  // leaves the pen
    int textWidth(const std::string& text) const { return static_cast<int>(text.size()) * 8 * textSize_; }

    void setWriteMode(int mode);  // kCopyPut or kXorPut, for lines
    void line(int x1, int y1, int x2, int y2);
    void lineTo(int x, int y);
    void rectangle(int x1, int y1, int x2, int y2);
    void putPixel(int x, int y, int colour);
    int getPixel(int x, int y) const;

    unsigned imageSize(int x1, int y1, int x2, int y2) const;
    void getImage(int x1, int y1, int x2, int y2, Image& out) const;
    void putImage(int x, int y, const Image& image, int op);

    Screen& screen() { return screen_; }

private:
    void plot(int x, int y, int colour);  // viewport-relative, clipped, write mode applied
    void updatePalette();

    Screen& screen_;
    bool registered_[4] = {false, false, false, false};
    bool open_ = false;
    int driver_ = 0;
    int mode_ = 0;
    int result_ = grOk;
    int colour_ = 15;
    int bkColour_ = 0;
    int writeMode_ = kCopyPut;
    int textSize_ = 1;
    int penX_ = 0, penY_ = 0;
    ViewSettings view_;
    uint8_t palette_[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    int maxColour_ = 15;               // colour bits of the mode in use
    int colourKind_ = 0;               // how colour numbers become RGB in the mode in use (graphics.cpp)
    int litColour_ = 15;               // two-colour CGA modes: the CGA colour lit pixels show in
    int justifyH_ = 0, justifyV_ = 2;  // stored; text is always placed left/top
    void drawGlyph(long long x, long long y, unsigned char c);  // screen top left, copy mode
    void applyMode(int mode);
};

// The built-in 8 by 8 bitmap font: row r of character c is font8x8(c)[r], bit 7 leftmost.
const uint8_t* font8x8(unsigned char c);

// RGB of one of the 64 EGA colour values (6-bit rgbRGB).
uint32_t egaColourRgb(int value);

}  // namespace plat
