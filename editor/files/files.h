// The drawing and object files and their commands.
#pragma once
#include <string>

namespace zx {
struct Editor;

void dir(Editor& ed);  // the picker as a listing; the result is not used
void save(Editor& ed);
void load(Editor& ed);
// LOAD's two halves, for a drawing named on the command line too: the file read into the
// Drawing, which then counts as unchanged under the name (false, the Drawing untouched, when
// it cannot be read), and LOAD's message for a file that could not be read.
bool readDrawing(Editor& ed, const std::string& name, const std::string& file);
void showLoadFailure(Editor& ed);
void merge(Editor& ed);
// The drawing's name and the file to open: name + ".PIC" for a typed name, the very file
// chosen in the picker otherwise (names that differ only in case are different files here).
// False when the user left with Esc (the command then ends).
bool askDrawingName(Editor& ed, std::string& name, std::string& file);
// The same for any kind of file: a typed name with extension appended, or a file chosen in
// the picker whose name ends in extension (in any case).
bool askFileName(Editor& ed, const char* extension, std::string& name, std::string& file);

void svobj(Editor& ed);  // started by SAVE's <O>
void drobj(Editor& ed);

}  // namespace zx
