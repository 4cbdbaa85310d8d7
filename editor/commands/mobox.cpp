// MOBOX: moves everything inside a box, again and again; the box moves with it.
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

constexpr size_t kMaxDrawnChars = 80;

int16_t shifted(int v, int by) { return static_cast<int16_t>(v + by); }

// The selected elements at their places, in drawColour or erased in colour 0.
void drawLines(Editor& ed, const BoxSelection& box) {
    for (int i : box.lines) drawWorldLine(ed, ed.drawing.line(i));
}
void drawSymbols(Editor& ed, const BoxSelection& box, bool visible) {
    for (int i : box.symbols) {
        const SymbolPlacement s = ed.drawing.symbol(i);
        drawSymbol(ed, s.x, s.y, s.symbol, s.orientation, visible, s.scale);
    }
}
void drawLabels(Editor& ed, const BoxSelection& box, bool visible) {
    for (int i : box.labels) {
        const Label l = ed.drawing.label(i);
        drawLabel(ed, l.x, l.y, ed.drawing.labelText(i).substr(0, kMaxDrawnChars), l.scale, visible);
    }
}

// Moves the selected records by (dx, dy); numbers, counts and the pool stay as they are.
void shiftRecords(Drawing& d, const BoxSelection& box, int dx, int dy) {
    for (int i : box.lines) {
        DrawingLine l = d.line(i);
        l.x1 = shifted(l.x1, dx);
        l.x2 = shifted(l.x2, dx);
        l.y1 = shifted(l.y1, dy);
        l.y2 = shifted(l.y2, dy);
        d.setLine(i, l);
    }
    for (int i : box.symbols) {
        SymbolPlacement s = d.symbol(i);
        s.x = shifted(s.x, dx);
        s.y = shifted(s.y, dy);
        d.setSymbol(i, s);
    }
    for (int i : box.labels) {
        Label l = d.label(i);
        l.x = shifted(l.x, dx);
        l.y = shifted(l.y, dy);
        d.setLabel(i, l);
    }
}

}  // namespace

void mobox(Editor& ed) {
    writeStatus(ed, "MOBOX");
    selectBox(ed, "MOBOX");
    if (ed.pickKey == kEsc) return;
    BoxSelection& box = ed.box;

    for (;;) {
        drawBoxFrame(ed, box, true);
        int16_t nx = 0, ny = 0;
        if (!pickNewCorner(ed, "MOBOX", box, nx, ny)) break;
        writePrompt(ed, "  Wait ...");
        const int dx = nx - box.x1, dy = ny - box.y2;

        // Erase everything at the old place, then draw it at the new one.
        ed.gfx.setColor(0);
        setAreaViewport(ed);
        drawLines(ed, box);
        ed.gfx.setColor(ed.settings.drawColour);
        drawSymbols(ed, box, false);
        drawLabels(ed, box, false);
        drawBoxFrame(ed, box, false);
        shiftRecords(ed.drawing, box, dx, dy);
        drawLines(ed, box);
        drawSymbols(ed, box, true);
        drawLabels(ed, box, true);

        // The box goes with its contents, so the next move starts from here.
        box.x1 = shifted(box.x1, dx);
        box.x2 = shifted(box.x2, dx);
        box.y1 = shifted(box.y1, dy);
        box.y2 = shifted(box.y2, dy);
        box.upperLeftX = nx;
        box.upperLeftY = ny;

        discardKeys(ed);
        backToStatusLine(ed);
    }
    drawBoxFrame(ed, box, false);
    backToStatusLine(ed);
}

}  // namespace zx
