// The main loop: the highlight, F2 and F4, the grid step digits, the menu's commands, and
// undo and redo of the commands that changed the Drawing.
#include <cstdint>
#include <string>

#include "editor/app/app.h"
#include "editor/app/undo.h"
#include "editor/core/editor.h"
#include "editor/core/input.h"
#include "editor/core/screen.h"
#include "editor/core/status.h"
#include "platform/ascii.h"

namespace zx {

namespace {

void backToStatus(Editor& ed) {
    ed.gfx.moveTo(0, statusY(ed));
    clearStatusFrom(ed, 21);
}

void functionKeyF2(Editor& ed) {
    Settings& st = ed.settings;
    switch (ed.geo.driver) {
        case plat::kCGA:
        case plat::kMCGA:
            st.cycleColour = st.cycleColour % 15 + 1;
            ed.gfx.setBkColor(st.cycleColour);
            break;
        case plat::kEGA:
        case plat::kEGA64:
        case plat::kVGA:
            if (st.gridShown) {
                st.gridColour = st.gridColour % 15 + 1;
                ed.gfx.setPalette(st.gridColourIndex, st.gridColour);
            } else {
                st.cycleColour = st.cycleColour % 15 + 1;
                ed.gfx.setPalette(st.drawColour, st.cycleColour);
            }
            break;
        default: break;
    }
}

void extendedKey(Editor& ed, uint8_t code) {
    Settings& st = ed.settings;
    switch (code) {
        case kUp:
            toggleHighlight(ed);
            st.menuRow = st.menuRow == 0 ? kMenuItems - 1 : st.menuRow - 1;
            toggleHighlight(ed);
            break;
        case kDown:
            toggleHighlight(ed);
            st.menuRow = st.menuRow == kMenuItems - 1 ? 0 : st.menuRow + 1;
            toggleHighlight(ed);
            break;
        case kF2: functionKeyF2(ed); break;
        case kF4:
            st.gridShown = !st.gridShown;
            drawGrid(ed);
            break;
        default: break;
    }
}

// After an undo or a redo: the screen rebuilt from the Drawing, and the step named where a
// command writes its name, until the next key.
void showStep(Editor& ed, const char* what, const std::string& command) {
    rdraw(ed);
    backToStatus(ed);
    writeStatus(ed, std::string("  ") + what + ": " + command);
}

}  // namespace

int mainLoop(Editor& ed) {
    Settings& st = ed.settings;
    PointerFollowing menu(ed, PointerUse::kMenu);
    UndoHistory history;
    CommandStart start;
    bool stepShown = false;
    FaultWatch faults(ed);
    for (;;) {
        nameRecoveryFileAhead(ed);  // the name and the time a fault would give the file
        discardKeys(ed);
        const uint8_t key = readKey(ed);
        if (stepShown) {
            backToStatus(ed);
            stepShown = false;
        }
        std::string command;
        if (key == kUndoKey) {
            if (undoStep(ed, history, command)) {
                showStep(ed, "Undone", command);
                stepShown = true;
            }
        } else if (key == kRedoKey) {
            if (redoStep(ed, history, command)) {
                showStep(ed, "Redone", command);
                stepShown = true;
            }
        } else if (key == 0) {
            extendedKey(ed, readKey(ed));
        } else if (key == kEnter) {
            ed.gfx.moveTo(8 * 20, statusY(ed));
            const MenuItem& item = ed.menu[st.menuRow];
            takeCommandStart(ed, start);
            {
                PointerFollowing following(ed, PointerUse::kNone);  // a pick takes it up again
                item.command(ed);
            }
            recordCommand(ed, history, start, item.label);
            if (ed.exitRequested) {
                // Exit asks nothing, so unsaved work is kept first, as a closed window keeps it.
                keepUnsavedDrawing(ed);
                ed.gfx.closeGraph();
                return 0;
            }
            backToStatus(ed);
        } else if (plat::isAsciiDigit(key) && st.gridShown) {
            readSecondDigit(ed, key, st.gridStep);
            rdraw(ed);
            backToStatus(ed);
        }
    }
}

}  // namespace zx
