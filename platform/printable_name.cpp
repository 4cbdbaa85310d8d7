// File names with their control bytes escaped.
#include "platform/printable_name.h"

#include <cstdint>

#include "platform/latin1.h"

namespace plat {

namespace {

void escapeByte(std::string& out, uint8_t b) {
    static const char kHex[] = "0123456789abcdef";
    out += "\\x";
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
}

// The length of the valid UTF-8 character of more than one byte at name[i], or 0.
size_t utf8Length(const std::string& name, size_t i) {
    const int n = utf8SequenceLength(static_cast<uint8_t>(name[i]));
    if (n < 2 || i + n > name.size()) return 0;
    uint32_t cp;
    return decodeUtf8(reinterpret_cast<const uint8_t*>(name.data() + i), n, cp) ? n : 0;
}

}  // namespace

std::string printableName(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        const auto b = static_cast<uint8_t>(name[i]);
        if (b < 0x20 || b == 0x7F) {
            escapeByte(out, b);
            ++i;
            continue;
        }
        if (b < 0x80) {
            out.push_back(name[i++]);
            continue;
        }
        const size_t n = utf8Length(name, i);
        if (n == 2 && b == 0xC2 && static_cast<uint8_t>(name[i + 1]) < 0xA0) {
            escapeByte(out, b);  // a C1 control in UTF-8: both bytes shown
            escapeByte(out, static_cast<uint8_t>(name[i + 1]));
            i += 2;
        } else if (n > 0) {
            out.append(name, i, n);
            i += n;
        } else {
            if (b < 0xA0)
                escapeByte(out, b);
            else
                out.push_back(name[i]);  // a Latin-1 letter, say: harmless
            ++i;
        }
    }
    return out;
}

}  // namespace plat
