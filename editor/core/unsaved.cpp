// Unsaved changes: the Drawing's image against the one last loaded, saved or cleared.
#include "editor/core/unsaved.h"

#include "editor/core/editor.h"

namespace zx {

void markDrawingUnchanged(Editor& ed) { ed.unchangedImage = ed.drawing.image; }

bool drawingChanged(const Editor& ed) { return ed.drawing.image != ed.unchangedImage; }

std::string windowTitle(const Editor& ed) {
    std::string title = "ZELTORIX";
    if (!ed.settings.drawingName.empty()) title += " - " + ed.settings.drawingName;
    if (drawingChanged(ed)) title += " *";
    return title;
}

void showDrawingState(Editor& ed) {
    std::string title = windowTitle(ed);
    if (title == ed.shownTitle) return;
    ed.console.setTitle(title);
    ed.shownTitle = std::move(title);
}

}  // namespace zx
