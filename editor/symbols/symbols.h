// Symbols on the drawing: placement, the list, scale prompt, and the library's editor-level
// operations (with escFlag and StatusLine messages).
#pragma once
#include <cstdint>
#include <string>

#include "editor/core/library.h"
#include "editor/core/placement.h"
#include "editor/core/symboldraw.h"

namespace zx {
struct Editor;

// Loads name + ".sym" (found as the data path rules say); on success sets libraryName.
void loadSymbolLibrary(Editor& ed, const std::string& name);
// Writes slot (1..count + 1) of the library file; message and key wait on failure.
void writeSymbolRecord(Editor& ed, int slot, const SymbolDef& def);

void askSymbolScale(Editor& ed, int16_t& scale);
void drsym(Editor& ed);
void ersym(Editor& ed);
bool ersymHit(int px, int py, int scale, int cx, int cy);

std::string chooseSymbol(Editor& ed);
// Rows on a page of the symbol list: 20 while the page is full, else the rest.
int listPageRows(int listed, int page);
void lisym(Editor& ed);

}  // namespace zx
