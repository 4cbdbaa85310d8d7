/*
 * Turns text into numbers by checking its whole form by hand and converting only what passed, so
 * that strtod and strtol are never given the other forms they would accept. The three readers
 * share one start: spaces, but not tabs, are skipped and one sign may follow. Refused text gives 0
 * from wordOrZero; the other two return false and leave value alone.
 */
#include "platform/numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/ascii.h"

namespace plat {

namespace {

size_t skipBlanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    return i;
}

}  // namespace

int16_t wordOrZero(std::string_view text) {
    size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return 0;
    int32_t value = 0;
    for (; i < text.size(); ++i) {
        if (!isAsciiDigit(text[i])) return 0;
        value = value * 10 + (text[i] - '0');
        // Stopping here also keeps value from overflowing, however many digits follow. 32768
        // itself must pass, since "-32768" is in range; without the minus it is refused after the
        // loop.
        if (value > 32768) return 0;  // past the range whatever the sign
    }
    if (negative) value = -value;
    if (value > 32767) return 0;
    return static_cast<int16_t>(value);
}

bool readDecimal(std::string_view text, double& value) {
    size_t i = skipBlanks(text);
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && isAsciiDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isAsciiDigit(text[i])) ++i, ++digits;
    }
    // Digits on both sides of the point count together: "5." and ".5" pass, "." does not.
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < text.size() && isAsciiDigit(text[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != text.size()) return false;
    const std::string number(text.substr(start));
    const double v = std::strtod(number.c_str(), nullptr);
    // "1E999" has a good form but overflows to infinity.
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

bool readWhole(std::string_view text, long& value) {
    size_t i = skipBlanks(text);
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && isAsciiDigit(text[i])) ++i, ++digits;
    if (digits == 0 || i != text.size()) return false;
    const std::string number(text.substr(start));
    // strtol sets errno on overflow but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    const long v = std::strtol(number.c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    value = v;
    return true;
}

}  // namespace plat
