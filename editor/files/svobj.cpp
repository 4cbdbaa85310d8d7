// SVOBJ: saves what lies inside a box as an object file, relative to a picked reference point.
#include <string>

#include "editor/core/box.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/status.h"
#include "editor/core/window.h"
#include "editor/files/files.h"
#include "editor/files/objectfile.h"

namespace zx {

namespace {

constexpr int kNameField = 48;
constexpr const char* kReferencePrompt = "  Reference point     <W> changes window";

void frame(Editor& ed, bool visible) {
    const BoxSelection& b = ed.box;
    drawBox(ed, b.x1, b.y1, b.x2, b.y2, visible);
}

// The reference point into cursorX, cursorY; false on Esc.
bool pickReference(Editor& ed) {
    writePrompt(ed, kReferencePrompt);
    pickOrChangeWindow(ed, "SVOBJ", kReferencePrompt, [&ed] { frame(ed, true); });
    return ed.pickKey != kEsc;
}

}  // namespace

void svobj(Editor& ed) {
    selectBox(ed, "SVOBJ");
    if (ed.pickKey == kEsc) return;
    frame(ed, true);
    if (!pickReference(ed)) {
        frame(ed, false);
        return;
    }
    const int rx = ed.cursorX, ry = ed.cursorY;

    std::string name = ed.settings.objectName;
    for (;;) {
        writeStatusLine(ed, "<ESC> exit  Name (no ext.): ");
        editText(ed, name, kNameField);
        if (ed.escFlag || !name.empty()) break;
    }
    if (!ed.escFlag) {
        writeStatusLine(ed, "  Wait . . .");
        // A new file replaces the old one only once it is complete: a failure keeps the old.
        if (writeObjectFile(name + kObjExtension, objectFromSelection(ed.drawing, ed.box, rx, ry))) {
            ed.settings.objectName = name;
        } else {
            writeStatusLine(ed, "  Unable to save file.  Hit any key ");
            waitForKey(ed);
        }
    }
    frame(ed, false);
    showCommandPrompt(ed);
}

}  // namespace zx
