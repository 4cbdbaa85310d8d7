// SDL key events as DOS keyboard codes.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace plat {

// Typed text (UTF-8) as 8-bit codes: ASCII as it is, Latin-1 characters as their code;
// anything else has no code and is dropped.
std::vector<uint8_t> textInputCodes(const char* utf8);

// The codes of a key that types no text: Enter, Esc, Backspace, Tab, the cursor block and
// F1 to F10 (0 and the scan code), the keypad's cursor keys when NumLock is off, and
// Ctrl with a letter as its control code 1 to 26. Empty for every other key.
std::vector<uint8_t> keyDownCodes(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod);

}  // namespace plat
