// DFSYM: a new symbol (or a new definition of one) from the lines and placed symbols inside
// a box of the drawing, relative to a picked reference point. The definition is written at
// once into the library file as one record, then copied into the library in memory.
#include <algorithm>
#include <cstdint>
#include <string>

#include "editor/core/box.h"
#include "editor/core/drawing.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/pick.h"
#include "editor/core/placement.h"
#include "editor/core/status.h"
#include "editor/symbols/symbols.h"

namespace zx {

namespace {

constexpr int kEntries = 30;

// A coordinate of a definition, held to the 16 bits of the record (only a damaged drawing
// gives values beyond them).
int16_t entryValue(long long v) { return static_cast<int16_t>(std::clamp<long long>(v, INT16_MIN, INT16_MAX)); }

// The definition's lines: the selected lines, then the lines of the selected placements as
// the drawing shows them (turned, scaled, rounded), relative to the reference point; at most
// 30, the rest dropped.
void fillLines(const Editor& ed, int refX, int refY, SymbolDef& def) {
    int n = 0;
    auto add = [&](long long x1, long long y1, long long x2, long long y2) {
        def.lines[static_cast<size_t>(n++)] = {entryValue(x1 - refX), entryValue(y1 - refY),
                                               entryValue(x2 - refX), entryValue(y2 - refY)};
    };
    for (const int i : ed.box.lines) {
        if (n == kEntries) break;
        const DrawingLine l = ed.drawing.line(i);
        add(l.x1, l.y1, l.x2, l.y2);
    }
    for (const int p : ed.box.symbols) {
        if (n == kEntries) break;
        const SymbolPlacement s = ed.drawing.symbol(p);
        // A placement the editor never stores (a damaged drawing file) gives no lines.
        if (s.symbol < 1 || s.symbol > SymbolLibrary::kSlots || s.orientation < 0 || s.orientation > 3) continue;
        const SymbolDef& src = ed.library.slots[static_cast<size_t>(s.symbol)];
        const int count = std::clamp<int>(src.lineCount, 0, kEntries);
        for (int k = 0; k < count && n < kEntries; ++k) {
            const SymbolLine& l = src.lines[static_cast<size_t>(k)];
            int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
            turnPoint(s.orientation, l.x1, l.y1, X1, Y1);
            turnPoint(s.orientation, l.x2, l.y2, X2, Y2);
            add(s.x + scaleTenths(X1, s.scale), s.y + scaleTenths(Y1, s.scale), s.x + scaleTenths(X2, s.scale),
                s.y + scaleTenths(Y2, s.scale));
        }
    }
    def.lineCount = static_cast<int16_t>(n);
}

// The slot a new definition of name goes into, after the question that ends in writing it;
// 0 when the user said no or the library is full.
int chooseSlot(Editor& ed, const std::string& name) {
    clearStatusFrom(ed, 26);
    int slot = findSymbol(ed.library, name);
    if (slot != 0) {
        writeStatus(ed, "  Symbol exists.  Do you wish to replace?  <Y>/<N>");
        if (!askYesNo(ed)) return 0;
        clearStatusFrom(ed, 26);
        return slot;
    }
    slot = findSymbol(ed.library, "");
    if (slot == 0) slot = ed.library.count + 1;
    if (slot > SymbolLibrary::kSlots) {
        writeStatus(ed, "  Library full.  Hit any key");
        waitForKey(ed);
        return 0;
    }
    writeStatus(ed, "  Save symbol?  <Y>/<N>");
    return askYesNo(ed) ? slot : 0;
}

// Everything after the box frame is drawn; the caller erases the frame afterwards.
void defineFromBox(Editor& ed) {
    writePrompt(ed, "  Reference point");
    pickPoint(ed, "\r\x1b");
    if (ed.pickKey == kEsc) return;
    const int refX = ed.cursorX, refY = ed.cursorY;

    std::string name;
    if (!askSymbolName(ed, "  <RET> list  <ESC> exit  Name (2): ", false, name)) return;

    std::string description;
    if (!askSymbolDescription(ed, description)) return;

    const int slot = chooseSlot(ed, name);
    if (slot == 0) return;

    writePrompt(ed, "  Wait ...");
    SymbolDef def;
    def.name = name;
    def.description = description;
    fillLines(ed, refX, refY, def);
    storeSymbolRecord(ed, slot, def);
    if (ed.escFlag) return;
    ed.library.slots[static_cast<size_t>(slot)] = def;
    sortSymbolIndex(ed.library);
}

}  // namespace

void dfsym(Editor& ed) {
    writeStatus(ed, "DFSYM");
    selectBox(ed, "DFSYM");
    if (ed.pickKey == kEsc) return;
    const BoxSelection& box = ed.box;
    if (box.lines.empty() && box.symbols.empty()) return;
    const int x1 = box.x1, y1 = box.y1, x2 = box.x2, y2 = box.y2;
    drawBox(ed, x1, y1, x2, y2, true);
    defineFromBox(ed);
    drawBox(ed, x1, y1, x2, y2, false);
}

}  // namespace zx
