// Spawn attributes for child programs.
#include "platform/spawn_attributes.h"

#include <csignal>
#include <initializer_list>

namespace plat {

// Fills attr with two signal sets and the flags without which posix_spawn would ignore them,
// destroying attr itself when a step after init fails, so the caller owes posix_spawnattr_destroy
// only after a true result.
bool initChildSpawnAttributes(posix_spawnattr_t& attr) {
    if (posix_spawnattr_init(&attr) != 0) return false;
    sigset_t defaults, empty;
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGXFSZ}) sigaddset(&defaults, sig);
    sigemptyset(&empty);
    if (posix_spawnattr_setsigdefault(&attr, &defaults) != 0 || posix_spawnattr_setsigmask(&attr, &empty) != 0 ||
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) != 0) {
        posix_spawnattr_destroy(&attr);
        return false;
    }
    return true;
}

}  // namespace plat
