// The plot devices and the scale computation of PlotSetup.
#include "editor/plot/plotsetup.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace zx {

namespace {

constexpr double kDotsPerInch = 120;
constexpr double kRowsPerInch = 144;
constexpr double kAlongPerAcross = 1.2;  // 144 rows against 120 dots an inch
// HP-GL units (about 1/1000 inch) per dot column and per dot row.
constexpr double kHpglAcross = 8.333;
constexpr double kHpglAlong = 6.944;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

size_t skipBlanks(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return i;
}

}  // namespace

const PlotDevice kPlotDeviceTable[kPlotDevices] = {
    {"<1> Epson 216", "l", "", 22},
    {"<2> Epson 144", "l", "", 15},
    {"<3> IBM", "X", "P", 22},
    {"<4> HPGL file", "", "", 22},
};

void setDeviceSequences(PlotSetup& s, int plotDevice) {
    if (plotDevice < 1 || plotDevice >= kHpglDevice) return;
    const PlotDevice& d = kPlotDeviceTable[plotDevice - 1];
    s.marginCommand = d.marginCommand;
    s.marginTail = d.marginTail;
    s.bandFeed = d.bandFeed;
}

int alongExtent(const PlotSetup& s) {
    return std::max(1, s.horizontal ? s.xMax - s.xMin : s.yMax - s.yMin);
}

int acrossExtent(const PlotSetup& s) {
    return std::max(1, s.horizontal ? s.yMax - s.yMin : s.xMax - s.xMin);
}

int16_t roundToPlotRange(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int16_t>(std::clamp(std::round(v), 0.0, static_cast<double>(kMaxPlotCoordinate)));
}

double scaleForWidth(PlotSetup& s, double widthInches) {
    s.widthInches = widthInches;
    s.widthDots = std::min<int16_t>(roundToPlotRange(widthInches * kDotsPerInch), kMaxWidthDots);
    s.scaleAcross = s.widthDots / static_cast<double>(acrossExtent(s));
    s.scaleAlong = kAlongPerAcross * s.scaleAcross;
    const double length = alongExtent(s) * s.scaleAlong / kRowsPerInch;
    s.lengthRows = roundToPlotRange(length * kRowsPerInch);
    return length;
}

void applyLength(PlotSetup& s, double lengthInches) {
    s.scaleAlong = lengthInches * kRowsPerInch / alongExtent(s);
    s.lengthRows = roundToPlotRange(kRowsPerInch * lengthInches);
}

void finishScales(PlotSetup& s, int plotDevice) {
    if (plotDevice == kHpglDevice) {
        s.scaleAcross *= kHpglAcross;
        s.scaleAlong *= kHpglAlong;
        s.limitAlong = roundToPlotRange(s.lengthRows * kHpglAlong);
        s.limitAcross = roundToPlotRange(s.widthDots * kHpglAcross);
    } else {
        s.limitAlong = kStripRows - 1;
        s.limitAcross = s.widthDots;
    }
}

bool readDecimal(const std::string& text, double& value) {
    size_t i = skipBlanks(text);
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < text.size() && isDigit(text[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != text.size()) return false;
    const double v = std::strtod(text.c_str() + start, nullptr);
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

bool readWhole(const std::string& text, long& value) {
    size_t i = skipBlanks(text);
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (digits == 0 || i != text.size()) return false;
    errno = 0;
    const long v = std::strtol(text.c_str() + start, nullptr, 10);
    if (errno == ERANGE) return false;
    value = v;
    return true;
}

}  // namespace zx
