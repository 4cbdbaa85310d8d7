// The guard in front of the terminal library: what of a program's output it passes on, and
// that output cut into pieces anywhere is passed on as in one piece.
#include "platform/terminal_guard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs program output through a terminal guard and compares the bytes it lets through with those
// expected. The guard keeps an unfinished sequence, string or character from one filter() call to
// the next and appends to the caller's string what it can decide on. The helper therefore uses one
// guard for all pieces of an input, and a new one for each run. The table gives the rules for one
// kind of input after another, and the last test shows when bytes come out.
std::string guarded(const std::string& in, size_t piece = 0) {
    // The width bounds how often REP repeats a character: "a" with a count of 9999 gives the one
    // typed plus 80 more, 81 in all.
    plat::TerminalGuard guard(80);
    std::string out;
    if (piece == 0) {
        guard.filter(in.data(), in.size(), out);
    } else {
        for (size_t i = 0; i < in.size(); i += piece)
            guard.filter(in.data() + i, std::min(piece, in.size() - i), out);
    }
    return out;
}

TEST(TerminalGuard, PassesWhatTheLibraryHandlesAndMendsTheRest) {
    // Sixteen is the most parameters that pass. Empty ones count as well, so a run of semicolons
    // is cut to fifteen, the separators between sixteen parameters.
    const std::string sixteen = "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16";
    struct Case {
        const char* what;
        // A sequence goes out whole at its final byte, so a line feed inside one comes out before
        // it. Strings wait for their end too, and a title ended by BEL leaves with ST. Some
        // literals are split after an escape such as \x1b because a hex escape takes in every hex
        // digit that follows: a 7, 8, b or c straight after it would become part of the number.
        std::string in, out;
    } cases[] = {
        {"text, line ends and tabs", "ab c\r\n\td", "ab c\r\n\td"},
        {"colours and cursor moves as they are", "\x1b[1;31mX\x1b[0m\x1b[5;10H\x1b[?1049h\x1b[?25l",
         "\x1b[1;31mX\x1b[0m\x1b[5;10H\x1b[?1049h\x1b[?25l"},
        {"sub-parameters as they are", "\x1b[38:2::1:2:3m", "\x1b[38:2::1:2:3m"},
        {"sixteen parameters as they are", "\x1b[" + sixteen + "m", "\x1b[" + sixteen + "m"},
        {"the seventeenth parameter on cut off", "\x1b[" + sixteen + ";17;18m", "\x1b[" + sixteen + "m"},
        {"many empty parameters: sixteen kept", "\x1b[;;;;;;;;;;;;;;;;;;;;;;;;;;20mX", "\x1b[;;;;;;;;;;;;;;;mX"},
        {"many empty sub-parameters: sixteen kept", "\x1b[::::::::::::::::::::6a", "\x1b[:::::::::::::::a"},
        {"a value past any screen cut to the largest", "\x1b[99999999999999999999@", "\x1b[9999@"},
        {"leading zeros dropped", "\x1b[007;0010H", "\x1b[7;10H"},
        {"an intermediate byte", "\x1b[2 q\x1b[!p", "\x1b[2 q\x1b[!p"},
        {"two intermediates: no sequence the library acts on", "\x1b[1!!p.", "."},
        {"two private markers", "\x1b[??25l.", "."},
        {"a private marker after a parameter", "\x1b[2?h.", "."},
        {"a parameter after an intermediate", "\x1b[ 2q.", "."},
        {"a control inside a sequence takes effect first", "\x1b[1\n2H", "\n\x1b[12H"},
        {"CAN ends a sequence unfinished", "\x1b[12\x18X", "X"},
        {"ESC starts again", "\x1b[12\x1b[3mX", "\x1b[3mX"},
        {"escape sequences with their intermediates",
         "\x1b(B\x1b#8\x1b"
         "7\x1b"
         "8\x1b"
         "c",
         "\x1b(B\x1b#8\x1b"
         "7\x1b"
         "8\x1b"
         "c"},
        {"an escape with two intermediates", "\x1b((B.", "."},
        {"an intermediate before a sequence's introducer: dropped, what follows is text",
         "a\x1b-[80b\x1b ]0;t\x07", "a80b0;t\x07"},
        {"REP typed out", "ab\x1b[3b", "abbbb"},
        {"REP without a count: once", "a\x1b[b", "aa"},
        {"REP of a character of two bytes", "\xc3\xa9\x1b[2b", "\xc3\xa9\xc3\xa9\xc3\xa9"},
        {"REP of a combining character, which has no width", "\xcc\x81\x1b[2b", "\xcc\x81\xcc\x81\xcc\x81"},
        {"REP as the very first output: nothing", "\x1b[b\x1b[5b", ""},
        {"REP bounded by a row", "a\x1b[9999b", std::string(81, 'a')},
        {"REP with a private marker is no REP", "a\x1b[?2b", "a\x1b[?2b"},
        {"a title", "\x1b]0;my title\x07", "\x1b]0;my title\x1b\\"},
        {"a title ended by ST", "\x1b]2;t\x1b\\x", "\x1b]2;t\x1b\\x"},
        {"a title past the limit: dropped",
         "\x1b]0;" + std::string(plat::TerminalGuard::kMaxString, 't') + "\x07x", "x"},
        {"a string broken by another escape", "\x1b]0;t\x1b[1mx", "\x1b[1mx"},
        {"a status request", "\x1bP$qm\x1b\\", "\x1bP$qm\x1b\\"},
        {"the status requests the library knows", "\x1bP$qr\x1b\\\x1bP$q q\x1b\\\x1bP$q\"q\x1b\\",
         "\x1bP$qr\x1b\\\x1bP$q q\x1b\\\x1bP$q\"q\x1b\\"},
        {"a status request the library does not know: dropped", "\x1bP$q(\x1b\\x", "x"},
        {"other device control strings: dropped", "\x1bP1;2|17/ab\x1b\\\x1bP$q\xc3\xa9\x1b\\x", "x"},
        {"application strings dropped", "\x1b_app\x1b\\\x1b^pm\x1b\\\x1bXsos\x1b\\x", "x"},
        {"UTF-8 as it is", "\xe2\x94\x80\xf0\x9f\x98\x80", "\xe2\x94\x80\xf0\x9f\x98\x80"},
        {"a broken character becomes U+FFFD", "\xe2\x94x", "\xef\xbf\xbdx"},
        {"a stray byte becomes U+FFFD", "\x80\xff", "\xef\xbf\xbd\xef\xbf\xbd"},
        {"overlong forms and a surrogate", "\xc0\xaf\xe0\x80\xaf\xed\xa0\x80",
         "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"C1 controls written in UTF-8: dropped",
         "\xc2\x9b"
         "2J\xc2\x85x",
         "2Jx"},
        {"DEL dropped",
         "a\x7f"
         "b",
         "ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(guarded(c.in), c.out) << c.what;
        // Pieces of one byte cut at every possible place. The longer ones also bring the end of
        // one sequence and the start of the next into the same call.
        for (size_t piece : {1, 2, 3, 7})
            EXPECT_EQ(guarded(c.in, piece), c.out) << c.what << ", in pieces of " << piece;
    }
}

TEST(TerminalGuard, HoldsBackOnlyWhatIsIncomplete) {
    plat::TerminalGuard guard(80);
    std::string out;
    // The sequence has no final byte yet, so only "ok" may come out. Passing on the start of it
    // would commit the guard before it knows whether the sequence is one to drop or cut.
    guard.filter("ok\x1b[3", 5, out);
    EXPECT_EQ(out, "ok");
    guard.filter("1mX\xe2\x94", 5, out);
    // The 3 held from the first call and the 1 from this one join to 31. The string is appended
    // to, so each expectation holds everything since the start.
    EXPECT_EQ(out, "ok\x1b[31mX");
    // On its own this byte would be stray and become U+FFFD; after the held E2 94 it completes
    // U+2500.
    guard.filter("\x80", 1, out);
    EXPECT_EQ(out, "ok\x1b[31mX\xe2\x94\x80");
}

}  // namespace
