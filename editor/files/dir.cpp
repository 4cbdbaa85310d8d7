// Dir: the picker as a directory listing.
#include "editor/core/picker.h"
#include "editor/files/files.h"

namespace zx {

void dir(Editor& ed) { pickFile(ed); }

}  // namespace zx
