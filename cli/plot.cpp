// zeltorix-cli plot: the PLOT command without its dialogue. The settings fill a PlotSetup as
// the PLOT screen fills it, and the editor's own outputs write the bytes.
#include <algorithm>
#include <iostream>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/drawingwalk.h"
#include "cli/io.h"
#include "cli/scene.h"
#include "cli/values.h"
#include "editor/plot/bandprint.h"
#include "editor/plot/hpgl.h"
#include "editor/plot/plotsetup.h"
#include "platform/numbers.h"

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
    "      --area X1,Y1,X2,Y2   the world area, 0 to 999, corners in any order (default:\n"
    "                           what is drawn, as export takes it; 'world' for the\n"
    "                           whole world)\n"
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
    if (!plat::readDecimal(text, v) || v < min || v > max) {
        error = std::string("--") + name + " needs a number of inches from " +
                std::to_string(static_cast<int>(min)) + " to " + std::to_string(static_cast<int>(max)) +
                ", not '" + text + "'";
        return false;
    }
    return true;
}

bool wholeInches(const ParsedArgs& a, const char* name, double max, long& v, std::string& error) {
    if (!a.has(name)) return true;
    const std::string text = a.value(name);
    if (!plat::readWhole(text, v) || v < 0 || static_cast<double>(v) > max) {
        error = std::string("--") + name + " needs whole inches from 0 to " +
                std::to_string(static_cast<long>(max)) + ", not '" + text + "'";
        return false;
    }
    return true;
}

// The part of an area within the world, 0 to 999 on each axis; an axis the area leaves no
// room on takes the world's whole side.
WorldArea worldPart(const WorldArea& a) {
    auto side = [](int lo, int hi, int& outLo, int& outHi) {
        outLo = std::clamp(lo, 0, 999);
        outHi = std::clamp(hi, 0, 999);
        if (outLo >= outHi) {
            outLo = 0;
            outHi = 999;
        }
    };
    WorldArea w;
    side(a.x1, a.x2, w.x1, w.x2);
    side(a.y1, a.y2, w.y1, w.y2);
    return w;
}

}  // namespace

int plotCommand(const std::vector<std::string>& args) {
    static const std::vector<OptionSpec> specs = {
        {"device", 0, true}, {"orientation", 0, true}, {"width", 0, true},  {"length", 0, true},
        {"area", 0, true},   {"across", 0, true},      {"down", 0, true},   {"library", 0, true},
        {"font", 0, true},   {"output", 'o', true},    {"help", 'h', false}};
    ParsedArgs a;
    std::string error;
    if (!parseArgs(args, specs, a, error)) return usageError("plot", error);
    if (a.has("help")) {
        std::cout << kHelp;
        return kExitOk;
    }

    // Every value given is checked before any option is missed: a wrong value is the fault
    // to name first.
    int device = 0;
    if (a.has("device")) {
        for (const DeviceName& d : kDevices)
            if (a.value("device") == d.name) device = d.plotDevice;
        if (device == 0)
            return usageError("plot",
                              "unknown --device '" + a.value("device") + "' (hpgl, epson216, epson144, ibm)");
    }
    const std::string orientation = a.value("orientation");
    if (a.has("orientation") && orientation != "v" && orientation != "V" && orientation != "h" &&
        orientation != "H")
        return usageError("plot", "--orientation is v or h, not '" + orientation + "'");
    double width = 0, length = 0;
    if (a.has("width") && !inchesValue(a, "width", 1, 8, width, error)) return usageError("plot", error);
    if (a.has("length") && !inchesValue(a, "length", 1, 20, length, error)) return usageError("plot", error);
    WorldArea area{0, 0, 999, 999};
    if (a.has("area")) {
        if (!parseArea(a.value("area"), area, error)) return usageError("plot", error);
        if (area.x1 < 0 || area.y1 < 0 || area.x2 > 999 || area.y2 > 999)
            return usageError("plot", "--area lies within the world, 0 to 999");
    }
    long across = 0, down = 0;
    // Without a width, the distance across is held to what the narrowest width leaves.
    if (!wholeInches(a, "across", 8 - (a.has("width") ? width : 1), across, error) ||
        !wholeInches(a, "down", 10, down, error))
        return usageError("plot", error);
    if (device == zx::kHpglDevice && (a.has("across") || a.has("down")))
        return usageError("plot", "--across and --down are for the dot-matrix devices");

    if (a.positional.size() != 1) return usageError("plot", "give one drawing");
    for (const char* required : {"device", "orientation", "width", "output"})
        if (!a.has(required)) return usageError("plot", std::string("--") + required + " is needed");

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
    // By default the area is what is drawn, as export takes it, within the world.
    if (!a.has("area")) area = worldPart(drawnArea(scene));

    zx::PlotSetup s;
    s.xMin = static_cast<int16_t>(area.x1);
    s.yMin = static_cast<int16_t>(area.y1);
    s.xMax = static_cast<int16_t>(area.x2);
    s.yMax = static_cast<int16_t>(area.y2);

    // As the PLOT screen: the orientation and the device's sequences, the width, the length
    // if one is given, then the device's units.
    s.horizontal = orientation == "h" || orientation == "H";
    zx::setDeviceSequences(s, device);
    zx::scaleForWidth(s, width);
    if (a.has("length")) zx::applyLength(s, length);
    zx::finishScales(s, device);
    s.writeFailed = false;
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
