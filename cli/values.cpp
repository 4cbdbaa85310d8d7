// Areas and lengths from the command line.
#include "cli/values.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace cli {

namespace {

// Reads areas and lengths given as text into numbers, strictly: leftover characters or a value out
// of range are refused. Areas are split at commas, each part goes through the whole-number check,
// and the corners are then put in order. Lengths are split into a number and a unit and converted
// to inches. parseArea and parseLength set their result only on success and otherwise leave a
// message in error.
bool wholeNumber(const std::string& s, long& v) {
    if (s.empty()) return false;
    size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
    if (i == s.size()) return false;
    // strtol would skip leading blanks and stop quietly at a stray letter, so the digits are
    // checked first.
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    // strtol reports overflow through errno but does not clear it on success.
    errno = 0;
    v = std::strtol(s.c_str(), nullptr, 10);
    return errno != ERANGE;
}

}  // namespace

bool parseArea(const std::string& text, WorldArea& out, std::string& error) {
    if (text == "world") {
        out = {0, 0, 999, 999};
        return true;
    }
    std::vector<long> v;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        long n = 0;
        const std::string part = text.substr(start,
                                             comma == std::string::npos ? std::string::npos : comma - start);
        // An empty part fails here, so '1,2,3,' and '1,,2,3' are refused.
        if (!wholeNumber(part, n) || n < -32768 || n > 32767) {
            error = "--area needs four whole numbers X1,Y1,X2,Y2 (world units), not '" + text + "'";
            return false;
        }
        v.push_back(n);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (v.size() != 4) {
        error = "--area needs four whole numbers X1,Y1,X2,Y2 (world units), not '" + text + "'";
        return false;
    }
    if (v[0] == v[2] || v[1] == v[3]) {
        error = "--area " + text + " has no width or no height";
        return false;
    }
    // Each axis is ordered on its own: 500,400,100,50 becomes 100,50,500,400.
    if (v[0] > v[2]) std::swap(v[0], v[2]);
    if (v[1] > v[3]) std::swap(v[1], v[3]);
    out = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
    return true;
}

bool parseLength(const std::string& text, double& inches, std::string& error) {
    struct Unit {
        const char* name;
        double perInch;
    };
    static const Unit kUnits[] = {{"in", 1}, {"mm", 25.4}, {"cm", 2.54}, {"pt", 72}};
    size_t end = 0;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) ++end;
    const std::string number = text.substr(0, end), unit = text.substr(end);
    char* stop = nullptr;
    const double v = number.empty() ? 0 : std::strtod(number.c_str(), &stop);
    // strtod must use up the whole number: for '1.2.3in' it stops after 1.2, and for a lone dot it
    // converts nothing. Too many digits overflow to infinity, which isfinite refuses.
    const bool numberOk = !number.empty() && stop == number.c_str() + number.size() && std::isfinite(v) && v > 0;
    for (const Unit& u : kUnits)
        if (numberOk && unit == u.name) {
            // The limit is compared in inches whatever the unit: 254mm is 254 / 25.4 = 10, while
            // 720001pt is just over 10000.
            if (v / u.perInch > kMaxLengthInches) {
                error = "a length is at most " + std::to_string(static_cast<int>(kMaxLengthInches)) + "in (" +
                        std::to_string(static_cast<int>(kMaxLengthInches * 25.4 / 1000)) + " m), not '" + text +
                        "'";
                return false;
            }
            inches = v / u.perInch;
            return true;
        }
    error = "a length is a positive number with its unit (10in, 250mm, 25cm, 720pt), not '" + text + "'";
    return false;
}

}  // namespace cli
