// DRTXT: places text labels with a two-step preview and an optional scale change.
#include <string>

#include "editor/commands/commands.h"
#include "editor/core/drawing.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/label.h"
#include "editor/core/pick.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"

namespace zx {

namespace {

constexpr int kMaxTextLength = 72;

// Draws (or, not visible, erases) the preview in the DrawingArea; back to the StatusLine.
void showPreview(Editor& ed, int x, int y, const std::string& text, int scale, bool visible) {
    setAreaViewport(ed);
    drawLabel(ed, x, y, text, scale, visible);
    setScreenViewport(ed);
    ed.gfx.moveTo(0, statusY(ed));
}

// "Scale (1,2,3,4,5): " waits for a digit 1 to 5 (nothing echoed). Esc with no further key
// waiting keeps the old scale; every other key, an extended one included, is ignored.
void askScale(Editor& ed, int16_t& scale) {
    writePrompt(ed, "   Scale (1,2,3,4,5): ");
    for (;;) {
        const uint8_t k = readWholeKey(ed);  // an extended key is no digit
        if (k >= '1' && k <= '5') {
            scale = static_cast<int16_t>(k - '0');
            ed.settings.labelScale = scale;
            return;
        }
        if (k == kEsc && !keyWaiting(ed)) return;
    }
}

}  // namespace

void drtxt(Editor& ed) {
    int16_t scale = ed.settings.labelScale;
    for (;;) {
        if (ed.drawing.labelCount() >= Drawing::kMaxLabels) return;

        clearStatusFrom(ed, 1);
        writeStatus(ed, "Text: ");
        std::string text;
        editText(ed, text, kMaxTextLength);
        showCommandPrompt(ed);
        if (text.empty() || ed.escFlag) return;
        if (static_cast<int>(text.size()) + ed.drawing.nextFreeIndex() > Drawing::kMaxChars) return;

        // Position the first preview; S changes the scale and asks again.
        for (;;) {
            clearStatusFrom(ed, 21);
            writeStatus(ed, "DRTXT   Position   <S> scale)");
            ed.gfx.outTextXY(512, statusY(ed), "Scale = " + std::to_string(scale));
            pickPoint(ed, "\r\x1bS");
            if (ed.pickKey != 'S') break;
            askScale(ed, scale);
        }
        if (ed.pickKey == kEsc) {
            showCommandPrompt(ed);
            return;
        }
        showPreview(ed, ed.cursorX, ed.cursorY, text, scale, true);

        // Move the preview until Enter comes twice at the same place.
        writePrompt(ed, "   Position   <RET> enter");
        for (;;) {
            const int16_t px = ed.cursorX, py = ed.cursorY;
            pickPoint(ed, "\r\x1b");
            if (ed.pickKey == kEsc) {
                showPreview(ed, px, py, text, scale, false);
                return;
            }
            setAreaViewport(ed);
            drawLabel(ed, px, py, text, scale, false);
            drawLabel(ed, ed.cursorX, ed.cursorY, text, scale, true);
            setScreenViewport(ed);
            ed.gfx.moveTo(0, statusY(ed));
            if (ed.cursorX == px && ed.cursorY == py) break;
        }

        ed.drawing.appendLabel(ed.cursorX, ed.cursorY, scale, text);
    }
}

}  // namespace zx
