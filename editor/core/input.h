// The one key reader of the editor: keyboard first, a mouse standing in for keys.
#pragma once
#include <cstdint>

namespace zx {
struct Editor;
enum class PointerUse;

constexpr uint8_t kEnter = 13, kEsc = 27, kBackspace = 8, kTab = 9, kSpace = 32;
constexpr uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77, kPgUp = 73, kPgDn = 81;
constexpr uint8_t kF2 = 60, kF3 = 61, kF4 = 62;

void detectMouse(Editor& ed);
// The next key. With a pointer that is followed, a move of it becomes, one key a call, the
// arrow keys that bring what it is used for to the place under it: the menu highlight to the
// row there, or the cross-hair to the nearest point on the current step within the
// ViewWindow. A key typed meanwhile stops that.
uint8_t readKey(Editor& ed);
bool keyWaiting(Editor& ed);
void discardKeys(Editor& ed);  // drop every key waiting in the keyboard buffer
// "Hit any key": discard type-ahead, then wait for one key (an extended key whole; 0 for it).
uint8_t waitForKey(Editor& ed);
// A choice: read a key, then keep reading while more are waiting; the last one counts.
uint8_t readChoice(Editor& ed);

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
