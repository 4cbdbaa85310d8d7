// SDL key events as DOS keyboard codes.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace plat {

// The codes of a key that types no text: Enter, Esc, Backspace, Tab (Shift-Tab as 0 and 15),
// the cursor block and F1 to F10 (0 and the scan code), the keypad's cursor keys when NumLock
// is off, and Ctrl with a letter as its control code 1 to 26 (Ctrl-Shift-Z, the usual redo
// key beside Ctrl-Y, as Ctrl-Y's 25). Empty for every other key; the text a key types comes
// from SDL's text input.
std::vector<uint8_t> keyDownCodes(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod);

}  // namespace plat
