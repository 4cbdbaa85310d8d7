// Typed UTF-8 text as Latin-1 key codes.
#include "platform/latin1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A rejected byte leaves no placeholder, and decoding resumes with the very next byte that can
// stand alone: in "\xc3" "a" only the lead byte is lost and the 'a' survives. The overlong row
// holds forms that would otherwise yield plain ASCII, since C1 A1 works out to 0x61, the letter
// 'a'.
TEST(Latin1FromUtf8, TypedTextBecomesKeyCodes) {
    const struct {
        const char* name;
        // Some literals are split because a hex escape takes every hex digit after it: "\x80b"
        // would be one escape, not 0x80 and then 'b'.
        std::string text;
        std::vector<uint8_t> codes;
    } cases[] = {
        {"ASCII", "aZ09 ~", {'a', 'Z', '0', '9', ' ', '~'}},
        {"Latin-1 letters", "\xc3\xa9\xc3\x9f\xc3\xbf", {0xe9, 0xdf, 0xff}},
        {"no-break space and the first Latin-1 sign", "\xc2\xa0\xc2\xa1", {0xa0, 0xa1}},
        {"beyond Latin-1: the euro sign, a CJK character, an emoji",
         "\xe2\x82\xac\xe4\xb8\xad\xf0\x9f\x98\x80",
         {}},
        {"control characters and DEL", "\t\r\x1b\x7f", {}},
        {"C1 controls", "\xc2\x80\xc2\x9f", {}},
        {"a stray continuation byte",
         "a\x80"
         "b",
         {'a', 'b'}},
        {"a sequence cut short",
         "\xc3"
         "a\xe2\x82",
         {'a'}},
        {"overlong forms", "\xc1\xa1\xe0\x80\xa1\xc0\xaf", {}},
        {"a surrogate", "\xed\xa0\x80x", {'x'}},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80y", {'y'}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::latin1FromUtf8(c.text), c.codes) << c.name;
}

// The pairs sit on both sides of each range boundary, and 0 means the byte cannot begin a
// sequence. F4 still counts as 4 although F4 90 lies beyond U+10FFFF, so the length alone does not
// prove a sequence valid.
TEST(Latin1FromUtf8, SequenceLengthsByLeadByte) {
    const std::pair<uint8_t, int> cases[] = {
        {0x00, 1}, {0x7f, 1}, {0x80, 0}, {0xbf, 0}, {0xc0, 0}, {0xc1, 0}, {0xc2, 2},
        {0xdf, 2}, {0xe0, 3}, {0xef, 3}, {0xf0, 4}, {0xf4, 4}, {0xf5, 0}, {0xff, 0},
    };
    for (const auto& [lead, length] : cases) EXPECT_EQ(plat::utf8SequenceLength(lead), length) << int(lead);
}

}  // namespace
