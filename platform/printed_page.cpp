/*
 * Interprets a dot-matrix printer's byte stream and gives back the dots it would strike, as
 * strokes to draw. PrintReader is a state machine fed byte by byte: text leads to an escape, its
 * arguments and perhaps a bit image, while the head position, margin, line spacing and paper
 * position carry over between calls. Dots gather as packed keys; dots() sorts them and runs()
 * joins neighbours across, then down, then along slants. The first error stops the reading for
 * good, and finish() belongs after the last byte, to catch a stream cut short.
 */
#include "platform/printed_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plat {
namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr int kCharTicks = kTicksPerInch / 10;  // a margin counts characters at 10 an inch
constexpr int kXBits = 15;                      // x of a dot key: below 2^15 > kLineTicks
constexpr double kMmPerInch = 25.4;

// Pins, pin pitch, smallest feed and dot diameter, the last in inches and the two before in ticks:
// pins 30 ticks apart, feeds in steps of 10.
constexpr PrintHead kEightPinHead216{8, kTicksPerInch / 72, kTicksPerInch / 216, 0.34 / kMmPerInch};
constexpr PrintHead kEightPinHead144{8, kTicksPerInch / 72, kTicksPerInch / 144, 0.34 / kMmPerInch};
constexpr PrintHead kTwentyFourPinHead{24, kTicksPerInch / 180, kTicksPerInch / 180, 0.20 / kMmPerInch};

std::string hex(uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// The dots per inch of an 8-pin bit image command, or 0 when the printer has none such.
int eightPinDensity(uint8_t command, uint8_t mode) {
    switch (command) {
        case 'K': return 60;
        case 'L':
        case 'Y': return 120;
        case 'Z': return 240;
        default: break;
    }
    // ESC * arrives here as command 0 and picks its density by mode; modes 1 and 2 both give 120.
    static constexpr int kModes[] = {60, 120, 120, 240, 80, 72, 90};
    return mode < 7 ? kModes[mode] : 0;
}

// A result of 0 makes argument() report an unknown mode. ESC K, L, Y and Z never get here, as
// escape() refuses them for this model.
int twentyFourPinDensity(uint8_t mode) {
    switch (mode) {
        case 32: return 60;
        case 33: return 120;
        case 38: return 90;
        case 39: return 180;
        case 40: return 360;
        default: return 0;
    }
}

struct Point {
    double x, y;
};

// The square of how far p lies from the segment a-b.
double squaredDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
    // The place of the nearest point along the segment, 0 at a and 1 at b; a segment of no length
    // counts as the point a.
    double t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
    return ex * ex + ey * ey;
}

