/*
 * Holds on to the latest print and, when the page asks, turns it into picture files and a JSON
 * description of their layout. keepPrintForView stores the print and notifies the page; a later
 * zx_web_print_view resolves the paper name and has writePrintView render the print into one pixel
 * buffer, cut that into sheets and write each to its file. The print stays kept afterwards, so it
 * can be viewed again on another paper.
 */
#include "platform/web/print_view.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/printed_preview.h"

namespace plat {
namespace {

std::unique_ptr<PrintReader> kept;
int sheetsWritten = 0;  // in the view's folder, to be removed before the next view

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

std::string failure(const std::string& text) { return "{\"error\": \"" + text + "\"}"; }

}  // namespace

void keepPrintForView(PrintReader& page) {
    kept = std::make_unique<PrintReader>(page);
    // clang-format off
    EM_ASM({
        if (Module.onPrinted) Module.onPrinted();
    });
    // clang-format on
}

std::string writePrintView(const std::string& dir, PaperKind paper) {
    if (!kept) return failure("Nothing was printed on an 8-pin printer since the page was opened");
    // An earlier view may have had more sheets than this one, and its extra files would otherwise
    // stay behind.
    for (int k = 1; k <= sheetsWritten; ++k) unlink((dir + "/sheet-" + std::to_string(k) + ".png").c_str());
    sheetsWritten = 0;
    // The result is not checked, since the folder usually exists already; a folder that cannot be
    // used shows up when a sheet is written.
    mkdir(dir.c_str(), 0777);

    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    renderPrintPreview(*kept, pixels, width, height);
    const PreviewSheets cut = previewSheets(kept->model(), kept->paperLength(), height, paper);
    // The layout is in points, 72 to the inch, so a width of 612 goes out as 8.5.
    std::string json = "{\"dpi\": " + std::to_string(cut.dotsPerInch) +
                       ", \"width\": " + number(cut.layout.widthPoints / 72) +
                       ", \"height\": " + number(cut.layout.heightPoints / 72) +
                       ", \"left\": " + number(cut.layout.leftPoints / 72) + ", \"sheets\": [";
    for (size_t k = 0; k < cut.sheets.size(); ++k) {
        const PreviewSheet& sheet = cut.sheets[k];
        const std::string file = dir + "/sheet-" + std::to_string(k + 1) + ".png";
        if (!writePreviewSheet(pixels, width, sheet, file)) return failure("Cannot write the sheet " + file);
        // Counted after each sheet, so that when a later one fails the next call still removes
        // those already written.
        sheetsWritten = static_cast<int>(k + 1);
        json += std::string(k ? ", " : "") + "{\"file\": \"" + file + "\", \"top\": " + number(sheet.topInches) +
                ", \"columns\": " + std::to_string(width) +
                ", \"rows\": " + std::to_string(sheet.rows > 0 ? sheet.rows : 1) + "}";
    }
    return json + "]}";
}

}  // namespace plat

// Called by the page's Print page: the kept print's sheets on paper (letter, a4 or
// continuous) written into /print-view, outside the kept folder, and their layout as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zx_web_print_view(const char* paper) {
    // Static so that the returned pointer outlives the call; the next call overwrites the text.
    static std::string answer;
    plat::PaperKind kind = plat::PaperKind::kLetter;
    if (paper == nullptr || !plat::paperNamed(paper, kind))
        answer = "{\"error\": \"No such paper: letter, a4 or continuous\"}";
    else
        answer = plat::writePrintView("/print-view", kind);
    return answer.c_str();
}
