// Window control: NEWIN moves the ViewWindow to a new centre, picked in the normal view or
// in the full view of the whole world.
#include "editor/core/window.h"

#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/pick.h"
#include "editor/core/placement.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"

namespace zx {

namespace {

// The lower bound is applied last, so a size above 999, which makes the upper bound negative,
// still gives 0.
int16_t clampOrigin(int v, int size) {
    if (v > 999 - size) v = 999 - size;
    if (v < 0) v = 0;
    return static_cast<int16_t>(v);
}

// The origin that centres the window on c along one axis.
int16_t centredOrigin(int c, int half, int size) {
    // Near either end of the world the origin is pinned instead of centred: with half 50 and size
    // 100, c = 980 gives 899, c = 30 gives 0 and c = 400 gives 350.
    if (c > 1000 - half) return static_cast<int16_t>(999 - size);
    if (c < half) return 0;
    return static_cast<int16_t>(c - half);
}

void fullViewLines(Editor& ed, double kx, double ky) {
    const Drawing& d = ed.drawing;
    const int b = ed.geo.areaBottom;
    // Elements are numbered from 1. The count comes from the drawing's image, so it is held to the
    // slots there are; a negative count draws nothing.
    const int n = std::min<int>(d.lineCount(), Drawing::kLineSlots);
    for (int i = 1; i <= n; ++i) {
        const DrawingLine l = d.line(i);
        ed.gfx.line(roundHalfAway(l.x1 * kx), b - roundHalfAway(l.y1 * ky), roundHalfAway(l.x2 * kx),
                    b - roundHalfAway(l.y2 * ky));
    }
}

void fullViewSymbols(Editor& ed, double kx, double ky) {
    const Drawing& d = ed.drawing;
    const int b = ed.geo.areaBottom;
    const int n = std::min<int>(d.symbolCount(), Drawing::kSymbolSlots);
    for (int i = 1; i <= n; ++i) {
        const SymbolPlacement s = d.symbol(i);
        // Slot and orientation are checked before the slot indexes the library; a bad placement is
        // skipped and the rest are still drawn.
        if (s.symbol < 1 || s.symbol > SymbolLibrary::kSlots) continue;
        if (s.orientation < 0 || s.orientation > 3) continue;
        const SymbolDef& def = ed.library.slots[s.symbol];
        const int lines = std::clamp<int>(def.lineCount, 0, 30);
        // Turns the point, scales it in tenths, adds the placement and rounds once, on the sum.
        // With kx = 0.5, rx = 5, scale 20 and s.x = 100, X is 5 + 50 = 55. Subtracting from b
        // turns upward world y into downward screen y.
        auto point = [&](int px, int py, int& X, int& Y) {
            int rx = 0, ry = 0;
            turnPoint(s.orientation, px, py, rx, ry);
            X = roundHalfAway(rx * s.scale * kx / 10 + s.x * kx);
            Y = b - roundHalfAway(ry * s.scale * ky / 10 + s.y * ky);
        };
        for (int j = 0; j < lines; ++j) {
            const SymbolLine& sl = def.lines[j];
            int ax = 0, ay = 0, bx = 0, by = 0;
            point(sl.x1, sl.y1, ax, ay);
            point(sl.x2, sl.y2, bx, by);
            ed.gfx.line(ax, ay, bx, by);
        }
    }
}

void fullViewLabels(Editor& ed, double kx, double ky) {
    const Drawing& d = ed.drawing;
    const int b = ed.geo.areaBottom;
    const int thickness = ed.geo.maxY <= 300 ? 1 : 2;
    // One slot fewer than the table has, because the loop also reads label i + 1.
    const int n = std::min<int>(d.labelCount(), Drawing::kLabelSlots - 1);
    for (int i = 1; i <= n; ++i) {
        const Label lb = d.label(i);
        // A label's length is the distance to the next label's textStart, so the entry after the
        // last label must hold the end of the text in use.
        const int len = d.label(i + 1).textStart - lb.textStart;
        const int x0 = roundHalfAway(lb.x * kx);
        // A character takes 3.5 world units times the scale: ten characters at scale 2 make a bar
        // 70 units long.
        const int x1 = roundHalfAway((lb.x + 3.5 * lb.scale * len) * kx);
        const int y0 = b - roundHalfAway(lb.y * ky);
        // Bar t lies at y0 - t; only those on the screen's rows are drawn, which shows the
        // same pixels as drawing every one of a huge scale.
        const int bars = lb.scale * thickness;
        // Row y0 - t must lie in 0..maxY, so t runs from y0 - maxY to y0 at most. With y0 = 10 and
        // 400 bars, only t = 0 to 10 is drawn.
        const int first = std::max(0, y0 - ed.geo.maxY), last = std::min(bars - 1, y0);
        for (int t = first; t <= last; ++t) ed.gfx.line(x0, y0 - t, x1, y0 - t);
    }
}

}  // namespace

double fullViewKx(const Editor& ed) { return ed.geo.areaRight / 1000.0; }
double fullViewKy(const Editor& ed) { return ed.geo.areaBottom / 1000.0; }
// World units for each cursor step in the full view, where the window's width spans the whole
// world. With width 250 the factor is 3.996, so world x 500 is cursor position 125.
double fullViewIx(const Editor& ed) { return 999.0 / ed.win.width; }
double fullViewIy(const Editor& ed) { return 999.0 / ed.win.height; }

void pickOrChangeWindow(Editor& ed, const std::string& title, const std::string& prompt,
                        const std::function<void()>& redraw) {
    pickPoint(ed, "\r\x1bW");
    while (ed.pickKey == 'W') {
        // NEWIN's own picks show no band: it is the caller's, for the caller's pick.
        const RubberBand band = ed.band;
        ed.band = RubberBand{};
        newin(ed);
        ed.band = band;
        // clearStatusFrom works at the pen's y, so the pen goes to the StatusLine first.
        ed.gfx.moveTo(0, statusY(ed));
        clearStatusFrom(ed, 21);
        writeStatus(ed, title + prompt);
        // This runs after each NEWIN, even one left with Esc before the window moved, so redraw
        // must cope with its marks still being on the screen.
        if (redraw) redraw();
        pickPoint(ed, "\r\x1bW");
    }
}

void fullView(Editor& ed, bool outline) {
    plat::Graphics& g = ed.gfx;
    const double kx = fullViewKx(ed), ky = fullViewKy(ed);
    const double ix = fullViewIx(ed), iy = fullViewIy(ed);
    const int b = ed.geo.areaBottom;

    g.clearViewPort();
    g.rectangle(0, 0, ed.geo.areaRight, b);
    if (outline) {
        // The origin becomes full-view cursor steps, at two pixels a step across and one up. With
        // width 250 and originX 500, left is 1000 / 3.996, rounded to 250.
        const int left = roundHalfAway(2 * ed.win.originX / ix);
        const int bottom = b - roundHalfAway(ed.win.originY / iy);
        g.rectangle(left, bottom - roundHalfAway(b * ky), left + roundHalfAway(ed.win.width * kx), bottom);
    }
    g.moveTo(0, statusY(ed));
    clearStatusFrom(ed, 12);
    g.outText("Command: NEWIN  Wait ...");

    // Nothing is clipped here: the viewport current at the time does it (the whole screen
    // after a pick), so a label bar at the world's right edge runs on into the menu column.
    fullViewLines(ed, kx, ky);
    fullViewSymbols(ed, kx, ky);
    fullViewLabels(ed, kx, ky);

    discardKeys(ed);
    g.moveTo(0, statusY(ed));
    // The pen stays at column 21, where newin writes its next prompt.
    clearStatusFrom(ed, 21);
}

// In the normal view each Enter recentres the window and asks again until Esc, which keeps the
// moves already made. W leads to the full view, where a single pick, or Esc, ends the command.
void newin(Editor& ed) {
    plat::Graphics& g = ed.gfx;
    ViewWindow& w = ed.win;
    for (;;) {
        g.moveTo(0, statusY(ed));
        clearStatusFrom(ed, 21);
        g.outText("NEWIN  Select new center    <W> for full view");
        pickPoint(ed, "\r\x1bW");
        if (ed.pickKey == kEsc) return;
        if (ed.pickKey == 'W') break;
        w.originX = centredOrigin(ed.cursorX, w.halfWidth, w.width);
        w.originY = centredOrigin(ed.cursorY, w.halfHeight, w.height);
        rdraw(ed);
    }

    // Cursor values in the full view are not world coordinates, so the read-out is off during that
    // pick. It is on afterwards whatever it was before, and stepping stays on.
    ed.settings.stepping = true;
    ed.settings.showCoordinates = false;
    fullView(ed, true);
    g.outText("NEWIN   Select new center");

    const double ix = fullViewIx(ed), iy = fullViewIy(ed);
    const int16_t c0x = ed.cursorX, c0y = ed.cursorY;
    const int16_t savedX = w.originX, savedY = w.originY;
    ed.cursorX = static_cast<int16_t>(roundHalfAway(ed.cursorX / ix));
    ed.cursorY = static_cast<int16_t>(roundHalfAway(ed.cursorY / iy));
    // The converted position is kept to tell afterwards whether the cursor moved on an axis.
    // Converting back loses precision: with width 250, x 501 becomes 125, which would return as
    // 499.5.
    const int16_t f0x = ed.cursorX, f0y = ed.cursorY;
    // With the origin at 0 the pick's cursor is measured from the corner of the full view. The
    // saved origin is put back straight after the pick, so Esc leaves the window where it was.
    w.originX = 0;
    w.originY = 0;
    pickPoint(ed, "\r\x1b");
    w.originX = savedX;
    w.originY = savedY;

    if (ed.pickKey == kEsc) {
        ed.cursorX = c0x;
        ed.cursorY = c0y;
    } else {
        // Each axis is decided separately: an unmoved one uses the exact old cursor position, a
        // moved one the scaled pick.
        const int ox = ed.cursorX == f0x ? c0x - w.halfWidth : roundHalfAway(ed.cursorX * ix - w.halfWidth);
        const int oy = ed.cursorY == f0y ? c0y - w.halfHeight : roundHalfAway(ed.cursorY * iy - w.halfHeight);
        w.originX = clampOrigin(ox, w.width);
        w.originY = clampOrigin(oy, w.height);
        // The cursor goes to the centre of the clamped window, which near the world's edge is not
        // the picked point.
        ed.cursorX = static_cast<int16_t>(w.originX + w.halfWidth);
        ed.cursorY = static_cast<int16_t>(w.originY + w.halfHeight);
    }
    ed.settings.showCoordinates = true;
    // Needed after Esc too, since the full view has replaced the normal picture.
    rdraw(ed);
    g.moveTo(0, statusY(ed));
}

}  // namespace zx
