// The built-in 8 by 8 bitmap font.
//
// Each glyph is drawn below as eight rows of five columns ('X' lit, '.' dark), rows separated
// by blanks. The five columns land on cell columns 1 to 5, so columns 0, 6 and 7 stay dark and
// neighbouring characters never touch. Rows 0 to 6 hold capitals and digits; row 7 is kept for
// descenders and the underscore, so lines of text stay apart.
#include <array>
#include <cstdint>

#include "platform/graphics.h"

namespace plat {

namespace {

// Turns glyph pictures written as text into a table of bit rows while the program is being
// compiled, and hands out the rows of one character at a time. parseArt converts one picture to
// eight bytes, and buildFont calls it for the box and for each entry of kArt, indexing the results
// by character code. The finished table is the constant kFont, so nothing is parsed at run time
// and font8x8 is a plain lookup. Graphics::drawGlyph reads those bytes top row first and takes the
// highest bit as the leftmost cell column.
struct GlyphArt {
    // Plain char may be signed, so buildFont converts it to unsigned char before using it as an
    // index.
    char code;
    // 47 characters in all: 8 * 5 cells plus 7 blanks. Row r starts at offset 6 * r, so row 2 is
    // characters 12 to 16.
    const char* rows;  // 8 groups of 5 characters, separated by single blanks
};

// The order of entries does not matter, since buildFont files each one under its code. It must
// hold each code from 32 to 126 exactly once; a missing, repeated or out-of-range code stops the
// build.
constexpr GlyphArt kArt[] = {
    {' ', "..... ..... ..... ..... ..... ..... ..... ....."},
    {'!', "..X.. ..X.. ..X.. ..X.. ..X.. ..... ..X.. ....."},
    {'"', ".X.X. .X.X. .X.X. ..... ..... ..... ..... ....."},
    {'#', ".X.X. .X.X. XXXXX .X.X. XXXXX .X.X. .X.X. ....."},
    {'$', "..X.. .XXXX X.X.. .XXX. ..X.X XXXX. ..X.. ....."},
    {'%', "XX... XX..X ...X. ..X.. .X... X..XX ...XX ....."},
    {'&', ".XX.. X..X. X.X.. .X... X.X.X X..X. .XX.X ....."},
    {'\'', "..X.. ..X.. .X... ..... ..... ..... ..... ....."},
    {'(', "...X. ..X.. .X... .X... .X... ..X.. ...X. ....."},
    {')', ".X... ..X.. ...X. ...X. ...X. ..X.. .X... ....."},
    {'*', "..... ..X.. X.X.X .XXX. X.X.X ..X.. ..... ....."},
    {'+', "..... ..X.. ..X.. XXXXX ..X.. ..X.. ..... ....."},
    {',', "..... ..... ..... ..... ..... .XX.. ..X.. .X..."},
    {'-', "..... ..... ..... XXXXX ..... ..... ..... ....."},
    {'.', "..... ..... ..... ..... ..... .XX.. .XX.. ....."},
    {'/', "..... ....X ...X. ..X.. .X... X.... ..... ....."},
    {'0', ".XXX. X...X X..XX X.X.X XX..X X...X .XXX. ....."},
    {'1', "..X.. .XX.. ..X.. ..X.. ..X.. ..X.. .XXX. ....."},
    {'2', ".XXX. X...X ....X ...X. ..X.. .X... XXXXX ....."},
    {'3', "XXXXX ...X. ..X.. ...X. ....X X...X .XXX. ....."},
    {'4', "...X. ..XX. .X.X. X..X. XXXXX ...X. ...X. ....."},
    {'5', "XXXXX X.... XXXX. ....X ....X X...X .XXX. ....."},
    {'6', "..XX. .X... X.... XXXX. X...X X...X .XXX. ....."},
    {'7', "XXXXX ....X ...X. ..X.. .X... .X... .X... ....."},
    {'8', ".XXX. X...X X...X .XXX. X...X X...X .XXX. ....."},
    {'9', ".XXX. X...X X...X .XXXX ....X ...X. .XX.. ....."},
    {':', "..... .XX.. .XX.. ..... .XX.. .XX.. ..... ....."},
    {';', "..... .XX.. .XX.. ..... .XX.. .XX.. ..X.. .X..."},
    {'<', "...X. ..X.. .X... X.... .X... ..X.. ...X. ....."},
    {'=', "..... ..... XXXXX ..... XXXXX ..... ..... ....."},
    {'>', ".X... ..X.. ...X. ....X ...X. ..X.. .X... ....."},
    {'?', ".XXX. X...X ....X ...X. ..X.. ..... ..X.. ....."},
    {'@', ".XXX. X...X X.XXX X.X.X X.XXX X.... .XXXX ....."},
    {'A', ".XXX. X...X X...X XXXXX X...X X...X X...X ....."},
    {'B', "XXXX. X...X X...X XXXX. X...X X...X XXXX. ....."},
    {'C', ".XXX. X...X X.... X.... X.... X...X .XXX. ....."},
    {'D', "XXX.. X..X. X...X X...X X...X X..X. XXX.. ....."},
    {'E', "XXXXX X.... X.... XXXX. X.... X.... XXXXX ....."},
    {'F', "XXXXX X.... X.... XXXX. X.... X.... X.... ....."},
    {'G', ".XXX. X...X X.... X.XXX X...X X...X .XXXX ....."},
    {'H', "X...X X...X X...X XXXXX X...X X...X X...X ....."},
    {'I', ".XXX. ..X.. ..X.. ..X.. ..X.. ..X.. .XXX. ....."},
    {'J', "..XXX ...X. ...X. ...X. ...X. X..X. .XX.. ....."},
    {'K', "X...X X..X. X.X.. XX... X.X.. X..X. X...X ....."},
    {'L', "X.... X.... X.... X.... X.... X.... XXXXX ....."},
    {'M', "X...X XX.XX X.X.X X.X.X X...X X...X X...X ....."},
    {'N', "X...X X...X XX..X X.X.X X..XX X...X X...X ....."},
    {'O', ".XXX. X...X X...X X...X X...X X...X .XXX. ....."},
    {'P', "XXXX. X...X X...X XXXX. X.... X.... X.... ....."},
    {'Q', ".XXX. X...X X...X X...X X.X.X X..X. .XX.X ....."},
    {'R', "XXXX. X...X X...X XXXX. X.X.. X..X. X...X ....."},
    {'S', ".XXXX X.... X.... .XXX. ....X ....X XXXX. ....."},
    {'T', "XXXXX ..X.. ..X.. ..X.. ..X.. ..X.. ..X.. ....."},
    {'U', "X...X X...X X...X X...X X...X X...X .XXX. ....."},
    {'V', "X...X X...X X...X X...X X...X .X.X. ..X.. ....."},
    {'W', "X...X X...X X...X X.X.X X.X.X X.X.X .X.X. ....."},
    {'X', "X...X X...X .X.X. ..X.. .X.X. X...X X...X ....."},
    {'Y', "X...X X...X .X.X. ..X.. ..X.. ..X.. ..X.. ....."},
    {'Z', "XXXXX ....X ...X. ..X.. .X... X.... XXXXX ....."},
    {'[', ".XXX. .X... .X... .X... .X... .X... .XXX. ....."},
    {'\\', "..... X.... .X... ..X.. ...X. ....X ..... ....."},
    {']', ".XXX. ...X. ...X. ...X. ...X. ...X. .XXX. ....."},
    {'^', "..X.. .X.X. X...X ..... ..... ..... ..... ....."},
    {'_', "..... ..... ..... ..... ..... ..... ..... XXXXX"},
    {'`', ".X... ..X.. ...X. ..... ..... ..... ..... ....."},
    {'a', "..... ..... .XXX. ....X .XXXX X...X .XXXX ....."},
    {'b', "X.... X.... XXXX. X...X X...X X...X XXXX. ....."},
    {'c', "..... ..... .XXX. X.... X.... X...X .XXX. ....."},
    {'d', "....X ....X .XXXX X...X X...X X...X .XXXX ....."},
    {'e', "..... ..... .XXX. X...X XXXXX X.... .XXX. ....."},
    {'f', "..XX. .X..X .X... XXX.. .X... .X... .X... ....."},
    {'g', "..... ..... .XXXX X...X X...X .XXXX ....X .XXX."},
    {'h', "X.... X.... X.XX. XX..X X...X X...X X...X ....."},
    {'i', "..X.. ..... .XX.. ..X.. ..X.. ..X.. .XXX. ....."},
    {'j', "...X. ..... ..XX. ...X. ...X. ...X. X..X. .XX.."},
    {'k', "X.... X.... X..X. X.X.. XX... X.X.. X..X. ....."},
    {'l', ".XX.. ..X.. ..X.. ..X.. ..X.. ..X.. .XXX. ....."},
    {'m', "..... ..... XX.X. X.X.X X.X.X X.X.X X.X.X ....."},
    {'n', "..... ..... X.XX. XX..X X...X X...X X...X ....."},
    {'o', "..... ..... .XXX. X...X X...X X...X .XXX. ....."},
    {'p', "..... ..... XXXX. X...X X...X XXXX. X.... X...."},
    {'q', "..... ..... .XXXX X...X X...X .XXXX ....X ....X"},
    {'r', "..... ..... X.XX. XX..X X.... X.... X.... ....."},
    {'s', "..... ..... .XXXX X.... .XXX. ....X XXXX. ....."},
    {'t', ".X... .X... XXXX. .X... .X... .X..X ..XX. ....."},
    {'u', "..... ..... X...X X...X X...X X..XX .XX.X ....."},
    {'v', "..... ..... X...X X...X X...X .X.X. ..X.. ....."},
    {'w', "..... ..... X...X X...X X.X.X X.X.X .X.X. ....."},
    {'x', "..... ..... X...X .X.X. ..X.. .X.X. X...X ....."},
    {'y', "..... ..... X...X X...X X...X .XXXX ....X .XXX."},
    {'z', "..... ..... XXXXX ...X. ..X.. .X... XXXXX ....."},
    {'{', "...XX ..X.. ..X.. .X... ..X.. ..X.. ...XX ....."},
    {'|', "..X.. ..X.. ..X.. ..X.. ..X.. ..X.. ..X.. ....."},
    {'}', "XX... ..X.. ..X.. ...X. ..X.. ..X.. XX... ....."},
    {'~', "..... ..... .X... X.X.X ...X. ..... ..... ....."},
};

// Codes 127 to 255 show as an empty box, so that such characters are visible but not mistaken.
constexpr const char* kBoxArt = "XXXXX X...X X...X X...X X...X X...X XXXXX .....";

using Glyph = std::array<uint8_t, 8>;
using FontTable = std::array<Glyph, 256>;

// Turns one picture into its rows; a malformed picture stops the build.
consteval Glyph parseArt(const char* art) {
    Glyph g{};
    for (int r = 0; r < 8; ++r) {
        // Starts empty for each row, so lit cells of the row above do not carry over.
        uint8_t bits = 0;
        for (int c = 0; c < 5; ++c) {
            // A picture that is too short meets its terminating zero here or at the separator
            // check, and both reject it, so the index never runs past the end of the string.
            const char ch = art[r * 6 + c];
            // Bit 7 is cell column 0, so picture column 0 goes to 0x40 and column 4 to 0x04. The
            // top row of 'A', ".XXX.", gives 0x20 | 0x10 | 0x08 = 0x38, and a full row "XXXXX"
            // gives 0x7C.
            if (ch == 'X')
                bits = static_cast<uint8_t>(bits | (0x40 >> c));
            else if (ch != '.')
                throw "glyph art: only 'X' and '.' are allowed";
        }
        // For the last row this is offset 7 * 6 + 5 = 47, where the string must end; a ninth row
        // or a trailing blank is therefore refused.
        const char sep = art[r * 6 + 5];
        if (r < 7 && sep != ' ') throw "glyph art: rows are separated by one blank";
        if (r == 7 && sep != '\0') throw "glyph art: eight rows of five";
        g[static_cast<size_t>(r)] = bits;
    }
    return g;
}

// Fills the table in two passes, box first and then the drawn glyphs, and uses seen to prove that
// the drawn range is complete. Each throw is reached only during compilation, where it makes the
// build fail.
consteval FontTable buildFont() {
    // A blank glyph has eight zero rows, which drawGlyph skips; outTextXY still advances by one
    // cell for it.
    FontTable t{};  // codes 0 to 31 stay blank
    const Glyph box = parseArt(kBoxArt);
    for (int c = 127; c < 256; ++c) t[static_cast<size_t>(c)] = box;
    // Indexed directly by code, so entries 0 to 31 and 127 stay unused.
    bool seen[128] = {};
    for (const GlyphArt& a : kArt) {
        const int code = static_cast<unsigned char>(a.code);
        // The range tests come first because seen has only 128 entries: a code of 200 is rejected
        // before it could be used as an index.
        if (code < 32 || code > 126 || seen[code]) throw "glyph art: each code 32 to 126 once";
        seen[code] = true;
        t[static_cast<size_t>(code)] = parseArt(a.rows);
    }
    // Without this pass a forgotten character would keep its zero rows and be drawn as if it were
    // a space.
    for (int c = 32; c <= 126; ++c)
        if (!seen[c]) throw "glyph art: a code is missing";
    return t;
}

// A compile-time constant of 256 * 8 = 2048 bytes, so it is ready before any run-time
// initialisation that might draw text.
constexpr FontTable kFont = buildFont();

}  // namespace

// The index needs no check, as an unsigned char cannot exceed 255 and the table has 256 entries.
// The pointer leads to exactly eight bytes, stays valid for the whole run and must not be freed.
const uint8_t* font8x8(unsigned char c) { return kFont[c].data(); }

}  // namespace plat
