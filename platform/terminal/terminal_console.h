// The terminal backend (TAVRIN): the text screen drawn with ANSI sequences, raw single keys
// through termios, the terminal put back on every way out (Ctrl-C included).
#pragma once
#include <memory>

#include "platform/console.h"
#include "platform/screen.h"

namespace plat {

// Returns null when standard input or output is not a terminal.
std::unique_ptr<Console> makeTerminalConsole(Screen& screen);

}  // namespace plat
