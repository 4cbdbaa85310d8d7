// The editor's positional parameters: font, library, colour, plot device, driver.
#include <cctype>
#include <string>
#include <vector>

#include "editor/app/app.h"
#include "editor/core/editor.h"

namespace zx {

namespace {

// A numeric parameter: an optionally signed decimal 16-bit integer, anything else is 0.
int numericParameter(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return 0;
    long v = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return 0;
        v = v * 10 + (s[i] - '0');
        if (v > 32768) return 0;
    }
    if (negative) v = -v;
    if (v < -32768 || v > 32767) return 0;
    return static_cast<int>(v);
}

}  // namespace

int readParameters(Editor& ed, const std::vector<std::string>& args) {
    Settings& st = ed.settings;
    if (args.size() > 0) st.fontName = args[0];
    if (args.size() > 1) st.libraryName = args[1];
    if (args.size() > 2) {
        int v = numericParameter(args[2]);
        st.cycleColour = v >= 0 && v <= 15 ? v : 15;
    }
    if (args.size() > 3) {
        int v = numericParameter(args[3]);
        st.plotDevice = v >= 1 && v <= 4 ? v : 1;
    }
    int driver = 0;
    if (args.size() > 4) {
        int v = numericParameter(args[4]);
        driver = v >= 0 && v <= 10 ? v : 0;
    }
    return driver;
}

}  // namespace zx
