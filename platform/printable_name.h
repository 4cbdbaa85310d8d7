// A file name as messages show it: a name is any bytes, and a terminal acts on the control
// bytes among them (escape sequences, a bell, a title set by OSC) instead of showing them.
#pragma once
#include <string>

namespace plat {

// The name with each control byte written as \xHH (lower-case hex): C0 controls, DEL, the C1
// controls written in UTF-8 and single bytes 0x80 to 0x9F that are no part of a UTF-8
// character (C1 controls to a terminal in an 8-bit mode). Everything else stays as it is.
std::string printableName(const std::string& name);

}  // namespace plat
