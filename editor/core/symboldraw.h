// DrawSymbol: a placed symbol's lines on the screen, as RDRAW, the commands and the list draw it.
#pragma once

namespace zx {
struct Editor;

// Draws (or, with draw false, erases in colour 0) library slot `slot` at reference point (x, y)
// turned by orientation and scaled in tenths. Bad slots and orientations draw nothing.
void drawSymbol(Editor& ed, int x, int y, int slot, int orientation, bool draw, int scale);

}  // namespace zx