// The runs of a slanted line step from row to row, each starting next to where the last
// ended: such a staircase becomes one run from its first dot to its last, as long as every
// run's ends lie within tolerance of that stroke, so its dots stay where they are. Runs come
// sorted by y0 and go out so.
std::vector<DotRun> joinStaircases(const std::vector<DotRun>& runs, int32_t join, double tolerance) {
    // Bounds the work for each run. A chain starts with 2 ends and gains 2 with each join, so it
    // closes at 32 runs and the next run starts a new one.
    constexpr size_t kMaxEnds = 64;  // a chain's run ends checked at each step
    struct Chain {
        Point start, end;
        std::vector<Point> ends;  // of its runs, for the check
    };
    // Kept in the order of their first runs, which is what leaves the output sorted by y0.
    std::vector<Chain> chains;
    // The chains that may still be joined, by where across their end lies, join ticks a bucket.
    const size_t width = static_cast<size_t>(join > 0 ? join : 1);
    std::vector<std::vector<size_t>> open(static_cast<size_t>(kLineTicks) / width + 2);
    auto bucket = [&](double x) -> std::vector<size_t>& {
        return open[std::min(open.size() - 1, static_cast<size_t>(std::max(0.0, x)) / width)];
    };
    const double limit = tolerance * tolerance;
    for (const DotRun& r : runs) {
        const Point top{static_cast<double>(r.x0), static_cast<double>(r.y0)};  // the run's first dot
        const Point bottom{static_cast<double>(r.x1), static_cast<double>(r.y1)};
        // A chain end within join ticks of either end of the run can only lie in these buckets, so
        // the others need no look.
        const size_t first = static_cast<size_t>(std::max<int32_t>(0, r.x0 - join)) / width;
        const size_t last = std::min(open.size() - 1, static_cast<size_t>(r.x1 + join) / width);
        bool joined = false;
        for (size_t b = first; b <= last && !joined; ++b) {
            std::vector<size_t>& list = open[b];
            for (size_t i = 0; i < list.size() && !joined;) {
                Chain& c = chains[list[i]];
                // Runs come sorted by y0, so a chain too far above this run is out of reach of all
                // later ones too. The last entry takes its place, hence i stays.
                if (c.end.y < static_cast<double>(r.y0 - join) || c.ends.size() >= kMaxEnds) {
                    list[i] = list.back();  // left behind or long enough: out of the list
                    list.pop_back();
                    continue;
                }
                ++i;
                // The chain ends on this row or lower, so this run cannot continue it, but a later
                // one may; it stays listed.
                if (c.end.y >= static_cast<double>(r.y0)) continue;
                // The end of the run nearer the chain's end joins it; the other becomes its end.
                Point nearEnd = top, farEnd = bottom;
                if (r.y0 == r.y1 && c.end.x > r.x1) std::swap(nearEnd, farEnd);  // a staircase to the left
                // An end straight below the chain's end is no step sideways, so it is not joined
                // as a staircase.
                if (std::abs(nearEnd.x - c.end.x) > join || nearEnd.x == c.end.x) continue;
                // A chain of one run across may go either way: its start is the end away from r.
                Point start = c.start;
                if (c.ends.size() == 2 && c.ends[0].y == c.ends[1].y)
                    start = std::abs(c.ends[0].x - nearEnd.x) > std::abs(c.ends[1].x - nearEnd.x) ? c.ends[0]
                                                                                                  : c.ends[1];
                // The stroke turns with each new end, so all earlier ends are checked again, not
                // just the new ones. With a tolerance of 14.4, runs from x 0 to 36 on row 0 and
                // from 54 to 90 on row 10 join: the stroke (0,0) to (90,10) passes both inner ends
                // at about 4 ticks.
                bool straight = squaredDistance(nearEnd, start, farEnd) <= limit;
                for (size_t k = 0; straight && k < c.ends.size(); ++k)
                    straight = squaredDistance(c.ends[k], start, farEnd) <= limit;
                if (!straight) continue;
                // i has already moved on, so the chain's entry is at i - 1. Its index is saved
                // before the entry is overwritten.
                const size_t index = list[i - 1];
                list[i - 1] = list.back();  // the end moves: so does the chain
                list.pop_back();
                c.start = start;
                c.end = farEnd;
                c.ends.push_back(nearEnd);
                c.ends.push_back(farEnd);
                bucket(farEnd.x).push_back(index);
                joined = true;
            }
        }
        if (!joined) {
            chains.push_back({top, bottom, {top, bottom}});
            bucket(bottom.x).push_back(chains.size() - 1);
        }
    }
    std::vector<DotRun> out;
    out.reserve(chains.size());
    for (const Chain& c : chains) {
        Point a = c.start, b = c.end;
        // Puts the upper end first, or the left one on a level run, since strokeRuns takes y0 as
        // the top and y1 as the bottom.
        if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(a, b);
        out.push_back({static_cast<int64_t>(a.y), static_cast<int32_t>(a.x), static_cast<int64_t>(b.y),
                       static_cast<int32_t>(b.x)});
    }
    return out;
}

}  // namespace

const PrintHead& printHead(PrinterModel model) {
    switch (model) {
        case PrinterModel::kEpson144: return kEightPinHead144;
        case PrinterModel::k24Pin: return kTwentyFourPinHead;
        case PrinterModel::kEpson216:
        case PrinterModel::kIbm: break;
    }
    return kEightPinHead216;
}

