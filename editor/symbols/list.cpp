// The symbol list: the library's named symbols page by page.
#include "editor/core/editor.h"
#include "editor/symbols/symbols.h"

namespace zx {

std::string chooseSymbol(Editor& ed) {
    (void)ed;
    return {};
}

void lisym(Editor& ed) { (void)ed; }

}  // namespace zx
