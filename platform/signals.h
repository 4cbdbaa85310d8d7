// The signals that end a program when a write cannot be done.
#pragma once

namespace plat {

// A reader that went away (SIGPIPE) and a file that reached the process's file-size limit
// (SIGXFSZ) make the write fail with an error (EPIPE, EFBIG) instead of ending the program,
// so that the program shows its own failure message. Both programs call this first thing;
// children started through spawn attributes get both signals back at their defaults.
void letWritesFail();

}  // namespace plat
