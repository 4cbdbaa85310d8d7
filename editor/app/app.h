// The app layer: start-up, the command table and the main loop, above every subsystem.
#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "editor/core/editor.h"

namespace zx {

// The CommandMenu, item 1 at the top: each row's label and command.
extern const MenuItem kCommandTable[kMenuItems];

// Reads the positional parameters into the settings; returns the driver number asked for.
// A parameter that names a drawing file (ending in .PIC, in any case) is not one of them.
int readParameters(Editor& ed, const std::vector<std::string>& args);
// The first parameter that names a drawing file, wherever it stands; empty when none does.
std::string drawingArgument(const std::vector<std::string>& args);
// Start-up (the title screen, font and library, a drawing named among the parameters as LOAD
// reads it, the first redraw) from the positional parameters (font, library, colour, plot
// device, driver, drawing). Returns 0 when the editor is ready,
// else the exit code after a fatal start-up error (message already shown).
int startUp(Editor& ed, const std::vector<std::string>& args);
// The main loop; returns the exit code after DOS <E>xit.
int mainLoop(Editor& ed);
// startUp, then the main loop; returns the exit code. A used-up key script or a closed
// window end the run through the exceptions of plat::Console, which the caller handles.
int runEditor(Editor& ed, const std::vector<std::string>& args);

// The DOS item: <E>xit sets exitRequested, <S>hell runs the shell and redraws.
void dos(Editor& ed);
// The DOS shell full-screen on the text screen, then graphics as before; the caller redraws.
void runShell(Editor& ed);

// When the run ends (Dos, Exit, the window closed, a termination signal) and the Drawing has
// unsaved changes: writes it to a new file in the user's state directory, says where on
// standard error and returns the path; empty when nothing was written.
std::string keepUnsavedDrawing(const Editor& ed);
// While the main loop runs, a fault that ends the program (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) writes a changed Drawing to such a file too, named in advance by
// nameRecoveryFileAhead, which the main loop calls before each key it waits for.
class FaultWatch {
public:
    explicit FaultWatch(const Editor& ed);
    ~FaultWatch();
    FaultWatch(const FaultWatch&) = delete;
    FaultWatch& operator=(const FaultWatch&) = delete;
};
void nameRecoveryFileAhead(const Editor& ed);
// That file's name: the drawing's name (its last part, plain characters only; "untitled"
// without one), the local time, a number from the second attempt on, and the extension.
std::string recoveryFileName(const std::string& drawingName, std::time_t when, int attempt);

}  // namespace zx
