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
// Runs the highlighted item's command.
void dispatch(Editor& ed, int item);
// The main loop; returns the exit code after <E>xit.
int mainLoop(Editor& ed);

}  // namespace zx
