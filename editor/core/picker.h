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

// A file name as its cell shows it: at most 12 characters. A longer name keeps its
// extension behind a "~", so that "amplifier.PIC" and "amplifier.PLT" stay apart
// ("amplifi~.PIC", "amplifi~.PLT"); without a short extension it is cut to 11 and a "~".
std::string cellText(const std::string& name);

}  // namespace zx
