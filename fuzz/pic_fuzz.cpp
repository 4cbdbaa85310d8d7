// The drawing image as LOAD and MERGE take it from a .PIC file, then a redraw, the full view
// (NEWIN's and the command itself) and a SAVE of the result.
#include <algorithm>
#include <cstdio>
#include <string>

#include "editor/core/screen.h"
#include "editor/core/window.h"
#include "editor/drawing_invariants.h"
#include "editor/files/files.h"
#include "editor/files/picimage.h"
#include "fuzz/fuzz_editor.h"

namespace {

using zx::Drawing;
using zxfuzz::expect;
using zxfuzz::Keys;

zxfuzz::FuzzEditor fe;

// The redraw and the full view show the items only within the DrawingArea; those, the NEWIN
// command through the full view, and SAVE leave the Drawing as it was, and the saved file is
// its image byte for byte.
void viewAndSave(zx::Editor& ed, const char* when) {
    const Drawing kept = ed.drawing;
    const std::string w = when;
    zxfuzz::checkRedraw(ed, fe.screen, w);
    zxfuzz::checkFullView(ed, fe.screen, w);
    fe.run(zx::newin, Keys().text("W").key(13));
    expect(ed.drawing.image == kept.image, "NEWIN changed the Drawing " + w);

    std::remove((zxfuzz::workDir() + "/OUT.PIC").c_str());
    fe.run(zx::save, Keys().text("DOUT").key(13));
    expect(ed.drawing.image == kept.image, "SAVE changed the Drawing " + w);
    const std::vector<uint8_t> saved = zxfuzz::readFile("OUT.PIC");
    expect(saved.size() == Drawing::kImageSize && std::equal(saved.begin(), saved.end(), kept.image.begin()),
           "the saved file is not the image " + w);
}

// Near the limits, labels of 1 to 11 characters.
Drawing nearlyFull() {
    return zxfuzz::nearlyFullDrawing([](int i) { return 1 + i % 11; });
}

// What MERGE must leave: the old items and every byte beyond the items in use as they were,
// the file's items appended in order, as many as the limits allow and no fewer.
void checkMerge(const Drawing& before, const Drawing& src, const Drawing& after) {
    const std::string fault = zxtest::limitsFault(after);
    expect(fault.empty(), "after MERGE: " + fault);
    const int n0 = before.lineCount(), s0 = before.symbolCount(), l0 = before.labelCount();
    const int n = after.lineCount(), s = after.symbolCount(), l = after.labelCount();
    expect(n == n0 + std::min<int>(src.lineCount(), Drawing::kMaxLines - n0), "MERGE: lines merged");
    expect(s == s0 + std::min<int>(src.symbolCount(), Drawing::kMaxSymbols - s0), "MERGE: symbols merged");
    auto lineBytes = [](const Drawing& d, int i) {
        return d.image.begin() + Drawing::kLineTable + 10 * (i - 1);
    };
    auto symbolBytes = [](const Drawing& d, int i) {
        return d.image.begin() + Drawing::kSymbolTable + 10 * (i - 1);
    };
    for (int i = 1; i <= Drawing::kLineSlots; ++i) {
        auto from = i <= n0 || i > n ? lineBytes(before, i) : lineBytes(src, i - n0);
        expect(std::equal(from, from + 10, lineBytes(after, i)), "MERGE: line slot " + std::to_string(i));
    }
    for (int i = 1; i <= Drawing::kSymbolSlots; ++i) {
        auto from = i <= s0 || i > s ? symbolBytes(before, i) : symbolBytes(src, i - s0);
        expect(std::equal(from, from + 10, symbolBytes(after, i)), "MERGE: symbol slot " + std::to_string(i));
    }

    const int k = l - l0;
    expect(k >= 0 && k <= src.labelCount(), "MERGE: label count");
    for (int i = 1; i <= l0; ++i) {
        const zx::Label a = before.label(i), b = after.label(i);
        expect(a.x == b.x && a.y == b.y && a.scale == b.scale && a.textStart == b.textStart &&
                   before.labelText(i) == after.labelText(i),
               "MERGE: old label " + std::to_string(i));
    }
    for (int j = 1; j <= k; ++j) {
        const zx::Label a = src.label(j), b = after.label(l0 + j);
        expect(a.x == b.x && a.y == b.y && a.scale == b.scale && src.labelText(j) == after.labelText(l0 + j),
               "MERGE: merged label " + std::to_string(j));
    }
    if (k < src.labelCount()) {
        // The next label did not fit: the table was full or its characters would pass 300.
        const int base = before.nextFreeIndex();
        expect(l == Drawing::kMaxLabels || src.label(k + 2).textStart + base - 1 > Drawing::kMaxChars,
               "MERGE stopped before a label that fits");
    }
    for (int i = l + 2; i <= Drawing::kLabelSlots; ++i) {
        auto at = Drawing::kLabelTable + 8 * (i - 1);
        expect(std::equal(before.image.begin() + at, before.image.begin() + at + 8, after.image.begin() + at),
               "MERGE wrote label slot " + std::to_string(i));
    }
    const zx::Label sb = before.label(l + 1), sa = after.label(l + 1);
    if (k > 0)
        expect(sb.x == sa.x && sb.y == sa.y && sb.scale == sa.scale, "MERGE wrote the sentinel's other fields");
    for (int j = after.nextFreeIndex(); j <= Drawing::kPoolSize; ++j)
        expect(before.poolChar(j) == after.poolChar(j), "MERGE wrote pool character " + std::to_string(j));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zxfuzz::writeFile("IN.PIC", data, size);
    Drawing file;
    const bool loadable = zx::decodePicImage(data, size, file) == zx::PicResult::kOk;

    // LOAD replaces the Drawing with a sound image and leaves it alone otherwise.
    {
        zx::Editor& ed = fe.start();
        const Drawing before = ed.drawing;
        fe.run(zx::load, Keys().text("IN").key(13));
        if (loadable) {
            expect(ed.drawing.image == file.image, "LOAD: the Drawing is not the file's image");
            expect(ed.settings.drawingName == "IN", "LOAD: the drawing's name");
        } else {
            expect(ed.drawing.image == before.image, "a refused LOAD changed the Drawing");
        }
        viewAndSave(ed, "after LOAD");
    }

    // MERGE into an empty drawing and into one near the limits, twice over.
    for (int base = 0; base < 2; ++base) {
        zx::Editor& ed = fe.start();
        if (base == 1) ed.drawing = nearlyFull();
        for (int round = 0; round < 2; ++round) {
            const Drawing before = ed.drawing;
            fe.run(zx::merge, Keys().text("IN").key(13));
            if (loadable)
                checkMerge(before, file, ed.drawing);
            else
                expect(ed.drawing.image == before.image, "a refused MERGE changed the Drawing");
        }
        if (base == 1) viewAndSave(ed, "after MERGE");
    }
    return 0;
}