// The case must match here, and model keeps its value when the name is unknown.
bool printerModelNamed(const std::string& name, PrinterModel& model) {
    static const struct {
        const char* name;
        PrinterModel model;
    } kNames[] = {{"epson216", PrinterModel::kEpson216},
                  {"epson144", PrinterModel::kEpson144},
                  {"ibm", PrinterModel::kIbm},
                  {"24pin", PrinterModel::k24Pin}};
    for (const auto& n : kNames) {
        if (name == n.name) {
            model = n.model;
            return true;
        }
    }
    return false;
}

PrintReader::PrintReader(PrinterModel model) : model_(model), head_(printHead(model)) {}

// Only the first failure is kept, as later ones would merely follow from it. The offset is that of
// the byte being read, because take() counts it afterwards.
void PrintReader::fail(const std::string& what) {
    if (error_.empty()) error_ = "offset " + std::to_string(offset_) + ": " + what;
}

void PrintReader::feed(int64_t ticks) {
    paperY_ += ticks;
    if (paperY_ > kMaxPaperInches * kTicksPerInch)
        fail("the paper is fed past " + std::to_string(kMaxPaperInches) + " inches");
}

// The stream may come in pieces cut anywhere, even inside a command or an image, because the state
// lives in the members.
void PrintReader::take(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size && error_.empty(); ++i) take(p[i]);
}

void PrintReader::take(uint8_t byte) {
    if (!error_.empty()) return;
    switch (state_) {
        case State::kText:
            if (byte == kEsc) {
                commandAt_ = offset_;
                state_ = State::kEscape;
            } else if (byte == kCr) {
                headX_ = margin_;
            } else if (byte == kLf) {
                // A line feed moves the paper only; the head keeps its column until a carriage
                // return.
                feed(lineTicks_);
            } else {
                fail("unknown byte " + hex(byte));
            }
            break;
        case State::kEscape: escape(byte); break;
        case State::kArgument: argument(byte); break;
        case State::kImage: imageByte(byte); break;
    }
    ++offset_;
}

void PrintReader::escape(uint8_t byte) {
    const bool eightPin = model_ != PrinterModel::k24Pin;
    command_ = byte;
    argCount_ = 0;
    // Commands without arguments are complete with this byte, so text is the default; arguments()
    // overrides it for the others.
    state_ = State::kText;
    auto arguments = [this](int n) {
        argsLeft_ = n;
        state_ = State::kArgument;
    };
    switch (byte) {
        // Resets margin, head and line spacing, but the paper stays where it is and the dots
        // struck so far remain.
        case '@':
            margin_ = 0;
            headX_ = 0;
            lineTicks_ = kTicksPerInch / 6;
            return;
        case '0': lineTicks_ = kTicksPerInch / 8; return;
        case '2': lineTicks_ = kTicksPerInch / 6; return;
        case '1':
            if (!eightPin) break;
            lineTicks_ = 7 * kTicksPerInch / 72;
            return;
        case 'J':
        case '3':
        case 'A': arguments(1); return;
        case 'l':
            if (model_ == PrinterModel::kIbm) break;
            arguments(1);
            return;
        // Takes two bytes, but argument() uses only the first, the left margin; the second is read
        // so that it is not taken for text.
        case 'X':
            if (model_ != PrinterModel::kIbm) break;
            arguments(2);
            return;
        case 'K':
        case 'L':
        case 'Y':
        case 'Z':
            if (!eightPin) break;
            arguments(2);
            return;
        case '*': arguments(3); return;
        default: break;
    }
    fail("unknown escape sequence ESC " + hex(byte));
}

