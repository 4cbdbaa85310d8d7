// The CommandMenu: one row per item, its label and its command, item 1 at the top.
#include "editor/app/app.h"
#include "editor/commands/commands.h"
#include "editor/core/screen.h"
#include "editor/core/window.h"
#include "editor/files/files.h"
#include "editor/plot/plot.h"
#include "editor/symbols/symbols.h"

namespace zx {

const MenuItem kCommandTable[kMenuItems] = {
    {"Drlin", drlin}, {"Erlin", erlin}, {"Lisym", lisym}, {"Drsym", drsym}, {"Ersym", ersym}, {"Drtxt", drtxt},
    {"Ertxt", ertxt}, {"Drobj", drobj}, {"Erbox", erbox}, {"Cobox", cobox}, {"Mobox", mobox}, {"Chlbr", chlbr},
    {"Plot", plot},   {"Dir", dir},     {"Save", save},   {"Load", load},   {"Merge", merge}, {"Edsym", edsym},
    {"Dfsym", dfsym}, {"Newin", newin}, {"Rdraw", rdraw}, {"Space", space}, {"Erpic", erpic}, {"Dos", dos},
};

}  // namespace zx
