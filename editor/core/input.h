// The one key reader of the editor: keyboard first, a mouse standing in for keys.
#pragma once
#include <cstdint>

#include "platform/keycodes.h"

namespace zx {
struct Editor;
enum class PointerUse;

// The key codes, by their names without plat::.
using namespace plat::keys;

void detectMouse(Editor& ed);
// The next key. With a pointer that is followed, a move of it becomes, one key a call, the
// arrow keys that bring what it is used for to the place under it: the menu highlight to the
// row there, or the cross-hair to the nearest point on the current step within the
// ViewWindow. A key typed meanwhile stops that.
uint8_t readKey(Editor& ed);
// One key, an extended key read whole: its scan code is dropped and it is given as 0.
uint8_t readWholeKey(Editor& ed);
bool keyWaiting(Editor& ed);
void discardKeys(Editor& ed);  // drop every key waiting in the keyboard buffer
// "Hit any key": discard type-ahead, then wait for one key (an extended key whole; 0 for it).
uint8_t waitForKey(Editor& ed);
// A choice: read a key, then keep reading while more are waiting; the last one counts.
uint8_t readChoice(Editor& ed);
// A two-digit number whose first digit, firstDigit, has been typed: when the next key is a
// digit too, value becomes the number of the two (00 to 99); any other key leaves value as it
// is and is used up (an extended key with its scan code). Nothing is shown.
void readSecondDigit(Editor& ed, uint8_t firstDigit, int& value);

// While it lives, the followed pointer is used for `use` (and for nothing once it is gone).
class PointerFollowing {
public:
    PointerFollowing(Editor& ed, PointerUse use);
    ~PointerFollowing();
    PointerFollowing(const PointerFollowing&) = delete;
    PointerFollowing& operator=(const PointerFollowing&) = delete;

private:
    Editor& ed_;
    PointerUse before_;
};

}  // namespace zx
