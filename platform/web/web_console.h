// The browser backend: the Screen drawn on the page's canvas, keys and mouse from the page's
// events, waits that yield to the browser (the program is built with Asyncify).
#pragma once
#include <memory>

#include "platform/console.h"
#include "platform/screen.h"

namespace plat {

// canvasId: the selector of the page's canvas ("#screen"). pointerFollows: the pointer is
// shown and followed (the page's default, since a page can hold the pointer only by asking);
// otherwise its movement nudges the mouse driver's position as a DOS mouse does.
// unscaled: the canvas shows the Screen at one canvas pixel per framebuffer pixel, its size
// following the mode, instead of filling the 4:3 area the page gives it.
std::unique_ptr<Console> makeWebConsole(Screen& screen, const char* canvasId, bool pointerFollows,
                                        bool unscaled);

// Types codes into the console's keyboard buffer as if they were keys (a dropped drawing is
// loaded this way) and wakes the waiting program.
void typeIntoWebConsole(Console& console, const std::vector<uint8_t>& codes);

}  // namespace plat
