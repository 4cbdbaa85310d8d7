// The FilePicker: the directory listing that LOAD, MERGE, DROBJ, Dir and CHLBR choose from.
#pragma once
#include <cstdint>
#include <string>

namespace zx {
struct Editor;

std::string pickFile(Editor& ed);  // full path of the chosen file, or empty

// The picker's free-space text: the byte count right-aligned in 9 characters and
// "  bytes free".
std::string freeSpaceText(int64_t bytes);

}  // namespace zx
