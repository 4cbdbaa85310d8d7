// Start-up, the CommandMenu and the main loop.
#pragma once
#include <string>
#include <vector>

namespace zx {
struct Editor;

// Reads the positional parameters into the settings; returns the driver number asked for.
int readParameters(Editor& ed, const std::vector<std::string>& args);
// Geometry of a driver's graphics mode.
void setGeometry(Editor& ed, int driver);
// Runs the highlighted item's command (1..23; the DOS choice is dosChoice).
void dispatch(Editor& ed, int item);
// The DOS item: "<E>xit", "<S>hell" or back to the menu. True when <E>xit was chosen (the
// caller closes graphics and ends the run).
bool dosChoice(Editor& ed);
// The main loop; returns the exit code after <E>xit.
int mainLoop(Editor& ed);

}  // namespace zx
