// The key reader: the keyboard first, then a mouse standing in for Enter, Esc and the arrows.
// The mouse is kept at a rest point; a movement past the thresholds is queued as arrow keys.
#include "editor/core/input.h"

#include <algorithm>
#include <cstdlib>

#include "editor/core/editor.h"
#include "editor/core/unsaved.h"
#include "platform/ascii.h"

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

bool closer(int candidate, int current, int target) {
    return std::abs(candidate - target) < std::abs(current - target);
}

// The scan code of the arrow key that brings the followed thing nearer to the pointer's
// place, or 0 when none does.
uint8_t pointerArrow(const Editor& ed) {
    const Geometry& g = ed.geo;
    if (ed.pointerUse == PointerUse::kMenu) {
        if (ed.pointerX <= g.areaRight) return 0;  // not over the menu
        const int row = ed.pointerY / g.rowHeight;
        if (row < 0 || row >= kMenuItems || row == ed.settings.menuRow) return 0;
        return row > ed.settings.menuRow ? kDown : kUp;
    }
    if (ed.pointerUse != PointerUse::kPick) return 0;
    // The world point under the pointer (screen x = 2 (x - originX), screen y = areaBottom -
    // (y - originY)), kept within the ViewWindow as the arrow keys keep the cross-hair.
    const ViewWindow& w = ed.win;
    const int px = std::clamp(ed.pointerX, 0, g.areaRight), py = std::clamp(ed.pointerY, 0, g.areaBottom);
    const int tx = std::clamp(w.originX + px / 2, static_cast<int>(w.originX), w.originX + w.width);
    const int ty = std::clamp(w.originY + g.areaBottom - py, static_cast<int>(w.originY), w.originY + w.height);
    const int move = ed.settings.stepping ? ed.settings.step : 1;
    if (move <= 0) return 0;
    const int x = ed.cursorX, y = ed.cursorY;
    if (closer(std::min(x + move, w.originX + w.width), x, tx)) return kRight;
    if (closer(std::max(x - move, static_cast<int>(w.originX)), x, tx)) return kLeft;
    if (closer(std::min(y + move, w.originY + w.height), y, ty)) return kUp;
    if (closer(std::max(y - move, static_cast<int>(w.originY)), y, ty)) return kDown;
    return 0;
}

}  // namespace

PointerFollowing::PointerFollowing(Editor& ed, PointerUse use) : ed_(ed), before_(ed.pointerUse) {
    ed.pointerUse = use;
    ed.pointerPending = false;  // only a move from now on counts for the new use
}

PointerFollowing::~PointerFollowing() {
    ed_.pointerUse = before_;
    ed_.pointerPending = false;
}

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
        if (con.keyWaiting()) {
            ed.pointerPending = false;
            return con.readKey();
        }
        if (con.mouseReleases(plat::kLeftButton) != 0) return kEnter;
        if (con.mouseReleases(plat::kRightButton) != 0) return kEsc;

        int px = 0, py = 0;
        if (con.pointerMoved(px, py)) {
            ed.pointerPending = ed.pointerUse != PointerUse::kNone;
            ed.pointerX = px;
            ed.pointerY = py;
        }
        if (ed.pointerPending) {
            const uint8_t arrow = pointerArrow(ed);
            if (arrow != 0) {
                ed.mouseQueue[1] = arrow;  // handed out by the next call, as a mouse movement's
                return 0;
            }
            ed.pointerPending = false;  // there
        }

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

uint8_t readWholeKey(Editor& ed) {
    // The scan code must not be left for the next reader, nor pass for a letter or digit.
    const uint8_t key = readKey(ed);
    if (key == 0) readKey(ed);
    return key;
}

uint8_t waitForKey(Editor& ed) {
    discardKeys(ed);
    return readWholeKey(ed);
}

uint8_t readChoice(Editor& ed) {
    uint8_t key = readWholeKey(ed);
    while (keyWaiting(ed)) key = readWholeKey(ed);
    return key;
}

void readSecondDigit(Editor& ed, uint8_t firstDigit, int& value) {
    const uint8_t second = readWholeKey(ed);
    if (plat::isAsciiDigit(second)) value = 10 * (firstDigit - '0') + (second - '0');
}

}  // namespace zx
