// The headless backend: the key script types into the buffer whenever the program waits.
#include "platform/headless/headless_console.h"

#include <algorithm>
#include <utility>

namespace plat {

HeadlessConsole::HeadlessConsole(Screen& screen, KeyScript script, bool mouse, std::string screenshotAtEnd,
                                 bool pointerFollows)
    : player_(screen, std::move(script), std::move(screenshotAtEnd)),
      screen_(screen),
      mouse_(mouse),
      pointerFollows_(pointerFollows) {}

bool HeadlessConsole::openDisplay(std::string& /*error*/) { return true; }

bool HeadlessConsole::keyWaiting() { return !input_.keys.empty(); }

// Waits in a loop because a token need not bring a key: a mouse move or a click leaves the buffer
// empty, and the next token is then asked for.
uint8_t HeadlessConsole::readKey() {
    while (input_.keys.empty()) deliverNext();
    return input_.keys.take();
}

void HeadlessConsole::waitForInput() { deliverNext(); }

void HeadlessConsole::deliverNext() {
    const ScriptToken& t = player_.next();
    // Thrown before apply(), so a close token leaves the keys and the mouse state as they were.
    if (t.kind == ScriptToken::kClose) throw QuitRequested();
    input_.apply(t, mouse_);
}

bool HeadlessConsole::mouseReset() { return mouse_; }

void HeadlessConsole::mousePosition(int& x, int& y, int& buttons) {
    x = input_.mouseX;
    y = input_.mouseY;
    // A click token only adds to the release counts and no held button is recorded, so none is
    // ever reported as down.
    buttons = 0;
}

void HeadlessConsole::mouseSetPosition(int x, int y) {
    input_.mouseX = x;
    input_.mouseY = y;
}

int HeadlessConsole::mouseReleases(MouseButton button) { return input_.takeReleases(button); }

bool HeadlessConsole::pointerMoved(int& x, int& y) {
    // When the pointer is not followed, takePointer() is skipped: x and y stay unwritten and a
    // pending movement stays pending.
    return pointerFollows_ && input_.takePointer(screen_.fb.width, screen_.fb.height, x, y);
}

void HeadlessConsole::delay(int /*ms*/) {}

void HeadlessConsole::pushKeys(const std::vector<uint8_t>& codes) {
    for (uint8_t code : codes) input_.keys.push_back(code);
}

}  // namespace plat
