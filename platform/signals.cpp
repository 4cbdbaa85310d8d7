// Writes that cannot be done fail with an error rather than end the program.
#include "platform/signals.h"

#include <csignal>

namespace plat {

void letWritesFail() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace plat
