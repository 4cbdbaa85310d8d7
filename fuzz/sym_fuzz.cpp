// The .SYM library as start-up and CHLBR load it, then the symbol list (LISYM) paged through,
// a DRSYM of every listed symbol, chosen in the list, and every slot drawn in every turn.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/core/input.h"
#include "editor/core/screen.h"
#include "editor/drawing_invariants.h"
#include "editor/symbols/symbols.h"
#include "fuzz/fuzz_editor.h"

namespace {

using zx::SymbolDef;
using zx::SymbolLibrary;
using zxfuzz::expect;
using zxfuzz::Keys;

zxfuzz::FuzzEditor fe;

// Record k as the record codec decodes it (name and description cut to their fields, at most
// 30 lines); a record that decodes whole encodes back to the same bytes in every field.
void checkSlot(const SymbolDef& def, const uint8_t* rec, int k) {
    const std::string at = "slot " + std::to_string(k) + ": ";
    SymbolDef want;
    zx::decodeSymbolRecord(rec, want);
    expect(def.name == want.name, at + "name");
    expect(def.description == want.description, at + "description");
    expect(def.lineCount == want.lineCount, at + "line count");
    for (int e = 0; e < want.lineCount; ++e) {
        const zx::SymbolLine &l = def.lines[static_cast<size_t>(e)], &w = want.lines[static_cast<size_t>(e)];
        expect(l.x1 == w.x1 && l.y1 == w.y1 && l.x2 == w.x2 && l.y2 == w.y2,
               at + "line " + std::to_string(e + 1));
    }
    if (!zx::symbolRecordProblem(rec).empty()) return;
    uint8_t again[SymbolLibrary::kRecordSize];
    zx::encodeSymbolRecord(want, again);
    const std::vector<bool> fields = zx::symbolRecordFields(want);
    for (size_t b = 0; b < fields.size(); ++b)
        expect(!fields[b] || again[b] == rec[b], at + "byte " + std::to_string(b) + " encoded back otherwise");
}

bool nameBefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

// The sorted index: every slot 1..count once, names in order, equal names in slot order.
void checkIndex(const SymbolLibrary& lib) {
    std::vector<bool> seen(SymbolLibrary::kSlots + 1, false);
    for (int p = 1; p <= lib.count; ++p) {
        const int slot = lib.sortedIndex[static_cast<size_t>(p)];
        expect(slot >= 1 && slot <= lib.count && !seen[static_cast<size_t>(slot)],
               "sorted index position " + std::to_string(p));
        seen[static_cast<size_t>(slot)] = true;
        if (p > 1) {
            const int prev = lib.sortedIndex[static_cast<size_t>(p - 1)];
            const std::string &a = lib.slots[static_cast<size_t>(prev)].name,
                              &b = lib.slots[static_cast<size_t>(slot)].name;
            expect(nameBefore(a, b) || (a == b && prev < slot),
                   "sorted index out of order at " + std::to_string(p));
        }
    }
}

// The slot a typed code names: the first whose name is the code's first two characters.
int slotNamed(const SymbolLibrary& lib, const std::string& code) {
    const std::string key = code.substr(0, 2);
    for (int k = 1; k <= lib.count; ++k)
        if (lib.slots[static_cast<size_t>(k)].name == key) return k;
    return 0;
}

// DRSYM with the list: Enter opens it, Down moves to listed entry p, Enter chooses it, one
// turn key, then Enter twice places the symbol where the cursor stands.
void drsymFromList(zx::Editor& ed, int first, int p) {
    const SymbolLibrary& lib = ed.library;
    struct Turn {
        bool arrow;
        uint8_t key;
        char letter;
        int orientation;
    };
    const Turn turns[] = {
        {false, 'r', 'R', 0}, {true, zx::kUp, 'U', 1}, {false, 'L', 'L', 2}, {true, zx::kDown, 'D', 3}};
    const Turn& t = turns[p % 4];
    Keys keys;
    keys.key(13).ext(zx::kDown, p - 1).key(13);
    if (t.arrow)
        keys.ext(t.key);
    else
        keys.key(t.key);
    keys.key(13).key(13);

    ed.drawing.clear();
    fe.run(zx::drsym, keys);
    const std::string fault = zxtest::valuesFault(ed.drawing);
    expect(fault.empty(), "after DRSYM: " + fault);

    const int chosen = lib.sortedIndex[static_cast<size_t>(first + p - 1)];
    const std::string code = lib.slots[static_cast<size_t>(chosen)].name + t.letter;
    const int slot = code.size() >= 2 ? slotNamed(lib, code) : 0;
    const std::string at = "DRSYM of listed entry " + std::to_string(p) + ": ";
    if (slot == 0) {
        expect(ed.drawing.symbolCount() == 0, at + "placed a symbol the code does not name");
        return;
    }
    expect(ed.drawing.symbolCount() == 1, at + "no symbol placed");
    const zx::SymbolPlacement s = ed.drawing.symbol(1);
    expect(s.symbol == slot, at + "slot");
    expect(s.orientation == (code.size() == 3 ? t.orientation : 0), at + "orientation");
    expect(s.scale == ed.settings.symbolScale && s.x == ed.cursorX && s.y == ed.cursorY, at + "place or scale");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zxfuzz::writeFile("FZ.SYM", data, size);
    zx::Editor& ed = fe.start();
    zx::loadSymbolLibrary(ed, "FZ");
    expect(!ed.escFlag, "a readable library file was refused");
    const SymbolLibrary& lib = ed.library;
    const int count = static_cast<int>(
        std::min<size_t>(size / SymbolLibrary::kRecordSize, SymbolLibrary::kSlots));
    expect(lib.count == count, "library count");
    for (int k = 1; k <= count; ++k)
        checkSlot(lib.slots[static_cast<size_t>(k)], data + (k - 1) * SymbolLibrary::kRecordSize, k);
    for (int k = count + 1; k <= SymbolLibrary::kSlots; ++k)
        expect(
            lib.slots[static_cast<size_t>(k)].name.empty() && lib.slots[static_cast<size_t>(k)].lineCount == 0,
            "slot beyond the count in use");
    checkIndex(lib);
    zx::rdraw(ed);

    // LISYM, paged and walked through: the screen is put back as it was.
    const std::vector<uint8_t> screen = fe.screen.fb.pixels;
    fe.run(
        zx::lisym,
        Keys().ext(zx::kPgDn, 6).ext(zx::kDown, count + 2).ext(zx::kUp, 25).ext(zx::kPgUp, 2).ext(zx::kDown, 3));
    expect(fe.screen.fb.pixels == screen, "the symbol list did not put the screen back");

    // A DRSYM of every entry the list shows (named slots, from the first one on in name order).
    int first = 0;
    for (int p = 1; p <= count && first == 0; ++p)
        if (!lib.slots[static_cast<size_t>(lib.sortedIndex[static_cast<size_t>(p)])].name.empty()) first = p;
    if (first != 0)
        for (int p = 1; p <= count - first + 1; ++p) drsymFromList(ed, first, p);

    // Every slot drawn in every turn, at its own size and at the largest scales a damaged
    // drawing may hold, within the DrawingArea only.
    zx::rdraw(ed);
    const std::vector<uint8_t> outside = zxfuzz::outsideArea(ed, fe.screen);
    zx::setAreaViewport(ed);
    for (int slot = 0; slot <= SymbolLibrary::kSlots + 1; ++slot)
        for (int turn = -1; turn <= 4; ++turn)
            for (int scale : {10, 32767, -32768}) {
                zx::drawSymbol(ed, 150 + slot, 168 - slot, slot, turn, true, scale);
                zx::drawSymbol(ed, 150 + slot, 168 - slot, slot, turn, false, scale);
            }
    zx::setScreenViewport(ed);
    expect(zxfuzz::outsideArea(ed, fe.screen) == outside, "a symbol drawn outside the DrawingArea");
    return 0;
}
