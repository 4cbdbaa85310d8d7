// The CommandMenu's items by name, read from the one command table: the keys that move the
// highlight from one item to another and run it. A test that picks its items this way
// breaks only when the menu changes an item it uses.
#pragma once
#include <stdexcept>
#include <string>

#include "editor/app/app.h"

namespace zxtest {

// The item's row, 0 at the top. An item the menu does not have is the test's own fault: it
// throws, and the test (or, from a constant, the test program) stops with its name.
inline int menuRow(const std::string& item) {
    for (int row = 0; row < zx::kMenuItems; ++row)
        if (item == zx::kCommandTable[row].label) return row;
    throw std::invalid_argument("the menu has no item \"" + item + "\"");
}

// The shorter way from the highlight on item from (Drlin, where it starts) to item, with Down
// or with Up, the menu wrapping round at its ends; empty when it is there.
inline std::string menuMoves(const std::string& item, const std::string& from = "Drlin") {
    const int down = (menuRow(item) - menuRow(from) + zx::kMenuItems) % zx::kMenuItems;
    if (down == 0) return "";
    const bool up = zx::kMenuItems - down < down;
    const int n = up ? zx::kMenuItems - down : down;
    return std::string(up ? "<Up" : "<Down") + (n > 1 ? "*" + std::to_string(n) : "") + "> ";
}

// The keys that run item from the highlight on item from: the moves, then Enter.
inline std::string menuKeys(const std::string& item, const std::string& from = "Drlin") {
    return menuMoves(item, from) + "<Enter> ";
}

}  // namespace zxtest
