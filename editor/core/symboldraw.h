// DrawSymbol: a placed symbol's lines on the screen, as RDRAW, the commands and the list draw it.
#pragma once

namespace plat {
class Graphics;
}

namespace zx {
struct Editor;
struct SymbolDef;

// Draws (or, with draw false, erases in colour 0) library slot `slot` at reference point (x, y)
// turned by orientation and scaled in tenths. Bad slots and orientations draw nothing.
void drawSymbol(Editor& ed, int x, int y, int slot, int orientation, bool draw, int scale);

// The screen offset of a turned definition point (X, Y) at a scale in tenths: X * scale / 5
// pixels across (two a world unit) and Y * scale / 10 up, rounded halves away from zero.
int symbolOffsetAcross(int X, int scale);
int symbolOffsetUp(int Y, int scale);

// The renderer under drawSymbol: the definition's lines, turned by orientation 0..3 and scaled
// in tenths, around the screen point (sx, sy), in the current colour and viewport. A line lying
// wholly left of 0, right of `right`, above 0 or below `bottom` is left out.
void drawSymbolLines(plat::Graphics& g, const SymbolDef& def, int sx, int sy, int orientation, int scale,
                     int right, int bottom);

}  // namespace zx
