// The key reader: the keyboard first, then a mouse standing in for Enter, Esc and the arrows.
// The mouse is kept at a rest point; a movement past the thresholds is queued as arrow keys.
#include "editor/core/input.h"

#include <cstdlib>

#include "editor/core/editor.h"
#include "editor/core/unsaved.h"

namespace zx {

namespace {

constexpr int kRestX = 80, kRestY = 80;
constexpr int kThresholdY = 7, kThresholdX = 15;  // a movement counts when it exceeds these
constexpr uint8_t kEmpty = 255;

// The next pending mouse key, or kEmpty.
uint8_t takeQueued(Editor& ed) {
    for (uint8_t& entry : ed.mouseQueue) {
        if (entry != kEmpty) {
            uint8_t v = entry;
            entry = kEmpty;
            return v;
        }
    }
    return kEmpty;
}

}  // namespace

void detectMouse(Editor& ed) {
    ed.mousePresent = ed.console.mouseReset();
    for (uint8_t& entry : ed.mouseQueue) entry = kEmpty;
}

bool keyWaiting(Editor& ed) { return ed.console.keyWaiting(); }

uint8_t readKey(Editor& ed) {
    plat::Console& con = ed.console;
    // Every wait for a key shows in the title whether the drawing has unsaved changes.
    showDrawingState(ed);
    if (!ed.mousePresent) return con.readKey();

    uint8_t queued = takeQueued(ed);
    if (queued != kEmpty) return queued;
    con.mouseSetPosition(kRestX, kRestY);

    for (;;) {
        if (con.keyWaiting()) return con.readKey();
        if (con.mouseReleases(plat::kLeftButton) != 0) return kEnter;
        if (con.mouseReleases(plat::kRightButton) != 0) return kEsc;

        int x = 0, y = 0, buttons = 0;
        con.mousePosition(x, y, buttons);
        int dx = x - kRestX, dy = y - kRestY;
        int k = 0;  // next free queue entry
        if (std::abs(dy) > kThresholdY) {
            ed.mouseQueue[0] = 0;
            ed.mouseQueue[1] = dy > 0 ? kDown : kUp;
            k = 2;
        }
        if (std::abs(dx) > kThresholdX) {
            ed.mouseQueue[k] = 0;
            ed.mouseQueue[k + 1] = dx > 0 ? kRight : kLeft;
            k += 2;
        }
        if (k > 0) {
            ed.mouseQueue[0] = kEmpty;
            return 0;
        }
        con.waitForInput();
    }
}

void discardKeys(Editor& ed) {
    while (keyWaiting(ed)) readKey(ed);
}

uint8_t waitForKey(Editor& ed) {
    discardKeys(ed);
    // An extended key is one key: its scan code must not be left for the next reader.
    uint8_t key = readKey(ed);
    if (key == 0) readKey(ed);
    return key;
}

uint8_t readChoice(Editor& ed) {
    // An extended key counts as 0: its scan code must not pass for a letter.
    auto one = [&ed]() -> uint8_t {
        uint8_t k = readKey(ed);
        if (k == 0) readKey(ed);
        return k;
    };
    uint8_t key = one();
    while (keyWaiting(ed)) key = one();
    return key;
}

}  // namespace zx
