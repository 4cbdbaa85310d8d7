// Typed text as the 8-bit character codes of the DOS keyboard: UTF-8 turned into Latin-1.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The length of the UTF-8 sequence whose first byte is lead: 1 to 4, or 0 when lead cannot
// begin one (a continuation byte, or a byte no UTF-8 uses).
int utf8SequenceLength(uint8_t lead);

// Decodes one whole UTF-8 sequence of length n (as utf8SequenceLength gives it). False when
// it is malformed (a byte that does not continue it, an overlong form, a surrogate).
bool decodeUtf8(const uint8_t* bytes, int n, uint32_t& codePoint);

// The key code of a typed character: ASCII and the other printable Latin-1 characters have
// one; control characters, DEL and characters beyond Latin-1 have none.
bool latin1Code(uint32_t codePoint, uint8_t& code);

// The codes of typed text: ASCII as it is and the other Latin-1 characters as their code;
// control characters, DEL, characters beyond Latin-1 and malformed bytes give no code.
std::vector<uint8_t> latin1FromUtf8(const std::string& utf8);

}  // namespace plat
