// Symbols on the drawing: rendering, placement, the list, and the library's editor-level
// operations (with escFlag and StatusLine messages).
#pragma once
#include <cstdint>
#include <string>

#include "editor/symbols/library.h"

namespace zx {
struct Editor;

// Loads name + ".sym" (found as the data path rules say); on success sets libraryName.
void loadSymbolLibrary(Editor& ed, const std::string& name);
// Writes slot (1..count + 1) of the library file; message and key wait on failure.
void writeSymbolRecord(Editor& ed, int slot, const SymbolDef& def);

// The placement rule: definition point (x, y) turned by orientation (0..3).
void turnPoint(int orientation, int x, int y, int& X, int& Y);
// Round, halves away from zero.
int roundHalfAway(double v);

void drawSymbol(Editor& ed, int x, int y, int slot, int orientation, bool draw, int scale);
void askSymbolScale(Editor& ed, int16_t& scale);
void drsym(Editor& ed);
void ersym(Editor& ed);
bool ersymHit(int px, int py, int scale, int cx, int cy);

std::string chooseSymbol(Editor& ed);
// Rows on a page of the symbol list: 20 while the page is full, else the rest.
int listPageRows(int listed, int page);
void lisym(Editor& ed);

}  // namespace zx
