// COBOX: copies everything inside a box to one new upper-left corner after another.
#include <cstdint>

#include "editor/commands/boxops.h"
#include "editor/commands/commands.h"
#include "editor/core/box.h"
#include "editor/core/drawing.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/label.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/core/symboldraw.h"

namespace zx {

namespace {

constexpr size_t kMaxCopiedChars = 80;  // the part of a label text that is taken

// A full table is named on the StatusLine; copying then goes on with the next kind.
void tooMany(Editor& ed, const char* message) {
    backToStatusLine(ed);
    writePrompt(ed, message);
    waitForKey(ed);
    clearStatusFrom(ed, 26);
    setAreaViewport(ed);
}

int16_t shifted(int v, int by) { return static_cast<int16_t>(v + by); }

void copyLines(Editor& ed, const BoxSelection& box, int dx, int dy) {
    Drawing& d = ed.drawing;
    size_t k = 0;
    for (; k < box.lines.size() && d.lineCount() < Drawing::kMaxLines; ++k) {
        DrawingLine l = d.line(box.lines[k]);  // its orientation code goes with it
        l.x1 = shifted(l.x1, dx);
        l.x2 = shifted(l.x2, dx);
        l.y1 = shifted(l.y1, dy);
        l.y2 = shifted(l.y2, dy);
        drawWorldLine(ed, l);
        const int n = d.lineCount() + 1;
        d.setLineCount(static_cast<int16_t>(n));
        d.setLine(n, l);
    }
    if (k < box.lines.size()) tooMany(ed, "  Too many lines.  Hit any key");
}

void copySymbols(Editor& ed, const BoxSelection& box, int dx, int dy) {
    Drawing& d = ed.drawing;
    size_t k = 0;
    for (; k < box.symbols.size() && d.symbolCount() < Drawing::kMaxSymbols; ++k) {
        const SymbolPlacement s = d.symbol(box.symbols[k]);
        const int16_t x = shifted(s.x, dx), y = shifted(s.y, dy);
        drawSymbol(ed, x, y, s.symbol, s.orientation, true, s.scale);
        d.appendSymbol(x, y, s.symbol, s.orientation, s.scale);
    }
    if (k < box.symbols.size()) tooMany(ed, "  Too many symbols.  Hit any key");
}

// False when a label's text did not fit in the pool: the command then ends.
bool copyLabels(Editor& ed, const BoxSelection& box, int dx, int dy) {
    Drawing& d = ed.drawing;
    size_t k = 0;
    for (; k < box.labels.size() && d.labelCount() < Drawing::kMaxLabels; ++k) {
        const Label l = d.label(box.labels[k]);
        const std::string text = d.labelText(box.labels[k]).substr(0, kMaxCopiedChars);
        // Stricter than DRTXT by one character; stored drawings may rely on it.
        if (static_cast<int>(text.size()) + d.nextFreeIndex() >= Drawing::kMaxChars) return false;
        const int16_t x = shifted(l.x, dx), y = shifted(l.y, dy);
        drawLabel(ed, x, y, text, l.scale, true);
        d.appendLabel(x, y, l.scale, text);
    }
    if (k < box.labels.size()) tooMany(ed, "  Too many labels.  Hit any key");
    return true;
}

}  // namespace

void cobox(Editor& ed) {
    writeStatus(ed, "COBOX");
    selectBox(ed, "COBOX");
    if (ed.pickKey == kEsc) return;
    // Every copy is made from this selection and placed relative to its box.
    const BoxSelection box = ed.box;
    drawBoxFrame(ed, box, true);

    for (;;) {
        int16_t nx = 0, ny = 0;
        if (!pickNewCorner(ed, "COBOX", box, nx, ny)) break;
        writePrompt(ed, "  Wait ...");
        const int dx = nx - box.x1, dy = ny - box.y2;

        setAreaViewport(ed);
        ed.gfx.setColor(ed.settings.drawColour);
        copyLines(ed, box, dx, dy);
        copySymbols(ed, box, dx, dy);
        if (!copyLabels(ed, box, dx, dy)) break;

        discardKeys(ed);
        backToStatusLine(ed);
    }
    drawBoxFrame(ed, box, false);
    backToStatusLine(ed);
}

}  // namespace zx
