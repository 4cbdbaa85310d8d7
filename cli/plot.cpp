// zeltorix-cli plot: the PLOT command without its dialogue. The settings fill a PlotSetup as
// the PLOT screen fills it, and the editor's own outputs write the bytes.
#include <iostream>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/io.h"
#include "cli/scene.h"
#include "cli/values.h"
#include "editor/plot/bandprint.h"
#include "editor/plot/hpgl.h"
#include "editor/plot/plotsetup.h"

namespace cli {

namespace {

const char* const kHelp =
    "usage: zeltorix-cli plot DRAWING.PIC --device DEVICE --orientation v|h --width INCHES\n"
    "                         [options] -o OUT\n"
    "Writes exactly what the editor's PLOT writes for the same settings: an HP-GL plot file\n"
    "or the bytes for an 8-pin dot-matrix printer.\n"
    "      --device DEVICE      hpgl, epson216, epson144 or ibm\n"
    "      --orientation V|H    v: the drawing upright; h: its x axis down the paper\n"
    "      --width INCHES       the width on paper, 1 to 8\n"
    "      --length INCHES      the length along the paper, 1 to 20 (default: what the\n"
    "                           width gives, as PLOT shows it)\n"
    "      --area X1,Y1,X2,Y2   the world area, 0 to 999 (default the whole world)\n"
    "      --across INCHES      dot-matrix: whole inches from the left edge to start\n"
    "                           (default 0, at most 8 minus the width)\n"
    "      --down INCHES        dot-matrix: whole inches down to start, 0 to 10 (default 0)\n"
    "      --library NAME       symbol library (default electron)\n"
    "      --font NAME          stroke font (default linechar)\n"
    "  -o, --output OUT         the plot file or printer bytes ('-' for standard output)\n"
    "  -h, --help               this text\n"
    "Exit codes: 0 done, 1 the drawing, library or font is damaged or cannot be read, or\n"
    "OUT cannot be written; 2 usage error.\n";

struct DeviceName {
    const char* name;
    int plotDevice;
};
const DeviceName kDevices[] = {{"epson216", 1}, {"epson144", 2}, {"ibm", 3}, {"hpgl", zx::kHpglDevice}};

// The printer as one byte stream in memory: sequences and graphics bytes in the order sent,
// every byte taken (no error status).
class CollectedPrinter : public zx::DotMatrixPrinter {
public:
    bool control(const uint8_t* data, size_t size) override {
        bytes.append(reinterpret_cast<const char*>(data), size);
        return true;
    }
    uint8_t graphics(uint8_t byte) override {
        bytes.push_back(static_cast<char>(byte));
        return 0;
    }
    std::string bytes;
};

bool inchesValue(const ParsedArgs& a, const char* name, double min, double max, double& v, std::string& error) {
    const std::string text = a.value(name);
    if (!zx::readDecimal(text, v) || v < min || v > max) {
        error = std::string("--") + name + " needs a number of inches from " + std::to_string(static_cast<int>(min)) +
                " to " + std::to_string(static_cast<int>(max)) + ", not '" + text + "'";
        return false;
    }
    return true;
}

bool wholeInches(const ParsedArgs& a, const char* name, double max, long& v, std::string& error) {
    if (!a.has(name)) return true;
    const std::string text = a.value(name);
    if (!zx::readWhole(text, v) || v < 0 || static_cast<double>(v) > max) {
        error = std::string("--") + name + " needs whole inches from 0 to " + std::to_string(static_cast<long>(max)) +
                ", not '" + text + "'";
        return false;
    }
    return true;
}

}  // namespace

int plotCommand(const std::vector<std::string>& args) {
    static const std::vector<OptionSpec> specs = {
        {"device", 0, true}, {"orientation", 0, true}, {"width", 0, true},   {"length", 0, true},
        {"area", 0, true},   {"across", 0, true},      {"down", 0, true},    {"library", 0, true},
        {"font", 0, true},   {"output", 'o', true},    {"help", 'h', false}};
    ParsedArgs a;
    std::string error;
    if (!parseArgs(args, specs, a, error)) return usageError("plot", error);
    if (a.has("help")) {
        std::cout << kHelp;
        return kExitOk;
    }
    if (a.positional.size() != 1) return usageError("plot", "give one drawing");
    for (const char* required : {"device", "orientation", "width", "output"})
        if (!a.has(required)) return usageError("plot", std::string("--") + required + " is needed");

    int device = 0;
    for (const DeviceName& d : kDevices)
        if (a.value("device") == d.name) device = d.plotDevice;
    if (device == 0) return usageError("plot", "unknown --device '" + a.value("device") + "' (hpgl, epson216, epson144, ibm)");
    const std::string orientation = a.value("orientation");
    if (orientation != "v" && orientation != "V" && orientation != "h" && orientation != "H")
        return usageError("plot", "--orientation is v or h, not '" + orientation + "'");

    zx::PlotSetup s;
    WorldArea area{0, 0, 999, 999};
    if (a.has("area")) {
        if (!parseArea(a.value("area"), area, error)) return usageError("plot", error);
        if (area.x1 < 0 || area.y1 < 0 || area.x2 > 999 || area.y2 > 999)
            return usageError("plot", "--area lies within the world, 0 to 999");
    }
    s.xMin = static_cast<int16_t>(area.x1);
    s.yMin = static_cast<int16_t>(area.y1);
    s.xMax = static_cast<int16_t>(area.x2);
    s.yMax = static_cast<int16_t>(area.y2);

    // As the PLOT screen: the orientation and the device's sequences, the width, the length
    // if one is given, then the device's units.
    s.horizontal = orientation == "h" || orientation == "H";
    zx::setDeviceSequences(s, device);
    double width = 0;
    if (!inchesValue(a, "width", 1, 8, width, error)) return usageError("plot", error);
    zx::scaleForWidth(s, width);
    if (a.has("length")) {
        double length = 0;
        if (!inchesValue(a, "length", 1, 20, length, error)) return usageError("plot", error);
        zx::applyLength(s, length);
    }
    zx::finishScales(s, device);
    s.writeFailed = false;
    long across = 0, down = 0;
    if (!wholeInches(a, "across", 8 - width, across, error) || !wholeInches(a, "down", 10, down, error))
        return usageError("plot", error);
    if (device == zx::kHpglDevice && (a.has("across") || a.has("down")))
        return usageError("plot", "--across and --down are for the dot-matrix devices");

    const std::string& in = a.positional.front();
    Scene scene;
    if (!loadLibraryAndFont(a.value("library"), a.value("font"), scene, error)) {
        complain(error);
        return kExitFailed;
    }
    if (!loadDrawingFile(in, scene.drawing, error)) {
        complain(in + ": " + error);
        return kExitFailed;
    }
    const zx::PlotScene ps{scene.drawing, scene.library, scene.font};
    std::string bytes;
    if (device == zx::kHpglDevice) {
        zx::PlotText text;
        zx::writeHpgl(ps, s, text, nullptr);  // a text in memory takes every line
        bytes = std::move(text.text);
    } else {
        CollectedPrinter printer;
        zx::printBands(ps, s, printer, static_cast<int>(across), static_cast<int>(down), nullptr);
        bytes = std::move(printer.bytes);
    }
    const std::string target = a.value("output");
    if (!writeOutput(target, bytes, error)) {
        complain(target + ": " + error);
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace cli
