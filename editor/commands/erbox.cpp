// ERBOX: erases everything inside one box after another.
#include "editor/commands/boxops.h"
#include "editor/commands/commands.h"
#include "editor/core/box.h"
#include "editor/core/drawing.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/label.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/core/symboldraw.h"

namespace zx {

namespace {
constexpr size_t kMaxDrawnChars = 80;
}

void erbox(Editor& ed) {
    writeStatus(ed, "ERBOX");
    for (;;) {
        selectBox(ed, "ERBOX");
        if (ed.pickKey == kEsc) return;
        const BoxSelection& box = ed.box;
        Drawing& d = ed.drawing;

        // Each list from its end: a removal moves only the records after it, so the numbers
        // still to come stay valid. Shared pixels stay dark until the next redraw.
        ed.gfx.setColor(0);
        setAreaViewport(ed);
        for (auto i = box.lines.rbegin(); i != box.lines.rend(); ++i) {
            drawWorldLine(ed, d.line(*i));
            d.removeLine(*i);
        }
        ed.gfx.setColor(ed.settings.drawColour);
        for (auto i = box.symbols.rbegin(); i != box.symbols.rend(); ++i) {
            const SymbolPlacement s = d.symbol(*i);
            drawSymbol(ed, s.x, s.y, s.symbol, s.orientation, false, s.scale);
            d.removeSymbol(*i);
        }
        for (auto i = box.labels.rbegin(); i != box.labels.rend(); ++i) {
            const Label l = d.label(*i);
            drawLabel(ed, l.x, l.y, d.labelText(*i).substr(0, kMaxDrawnChars), l.scale, false);
            d.removeLabel(*i);
        }

        backToStatusLine(ed);
        clearStatusFrom(ed, 26);
        discardKeys(ed);
    }
}

}  // namespace zx
