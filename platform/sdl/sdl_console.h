// The SDL2 window backend: the Screen scaled into a resizable window with a 4:3 aspect,
// keys from SDL's text input and key events, the mouse from relative motion.
#pragma once
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/keyscript.h"
#include "platform/screen.h"

namespace plat {

// script: when given, its keys are typed into the window's buffer by the same delivery rules
// as the headless backend, and when it is used up the run ends (screenshotAtEnd, exit code 2)
// just as headless; without it the user's keys and mouse drive the window.
// scriptMouse: with a script, whether a mouse is present for its mouse tokens (as --mouse
// makes one present headless); without a script the user's mouse always is.
// pointerFollows: the pointer is shown and its place is followed (pointerMoved), instead of
// being hidden and held, its movement nudging the mouse driver's position.
std::unique_ptr<Console> makeSdlConsole(Screen& screen, const std::string& title,
                                        const KeyScript* script = nullptr,
                                        const std::string& screenshotAtEnd = "", bool scriptMouse = true,
                                        bool pointerFollows = false);

}  // namespace plat
