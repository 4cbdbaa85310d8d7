// Running the command interpreter for the editor's DOS shell.
#pragma once
#include <string>

namespace plat {

class Console;

// The interpreter: COMSPEC, else SHELL, else /bin/sh.
std::string commandInterpreter();

// Runs the interpreter as a child with an empty command line on the terminal the program was
// started from, and waits for it (calling console.idle() meanwhile). Returns 0 when it ran,
// a non-zero error code when it could not be started.
int runCommandInterpreter(Console& console);

}  // namespace plat
