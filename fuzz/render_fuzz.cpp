// zeltorix-cli render's printer streams: the first byte picks the printer and the paper, the
// rest is the stream. A stream is read whole or refused with the offset of its first fault;
// one read in two pieces gives the same dots; a sound one's dots lie on the 8-inch line,
// each within half a dot of a run, and its sheets make a PDF.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "platform/pages/printed_sheets.h"
#include "platform/paper.h"
#include "platform/printed_page.h"

namespace {

using zxfuzz::expect;

constexpr plat::PrinterModel kModels[] = {plat::PrinterModel::kEpson216, plat::PrinterModel::kEpson144,
                                          plat::PrinterModel::kIbm, plat::PrinterModel::k24Pin};
constexpr plat::PaperKind kPapers[] = {plat::PaperKind::kLetter, plat::PaperKind::kA4,
                                       plat::PaperKind::kContinuous};

bool sameDots(const std::vector<plat::PrintedDot>& a, const std::vector<plat::PrintedDot>& b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(),
        [](const plat::PrintedDot& p, const plat::PrintedDot& q) { return p.y == q.y && p.x == q.x; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const plat::PrinterModel model = kModels[data[0] % 4];
    const plat::PaperKind paper = kPapers[(data[0] / 4) % 3];
    const uint8_t* stream = data + 1;
    const size_t length = size - 1;

    plat::PrintReader whole(model);
    whole.take(stream, length);
    const bool sound = whole.finish();
    if (!sound) {
        // "offset N: ..." with N inside the stream, or at its end for a cut one.
        const std::string& e = whole.error();
        expect(e.rfind("offset ", 0) == 0, "an error without its offset: " + e);
        expect(std::stoull(e.substr(7)) <= length, "an offset past the stream: " + e);
    }
    // The same stream in two pieces, as the printer channels hand it over.
    plat::PrintReader pieces(model);
    const size_t cut = length / 2;
    pieces.take(stream, cut);
    pieces.take(stream + cut, length - cut);
    pieces.finish();
    expect(pieces.error() == whole.error(), "a stream read in two pieces fails otherwise");
    expect(sameDots(pieces.dots(), whole.dots()), "a stream read in two pieces prints other dots");
    if (!sound) return 0;

    const std::vector<plat::PrintedDot>& dots = whole.dots();
    for (size_t i = 0; i < dots.size(); ++i) {
        expect(dots[i].x >= 0 && dots[i].x < plat::kLineTicks && dots[i].y >= 0, "a dot off the line");
        expect(i == 0 || dots[i - 1].y < dots[i].y || (dots[i - 1].y == dots[i].y && dots[i - 1].x < dots[i].x),
               "dots out of order or twice");
        expect(dots[i].y <= whole.paperLength(), "a dot below the paper's end");
    }
    // Runs start and end at dots, in order down the paper, and every dot lies within half a
    // dot of one (checked where that takes no more than a few million steps).
    const std::vector<plat::DotRun> runs = whole.runs();
    auto dotAt = [&](int64_t y, int32_t x) {
        return std::binary_search(dots.begin(), dots.end(), plat::PrintedDot{y, x},
                                  [](const plat::PrintedDot& p, const plat::PrintedDot& q) {
                                      return p.y < q.y || (p.y == q.y && p.x < q.x);
                                  });
    };
    for (size_t i = 0; i < runs.size(); ++i) {
        const plat::DotRun& r = runs[i];
        expect(dotAt(r.y0, r.x0) && dotAt(r.y1, r.x1), "a run that starts or ends at no dot");
        expect(r.y0 <= r.y1 && (i == 0 || runs[i - 1].y0 <= r.y0), "runs out of order");
    }
    expect(runs.empty() == dots.empty(), "dots without runs");
    if (dots.size() * runs.size() <= 4000000) {
        const double half = plat::printHead(model).dotDiameter * plat::kTicksPerInch / 2 + 1e-6;
        for (const plat::PrintedDot& d : dots) {
            bool near = false;
            for (const plat::DotRun& r : runs) {
                const double dx = r.x1 - r.x0, dy = static_cast<double>(r.y1 - r.y0), len = dx * dx + dy * dy;
                const double px = d.x - r.x0, py = static_cast<double>(d.y - r.y0);
                const double t = len > 0 ? std::clamp((px * dx + py * dy) / len, 0.0, 1.0) : 0;
                if (std::hypot(px - t * dx, py - t * dy) <= half) {
                    near = true;
                    break;
                }
            }
            expect(near, "a dot that no run covers");
        }
    }

    const plat::PrintedPaper printed = plat::printedPaper(whole);
    const plat::SheetLayout layout = plat::layOutSheets(paper, printed.length);
    expect(layout.sheets >= 1 && static_cast<int64_t>(layout.sheets) * layout.sheetTicks >= printed.length,
           "sheets that do not hold the print");
    // The PDF of prints up to ten sheets: enough to check it, short enough to fuzz fast.
    if (layout.sheets <= 10) {
        std::string pdf, error;
        expect(plat::printedPdf(printed, layout, pdf, error), "no PDF: " + error);
        expect(pdf.rfind("%PDF-", 0) == 0, "the PDF does not start as one");
    }
    return 0;
}
