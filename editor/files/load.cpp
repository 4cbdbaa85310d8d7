// LOAD: replaces the Drawing with a drawing file.
#include <memory>
#include <string>

#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "editor/core/unsaved.h"
#include "editor/files/files.h"
#include "editor/files/picimage.h"

namespace zx {

bool readDrawing(Editor& ed, const std::string& name, const std::string& file) {
    // Read whole and checked before it replaces the Drawing, which a failure leaves alone.
    auto image = std::make_unique<Drawing>();
    if (readPicFile(file, *image) != PicResult::kOk) return false;
    ed.drawing = *image;
    ed.settings.drawingName = name;
    markDrawingUnchanged(ed);
    return true;
}

void showLoadFailure(Editor& ed) {
    writeStatusLine(ed, "  Unable to load file.  Hit any key ");
    waitForKey(ed);
    showCommandPrompt(ed);
}

void load(Editor& ed) {
    std::string name, file;
    if (!askDrawingName(ed, name, file)) return;
    writeStatusLine(ed, "  Wait . . .");
    if (readDrawing(ed, name, file)) {
        rdraw(ed);
        return;
    }
    showLoadFailure(ed);
}

}  // namespace zx
