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
// The codes are DOS's: 2 no such file, 3 no such path, 5 not allowed (not executable, a
// directory), 8 out of memory, 11 not a program, 31 anything else. A name without '/' is
// looked for along PATH. SIGINT and SIGQUIT are ignored by the program while the child runs;
// the child gets them, and SIGPIPE, at their defaults.
int runCommandInterpreter(Console& console);

}  // namespace plat
