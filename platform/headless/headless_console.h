// The headless backend: no display at all, keys and mouse from a key script.
#pragma once
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/input_state.h"
#include "platform/keyscript.h"
#include "platform/screen.h"

namespace plat {

class HeadlessConsole : public Console {
public:
    // mouse: whether a mouse is present. screenshotAtEnd: PNG written when the script is used up.
    // pointerFollows: <pointer X Y> tokens place a pointer that is followed (with a mouse).
    HeadlessConsole(Screen& screen, KeyScript script, bool mouse = false, std::string screenshotAtEnd = "",
                    bool pointerFollows = false);

    bool openDisplay(std::string& error) override;
    bool keyWaiting() override;
    uint8_t readKey() override;
    void waitForInput() override;
    bool mouseReset() override;
    void mousePosition(int& x, int& y, int& buttons) override;
    void mouseSetPosition(int x, int y) override;
    int mouseReleases(MouseButton button) override;
    bool pointerMoved(int& x, int& y) override;
    void delay(int ms) override;  // no wait at all
    void refresh() override {}
    void setTitle(const std::string& title) override { title_ = title; }
    const std::string& title() const { return title_; }

    // Tests may type into the buffer directly.
    void pushKeys(const std::vector<uint8_t>& codes);
    bool scriptUsedUp() const { return player_.usedUp(); }

private:
    // One token from the player; throws ScriptEnded when none is left, QuitRequested for <close>.
    void deliverNext();

    ScriptPlayer player_;
    Screen& screen_;
    InputState input_;
    bool mouse_ = false;
    bool pointerFollows_ = false;
    std::string title_;
};

}  // namespace plat
