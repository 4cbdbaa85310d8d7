// What a dot-matrix printer puts on the paper for a byte stream: every dot at its physical
// place, read from the bytes of one of the printers the programs drive.
//
// Positions are counted in ticks of 1/2160 inch, a unit that every pitch and feed of these
// printers is a whole number of: x from the head's leftmost position (column 0 of an 8-inch
// line), y from where the top pin stood when the stream began. Each dot is a round dot of
// its head's pin diameter.
//
// The heads (their values are what real heads of the kind have):
//   8-pin (Epson FX/MX and the IBM Graphics Printer, nine pins of which bit images use the
//   top eight): pins 1/72 inch apart, dots 0.34 mm across, a little less than the pin pitch,
//   so one pass prints a column of separate dots and two passes 1/216 or 1/144 inch apart
//   print it solid.
//   24-pin (Epson LQ): pins 1/180 inch apart, dots 0.20 mm across, so the dots of one pass
//   already touch.
//
// The bytes each printer understands, anything else being an error at its offset:
//   ESC @            reset: no left margin, the head at column 0, lines of 1/6 inch
//   CR               the head back to the left margin
//   LF               feeds one line (1/6 inch unless set below)
//   ESC J n          feeds n units: 1/216 inch (Epson 216, IBM), 1/144 (Epson 144), 1/180 (24-pin)
//   ESC 0, ESC 2     lines of 1/8 and 1/6 inch;  8-pin ESC 1: 7/72 inch
//   ESC 3 n          lines of n units (as ESC J);  ESC A n  lines of n/72 inch (24-pin n/60)
//   Epson ESC l n, IBM ESC X n m    left margin of n characters at 10 per inch
//   8-pin bit images ESC K, L, Y, Z nL nH (60, 120, 120, 240 dots per inch) and ESC * m nL nH
//   with m 0 to 6 (60, 120, 120, 240, 80, 72, 90): one byte a column, its top bit the top pin
//   24-pin bit images ESC * m nL nH with m 32, 33, 38, 39, 40 (60, 120, 90, 180, 360 dots per
//   inch): three bytes a column, top pins first
// A bit image prints from the head's position on and leaves the head after its last column.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

enum class PrinterModel { kEpson216, kEpson144, kIbm, k24Pin };

constexpr int kTicksPerInch = 2160;
constexpr int kLineTicks = 8 * kTicksPerInch;  // the 8-inch line of every head
constexpr int64_t kMaxPaperInches = 1000;      // a stream that feeds further is damaged

struct PrintHead {
    int pins;
    int pinPitch;        // ticks from one pin to the next
    int feedUnit;        // ticks of one unit of ESC J and ESC 3
    double dotDiameter;  // inches
};

const PrintHead& printHead(PrinterModel model);

// The model of a device name: epson216, epson144, ibm, 24pin. False for another name.
bool printerModelNamed(const std::string& name, PrinterModel& model);

// One dot's centre, in ticks.
struct PrintedDot {
    int64_t y;
    int32_t x;
};

// Dots near enough to one another to print as one stroke from (x0, y0) to (x1, y1): a row
// of dots across, a column of single dots down the paper, or the staircase of such runs
// that a slanted line makes. Its ends are dots.
struct DotRun {
    int64_t y0;
    int32_t x0;
    int64_t y1;
    int32_t x1;
};

// Reads a stream a byte at a time as the printer takes it, so that a stream cut anywhere
// shows what was printed up to there. After the first error it takes no more bytes.
class PrintReader {
public:
    explicit PrintReader(PrinterModel model);

    void take(uint8_t byte);
    void take(const void* data, size_t size);

    bool failed() const { return !error_.empty(); }
    // The first error, "offset N: what", or empty.
    const std::string& error() const { return error_; }
    // Whether the stream may end here: false (with the error set) when it stops inside an
    // escape sequence or a bit image.
    bool finish();

    PrinterModel model() const { return model_; }
    // The bytes taken so far.
    size_t taken() const { return offset_; }
    // How far the paper went: the furthest feed, or the bottom of the lowest dot.
    int64_t paperLength() const;
    // Every dot printed once, sorted by y then x.
    const std::vector<PrintedDot>& dots();
    // The dots as runs: neighbours on one row whose centres lie at most 0.8 of a diameter
    // apart (so that their dots overlap well) join into one run across; then dots left
    // alone on their row join the same way with those below them in their column; then runs
    // that step on from row to row join into one slanted run where every dot lies within
    // half a dot of it. Every dot lies within half a dot of a run. Sorted by y0.
    std::vector<DotRun> runs();

private:
    enum class State { kText, kEscape, kArgument, kImage };
    void fail(const std::string& what);
    void escape(uint8_t byte);
    void argument(uint8_t byte);
    void startImage();
    void imageByte(uint8_t byte);
    void feed(int64_t ticks);
    void compact();

    PrinterModel model_;
    PrintHead head_;
    State state_ = State::kText;
    size_t offset_ = 0;     // of the byte being taken
    size_t commandAt_ = 0;  // of the ESC that began the sequence being read
    uint8_t command_ = 0;
    int argsLeft_ = 0;
    uint8_t args_[3] = {0, 0, 0};
    int argCount_ = 0;
    int columnTicks_ = 0;  // of the bit image being read
    int bytesPerColumn_ = 1;
    int count_ = 0;
    int column_ = 0;
    int pinByte_ = 0;
    int32_t margin_ = 0;
    int32_t headX_ = 0;
    int64_t paperY_ = 0;
    int64_t lowestDot_ = -1;
    int lineTicks_ = kTicksPerInch / 6;
    std::string error_;
    std::vector<uint64_t> keys_;  // y * 2^15 + x of every dot; sorted and unique up to sorted_
    size_t sorted_ = 0;
    std::vector<PrintedDot> dots_;
    bool dotsReady_ = false;
};

// The printed paper as the page writers take it: the runs, the dot size and the length.
struct PrintedPaper {
    std::vector<DotRun> runs;
    double dotDiameter = 0;  // inches
    int64_t length = 0;      // ticks
};

PrintedPaper printedPaper(PrintReader& reader);

}  // namespace plat
