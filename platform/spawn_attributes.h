// Starting child programs with the signals this program keeps for itself back at their defaults.
#pragma once
#include <spawn.h>

namespace plat {

// Initialises attr so that a child starts with SIGINT, SIGQUIT, SIGPIPE and SIGXFSZ at their
// defaults (the program may ignore them for itself) and no signal blocked. False when the
// attributes cannot be made; attr is then not to be used or destroyed.
bool initChildSpawnAttributes(posix_spawnattr_t& attr);

}  // namespace plat
