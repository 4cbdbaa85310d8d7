// Keeping a block of memory when a fault ends the program. On SIGSEGV, SIGBUS, SIGFPE,
// SIGILL or SIGABRT the block, if it differs from its unchanged copy, is written to a file
// named in advance, with async-signal-safe calls alone (mkdir, open, write, fsync, close);
// a prepared line on standard error says where, and the signal then goes to what handled it
// before (a sanitizer's report, say), by default ending the program.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// What the handler acts on: the block and its unchanged copy, size bytes each, which must
// stay where they are while watched. Each watch installs the handlers anew; null blocks end
// the watch (the handlers stay, and let the signal end the program as before).
void watchBlockOnFault(const uint8_t* block, const uint8_t* unchanged, size_t size);

// Where the block goes: the directories to make first, outermost first (those that exist
// stay as they are), the file (made new: an existing one is never replaced), and the lines
// for standard error after a written and after a failed attempt. Taken at once for the next
// fault; a fault during the call finds the earlier names whole.
struct FaultFile {
    std::vector<std::string> directories;
    std::string path;
    std::string written, failed;
};
// False when the names do not fit the handler's fixed space (the earlier ones then stay).
bool nameFaultFile(const FaultFile& file);

}  // namespace plat
