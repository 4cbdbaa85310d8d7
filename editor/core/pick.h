// The PickCursor: an XOR cross-hair moved in world units, ended by one of the caller's keys.
#pragma once
#include <functional>
#include <string>

namespace zx {
struct Editor;

// endingKeys: key codes below 128 (for instance "\r\x1bW"). Leaves the picked point in
// cursorX, cursorY and the ending key, in capitals, in pickKey (Space reported as Esc).
// With the rubber band on (ed.rubberBand), ed.band is shown at the cross-hair in XOR
// while the pick lasts and taken away before it ends, so the screen is then as without it.
void pickPoint(Editor& ed, const std::string& endingKeys);
void drawCross(Editor& ed, int x, int y);

// The loop of the erase commands: while count() is above 0, a point is picked (Esc ends it),
// "  Wait ..." is shown and the newest record i, from count() down, that hits(i) at the
// cursor is taken away by erase(i), which may draw in any viewport; then the StatusLine is
// cleared from column 26 with the whole screen as viewport again.
void eraseAtPickedPoints(Editor& ed, const std::function<int()>& count, const std::function<bool(int)>& hits,
                         const std::function<void(int)>& erase);

}  // namespace zx
