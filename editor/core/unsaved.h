// Whether the Drawing has changed since it was last loaded, saved or cleared, told by its
// byte image against a copy taken at those moments, and the window title that shows it.
#pragma once
#include <string>

namespace zx {
struct Editor;

// The Drawing as it is now counts as unchanged (start-up, LOAD, SAVE, ERPIC).
void markDrawingUnchanged(Editor& ed);
bool drawingChanged(const Editor& ed);

// "ZELTORIX", then " - " and the drawing's name once it has one, then " *" while it has
// unsaved changes.
std::string windowTitle(const Editor& ed);
// Gives the console that title when it differs from the one shown last.
void showDrawingState(Editor& ed);

}  // namespace zx