// Collects the bytes and acts on the last one. The state goes back to text before acting, so that
// startImage() can still change it to image.
void PrintReader::argument(uint8_t byte) {
    args_[argCount_++] = byte;
    if (--argsLeft_ > 0) return;
    state_ = State::kText;
    const int n = args_[0];
    switch (command_) {
        // J feeds at once and leaves the line spacing alone, whereas 3 and A only set what later
        // line feeds use. With a feed unit of 10 ticks, n = 36 is 360 ticks, or 1/6 inch.
        case 'J': feed(static_cast<int64_t>(n) * head_.feedUnit); return;
        case '3': lineTicks_ = n * head_.feedUnit; return;
        case 'A':
            lineTicks_ = n * (model_ == PrinterModel::k24Pin ? kTicksPerInch / 60 : kTicksPerInch / 72);
            return;
        case 'l':
        case 'X': {
            const int32_t margin = n * kCharTicks;
            if (margin >= kLineTicks) {
                fail("a left margin of " + std::to_string(n) + " characters is past the 8-inch line");
                return;
            }
            // A margin set at the start of a line moves the head there at once.
            if (headX_ == margin_) headX_ = margin;
            margin_ = margin;
            return;
        }
        default: break;
    }
    // A bit image: ESC K/L/Y/Z nL nH, or ESC * m nL nH.
    const bool star = command_ == '*';
    const uint8_t mode = star ? args_[0] : 0;
    int density = 0;
    if (model_ == PrinterModel::k24Pin) {
        density = twentyFourPinDensity(mode);
        bytesPerColumn_ = 3;
    } else {
        density = eightPinDensity(star ? 0 : command_, mode);
        bytesPerColumn_ = 1;
    }
    if (density == 0) {
        fail("unknown bit image mode " + std::to_string(mode));
        return;
    }
    // Every density in the tables divides 2160 evenly, so columns do not drift: 120 dots per inch
    // are 18 ticks apart, 360 are 6.
    columnTicks_ = kTicksPerInch / density;
    // The count comes low byte first: 224 and 1 make 480 columns.
    count_ = args_[star ? 1 : 0] + 256 * args_[star ? 2 : 1];
    startImage();
}

void PrintReader::startImage() {
    column_ = 0;
    pinByte_ = 0;
    // An image of no columns has no data bytes, so the state stays at text and the next byte is a
    // command again.
    if (count_ == 0) return;
    // Only the last column has to lie on the line, not the space after it. From column 0 at 60
    // dots per inch, 480 columns end at 479 * 36 = 17244 and fit; 481 end at 17280 and fail.
    const int64_t last = headX_ + static_cast<int64_t>(count_ - 1) * columnTicks_;
    if (last >= kLineTicks) {
        fail("a bit image of " + std::to_string(count_) + " columns runs past the 8-inch line");
        return;
    }
    state_ = State::kImage;
}

void PrintReader::imageByte(uint8_t byte) {
    if (byte != 0) {
        const int32_t x = headX_ + column_ * columnTicks_;
        // Each further byte of a column covers the eight pins below the last: on the 24-pin head
        // the second starts 96 ticks down.
        const int64_t top = paperY_ + static_cast<int64_t>(pinByte_) * 8 * head_.pinPitch;
        for (int bit = 0; bit < 8; ++bit) {
            // The highest bit is the top pin.
            if ((byte & (0x80u >> bit)) == 0) continue;
            const int64_t y = top + bit * head_.pinPitch;
            // With y above x in the key, plain number order is top to bottom, then left to right,
            // and a dot struck twice gives equal keys. The check in startImage() keeps x within
            // its 15 bits.
            keys_.push_back((static_cast<uint64_t>(y) << kXBits) | static_cast<uint64_t>(x));
            lowestDot_ = std::max(lowestDot_, y);
        }
        dotsReady_ = false;
        // Drops repeated dots now and then, so overstriking does not pile up memory. Waiting until
        // the keys have at least doubled keeps the repeated sorting cheap.
        if (keys_.size() >= 2 * sorted_ + (1u << 20)) compact();
    }
    if (++pinByte_ < bytesPerColumn_) return;
    pinByte_ = 0;
    if (++column_ < count_) return;
    // The head stops one column past the last, so an image that follows directly continues without
    // a gap.
    headX_ += count_ * columnTicks_;
    state_ = State::kText;
}

