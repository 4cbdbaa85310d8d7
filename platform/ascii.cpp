/*
 * Folds and compares strings one char at a time, so lengths never change.
 */
#include "platform/ascii.h"

namespace plat {

std::string asciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = asciiUpper(c);
    return out;
}

std::string asciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = asciiLower(c);
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The loop indexes b by a's size, so unequal lengths must leave here.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
    return true;
}

// The size check comes first: with a longer tail the subtraction would wrap and substr throw.
bool endsWithIgnoringCase(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && equalsIgnoringCase(s.substr(s.size() - tail.size()), tail);
}

}  // namespace plat
