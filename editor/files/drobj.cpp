// DROBJ: inserts object files at one picked position after another, drawing what it inserts.
#include <string>

#include "editor/core/drawing.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/label.h"
#include "editor/core/pick.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/core/symboldraw.h"
#include "editor/files/files.h"
#include "editor/files/objectfile.h"

namespace zx {

namespace {

constexpr size_t kMaxDrawnChars = 80;
constexpr const char* kReadFailure = "  Unable to read file.  Hit any key";

bool inWorld(int v) { return v >= 0 && v <= 999; }

// How one insertion ended: the next position is asked for, or the command ends with a message.
struct Stop {
    const char* message = nullptr;
};

Stop insertLines(Editor& ed, ObjectReader& file, int px, int py) {
    Drawing& d = ed.drawing;
    int16_t count = 0;
    if (!file.readCount(count) || !plausibleCount(count, kMaxObjectLines)) return {kReadFailure};
    // Lines that will be skipped as out of the world count here too.
    if (d.lineCount() + count > Drawing::kMaxLines) return {"  Too many lines.  Hit any key "};
    for (int i = 0; i < count; ++i) {
        ObjectLine l;
        if (!file.readLine(l)) return {kReadFailure};
        const int x1 = l.x1 + px, y1 = l.y1 + py, x2 = l.x2 + px, y2 = l.y2 + py;
        if (!inWorld(x1) || !inWorld(y1) || !inWorld(x2) || !inWorld(y2)) continue;
        // The orientation code is kept as read; ERLIN's hit test never divides or indexes by it.
        const DrawingLine line{static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                               static_cast<int16_t>(y2), l.orientation};
        const int n = d.lineCount() + 1;
        d.setLine(n, line);
        d.setLineCount(static_cast<int16_t>(n));
        ed.gfx.line(worldToScreenX(ed, x1), worldToScreenY(ed, y1), worldToScreenX(ed, x2), worldToScreenY(ed, y2));
    }
    return {};
}

Stop insertPlacements(Editor& ed, ObjectReader& file, int px, int py) {
    Drawing& d = ed.drawing;
    int16_t count = 0;
    if (!file.readCount(count) || !plausibleCount(count, kMaxObjectPlacements)) return {kReadFailure};
    if (d.symbolCount() + count > Drawing::kMaxSymbols) return {"  Too many symbols.  Hit any key "};
    for (int i = 0; i < count; ++i) {
        ObjectPlacement p;
        if (!file.readPlacement(p)) return {kReadFailure};
        const int x = p.x + px, y = p.y + py;
        if (!inWorld(x) || !inWorld(y)) continue;
        // A slot or turn that no library holds is skipped like an element outside the world.
        if (p.symbol < 1 || p.symbol > SymbolLibrary::kSlots || p.orientation < 0 || p.orientation > 3) continue;
        d.appendSymbol(static_cast<int16_t>(x), static_cast<int16_t>(y), p.symbol, p.orientation, p.scale);
        drawSymbol(ed, x, y, p.symbol, p.orientation, true, p.scale);
    }
    return {};
}

Stop insertLabels(Editor& ed, ObjectReader& file, int px, int py) {
    Drawing& d = ed.drawing;
    int16_t count = 0;
    if (!file.readCount(count) || !plausibleCount(count, kMaxObjectLabels)) return {kReadFailure};
    if (d.labelCount() + count > Drawing::kMaxLabels) return {"  Too many labels.  Hit any key "};
    for (int i = 0; i < count; ++i) {
        ObjectLabelHead h;
        if (!file.readLabelHead(h) || !plausibleCount(h.length, kMaxObjectLabelLength)) return {kReadFailure};
        const int start = d.nextFreeIndex();
        // Admits a label only while at most 298 characters are in use afterwards.
        if (start + h.length >= Drawing::kMaxChars) return {"  Too many characters.  Hit any key "};
        std::string text;
        if (!file.readText(h.length, text)) return {kReadFailure};
        // The characters go into the pool from the next free index on, which only a stored
        // label makes its own.
        for (size_t k = 0; k < text.size(); ++k)
            d.setPoolChar(start + static_cast<int>(k), static_cast<uint8_t>(text[k]));
        const int x = h.x + px, y = h.y + py;
        // A label without characters is no label: the pool's order needs at least one.
        if (!inWorld(x) || !inWorld(y) || text.empty()) continue;
        d.appendLabel(static_cast<int16_t>(x), static_cast<int16_t>(y), h.scale, text);
        drawLabel(ed, x, y, text.substr(0, kMaxDrawnChars), h.scale, true);
    }
    return {};
}

}  // namespace

void drobj(Editor& ed) {
    writeStatus(ed, "DROBJ");
    for (;;) {
        writePrompt(ed, "  Position object");
        pickPoint(ed, "\r\x1b");
        if (ed.pickKey == kEsc) return;
        const int px = ed.cursorX, py = ed.cursorY;

        // The name as LOAD asks for it, the picker taking only object files.
        std::string name, file;
        if (!askFileName(ed, kObjExtension, name, file)) return;
        showCommandPrompt(ed);
        clearStatusFrom(ed, 21);
        writeStatus(ed, "DROBJ  Wait ...");
        setAreaViewport(ed);
        ed.gfx.setColor(ed.settings.drawColour);

        ObjectReader reader;
        Stop stop;
        if (!reader.open(file)) {
            stop.message = kReadFailure;
        } else {
            stop = insertLines(ed, reader, px, py);
            if (!stop.message) stop = insertPlacements(ed, reader, px, py);
            if (!stop.message) stop = insertLabels(ed, reader, px, py);
            reader.close();
        }
        setScreenViewport(ed);
        ed.gfx.moveTo(0, statusY(ed));
        if (stop.message) {
            // What was inserted before the stop stays, in the Drawing and on the screen.
            writePrompt(ed, stop.message);
            waitForKey(ed);
            return;
        }
    }
}

}  // namespace zx
