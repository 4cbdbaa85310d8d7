// The screen geometry of each graphics driver's mode.
#pragma once

namespace zx {
struct Editor;

// Sets the Geometry and the ViewWindow's sizes for a driver's graphics mode.
void setGeometry(Editor& ed, int driver);

}  // namespace zx
