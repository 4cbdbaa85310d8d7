// A console's input state as key-script tokens change it.
#include "platform/input_state.h"

#include <algorithm>

namespace plat {

namespace {

// Far beyond any threshold, and far from int's limits, so that adding moves never overflows.
constexpr long long kMouseLimit = 1LL << 30;

int addClamped(int position, long long delta) {
    return static_cast<int>(std::clamp(position + delta, -kMouseLimit, kMouseLimit));
}

}  // namespace

void InputState::apply(const ScriptToken& token, bool mousePresent) {
    switch (token.kind) {
        case ScriptToken::kKeys:
            keys.insert(keys.end(), token.keys.begin(), token.keys.end());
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
        default:
            break;
    }
}

void InputState::moveMouse(long long dx, long long dy) {
    mouseX = addClamped(mouseX, dx);
    mouseY = addClamped(mouseY, dy);
}

int InputState::takeReleases(MouseButton button) {
    int& count = releases[button == kRightButton ? kRightButton : kLeftButton];
    const int n = count;
    count = 0;
    return n;
}

bool InputState::takePointer(int& x, int& y) {
    x = pointerX;
    y = pointerY;
    const bool moved = pointerMoved;
    pointerMoved = false;
    return moved;
}

}  // namespace plat
