// Undo and redo of the commands that change the Drawing: a snapshot of the Drawing's flat
// block around each command run from the menu, one step per command.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/drawing.h"

namespace zx {
struct Editor;

// The main menu's keys for them: Ctrl-Z undoes, Ctrl-Y (and Ctrl-Shift-Z, which the window
// gives as Ctrl-Y) redoes.
constexpr uint8_t kUndoKey = 26, kRedoKey = 25;
// Steps kept; the oldest goes first. With one Drawing block a step, the history holds at most
// this many blocks, plus two more for each LOAD or ERPIC among them.
constexpr size_t kUndoSteps = 256;

using DrawingImage = std::array<uint8_t, Drawing::kImageSize>;

// One command's change. `other` is the Drawing on the far side of the step: before the
// command while the step waits to be undone, after it while it waits to be redone. A command
// that loaded or erased the Drawing also changed the name SAVE offers and the image that
// counts as saved; the step takes them back too, unless a later SAVE or LOAD moved them on.
struct UndoStep {
    std::string command;  // the menu label in capitals: "COBOX"
    DrawingImage other{};
    bool savedStateMoved = false;
    std::string nameOther, nameHere;
    std::shared_ptr<const DrawingImage> savedOther, savedHere;
};

struct UndoHistory {
    std::deque<UndoStep> undo;   // the newest at the back
    std::vector<UndoStep> redo;  // the next to redo at the back
};

// What a command run from the menu starts from, taken just before it runs.
struct CommandStart {
    DrawingImage drawing;
    std::string name;
    DrawingImage saved;
};
void takeCommandStart(const Editor& ed, CommandStart& start);
// After the command: a changed Drawing becomes one step, named after the menu label, and
// drops every step that was undone. Returns whether a step was recorded.
bool recordCommand(const Editor& ed, UndoHistory& history, const CommandStart& start, const char* label);

// Undoes or redoes the last step; false (and nothing changed) when there is none. The name of
// the command stepped over goes to `command`.
bool undoStep(Editor& ed, UndoHistory& history, std::string& command);
bool redoStep(Editor& ed, UndoHistory& history, std::string& command);

}  // namespace zx
