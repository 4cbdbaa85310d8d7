// zeltorix-cli render: a captured printer stream as the printed sheets, in a PDF or as PNG
// pictures, each dot where the printer puts it.
#include <iostream>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/io.h"
#include "platform/ascii.h"
#include "platform/numbers.h"
#include "platform/pages/printed_sheets.h"
#include "platform/paper.h"
#include "platform/printed_page.h"

namespace cli {

namespace {

const char* const kHelp =
    "usage: zeltorix-cli render STREAM --device DEVICE -o OUT.pdf|OUT.png [options]\n"
    "Draws the bytes sent to a dot-matrix printer (what --printer=FILE captures) as the\n"
    "printer puts them on paper: every dot at its place, as round as the pin prints it.\n"
    "      --device DEVICE   epson216, epson144, ibm (the 8-pin printers of PLOT) or 24pin\n"
    "                        (TAVRIN's printer)\n"
    "      --paper KIND      letter, a4 or continuous (one sheet as long as the print);\n"
    "                        default: the system's paper size, else letter\n"
    "      --dpi N           PNG: dots per inch, 10 to 1200 (default 300)\n"
    "  -o, --output OUT      a PDF of every sheet, or a PNG of each (OUT-1.png, OUT-2.png,\n"
    "                        ... when there are several)\n"
    "  -h, --help            this text\n"
    "A byte the printer does not know, or a stream cut inside a sequence, is named with its\n"
    "offset, and nothing is written.\n"
    "Exit codes: 0 done, 1 the stream is damaged or cannot be read, or OUT cannot be\n"
    "written; 2 usage error.\n";

// OUT for one sheet, "OUT-n.png" for sheet n of several.
std::string sheetFile(const std::string& out, int n, int sheets) {
    if (sheets == 1) return out;
    // Cuts off the last four characters as the extension, which holds because renderCommand lets
    // through only names ending in .pdf or .png. The extension's case is kept: sheet 2 of
    // "out.PNG" goes to "out-2.PNG".
    return out.substr(0, out.size() - 4) + "-" + std::to_string(n) + out.substr(out.size() - 4);
}

}  // namespace

// Works in stages, each ending the command when it fails: the arguments are checked before the
// stream is read, the stream is decoded whole before anything is laid out, and the files are built
// in memory before the first is written.
int renderCommand(const std::vector<std::string>& args) {
    static const std::vector<OptionSpec> specs = {
        {"device", 0, true}, {"paper", 0, true}, {"dpi", 0, true}, {"output", 'o', true}, {"help", 'h', false}};
    ParsedArgs a;
    std::string error;
    if (!parseArgs(args, specs, a, error)) return usageError("render", error);
    if (a.has("help")) {
        std::cout << kHelp;
        return kExitOk;
    }
    if (a.positional.size() != 1) return usageError("render", "give one printer stream");
    for (const char* required : {"device", "output"})
        if (!a.has(required)) return usageError("render", std::string("--") + required + " is needed");
    // Has no value until printerModelNamed succeeds, so nothing may use it before that check.
    plat::PrinterModel model;
    if (!plat::printerModelNamed(a.value("device"), model))
        return usageError("render",
                          "unknown --device '" + a.value("device") + "' (epson216, epson144, ibm, 24pin)");
    plat::PaperKind paperKind = plat::defaultPaper();
    if (a.has("paper") && !plat::paperNamed(a.value("paper"), paperKind))
        return usageError("render", "unknown --paper '" + a.value("paper") + "' (letter, a4, continuous)");
    long dpi = 300;
    // Checked for a PDF as well, though only the PNG path uses the value.
    if (a.has("dpi") && (!plat::readWhole(a.value("dpi"), dpi) || dpi < 10 || dpi > 1200))
        return usageError("render", "--dpi needs a whole number from 10 to 1200, not '" + a.value("dpi") + "'");
    const std::string out = a.value("output");
    // The extension alone picks the format, in either case of letters. A name without one, "-"
    // included, is a usage error.
    const bool pdf = plat::endsWithIgnoringCase(out, ".pdf");
    if (!pdf && !plat::endsWithIgnoringCase(out, ".png"))
        return usageError("render", "the output is a .pdf or a .png file");

    const std::string& in = a.positional.front();
    std::vector<uint8_t> bytes;
    if (!readInput(in, bytes, error)) {
        complain(in + ": " + error);
        return kExitFailed;
    }
    // The reader gets the whole stream in one call. finish must come before the pages are taken
    // from it, since its result tells whether the stream was read without error.
    plat::PrintReader reader(model);
    reader.take(bytes.data(), bytes.size());
    if (!reader.finish()) {
        complain(in + ": " + reader.error());
        return kExitFailed;
    }
    const plat::PrintedPaper paper = plat::printedPaper(reader);
    const plat::SheetLayout layout = plat::layOutSheets(paperKind, paper.length);
    // Points are 1/72 inch, so this is the sheet's height in pixels. At 300 dpi the limit is
    // reached at about 7864 points, or 109 inches: a long continuous sheet can pass it, while a
    // letter sheet of 792 points has 3300 pixels. Testing here refuses the sheet before any
    // drawing is done.
    if (!pdf && layout.heightPoints / 72 * static_cast<double>(dpi) > 32767) {
        complain(in + ": the sheet is too long for a PNG picture at " + std::to_string(dpi) + " dpi");
        return kExitFailed;
    }
    std::vector<std::string> files;  // every picture made before any is written
    if (pdf) {
        // One string takes the PDF with all its sheets, so sheetFile later sees a single file and
        // leaves the name as given.
        files.emplace_back();
        if (!plat::printedPdf(paper, layout, files.back(), error)) {
            complain(error);
            return kExitFailed;
        }
    } else {
        // Sheets are counted from 0 here but from 1 in the file names. All the encoded pictures
        // are held in memory together until the loop below writes them.
        for (int k = 0; k < layout.sheets; ++k) {
            files.emplace_back();
            if (!plat::printedPng(paper, layout, k, static_cast<double>(dpi), files.back(), error)) {
                complain(error);
                return kExitFailed;
            }
        }
    }
    // The first write that fails ends the command; sheets written before it stay in place.
    for (size_t k = 0; k < files.size(); ++k) {
        const std::string target = sheetFile(out, static_cast<int>(k) + 1, static_cast<int>(files.size()));
        if (!writeOutput(target, files[k], error)) {
            complain(target + ": " + error);
            return kExitFailed;
        }
    }
    return kExitOk;
}

}  // namespace cli
