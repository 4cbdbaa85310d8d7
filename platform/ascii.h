// ASCII letters and digits as the DOS programs saw them: case folds only a to z, whatever
// the locale; the other 8-bit codes are left as they are.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

constexpr char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr uint8_t asciiUpper(uint8_t k) {
    return k >= 'a' && k <= 'z' ? static_cast<uint8_t>(k - 'a' + 'A') : k;
}
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr bool isAsciiDigit(int c) { return c >= '0' && c <= '9'; }

std::string asciiUpper(std::string_view s);
std::string asciiLower(std::string_view s);
// Whether a and b are the same text without regard to the case of a to z.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
// Whether s ends in tail without regard to the case of a to z (".PIC", ".obj", ...).
bool endsWithIgnoringCase(std::string_view s, std::string_view tail);

}  // namespace plat
