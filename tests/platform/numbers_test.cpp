// The readings of numbers typed or read as text, and the ASCII case rules.
#include <gtest/gtest.h>

#include <string>

#include "platform/ascii.h"
#include "platform/numbers.h"

namespace {

// A refused text gives 0, just as "0" does, so a caller cannot tell them apart. Out of range means
// 0 too, neither clamped nor wrapped: 32768 would wrap to -32768. The limit is on the value, not
// on the digit count, as the zero-padded 32767 shows. Blanks may lead but not trail, and a tab is
// no blank.
TEST(Numbers, WordOrZeroReadsSixteenBitIntegersAndNothingElse) {
    struct Case {
        std::string text;
        int value;
    };
    const Case cases[] = {
        {"0", 0},           {"12345", 12345}, {"   42", 42},
        {"42 ", 0},         {"", 0},          {"   ", 0},
        {"-", 0},           {"+", 0},         {"--5", 0},
        {"- 5", 0},         {"\t5", 0},       {"007", 7},
        {"-0", 0},          {"32767", 32767}, {"32768", 0},
        {"-32768", -32768}, {"-32769", 0},    {"000000000000032767", 32767},
        {"65536", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::wordOrZero(c.text), c.value) << "[" << c.text << "]";
}

// Whether a number is whole goes by its spelling: "5." and "2e1" have integral values, yet only
// readDecimal takes them. Range counts as well: twenty nines fit a double but not a 64-bit long,
// and 1e999 is refused rather than read as infinity.
TEST(Numbers, DecimalAndWholeNumbers) {
    struct Case {
        std::string text;
        bool decimal;
        double value;
        bool whole;
        long wholeValue;
    };
    const Case cases[] = {
        {"3", true, 3, true, 3},
        {"3x", false, 0, false, 0},
        {"12x", false, 0, false, 0},
        {"0.99", true, 0.99, false, 0},
        {"8.01", true, 8.01, false, 0},
        {"1.5", true, 1.5, false, 0},
        {".5", true, 0.5, false, 0},
        {"5.", true, 5, false, 0},
        {"-2", true, -2, true, -2},
        {"+4", true, 4, true, 4},
        {" 7", true, 7, true, 7},
        {"7 ", false, 0, false, 0},
        {"2e1", true, 20, false, 0},
        {"2e", false, 0, false, 0},
        {"", false, 0, false, 0},
        {".", false, 0, false, 0},
        {"-", false, 0, false, 0},
        {"inf", false, 0, false, 0},
        {"0x10", false, 0, false, 0},
        {"1e999", false, 0, false, 0},
        {"99999999999999999999", true, 1e20, false, 0},
    };
    for (const Case& c : cases) {
        // No row expects -1, so a reader that reports success without storing its result fails the
        // comparison below. After a refusal the variables are not looked at.
        double d = -1;
        long w = -1;
        EXPECT_EQ(plat::readDecimal(c.text, d), c.decimal) << '"' << c.text << '"';
        if (c.decimal) {
            EXPECT_DOUBLE_EQ(d, c.value) << c.text;
        }
        EXPECT_EQ(plat::readWhole(c.text, w), c.whole) << '"' << c.text << '"';
        if (c.whole) {
            EXPECT_EQ(w, c.wholeValue) << c.text;
        }
    }
}

// Only a to z fold: 8-bit codes (Latin-1 letters from the window, say) stay as they are.
TEST(Ascii, CaseFoldsOnlyTheAsciiLetters) {
    // The characters { ` @ and [ border the letter ranges, so a range too wide by one shows up
    // here. E9 and C9 differ by 0x20, as ASCII cases do, but must not fold.
    EXPECT_EQ(plat::asciiUpper(std::string_view("abz{`@AZ\xe9\xff")), "ABZ{`@AZ\xe9\xff");
    EXPECT_EQ(plat::asciiLower(std::string_view("ABZ[@az\xc9")), "abz[@az\xc9");
    EXPECT_TRUE(plat::equalsIgnoringCase("Drawing.Pic", "DRAWING.PIC"));
    EXPECT_FALSE(plat::equalsIgnoringCase("\xe9", "\xc9"));
    EXPECT_FALSE(plat::equalsIgnoringCase("ab", "abc"));
    EXPECT_TRUE(plat::endsWithIgnoringCase("part.obj", ".OBJ"));
    EXPECT_TRUE(plat::endsWithIgnoringCase(".OBJ", ".obj"));
    // The text is shorter than the suffix, so the lengths have to be compared before the tail is.
    EXPECT_FALSE(plat::endsWithIgnoringCase("obj", ".OBJ"));
    EXPECT_FALSE(plat::endsWithIgnoringCase("part.ob", ".OBJ"));
}

}  // namespace
