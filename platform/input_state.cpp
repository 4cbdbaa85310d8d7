// A console's input state as key-script tokens change it.
#include "platform/input_state.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// Far beyond any threshold, and far from int's limits, so that adding moves never overflows.
constexpr long long kMouseLimit = 1LL << 30;

// The sum is formed in long long and clamped before the cast, so the result fits an int: a
// position already at 1 << 30 stays there when 5 is added.
int addClamped(int position, long long delta) {
    return static_cast<int>(std::clamp(position + delta, -kMouseLimit, kMouseLimit));
}

}  // namespace

// Needs a buffer that is not empty. pos_ walks the codes of the first run, and each full pass
// costs one repetition: codes {0, 72} with times 3 take six pops before the run is removed.
void KeyBuffer::pop_front() {
    KeyRun& first = runs_.front();
    if (++pos_ < first.codes.size()) return;
    pos_ = 0;
    if (--first.times < 1) runs_.pop_front();
}

uint8_t KeyBuffer::take() {
    const uint8_t code = front();
    pop_front();
    return code;
}

void KeyBuffer::push_back(uint8_t code) {
    // A code typed once joins the last run when that one is typed once too (and so is not
    // being counted down).
    if (!runs_.empty() && runs_.back().times == 1)
        runs_.back().codes.push_back(code);
    else
        runs_.push_back(KeyRun{{code}, 1});
}

void KeyBuffer::type(const KeyRun& run) {
    // Dropping empty runs here keeps the rule that front() relies on: a run in the deque has a
    // code at pos_.
    if (run.codes.empty() || run.times < 1) return;
    if (run.times == 1) {
        for (uint8_t code : run.codes) push_back(code);
        return;
    }
    runs_.push_back(run);
}

void KeyBuffer::clear() {
    runs_.clear();
    // Without this reset the next run typed would be read from the middle.
    pos_ = 0;
}

void InputState::apply(const ScriptToken& token, bool mousePresent) {
    switch (token.kind) {
        case ScriptToken::kKeys:
            for (const KeyRun& run : token.keys) keys.type(run);
            break;
        case ScriptToken::kMouseMove:
            if (mousePresent) {
                moveMouse(token.dx, token.dy);
            }
            break;
        case ScriptToken::kLeftClick:
            if (mousePresent) ++releases[kLeftButton];
            break;
        case ScriptToken::kRightClick:
            if (mousePresent) ++releases[kRightButton];
            break;
        case ScriptToken::kPointer:
            if (mousePresent) {
                pointerX = token.dx;
                pointerY = token.dy;
                pointerMoved = true;
            }
            break;
        default: break;
    }
}

void InputState::moveMouse(long long dx, long long dy) {
    mouseX = addClamped(mouseX, dx);
    mouseY = addClamped(mouseY, dy);
}

void InputState::moveMouseOver(double dx, double dy, double shownWidth, double shownHeight,
                               const Screen& screen) {
    // Written as negated comparisons so that a NaN size is turned away along with zero and
    // negative ones.
    if (!(shownWidth > 0) || !(shownHeight > 0)) return;
    const int unitsX = screen.textMode ? 640 : screen.fb.width;
    const int unitsY = screen.textMode ? 200 : screen.fb.height;
    // In text mode on a picture shown 1280 wide, a motion of 1 gives 1 * 640 / 1280 = 0.5 units.
    // The first such motion moves nothing and the second moves the mouse by one.
    unitPartX += dx * unitsX / shownWidth;
    unitPartY += dy * unitsY / shownHeight;
    // Truncation goes toward zero, so small motions to the left or up add up just as those to the
    // right or down do.
    const double wholeX = std::trunc(unitPartX), wholeY = std::trunc(unitPartY);
    moveMouse(static_cast<long long>(wholeX), static_cast<long long>(wholeY));
    unitPartX -= wholeX;
    unitPartY -= wholeY;
}

int InputState::takeReleases(MouseButton button) {
    int& count = releases[button == kRightButton ? kRightButton : kLeftButton];
    const int n = count;
    count = 0;
    return n;
}

bool InputState::takePointer(int width, int height, int& x, int& y) {
    // The inner max keeps the clamp's bounds in order for a width of 0. The position is written
    // even when the result is false.
    x = std::clamp(pointerX, 0, std::max(width - 1, 0));
    y = std::clamp(pointerY, 0, std::max(height - 1, 0));
    const bool moved = pointerMoved;
    pointerMoved = false;
    return moved;
}

}  // namespace plat
