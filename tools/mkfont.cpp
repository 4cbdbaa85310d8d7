// mkfont SOURCE.txt OUT.fon: builds the 4,560-byte stroke font file from its text source.
//
// Source: '#' starts a comment line; blank lines are ignored. A glyph is
//     char C          (the character itself)   or   code N   (its decimal code, 32..126)
//     x1 y1 x2 y2     (one stroke per line, glyph units 0..255, y up from the lower left)
//     end
// with at most 11 strokes. Every code from 32 to 126 must appear exactly once. Any fault is
// reported with its line number and the program ends with exit code 1, writing nothing.
#include <array>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "editor/core/strokefont.h"
#include "sourcetext.h"

namespace {

using sourcetext::parseInt;
using sourcetext::words;

constexpr int kFirst = 32, kLast = 126;
constexpr int kGlyphs = kLast - kFirst + 1;
constexpr int kMaxStrokes = 11;

struct Glyph {
    std::vector<std::array<int, 4>> strokes;
    int definedAt = 0;  // source line of its "char"/"code" line, 0 when not yet seen
};

std::string describe(int code) {
    std::string s = "code " + std::to_string(code);
    if (code > kFirst) s += std::string(" ('") + static_cast<char>(code) + "')";
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mkfont SOURCE.txt OUT.fon\n";
        return 1;
    }
    sourcetext::SourceLines source;
    if (!source.open(argv[1])) return 1;
    sourcetext::Reporter rep{argv[1]};
    std::array<Glyph, kGlyphs> glyphs{};
    int current = -1;       // code of the glyph being read, -1 outside a block
    bool skipping = false;  // inside a block whose glyph line was refused
    int lineNo = 0;
    std::string line;
    while (source.next(line, lineNo)) {
        if (line.rfind("char", 0) == 0 || line.rfind("code", 0) == 0) {
            if (current >= 0) {
                rep.error(lineNo, "new glyph before \"end\" of " + describe(current));
                current = -1;
            }
            skipping = true;  // until the glyph line proves sound
            int code = -1;
            if (line.rfind("char", 0) == 0) {
                // "char C": exactly one blank, then one character.
                if (line.size() == 6 && line[4] == ' ') code = static_cast<unsigned char>(line[5]);
            } else {
                const std::vector<std::string> w = words(line);
                long v = 0;
                if (w.size() == 2 && w[0] == "code" && parseInt(w[1], v)) code = static_cast<int>(v);
            }
            if (code < 0) {
                rep.error(lineNo, "malformed glyph line: " + line);
                continue;
            }
            if (code < kFirst || code > kLast) {
                rep.error(lineNo, "code " + std::to_string(code) + " is outside 32..126");
                continue;
            }
            Glyph& g = glyphs[code - kFirst];
            if (g.definedAt != 0) {
                rep.error(lineNo, describe(code) + " already defined on line " + std::to_string(g.definedAt));
                continue;
            }
            g.definedAt = lineNo;
            current = code;
            skipping = false;
            continue;
        }
        if (line == "end") {
            if (current < 0 && !skipping) rep.error(lineNo, "\"end\" outside a glyph");
            current = -1;
            skipping = false;
            continue;
        }
        if (skipping) continue;  // the refused glyph's strokes were reported with it
        const std::vector<std::string> w = words(line);
        std::array<long, 4> v{};
        bool ok = w.size() == 4;
        for (size_t k = 0; ok && k < 4; ++k) ok = parseInt(w[k], v[k]);
        if (!ok) {
            rep.error(lineNo, "malformed line: " + line);
            continue;
        }
        if (current < 0) {
            rep.error(lineNo, "stroke outside a glyph");
            continue;
        }
        bool inRange = true;
        for (long c : v) inRange = inRange && c >= 0 && c <= 255;
        if (!inRange) {
            rep.error(lineNo, "coordinates outside 0..255: " + line);
            continue;
        }
        Glyph& g = glyphs[current - kFirst];
        if (static_cast<int>(g.strokes.size()) == kMaxStrokes) {
            rep.error(lineNo, describe(current) + " has more than 11 strokes");
            continue;
        }
        g.strokes.push_back(
            {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])});
    }
    if (current >= 0) rep.error(lineNo, "missing \"end\" of " + describe(current));
    for (int c = kFirst; c <= kLast; ++c)
        if (glyphs[c - kFirst].definedAt == 0) rep.error(lineNo, "no glyph for " + describe(c));
    if (rep.failed) return 1;

    // The image through the editor's own encoder, so the format lives in one place.
    zx::StrokeFont font;
    for (int g = 0; g < kGlyphs; ++g) {
        const auto& strokes = glyphs[g].strokes;
        zx::Glyph& out = font.glyphs[g];
        out.strokeCount = static_cast<uint8_t>(strokes.size());
        for (size_t e = 0; e < strokes.size(); ++e)
            for (int k = 0; k < 4; ++k) out.strokes[e][k] = static_cast<uint8_t>(strokes[e][k]);
    }
    if (!sourcetext::writeOutput(argv[2], zx::encodeFont(font))) return 1;
    return 0;
}
