// Undo and redo: Drawing snapshots taken around each command of the menu.
#include "editor/app/undo.h"

#include <utility>

#include "editor/core/editor.h"
#include "platform/ascii.h"

namespace zx {

namespace {

// Crosses the step to its far side, which it then holds the near side of.
void crossStep(Editor& ed, UndoStep& step) {
    std::swap(ed.drawing.image, step.other);
    if (!step.savedStateMoved) return;
    // Only while nothing was saved or loaded since: else the saved image is the newer one.
    if (ed.settings.drawingName == step.nameHere && ed.unchangedImage == *step.savedHere) {
        ed.settings.drawingName = step.nameOther;
        ed.unchangedImage = *step.savedOther;
        std::swap(step.nameOther, step.nameHere);
        std::swap(step.savedOther, step.savedHere);
    } else {
        step.savedStateMoved = false;
        step.savedOther.reset();
        step.savedHere.reset();
    }
}

}  // namespace

void takeCommandStart(const Editor& ed, CommandStart& start) {
    start.drawing = ed.drawing.image;
    start.name = ed.settings.drawingName;
    start.saved = ed.unchangedImage;
}

bool recordCommand(const Editor& ed, UndoHistory& history, const CommandStart& start, const char* label) {
    if (ed.drawing.image == start.drawing) return false;
    UndoStep step;
    step.command = plat::asciiUpper(label);
    step.other = start.drawing;
    if (ed.settings.drawingName != start.name || ed.unchangedImage != start.saved) {
        step.savedStateMoved = true;
        step.nameOther = start.name;
        step.nameHere = ed.settings.drawingName;
        step.savedOther = std::make_shared<const DrawingImage>(start.saved);
        step.savedHere = std::make_shared<const DrawingImage>(ed.unchangedImage);
    }
    history.redo.clear();
    history.undo.push_back(std::move(step));
    while (history.undo.size() > kUndoSteps) history.undo.pop_front();
    return true;
}

bool undoStep(Editor& ed, UndoHistory& history, std::string& command) {
    if (history.undo.empty()) return false;
    UndoStep step = std::move(history.undo.back());
    history.undo.pop_back();
    crossStep(ed, step);
    command = step.command;
    history.redo.push_back(std::move(step));
    return true;
}

bool redoStep(Editor& ed, UndoHistory& history, std::string& command) {
    if (history.redo.empty()) return false;
    UndoStep step = std::move(history.redo.back());
    history.redo.pop_back();
    crossStep(ed, step);
    command = step.command;
    history.undo.push_back(std::move(step));
    return true;
}

}  // namespace zx
