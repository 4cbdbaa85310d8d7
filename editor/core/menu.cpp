// The CommandMenu labels, item 1 at the top.
#include "editor/core/editor.h"

namespace zx {

const char* const kMenuLabels[kMenuItems] = {
    "Drlin", "Erlin", "Lisym", "Drsym", "Ersym", "Drtxt", "Ertxt", "Drobj",
    "Erbox", "Cobox", "Mobox", "Chlbr", "Plot",  "Dir",   "Save",  "Load",
    "Merge", "Edsym", "Dfsym", "Newin", "Rdraw", "Space", "Erpic", "Dos",
};

}  // namespace zx
