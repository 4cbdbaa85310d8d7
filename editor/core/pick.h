// The PickCursor: an XOR cross-hair moved in world units, ended by one of the caller's keys.
#pragma once
#include <string>

namespace zx {
struct Editor;

// endingKeys: key codes below 128 (for instance "\r\x1bW"). Leaves the picked point in
// cursorX, cursorY and the ending key, in capitals, in pickKey (Space reported as Esc).
void pickPoint(Editor& ed, const std::string& endingKeys);
void drawCross(Editor& ed, int x, int y);

}  // namespace zx
