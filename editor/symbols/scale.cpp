// The symbol scale prompt: a number from 0.1 to 10, returned in tenths.
#include <cmath>
#include <cstdlib>

#include "editor/core/editor.h"
#include "editor/core/status.h"
#include "editor/symbols/symbols.h"

namespace zx {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A plain decimal number: optional sign, digits, optional point and fraction, optional
// exponent. Names such as INF or NAN and hexadecimal forms are not numbers here.
bool parseNumber(const std::string& s, double& value) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != s.size()) return false;
    value = std::strtod(s.c_str(), nullptr);
    return std::isfinite(value);
}

}  // namespace

void askSymbolScale(Editor& ed, int16_t& scale) {
    ed.escFlag = false;
    for (;;) {
        clearStatusFrom(ed, 26);
        writeStatus(ed, "  Scale (0.1 .. 10): ");
        std::string answer;
        editText(ed, answer, 5);
        if (ed.escFlag) return;
        if (answer.empty()) answer = "1";
        if (answer[0] == '.') {
            answer = "0" + answer;
            if (answer.size() > 5) answer.resize(5);
        }
        double value = 0;
        if (!parseNumber(answer, value) || value > 10 || value < 0.1) continue;
        scale = static_cast<int16_t>(std::trunc((value + 0.05) * 10));
        return;
    }
}

}  // namespace zx
