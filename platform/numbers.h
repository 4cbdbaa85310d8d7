// Numbers typed or read as text: the one reading of each kind for every program.
#pragma once
#include <cstdint>
#include <string_view>

namespace plat {

// A 16-bit signed decimal integer: leading blanks, an optional sign, decimal digits and
// nothing else, within -32768 to 32767. Any other text (empty, trailing blanks, other
// characters, out of range) reads as 0.
int16_t wordOrZero(std::string_view text);

// A decimal number: leading blanks, an optional sign, digits with an optional point and
// fraction, an optional exponent, and nothing after. Names such as INF or NAN and hexadecimal
// forms are not numbers. False for anything else; value is set only on success.
bool readDecimal(std::string_view text, double& value);
// A whole number: leading blanks, an optional sign, digits and nothing after, within long.
bool readWhole(std::string_view text, long& value);

}  // namespace plat
