// SAVE: writes the Drawing's image to a drawing file, or a part of it to an object file.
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
        if (k == 'O' || k == 'o') {
            clearStatusFrom(ed, 26);
            svobj(ed);
            return;
        }
        // Every other key is ignored.
    }

    // A name from the picker can be a long path: it is offered whole.
    std::string name = ed.settings.drawingName;
    do {
        writeStatusLine(ed, "<ESC> exit  Name (no ext.): ");
        editPath(ed, name, kNameField);
        if (ed.escFlag) {
            showCommandPrompt(ed);
            return;
        }
    } while (name.empty());

    writeStatusLine(ed, "  Wait . . .");
    // The image goes to a new file that replaces the old one only once it is complete.
    if (writePicFile(name + kPicExtension, ed.drawing)) {
        ed.settings.drawingName = name;
        markDrawingUnchanged(ed);
    } else {
        writeStatusLine(ed, "  Unable to save file.  Hit any key ");
        waitForKey(ed);
    }
    showCommandPrompt(ed);
}

}  // namespace zx
