// SAVE: writes the Drawing's image to a drawing file.
#include <algorithm>
#include <string>

#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/status.h"
#include "editor/core/unsaved.h"
#include "editor/files/files.h"
#include "editor/files/picimage.h"

namespace zx {

namespace {
constexpr int kNameField = 38;
}

void save(Editor& ed) {
    writeStatus(ed, "SAVE   <D>rawing   <O>bject ");
    for (;;) {
        const uint8_t k = readChoice(ed);
        if (k == kEnter || k == kEsc) return;
        if (k == 'D' || k == 'd') break;
        // Every other key, O for now included, is ignored.
    }

    // The field is wide enough for the whole offered name: a name from the picker can be a
    // long path, and a cut one would save somewhere else.
    std::string name = ed.settings.drawingName;
    const int field = std::max(kNameField, static_cast<int>(name.size()));
    do {
        fileMessage(ed, "<ESC> exit  Name (no ext.): ");
        editText(ed, name, field);
        if (ed.escFlag) {
            showCommandPrompt(ed);
            return;
        }
    } while (name.empty());

    fileMessage(ed, "  Wait . . .");
    // The image goes to a new file that replaces the old one only once it is complete.
    if (writePicFile(name + kPicExtension, ed.drawing)) {
        ed.settings.drawingName = name;
        markDrawingUnchanged(ed);
    } else {
        fileMessage(ed, "  Unable to save file.  Hit any key ");
        waitForKey(ed);
    }
    showCommandPrompt(ed);
}

}  // namespace zx
