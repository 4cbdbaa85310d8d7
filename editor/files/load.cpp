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

void load(Editor& ed) {
    std::string name, file;
    if (!askDrawingName(ed, name, file)) return;
    writeStatusLine(ed, "  Wait . . .");
    // Read whole and checked before it replaces the Drawing, which a failure leaves alone.
    auto image = std::make_unique<Drawing>();
    if (readPicFile(file, *image) == PicResult::kOk) {
        ed.drawing = *image;
        ed.settings.drawingName = name;
        markDrawingUnchanged(ed);
        rdraw(ed);
        return;
    }
    writeStatusLine(ed, "  Unable to load file.  Hit any key ");
    waitForKey(ed);
    showCommandPrompt(ed);
}

}  // namespace zx
