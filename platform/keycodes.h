// The codes of the DOS keyboard, as every console backend gives them and every program reads
// them. A key that types a character is its code; an extended key (cursor block, function
// keys, Shift-Tab) comes as 0 followed by its scan code.
#pragma once
#include <cstdint>

namespace plat {
inline namespace keys {

// Keys with a code of their own.
constexpr uint8_t kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27, kSpace = 32;

// Scan codes of the extended keys, each after a 0.
constexpr uint8_t kShiftTab = 15;
constexpr uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63;
constexpr uint8_t kF6 = 64, kF7 = 65, kF8 = 66, kF9 = 67, kF10 = 68;
constexpr uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77;
constexpr uint8_t kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;

}  // namespace keys
}  // namespace plat
