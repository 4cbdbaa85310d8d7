// The headless backend: the key script types into the buffer whenever the program waits.
#include "platform/headless/headless_console.h"

#include <utility>

namespace plat {

HeadlessConsole::HeadlessConsole(Screen& screen, KeyScript script, bool mouse,
                                 std::string screenshotAtEnd)
    : screen_(screen), player_(screen, std::move(script), std::move(screenshotAtEnd)), mouse_(mouse) {}

bool HeadlessConsole::openDisplay(std::string& /*error*/) { return true; }

bool HeadlessConsole::keyWaiting() { return !buffer_.empty(); }

uint8_t HeadlessConsole::readKey() {
    while (buffer_.empty()) deliverNext();
    const uint8_t code = buffer_.front();
    buffer_.pop_front();
    return code;
}

void HeadlessConsole::waitForInput() { deliverNext(); }

void HeadlessConsole::deliverNext() {
    const ScriptToken& t = player_.next();
    switch (t.kind) {
        case ScriptToken::kKeys:
            buffer_.insert(buffer_.end(), t.keys.begin(), t.keys.end());
            break;
        case ScriptToken::kMouseMove:
            if (mouse_) {
                mouseX_ += t.dx;
                mouseY_ += t.dy;
            }
            break;
        case ScriptToken::kLeftClick:
            if (mouse_) ++releases_[kLeftButton];
            break;
        case ScriptToken::kRightClick:
            if (mouse_) ++releases_[kRightButton];
            break;
        default:
            break;  // the player takes the outputs itself
    }
}

bool HeadlessConsole::mouseReset() { return mouse_; }

void HeadlessConsole::mousePosition(int& x, int& y, int& buttons) {
    x = mouseX_;
    y = mouseY_;
    buttons = 0;
}

void HeadlessConsole::mouseSetPosition(int x, int y) {
    mouseX_ = x;
    mouseY_ = y;
}

int HeadlessConsole::mouseReleases(MouseButton button) {
    const int n = releases_[button == kRightButton ? 1 : 0];
    releases_[button == kRightButton ? 1 : 0] = 0;
    return n;
}

void HeadlessConsole::delay(int /*ms*/) {}

void HeadlessConsole::pushKeys(const std::vector<uint8_t>& codes) {
    buffer_.insert(buffer_.end(), codes.begin(), codes.end());
}

}  // namespace plat
