// DRSYM: places symbols from the library.
#include "editor/core/editor.h"
#include "editor/symbols/symbols.h"

namespace zx {

void drsym(Editor& ed) { (void)ed; }

}  // namespace zx
