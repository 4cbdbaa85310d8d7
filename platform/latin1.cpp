// UTF-8 text as Latin-1 key codes.
#include "platform/latin1.h"

namespace plat {

// Turns UTF-8 text into one-byte key codes: the lead byte gives the length, the sequence is
// decoded and checked, and the code point is kept if it is 32 to 126 or 160 to 255. Anything else
// is dropped without an error.
int utf8SequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool decodeUtf8(const uint8_t* bytes, int n, uint32_t& codePoint) {
    static constexpr uint8_t kLeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    static constexpr uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (n < 1 || n > 4 || utf8SequenceLength(bytes[0]) != n) return false;
    uint32_t cp = bytes[0] & kLeadMask[n];
    for (int i = 1; i < n; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        cp = (cp << 6) | (bytes[i] & 0x3Fu);
    }
    // The minimum refuses overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (cp < kSmallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    codePoint = cp;
    return true;
}

bool latin1Code(uint32_t codePoint, uint8_t& code) {
    if (!((codePoint >= 32 && codePoint < 127) || (codePoint >= 160 && codePoint <= 255))) return false;
    code = static_cast<uint8_t>(codePoint);
    return true;
}

std::vector<uint8_t> latin1FromUtf8(const std::string& utf8) {
    std::vector<uint8_t> out;
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const size_t size = utf8.size();
    size_t i = 0;
    while (i < size) {
        const int n = utf8SequenceLength(s[i]);
        uint32_t cp = 0;
        // The size test must precede decodeUtf8, which cannot tell where the buffer ends.
        if (n == 0 || i + static_cast<size_t>(n) > size || !decodeUtf8(s + i, n, cp)) {
            ++i;  // a stray byte: skip it and look again at the next
            continue;
        }
        i += static_cast<size_t>(n);
        uint8_t code = 0;
        if (latin1Code(cp, code)) out.push_back(code);
    }
    return out;
}

}  // namespace plat
