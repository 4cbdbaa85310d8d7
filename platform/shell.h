// Running the command interpreter for the editor's DOS shell, full-screen in the text screen.
#pragma once
#include <string>

#include "platform/screen.h"

namespace plat {

class Console;

// The interpreter: COMSPEC, else SHELL, else /bin/sh.
std::string commandInterpreter();

// Runs the interpreter with an empty command line on a pseudo-terminal of 80 by 25 that is
// the Screen's text screen: keys read from the console go to it, its output (colours and
// cursor too) shows there, starting below what the text screen already holds. Returns when
// it ends: 0 when it ran, a non-zero error code when it could not be started.
// The codes are DOS's: 2 no such file, 3 no such path, 5 not allowed (not executable, a
// directory), 8 out of memory, 11 not a program, 31 anything else. A name without '/' is
// looked for along PATH. The child starts with the signals the program ignores at their
// defaults. A key script (headless or in the window) types its next key only once the
// interpreter waits for one, so what a script takes of the screen is what a person would see.
// A closed window, a used-up script or a termination signal end the run from here as from
// any wait (the console's exceptions); the interpreter is then hung up.
int runCommandInterpreter(Console& console, Screen& screen);

}  // namespace plat
