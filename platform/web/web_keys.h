// A browser's key events as DOS keyboard codes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The modifier keys held with a key event.
struct WebModifiers {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
};

// The codes of one key-down event, from the event's `key` value (what the key means on the
// user's layout, such as "a", "A", "ArrowUp" or "F2"): Enter, Esc, Backspace, Tab (Shift-Tab
// as 0 and 15), the cursor block and F1 to F10 (0 and the scan code), Ctrl with a letter as
// its control code 1 to 26, and a typed Latin-1 character as its code. Empty for every other
// key (modifiers alone, dead keys, characters beyond Latin-1, F11 and up).
std::vector<uint8_t> webKeyCodes(const std::string& key, WebModifiers mods);

}  // namespace plat
