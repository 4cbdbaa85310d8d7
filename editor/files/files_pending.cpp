// Temporary definitions until the file commands land; they do nothing.
#include "editor/files/files.h"

namespace zx {
std::string pickFile(Editor&) { return {}; }
void dir(Editor&) {}
void save(Editor&) {}
void load(Editor&) {}
void merge(Editor&) {}
bool askDrawingName(Editor&, std::string&) { return false; }
}  // namespace zx
