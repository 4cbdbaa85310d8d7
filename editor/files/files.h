// The FilePicker and the drawing files.
#pragma once
#include <string>

namespace zx {
struct Editor;

std::string pickFile(Editor& ed);  // full path of the chosen file, or empty
void dir(Editor& ed);              // the picker as a listing; the result is not used
void save(Editor& ed);
void load(Editor& ed);
void merge(Editor& ed);
// Returns false when the user left with Esc (the command then ends).
bool askDrawingName(Editor& ed, std::string& name);

}  // namespace zx
