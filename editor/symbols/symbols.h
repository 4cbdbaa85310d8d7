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
// escFlag is set on failure, and the library is then left as it was.
void loadSymbolLibrary(Editor& ed, const std::string& name);
// The same with the very file to read (one chosen in the file picker).
void loadSymbolLibrary(Editor& ed, const std::string& name, const std::string& file);
// Writes slot (1..count + 1) of the library file after "   Wait ..." at the pen; message,
// key wait and escFlag on failure, when the file is left as it was. The slot in memory is
// the caller's to update after a success; count follows the file's records (at most 100).
void writeSymbolRecord(Editor& ed, int slot, const SymbolDef& def);
// The same without the "   Wait ..." (for a caller that has written its own).
void storeSymbolRecord(Editor& ed, int slot, const SymbolDef& def);

void askSymbolScale(Editor& ed, int16_t& scale);
void drsym(Editor& ed);
void ersym(Editor& ed);
bool ersymHit(int px, int py, int scale, int cx, int cy);

std::string chooseSymbol(Editor& ed);
// Rows on a page of the symbol list: 20 while the page is full, else the rest.
int listPageRows(int listed, int page);
void lisym(Editor& ed);

// Exactly two characters, each a digit or a capital letter.
bool isSymbolName(const std::string& name);
// Asks for a symbol name with prompt (written after clearing from column 26), two characters
// upper-cased by the field, offering the previous answer when it asks again; an empty answer
// opens the symbol list. Asks until the name is valid. False on Esc, and with
// endWithoutChoice when the list yields no name.
bool askSymbolName(Editor& ed, const std::string& prompt, bool endWithoutChoice, std::string& name);
// Asks for a symbol's description, at most 25 characters in upper and lower case as typed
// (whatever the capitals setting); an empty one is allowed. False on Esc.
bool askSymbolDescription(Editor& ed, std::string& description);
// Reads keys until Y or N (either case) comes; true for Y.
bool askYesNo(Editor& ed);

void dfsym(Editor& ed);
void edsym(Editor& ed);
void chlbr(Editor& ed);

}  // namespace zx
