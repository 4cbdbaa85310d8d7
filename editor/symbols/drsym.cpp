// DRSYM: places symbols from the library: a code (or a list choice) with its turn letter, a
// position with an optional new scale, a preview, and a second Enter to place.
#include <cstdio>
#include <string>

#include "editor/core/drawing.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/pick.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/symbols/symbols.h"
#include "platform/ascii.h"

namespace zx {

namespace {

constexpr int kCodeX = 320;   // column 41, inside the gap of the code prompt
constexpr int kScaleX = 512;  // column 65

// The scale in tenths as "d.d", right-aligned in four characters.
std::string scaleText(int scale) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%4.1f", scale / 10.0);
    return buf;
}

void showPrompt(Editor& ed, const char* prompt, const std::string& scale) {
    writePrompt(ed, prompt);
    ed.gfx.outTextXY(kScaleX, statusY(ed), "Scale = " + scale);
}

// The orientation a code's third character asks for.
int orientationOf(const std::string& code) {
    if (code.size() != 3) return 0;
    switch (code[2]) {
        case 'U': return 1;
        case 'L': return 2;
        case 'D': return 3;
        default: return 0;
    }
}

// After a list choice: one key turns the chosen symbol (letters, or the arrow keys).
std::string withTurnKey(Editor& ed, std::string name) {
    writeStatusAt(ed, 41, name);
    const uint8_t k = readKey(ed);
    if (k != 0) {
        name.push_back(static_cast<char>(plat::asciiUpper(k)));
        return name;
    }
    switch (readKey(ed)) {
        case kLeft: name += 'L'; break;
        case kUp: name += 'U'; break;
        case kDown: name += 'D'; break;
        default: break;
    }
    return name;
}

// The symbol shown (or taken away) at a point, through the DrawingArea viewport.
void showSymbol(Editor& ed, int x, int y, int slot, int orientation, bool draw, int scale) {
    setAreaViewport(ed);
    drawSymbol(ed, x, y, slot, orientation, draw, scale);
    setScreenViewport(ed);
    ed.gfx.moveTo(0, statusY(ed));
}

}  // namespace

void drsym(Editor& ed) {
    writeStatus(ed, "DRSYM");
    ed.escFlag = false;
    int16_t scale = ed.settings.symbolScale;
    std::string shownScale = scaleText(scale);

    for (;;) {
        if (ed.drawing.symbolCount() >= Drawing::kMaxSymbols) return;

        // The code, until it names a symbol.
        int slot = 0, orientation = 0;
        while (slot == 0) {
            showPrompt(ed, "  Enter code:         <RET> list", shownScale);
            ed.gfx.moveTo(kCodeX, statusY(ed));
            std::string code;
            editText(ed, code, 3);
            if (ed.escFlag) return;
            if (code.empty()) {
                const std::string chosen = chooseSymbol(ed);
                if (chosen.empty()) return;
                code = withTurnKey(ed, chosen);
            }
            orientation = orientationOf(code);
            if (code.size() < 2) continue;
            slot = findSymbol(ed.library, code.substr(0, 2));
        }

        // The position; S changes the scale first.
        for (;;) {
            showPrompt(ed, "   Position   <S>cale", shownScale);
            pickPoint(ed,
                      "\r\x1b"
                      "S");
            if (ed.pickKey == kEsc) return;
            if (ed.pickKey != 'S') break;
            askSymbolScale(ed, scale);
            ed.settings.symbolScale = scale;
            shownScale = scaleText(scale);
        }

        // Preview; Enter without moving places the symbol where it is shown.
        showPrompt(ed, "   Position   <RET> enter", shownScale);
        showSymbol(ed, ed.cursorX, ed.cursorY, slot, orientation, true, scale);
        int16_t px = ed.cursorX, py = ed.cursorY;
        for (;;) {
            pickPoint(ed, "\r\x1b");
            if (ed.pickKey == kEsc) {
                showSymbol(ed, px, py, slot, orientation, false, scale);
                return;
            }
            showSymbol(ed, px, py, slot, orientation, false, scale);
            showSymbol(ed, ed.cursorX, ed.cursorY, slot, orientation, true, scale);
            if (ed.cursorX == px && ed.cursorY == py) break;
            px = ed.cursorX;
            py = ed.cursorY;
        }

        ed.drawing.appendSymbol(ed.cursorX, ed.cursorY, static_cast<int16_t>(slot),
                                static_cast<int16_t>(orientation), scale);
    }
}

}  // namespace zx
