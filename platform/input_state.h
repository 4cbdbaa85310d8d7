// What a console holds of the user's input between reads: the keyboard buffer and the mouse
// driver's position and button-release counts, and how a key-script token changes them.
#pragma once
#include <cstdint>
#include <deque>

#include "platform/console.h"
#include "platform/keyscript.h"
#include "platform/screen.h"

namespace plat {

// The keyboard buffer, oldest first. A script's repeated keys are kept as runs and expanded
// one code at a time as they are read, so a buffer of millions of typed-ahead keys stays small.
class KeyBuffer {
public:
    bool empty() const { return runs_.empty(); }
    uint8_t front() const { return runs_.front().codes[pos_]; }
    void pop_front();
    // The oldest code, taken out of the buffer (which must not be empty).
    uint8_t take();
    void push_back(uint8_t code);
    void type(const KeyRun& run);
    void clear();

private:
    std::deque<KeyRun> runs_;  // none empty, none with times below 1
    size_t pos_ = 0;           // of the next code in the first run
};

struct InputState {
    KeyBuffer keys;
    int mouseX = 0, mouseY = 0;
    int releases[2] = {0, 0};  // by MouseButton, since the last asking
    // The pointer where it is followed (--pointer=follow): its framebuffer pixel, and whether
    // it moved since the last asking.
    int pointerX = 0, pointerY = 0;
    bool pointerMoved = false;
    double unitPartX = 0, unitPartY = 0;  // of the driver units moveMouseOver has not given yet

    // A key token types its codes; mouse and pointer tokens move or click only when a mouse
    // is present.
    // Output tokens (<shot>, <text>, <status>) are the player's and change nothing here.
    void apply(const ScriptToken& token, bool mousePresent);

    // Moves the mouse, its position kept within a range where no sum can overflow.
    void moveMouse(long long dx, long long dy);
    // Motion over the picture as it is shown, shownWidth by shownHeight in the units of dx
    // and dy, becomes driver units: one per pixel of the screen's picture, as a DOS mouse
    // driver counts on its virtual screen (640 by 200 in text mode). What falls short of a
    // whole unit is kept for the next motion. Nothing moves on a picture of no size.
    void moveMouseOver(double dx, double dy, double shownWidth, double shownHeight, const Screen& screen);

    // The releases of a button since the last call.
    int takeReleases(MouseButton button);
    // Whether the pointer moved since the last call, and the framebuffer pixel it is over
    // (clamped to a framebuffer of width by height).
    bool takePointer(int width, int height, int& x, int& y);
};

}  // namespace plat