void PrintReader::compact() {
    std::sort(keys_.begin(), keys_.end());
    keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
    sorted_ = keys_.size();
}

bool PrintReader::finish() {
    if (!error_.empty()) return false;
    if (state_ == State::kImage) {
        fail("the stream ends inside a bit image, after " + std::to_string(column_) + " of its " +
             std::to_string(count_) + " columns");
    } else if (state_ != State::kText) {
        // The message should point at the ESC that began the unfinished command, so the offset is
        // lent to fail() and then put back.
        const size_t at = offset_;
        offset_ = commandAt_;
        fail("the stream ends inside an escape sequence");
        offset_ = at;
    }
    return error_.empty();
}

int64_t PrintReader::paperLength() const {
    // Half a dot, rounded up, so that the lowest dot is whole on the paper even if nothing was fed
    // after it. Without dots the length is just what was fed.
    const int64_t radius = static_cast<int64_t>(std::ceil(head_.dotDiameter * kTicksPerInch / 2));
    return std::max(paperY_, lowestDot_ < 0 ? 0 : lowestDot_ + radius);
}

const std::vector<PrintedDot>& PrintReader::dots() {
    // The list is rebuilt only after new dots came in. The returned reference is to the member, so
    // its contents change with such a rebuild.
    if (dotsReady_) return dots_;
    compact();
    dots_.clear();
    dots_.reserve(keys_.size());
    const uint64_t xMask = (1u << kXBits) - 1;
    for (uint64_t k : keys_)
        dots_.push_back({static_cast<int64_t>(k >> kXBits), static_cast<int32_t>(k & xMask)});
    dotsReady_ = true;
    return dots_;
}

std::vector<DotRun> PrintReader::runs() {
    const std::vector<PrintedDot>& all = dots();
    // Dots up to 0.8 of a diameter apart overlap enough to be one stroke. For 0.34 mm dots that is
    // 23 ticks: columns at 120 dots per inch (18 ticks) join, those at 60 (36 ticks) stay single.
    const int32_t join = static_cast<int32_t>(0.8 * head_.dotDiameter * kTicksPerInch);
    std::vector<DotRun> across;
    for (const PrintedDot& d : all) {
        if (!across.empty() && across.back().y0 == d.y && d.x - across.back().x1 <= join) {
            across.back().x1 = d.x;
        } else {
            across.push_back({d.y, d.x, d.y, d.x});
        }
    }
    // Lone dots continue the column run that ends just above them in their column.
    std::vector<DotRun> down;
    down.reserve(across.size());
    std::vector<int64_t> open(static_cast<size_t>(kLineTicks), -1);  // by x: the run a dot below may join
    for (const DotRun& r : across) {
        if (r.x0 != r.x1) {
            down.push_back(r);
            continue;
        }
        int64_t& at = open[static_cast<size_t>(r.x0)];
        // Pins 30 ticks apart are too far to join at 23, but rows filled in by small feeds, 10
        // ticks apart, become one column run.
        if (at >= 0 && r.y0 - down[static_cast<size_t>(at)].y1 <= join) {
            down[static_cast<size_t>(at)].y1 = r.y0;
        } else {
            at = static_cast<int64_t>(down.size());
            down.push_back(r);
        }
    }
    // A stroke strays from the dots it stands for by at most half a dot.
    return joinStaircases(down, join, head_.dotDiameter * kTicksPerInch / 2);
}

// The reader is not const because runs() sorts its keys and rebuilds its dots. The diameter stays
// in inches; the drawing code turns it into ticks.
PrintedPaper printedPaper(PrintReader& reader) {
    PrintedPaper paper;
    paper.runs = reader.runs();
    paper.dotDiameter = printHead(reader.model()).dotDiameter;
    paper.length = reader.paperLength();
    return paper;
}

}  // namespace plat
