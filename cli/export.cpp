// zeltorix-cli export: drawings to SVG, PDF or PNG pictures, from the plot walk.
#include <cctype>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/drawingwalk.h"
#include "cli/io.h"
#include "cli/picture.h"
#include "cli/scene.h"
#include "cli/values.h"
#include "platform/ascii.h"
#include "platform/graphics.h"
#include "platform/printable_name.h"

namespace cli {

namespace {

const char* const kHelp =
    "usage: zeltorix-cli export [options] DRAWING.PIC...\n"
    "Draws each drawing as the editor and PLOT draw it (lines, symbols in their orientation\n"
    "and scale, labels in the stroke font), in true world proportions, as SVG, PDF or PNG.\n"
    "  -o, --output PATH      the picture; with several drawings, or ending in '/', a\n"
    "                         directory that gets NAME.svg (.pdf, .png) for each drawing.\n"
    "                         Default: beside each drawing\n"
    "  -f, --format FORMAT    svg, pdf or png; default the output's extension, else svg\n"
    "      --library NAME     symbol library (default electron), found as the editor finds\n"
    "                         it, or a file\n"
    "      --font NAME        stroke font (default linechar), likewise\n"
    "      --area X1,Y1,X2,Y2 world area mapped exactly onto the picture, y upwards\n"
    "                         (default: what is drawn, with a small margin)\n"
    "      --width LENGTH     picture width with its unit: 8in, 200mm, 20cm, 576pt (default\n"
    "                         8in); the height follows from the area\n"
    "      --dpi N            PNG: pixels per inch (default 150)\n"
    "      --colours SCHEME   paper: black on white (default); screen: the editor's colours\n"
    "  -h, --help             this text\n"
    "A progress line for each drawing is shown on a terminal.\n"
    "Exit codes: 0 done, 1 a drawing, library or font is damaged or cannot be read, or a\n"
    "picture cannot be written; 2 usage error.\n";

constexpr int kMaxPngSide = 32767;  // cairo's largest image

const char* extensionOf(PictureFormat f) {
    switch (f) {
    case PictureFormat::kSvg: return ".svg";
    case PictureFormat::kPdf: return ".pdf";
    case PictureFormat::kPng: return ".png";
    }
    return "";
}

bool formatByName(std::string name, PictureFormat& f) {
    name = plat::asciiLower(name);
    if (!name.empty() && name[0] == '.') name.erase(0, 1);
    if (name == "svg") f = PictureFormat::kSvg;
    else if (name == "pdf") f = PictureFormat::kPdf;
    else if (name == "png") f = PictureFormat::kPng;
    else return false;
    return true;
}

std::string extensionOfPath(const std::string& path) {
    const std::string base = baseName(path);
    const size_t dot = base.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? std::string() : base.substr(dot);
}

}  // namespace

int exportCommand(const std::vector<std::string>& args) {
    static const std::vector<OptionSpec> specs = {
        {"output", 'o', true}, {"format", 'f', true}, {"library", 0, true}, {"font", 0, true},
        {"area", 0, true},     {"width", 0, true},    {"dpi", 0, true},     {"colours", 0, true},
        {"colors", 0, true},   {"help", 'h', false}};
    ParsedArgs a;
    std::string error;
    if (!parseArgs(args, specs, a, error)) return usageError("export", error);
    if (a.has("help")) {
        std::cout << kHelp;
        return kExitOk;
    }
    if (a.positional.empty()) return usageError("export", "no drawing given");

    PictureSpec spec;
    bool formatGiven = false;
    if (a.has("format")) {
        if (!formatByName(a.value("format"), spec.format))
            return usageError("export", "unknown --format '" + a.value("format") + "' (svg, pdf or png)");
        formatGiven = true;
    }
    double widthInches = 8;
    if (a.has("width") && !parseLength(a.value("width"), widthInches, error)) return usageError("export", error);
    if (a.has("dpi")) {
        char* end = nullptr;
        const std::string d = a.value("dpi");
        spec.dpi = std::strtod(d.c_str(), &end);
        if (d.empty() || end != d.c_str() + d.size() || !std::isfinite(spec.dpi) || spec.dpi <= 0)
            return usageError("export", "--dpi needs a positive number, not '" + d + "'");
    }
    const std::string scheme = a.value("colours", a.value("colors", "paper"));
    if (scheme == "screen") {
        // The editor's screen: the drawing colour (palette entry 15, white) on colour 0.
        spec.foreground = plat::egaColourRgb(63);
        spec.background = plat::egaColourRgb(0);
    } else if (scheme != "paper") {
        return usageError("export", "unknown --colours '" + scheme + "' (paper or screen)");
    }
    WorldArea area;
    const bool areaGiven = a.has("area");
    if (areaGiven && !parseArea(a.value("area"), area, error)) return usageError("export", error);

    const std::string out = a.value("output");
    const bool intoDirectory = !out.empty() && (out.back() == '/' || isDirectory(out));
    if (a.positional.size() > 1 && !out.empty() && !intoDirectory)
        return usageError("export", "several drawings need -o DIRECTORY");
    if (!out.empty() && !intoDirectory && !formatGiven && !formatByName(extensionOfPath(out), spec.format))
        return usageError("export", out + ": give the picture's extension (.svg, .pdf, .png) or --format");
    if (intoDirectory) {
        std::error_code ec;
        std::filesystem::create_directories(out, ec);
    }

    Scene scene;
    if (!loadLibraryAndFont(a.value("library"), a.value("font"), scene, error)) {
        complain(error);
        return kExitFailed;
    }

    const bool progress = stderrIsTerminal();
    int rc = kExitOk;
    const size_t n = a.positional.size();
    for (size_t k = 0; k < n; ++k) {
        const std::string& in = a.positional[k];
        const std::string ext = extensionOf(spec.format);
        const std::string target =
            out.empty() ? replaceExtension(in, ext) : intoDirectory ? outputPath(out, replaceExtension(baseName(in), ext)) : out;
        if (progress) std::cerr << "[" << k + 1 << "/" << n << "] " << plat::printableName(in) << " -> "
                                << plat::printableName(target) << std::endl;
        if (!loadDrawingFile(in, scene.drawing, error)) {
            complain(in + ": " + error);
            rc = kExitFailed;
            continue;
        }
        const WorldArea shown = areaGiven ? area : drawnArea(scene);
        PictureSpec pic = spec;
        pic.widthPoints = widthInches * 72;
        pic.heightPoints = pic.widthPoints * (shown.y2 - shown.y1) / (shown.x2 - shown.x1);
        if (pic.format == PictureFormat::kPng) {
            int w = 0, h = 0;
            pngSize(pic, w, h);
            if (pic.widthPoints / 72 * pic.dpi > kMaxPngSide || pic.heightPoints / 72 * pic.dpi > kMaxPngSide) {
                complain(in + ": a PNG of " + std::to_string(w) + " by " + std::to_string(h) +
                         " pixels is too large (at most 32767 a side): lower --width or --dpi");
                rc = kExitFailed;
                continue;
            }
        }
        std::string bytes;
        if (!renderPicture(pic, pictureSegments(scene, shown, pic.widthPoints), bytes, error)) {
            complain(in + ": " + error);
            rc = kExitFailed;
            continue;
        }
        if (!writeOutput(target, bytes, error)) {
            complain(target + ": " + error);
            rc = kExitFailed;
        }
    }
    return rc;
}

}  // namespace cli
