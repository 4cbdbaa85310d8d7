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

// The part's count against the room left, before any element of the part is inserted;
// elements that will be skipped as out of the world count too. A count is only too many
// when all its elements are in the file; a damaged part is a read failure.
Stop checkCount(const DecodedObject& obj, ObjectPart part, int inUse, int most, const char* tooMany) {
    if (!obj.counted(part)) return {kReadFailure};
    if (inUse + obj.count(part) > most) return {obj.whole(part) ? tooMany : kReadFailure};
    return {};
}

// What ends a part whose elements were all inserted: nothing, or the damage inside it.
Stop endOfPart(const DecodedObject& obj, ObjectPart part) { return {obj.whole(part) ? nullptr : kReadFailure}; }

Stop insertLines(Editor& ed, const DecodedObject& obj, int px, int py) {
    Drawing& d = ed.drawing;
    const Stop stop = checkCount(obj, ObjectPart::kLines, d.lineCount(), Drawing::kMaxLines,
                                 "  Too many lines.  Hit any key ");
    if (stop.message) return stop;
    for (const ObjectLine& l : obj.object.lines) {
        const int x1 = l.x1 + px, y1 = l.y1 + py, x2 = l.x2 + px, y2 = l.y2 + py;
        if (!inWorld(x1) || !inWorld(y1) || !inWorld(x2) || !inWorld(y2)) continue;
        // The orientation code is kept as read; ERLIN's hit test never divides or indexes by it.
        const DrawingLine line{static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                               static_cast<int16_t>(y2), l.orientation};
        const int n = d.lineCount() + 1;
        d.setLine(n, line);
        d.setLineCount(static_cast<int16_t>(n));
        ed.gfx.line(worldToScreenX(ed, x1), worldToScreenY(ed, y1), worldToScreenX(ed, x2),
                    worldToScreenY(ed, y2));
    }
    return endOfPart(obj, ObjectPart::kLines);
}

Stop insertPlacements(Editor& ed, const DecodedObject& obj, int px, int py) {
    Drawing& d = ed.drawing;
    const Stop stop = checkCount(obj, ObjectPart::kPlacements, d.symbolCount(), Drawing::kMaxSymbols,
                                 "  Too many symbols.  Hit any key ");
    if (stop.message) return stop;
    for (const ObjectPlacement& p : obj.object.placements) {
        const int x = p.x + px, y = p.y + py;
        if (!inWorld(x) || !inWorld(y)) continue;
        // A slot or turn that no library holds is skipped like an element outside the world.
        if (p.symbol < 1 || p.symbol > SymbolLibrary::kSlots || p.orientation < 0 || p.orientation > 3) continue;
        d.appendSymbol(static_cast<int16_t>(x), static_cast<int16_t>(y), p.symbol, p.orientation, p.scale);
        drawSymbol(ed, x, y, p.symbol, p.orientation, true, p.scale);
    }
    return endOfPart(obj, ObjectPart::kPlacements);
}

Stop insertLabels(Editor& ed, const DecodedObject& obj, int px, int py) {
    Drawing& d = ed.drawing;
    const Stop stop = checkCount(obj, ObjectPart::kLabels, d.labelCount(), Drawing::kMaxLabels,
                                 "  Too many labels.  Hit any key ");
    if (stop.message) return stop;
    for (const ObjectLabel& l : obj.object.labels) {
        const int start = d.nextFreeIndex();
        const int length = static_cast<int>(l.text.size());
        // Admits a label only while at most 298 characters are in use afterwards.
        if (start + length >= Drawing::kMaxChars) return {"  Too many characters.  Hit any key "};
        // The characters go into the pool from the next free index on, which only a stored
        // label makes its own.
        for (int k = 0; k < length; ++k)
            d.setPoolChar(start + k, static_cast<uint8_t>(l.text[static_cast<size_t>(k)]));
        const int x = l.x + px, y = l.y + py;
        // A label without characters is no label: the pool's order needs at least one.
        if (!inWorld(x) || !inWorld(y) || l.text.empty()) continue;
        d.appendLabel(static_cast<int16_t>(x), static_cast<int16_t>(y), l.scale, l.text);
        drawLabel(ed, x, y, l.text.substr(0, kMaxDrawnChars), l.scale, true);
    }
    return endOfPart(obj, ObjectPart::kLabels);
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

        DecodedObject obj;
        Stop stop;
        if (!readObjectFile(file, obj)) {
            stop.message = kReadFailure;
        } else {
            stop = insertLines(ed, obj, px, py);
            if (!stop.message) stop = insertPlacements(ed, obj, px, py);
            if (!stop.message) stop = insertLabels(ed, obj, px, py);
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
