// EDSYM: one action on one symbol of the library, chosen by name: a new name, a new
// description, its lines copied into the drawing, or its removal. Names, descriptions and
// removals are written at once into the library file, one record each.
#include <algorithm>
#include <string>

#include "editor/core/drawing.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/pick.h"
#include "editor/core/placement.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/symbols/symbols.h"
#include "platform/ascii.h"

namespace zx {

namespace {

constexpr const char* kNamePrompt = "  <RET> list  <ESC> exit   Name (2): ";

void message(Editor& ed, const std::string& text) {
    writePrompt(ed, text);
    waitForKey(ed);
}

// N: the record image under a name the library does not hold yet.
void renameAction(Editor& ed, int slot, SymbolDef& image) {
    std::string name;
    if (!askSymbolName(ed, kNamePrompt, false, name)) return;
    if (findSymbol(ed.library, name) != 0) {
        // Written over the prompt: after the answer it would run past the screen's edge.
        // A key typed ahead with the name answers it; the keys after that one are dropped.
        writePrompt(ed, "  Name is already used.  Hit any key");
        readWholeKey(ed);
        discardKeys(ed);
        return;
    }
    image.name = name;
    writeSymbolRecord(ed, slot, image);
    if (ed.escFlag) return;
    ed.library.slots[static_cast<size_t>(slot)].name = name;
    sortSymbolIndex(ed.library);
}

// D: a new description, upper and lower case as typed; an empty one is allowed.
void describeAction(Editor& ed, int slot, SymbolDef& image) {
    std::string description;
    if (!askSymbolDescription(ed, description)) return;
    image.description = description;
    writeSymbolRecord(ed, slot, image);
    if (ed.escFlag) return;
    ed.library.slots[static_cast<size_t>(slot)].description = description;
}

bool onWorld(long long v) { return v >= 0 && v <= 999; }

// L: the definition's lines, scaled (never turned), as ordinary lines of the drawing.
void linesAction(Editor& ed, int slot) {
    const SymbolDef& def = ed.library.slots[static_cast<size_t>(slot)];
    const int count = std::clamp<int>(def.lineCount, 0, static_cast<int>(def.lines.size()));
    if (count + ed.drawing.lineCount() > Drawing::kMaxLines) return;

    int16_t scale = 10;
    askSymbolScale(ed, scale);
    if (ed.escFlag) return;
    writePrompt(ed, "  Reference point");
    pickPoint(ed, "\r\x1b");
    if (ed.pickKey == kEsc) return;
    const long long refX = ed.cursorX, refY = ed.cursorY;

    setAreaViewport(ed);
    ed.gfx.setColor(ed.settings.drawColour);
    for (int i = 0; i < count; ++i) {
        const SymbolLine& l = def.lines[static_cast<size_t>(i)];
        const long long x1 = refX + scaleTenths(l.x1, scale), y1 = refY + scaleTenths(l.y1, scale);
        const long long x2 = refX + scaleTenths(l.x2, scale), y2 = refY + scaleTenths(l.y2, scale);
        if (!onWorld(x1) || !onWorld(y1) || !onWorld(x2) || !onWorld(y2)) continue;
        if (x1 == x2 && y1 == y2) continue;
        const auto w = [](long long v) { return static_cast<int16_t>(v); };
        ed.drawing.appendLine(w(x1), w(y1), w(x2), w(y2));
        ed.gfx.line(worldToScreenX(ed, w(x1)), worldToScreenY(ed, w(y1)), worldToScreenX(ed, w(x2)),
                    worldToScreenY(ed, w(y2)));
    }
    setScreenViewport(ed);
    ed.gfx.moveTo(0, statusY(ed));
}

// R: the record written with an empty name and no lines; in memory only the name goes, so
// placements keep showing the symbol until the library is loaded again.
void removeAction(Editor& ed, int slot, SymbolDef& image) {
    writePrompt(ed, "  Delete " + image.name + " ?   <Y>/<N>");
    if (!askYesNo(ed)) return;
    image.name.clear();
    image.lineCount = 0;
    writeSymbolRecord(ed, slot, image);
    if (ed.escFlag) return;
    ed.library.slots[static_cast<size_t>(slot)].name.clear();
    sortSymbolIndex(ed.library);
}

// The action menu's key: a capital, or an extended key's scan code.
uint8_t actionKey(Editor& ed) {
    uint8_t k = readKey(ed);
    if (k == 0) return readKey(ed);
    return plat::asciiUpper(k);
}

}  // namespace

void edsym(Editor& ed) {
    writeStatus(ed, "EDSYM");
    if (ed.library.count == 0) return;
    ed.escFlag = false;

    std::string name;
    if (!askSymbolName(ed, kNamePrompt, true, name)) return;
    const int slot = findSymbol(ed.library, name);
    if (slot == 0) {
        message(ed, "  Symbol does not exist.  Hit any key");
        return;
    }
    const SymbolDef& def = ed.library.slots[static_cast<size_t>(slot)];
    if (!def.description.empty()) message(ed, "  " + def.description + "   Hit any key");

    SymbolDef image = def;
    writePrompt(ed, "  Select:  <N>ame  <D>esc.  <L>ines  <R>emove");
    for (;;) {
        const uint8_t k = actionKey(ed);
        if (k == kEnter || k == kEsc) return;
        switch (k) {
            case 'N': renameAction(ed, slot, image); return;
            case 'D': describeAction(ed, slot, image); return;
            case 'L': linesAction(ed, slot); return;
            case 'R': removeAction(ed, slot, image); return;
            default: break;
        }
    }
}

}  // namespace zx
