// File names as messages show them: control bytes escaped, everything else as it is.
#include "platform/printable_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sequences have to be recognised before single bytes are judged: 0x94 stays inside the complete
// E2 94 80 but is escaped once the character is cut short.
TEST(PrintableName, EscapesControlBytesOnly) {
    struct Case {
        const char* what;
        std::string name, shown;
    } cases[] = {
        {"a plain name", "drawings/amp.PIC", "drawings/amp.PIC"},
        {"blanks and a backslash stay", "my amp\\1.PIC", "my amp\\1.PIC"},
        {"escape, bell, tab and line end", "a\x1b[2J\x07\t\nb", "a\\x1b[2J\\x07\\x09\\x0ab"},
        {"DEL", "a\x7f", "a\\x7f"},
        {"a title set by OSC", "\x1b]0;t\x1b\\", "\\x1b]0;t\\x1b\\"},
        {"UTF-8 letters stay", "Verst\xc3\xa4rker \xe2\x94\x80.PIC", "Verst\xc3\xa4rker \xe2\x94\x80.PIC"},
        {"a C1 control in UTF-8",
         "a\xc2\x9b"
         "2J",
         "a\\xc2\\x9b2J"},
        {"a single C1 byte",
         "a\x9b"
         "2J",
         "a\\x9b2J"},
        {"a Latin-1 letter stays", "Gr\xfc\xdf", "Gr\xfc\xdf"},
        {"a character cut short", "a\xe2\x94", "a\xe2\\x94"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::printableName(c.name), c.shown) << c.what;
        // This holds because a backslash is never escaped itself. The price is that the shown form
        // cannot be turned back: a name that really contains the four characters \x1b looks the
        // same as an escaped ESC.
        EXPECT_EQ(plat::printableName(c.shown), c.shown) << c.what << ": shown once more, unchanged";
    }
}

}  // namespace
