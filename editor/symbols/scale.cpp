// The symbol scale prompt.
#include "editor/core/editor.h"
#include "editor/symbols/symbols.h"

namespace zx {

void askSymbolScale(Editor& ed, int16_t& scale) { (void)ed; (void)scale; }

}  // namespace zx
