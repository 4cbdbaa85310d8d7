// The editor's positional parameters: font, library, colour, plot device, driver, and a
// drawing file to open.
#include <string>
#include <vector>

#include "editor/app/app.h"
#include "editor/core/editor.h"
#include "editor/files/picimage.h"
#include "platform/numbers.h"

namespace zx {

std::string drawingArgument(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (hasPicExtension(a)) return a;
    return {};
}

int readParameters(Editor& ed, const std::vector<std::string>& allArgs) {
    // A drawing to open may stand anywhere; the others keep their places among themselves.
    std::vector<std::string> args;
    for (const std::string& a : allArgs)
        if (!hasPicExtension(a)) args.push_back(a);
    Settings& st = ed.settings;
    if (args.size() > 0) st.fontName = args[0];
    if (args.size() > 1) st.libraryName = args[1];
    if (args.size() > 2) {
        int v = plat::wordOrZero(args[2]);
        st.cycleColour = v >= 0 && v <= 15 ? v : 15;
    }
    if (args.size() > 3) {
        int v = plat::wordOrZero(args[3]);
        st.plotDevice = v >= 1 && v <= 4 ? v : 1;
    }
    int driver = 0;
    if (args.size() > 4) {
        int v = plat::wordOrZero(args[4]);
        driver = v >= 0 && v <= 10 ? v : 0;
    }
    return driver;
}

}  // namespace zx
