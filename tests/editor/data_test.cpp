// The data builders mkfont and mksym, and the default font and library they build.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/core/library.h"
#include "editor/core/strokefont.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;

using zxtest::readBytes;
using zxtest::readText;
using zxtest::TempDir;

// Each element becomes one newline-terminated line, so element k - 1 is line k of the written
// source. The line numbers expected in error messages rest on this.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// The outcome of one builder run. An exitCode of -1 means the tool did not exit by itself, and
// output stays empty when no file was written, so the two kinds of failure can be told apart.
struct ToolRun {
    int exitCode = -1;
    std::string errors;
    bool wroteOutput = false;
    std::vector<uint8_t> output;
};

// Runs a builder on the source text; the output file is removed beforehand.
ToolRun runTool(const std::string& tool, const std::string& source, const TempDir& dir) {
    const std::string src = dir / "source.txt", out = dir / "out.bin", err = dir / "errors.txt";
    zxtest::writeText(src, source);
    std::error_code ec;
    // All runs of a test share one directory. A file left by an earlier run would otherwise make
    // wroteOutput true for a run that was refused. The error_code overload keeps a missing file
    // from throwing.
    fs::remove(out, ec);
    // The paths are quoted for the shell, and only the error stream is redirected, so that the
    // messages can be read back after the run.
    const std::string cmd = std::string(TEST_BUILD_DIR) + "/" + tool + " '" + src + "' '" + out + "' 2> '" +
                            err + "'";
    const int status = std::system(cmd.c_str());
    ToolRun r;
    // std::system returns a wait status, not the exit code itself. A tool ended by a signal has no
    // exit code and is reported as -1, which matches neither the 0 nor the 1 that the tests
    // expect.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.errors = readText(err);
    r.wroteOutput = fs::exists(out);
    if (r.wroteOutput) r.output = readBytes(out);
    return r;
}

// ------------------------------------------------------------------------ mkfont

// A whole font source: every code a glyph of its own; A has two strokes.
std::vector<std::string> fontSource() {
    std::vector<std::string> lines = {"# test font", ""};
    for (int c = 32; c <= 126; ++c) {
        if (c == 'A') {
            lines.insert(lines.end(), {"char A", "0 0 2 6", "2 6 4 0", "end"});
        } else if (c == 'B') {
            // The surrounding blanks and the empty line after "end" must be accepted by the tool,
            // and 255 is the largest coordinate that fits a byte.
            lines.insert(lines.end(), {"char B", "   255 0 0 255  ", "end", ""});
        } else {
            lines.insert(lines.end(), {"code " + std::to_string(c), "end"});
        }
    }
    return lines;
}

// Returns the 1-based line number of the first exact match. As an index the same number points one
// past the line found, so l.begin() + at inserts directly after it, while l[at - 1] is the line
// itself.
size_t lineOf(const std::vector<std::string>& lines, const std::string& text) {
    for (size_t k = 0; k < lines.size(); ++k)
        if (lines[k] == text) return k + 1;
    ADD_FAILURE() << "no line " << text;
    return 0;
}

// Checks the image in both directions: decoding must give the strokes of the source, and encoding
// the decoded font must give the same bytes. The size follows from 95 codes (32 to 126) of 48
// bytes each, 4560 in all.
TEST(DataTools, MkfontBuildsTheFontImage) {
    TempDir dir;
    const ToolRun r = runTool("mkfont", joinLines(fontSource()), dir);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    zx::StrokeFont f;
    ASSERT_EQ(r.output.size(), 4560u);
    ASSERT_TRUE(zx::decodeFont(r.output, f));
    const zx::Glyph& a = f.glyph('A');
    ASSERT_EQ(a.strokeCount, 2);
    const uint8_t want[2][4] = {{0, 0, 2, 6}, {2, 6, 4, 0}};
    for (int e = 0; e < 2; ++e)
        for (int v = 0; v < 4; ++v) EXPECT_EQ(a.strokes[e][v], want[e][v]);
    ASSERT_EQ(f.glyph('B').strokeCount, 1);
    EXPECT_EQ(f.glyph('B').strokes[0][0], 255);
    EXPECT_EQ(f.glyph('B').strokes[0][3], 255);
    EXPECT_EQ(f.glyph('C').strokeCount, 0);
    EXPECT_EQ(zx::encodeFont(f), r.output);  // unused bytes are 0
}

// Each case breaks one thing in an otherwise valid source, so the refusal and its line number can
// only come from that change.
TEST(DataTools, MkfontRefusesFaultySources) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        size_t badLine;  // 0: reported at the end of the file
        std::string mentions;
    };
    std::vector<Case> cases;
    // The edit changes its own fresh copy of the valid source and returns the 1-based line at
    // which the error is expected. It has to run before the case is stored, since the case copies
    // the edited lines.
    auto add = [&](const char* what, auto edit, std::string mentions = "") {
        std::vector<std::string> lines = fontSource();
        const size_t bad = edit(lines);
        cases.push_back({what, lines, bad, mentions});
    };
    add(
        "missing glyph",
        [](std::vector<std::string>& l) {
            // Removes the "code 126" line, and the pop_back after it removes the "end" that
            // belonged to it. The gap can only be noticed once everything is read, so the error is
            // expected at the last line.
            l.erase(l.begin() + static_cast<long>(lineOf(l, "code 126")) - 1);
            l.pop_back();
            return l.size();
        },
        "126");
    add("twelve strokes", [](std::vector<std::string>& l) {
        const size_t at = lineOf(l, "char A");
        l.insert(l.begin() + static_cast<long>(at), 10, "1 1 2 2");
        return at + 12;
    });
    add("coordinate above 255", [](std::vector<std::string>& l) {
        const size_t at = lineOf(l, "0 0 2 6");
        l[at - 1] = "0 0 256 6";
        return at;
    });
    add("negative coordinate", [](std::vector<std::string>& l) {
        const size_t at = lineOf(l, "2 6 4 0");
        l[at - 1] = "2 -1 4 0";
        return at;
    });
    add("three numbers", [](std::vector<std::string>& l) {
        const size_t at = lineOf(l, "2 6 4 0");
        l[at - 1] = "2 6 4";
        return at;
    });
    add("a word for a number", [](std::vector<std::string>& l) {
        const size_t at = lineOf(l, "2 6 4 0");
        l[at - 1] = "2 6 four 0";
        return at;
    });
    add(
        "glyph defined twice",
        [](std::vector<std::string>& l) {
            l.insert(l.end(), {"code 65", "end"});
            // The last line is the added "end", so size() - 1 is the number of the "code 65" line.
            // Code 65 is A, already defined by "char A", so the two spellings must be seen as the
            // same glyph.
            return l.size() - 1;
        },
        "65");
    add("two characters after char", [](std::vector<std::string>& l) {
        const size_t at = lineOf(l, "char A");
        l[at - 1] = "char AB";
        return at;
    });
    add(
        "code outside the font",
        [](std::vector<std::string>& l) {
            l.insert(l.end(), {"code 127", "end"});
            return l.size() - 1;
        },
        "127");
    add("stroke outside a glyph", [](std::vector<std::string>& l) {
        l.push_back("1 1 2 2");
        return l.size();
    });
    add(
        "no end",
        [](std::vector<std::string>& l) {
            l.pop_back();
            return l.size();
        },
        "end");
    add("new glyph before end", [](std::vector<std::string>& l) {
        const size_t at = lineOf(l, "char A");
        // Index at + 2 is the fourth line of A's block, after the header and two strokes. Once it
        // is gone, "char B" moves up to line at + 3, and that is where the error is expected.
        l.erase(l.begin() + static_cast<long>(at) + 2);  // A's "end"
        return at + 3;
    });

    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = runTool("mkfont", joinLines(c.lines), dir);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_FALSE(r.wroteOutput);
        EXPECT_NE(r.errors.find("source.txt:" + std::to_string(c.badLine) + ":"), std::string::npos) << r.errors;
        // For cases that give no text to look for, mentions is empty. An empty string is found at
        // position 0, so this check then passes by itself.
        EXPECT_NE(r.errors.find(c.mentions), std::string::npos) << r.errors;
    }
}

// ------------------------------------------------------------------------ mksym

std::vector<uint8_t> recordOf(const std::vector<uint8_t>& image, int k) {
    // k counts from 1, as records do: record 2 is bytes 271 to 541. The image must hold at least k
    // records.
    return {image.begin() + 271 * (k - 1), image.begin() + 271 * k};
}

TEST(DataTools, MksymBuildsRecordsInTheGivenOrder) {
    TempDir dir;
    const ToolRun r = runTool("mksym", readText(TEST_SOURCE_DIR "/tests/editor/fixtures/mksym_sample.txt"), dir);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.output.size(), 4u * 271);
    struct Want {
        std::string name, description;
        std::vector<zx::SymbolLine> lines;
    };
    // The second entry is a free slot, which decodes to an empty name and no lines. The third has
    // no description and uses both ends of the signed 16-bit range.
    const Want want[] = {
        {"R1", "Resistor  1/4 W", {{-20, 0, -12, 0}, {-12, 0, 12, 0}, {12, 0, 20, 0}}},
        {"", "", {}},
        {"9Z", "", {{-32768, 32767, 0, 0}}},
        {"GN", "Ground", {{0, 0, 0, -8}}},
    };
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("record " + std::to_string(k));
        const Want& w = want[k - 1];
        const std::vector<uint8_t> rec = recordOf(r.output, k);
        zx::SymbolDef d;
        zx::decodeSymbolRecord(rec.data(), d);
        EXPECT_EQ(d.name, w.name);
        EXPECT_EQ(d.description, w.description);
        ASSERT_EQ(d.lineCount, static_cast<int16_t>(w.lines.size()));
        for (size_t e = 0; e < w.lines.size(); ++e) {
            EXPECT_EQ(d.lines[e].x1, w.lines[e].x1);
            EXPECT_EQ(d.lines[e].y1, w.lines[e].y1);
            EXPECT_EQ(d.lines[e].x2, w.lines[e].x2);
            EXPECT_EQ(d.lines[e].y2, w.lines[e].y2);
        }
        // Every byte the record does not use is 0: the editor's own encoding gives the same.
        std::vector<uint8_t> again(271);
        zx::encodeSymbolRecord(d, again.data());
        EXPECT_EQ(again, rec);
    }
}

std::vector<std::string> symbolBlock(const std::string& name, int lines, const std::string& desc = "D") {
    std::vector<std::string> l = {"symbol " + name + " " + desc};
    for (int k = 0; k < lines; ++k) l.push_back("line 0 0 " + std::to_string(k + 1) + " 1");
    l.push_back("end");
    return l;
}

std::vector<std::string> manySymbols(int n) {
    std::vector<std::string> l;
    for (int k = 0; k < n; ++k) {
        // Gives the distinct two-character names A0 to A9, B0 and so on; k = 37 gives D7. The name
        // stays a letter and a digit only while n is at most 260.
        const std::string name = {static_cast<char>('A' + k / 10), static_cast<char>('0' + k % 10)};
        for (const std::string& s : symbolBlock(name, 1)) l.push_back(s);
    }
    return l;
}

TEST(DataTools, MksymLimits) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        size_t badLine;  // 0: accepted
    };
    auto cat = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    std::vector<std::string> hundredFree(100, "free");
    const Case cases[] = {
        {"a hundred records", manySymbols(100), 0},
        {"a hundred free slots", hundredFree, 0},
        {"a hundred and one records", cat(manySymbols(100), {"free"}), 301},
        {"thirty lines", symbolBlock("R1", 30), 0},
        {"thirty-one lines", symbolBlock("R1", 31), 32},
        {"25-character description", symbolBlock("R1", 1, std::string(25, 'd')), 0},
        {"26-character description", symbolBlock("R1", 1, std::string(26, 'd')), 1},
        {"lower-case name", symbolBlock("r1", 1), 1},
        {"one-character name", symbolBlock("R", 1), 1},
        {"three-character name", symbolBlock("R12", 1), 1},
        {"name with a sign", symbolBlock("R-", 1), 1},
        {"no name", {"symbol", "end"}, 1},
        {"duplicate name", cat(symbolBlock("R1", 1), symbolBlock("R1", 1)), 4},
        {"three numbers", {"symbol R1 x", "line 1 2 3", "end"}, 2},
        {"five numbers", {"symbol R1 x", "line 1 2 3 4 5", "end"}, 2},
        {"a word for a number", {"symbol R1 x", "line 1 2 3 y", "end"}, 2},
        {"beyond 16 bits", {"symbol R1 x", "line 0 0 32768 0", "end"}, 2},
        {"below 16 bits", {"symbol R1 x", "line 0 -32769 0 0", "end"}, 2},
        {"line outside a symbol", {"line 1 2 3 4"}, 1},
        {"missing end", {"symbol R1 x", "line 1 2 3 4"}, 2},
        {"symbol before end", {"symbol R1 x", "symbol R2 y", "end"}, 2},
        {"end outside a symbol", {"free", "end"}, 2},
        {"unknown word", {"symbol R1 x", "circle 0 0 5", "end"}, 2},
        {"free with more", {"free 3"}, 1},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = runTool("mksym", joinLines(c.lines), dir);
        if (c.badLine == 0) {
            EXPECT_EQ(r.exitCode, 0) << r.errors;
            EXPECT_EQ(r.output.size() % 271, 0u);
        } else {
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_FALSE(r.wroteOutput);
            EXPECT_NE(r.errors.find("source.txt:" + std::to_string(c.badLine) + ":"), std::string::npos)
                << r.errors;
        }
    }
}

// ------------------------------------------------------------------------ the default data

const std::string kDataDir = TEST_BUILD_DIR "/data";

// The glyph of code c drawn at scale 1 with the graphics layer, as rows of '#' and '.',
// top row first, 7 by 7 pixels.
std::string renderGlyph(plat::Graphics& g, const plat::Screen& s, const zx::Glyph& gl) {
    // Without clearing, the pixels of the glyph drawn before would remain and be read as part of
    // this one.
    g.clearDevice();
    // Glyph coordinates grow upwards and screen rows downwards, so y is subtracted from this base
    // row. The stroke 0 0 2 6 runs from pixel (10, 20) to (12, 14), and heights 0 to 6 fill
    // exactly the rows read back below.
    const int bottom = 20;
    for (int e = 0; e < gl.strokeCount; ++e)
        g.line(10 + gl.strokes[e][0], bottom - gl.strokes[e][1], 10 + gl.strokes[e][2],
               bottom - gl.strokes[e][3]);
    std::string out;
    for (int y = bottom - 6; y <= bottom; ++y) {
        for (int x = 10; x < 17; ++x) out += s.fb.at(x, y) != 0 ? '#' : '.';
        out += '\n';
    }
    return out;
}

TEST(DefaultData, TheFontFitsItsCellsAndEveryGlyphDiffers) {
    const std::vector<uint8_t> bytes = readBytes(kDataDir + "/linechar.fon");
    ASSERT_EQ(bytes.size(), 4560u);
    zx::StrokeFont f;
    ASSERT_TRUE(zx::decodeFont(bytes, f));
    EXPECT_EQ(f.glyph(' ').strokeCount, 0);
    for (int c = 33; c <= 126; ++c) {
        const zx::Glyph& gl = f.glyph(c);
        EXPECT_GE(gl.strokeCount, 1) << char(c);
        EXPECT_LE(gl.strokeCount, 11) << char(c);
        // Compares the count byte in the file with the decoded one. It follows the eleven strokes
        // of four bytes each, at offset 44 of the 48-byte glyph; for A that is 48 * 33 + 44 =
        // 1628.
        EXPECT_EQ(bytes[48 * (c - 32) + 44], gl.strokeCount) << char(c);
        for (int e = 0; e < gl.strokeCount; ++e) {
            const uint8_t* s = gl.strokes[e];
            // Column 6 stays free as the gap to the next character.
            EXPECT_TRUE(s[0] <= 5 && s[2] <= 5 && s[1] <= 6 && s[3] <= 6) << char(c) << " stroke " << e + 1;
            // A stroke of no length would be a dot that plotters may drop.
            EXPECT_FALSE(s[0] == s[2] && s[1] == s[3]) << char(c) << " stroke " << e + 1;
        }
    }

    // At one pixel per unit no two characters look the same.
    plat::Screen screen;
    plat::Graphics g(screen);
    ASSERT_GE(g.registerDriver(plat::kDriverEGAVGA), 0);
    int driver = plat::kVGA, mode = 1;
    g.initGraph(driver, mode, "");
    ASSERT_EQ(g.graphResult(), plat::grOk);
    g.setColor(15);
    std::map<std::string, char> seen;
    for (int c = 33; c <= 126; ++c) {
        const std::string picture = renderGlyph(g, screen, f.glyph(c));
        // The picture is the key, so a second character with the same pixels is not inserted. The
        // iterator then points to the earlier character, which the message names.
        const auto [it, fresh] = seen.emplace(picture, static_cast<char>(c));
        EXPECT_TRUE(fresh) << char(c) << " looks like " << it->second << ":\n" << picture;
    }
}

TEST(DefaultData, TheLibraryHoldsWellFormedRecords) {
    const std::vector<uint8_t> bytes = readBytes(kDataDir + "/electron.sym");
    ASSERT_EQ(bytes.size() % 271, 0u);
    const int records = static_cast<int>(bytes.size() / 271);
    EXPECT_LE(records, 100);
    std::set<std::string> names;
    for (int k = 1; k <= records; ++k) {
        SCOPED_TRACE("record " + std::to_string(k));
        const uint8_t* r = bytes.data() + 271 * (k - 1);
        // The line count is a signed 16-bit number with the low byte first. The cast lets a value
        // above 32767 turn negative, so the check for at least 0 catches it. The 31 bytes up to
        // here and 30 lines of 8 bytes make up the 271 of a record.
        const int lineCount = static_cast<int16_t>(r[29] | (r[30] << 8));
        // Byte 3 is the length of the description, whose 25 places end just before the line count
        // at byte 29.
        EXPECT_LE(r[3], 25);
        EXPECT_GE(lineCount, 0);
        EXPECT_LE(lineCount, 30);
        // A name length of 0 marks a free slot. It is skipped before the name checks, since
        // several free slots would otherwise count as duplicate names.
        if (r[0] == 0) {
            EXPECT_EQ(lineCount, 0);  // a free slot
            continue;
        }
        ASSERT_EQ(r[0], 2);
        const std::string name(reinterpret_cast<const char*>(r + 1), 2);
        for (char ch : name) EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z')) << name;
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        EXPECT_GE(lineCount, 1) << name;
    }
    // Only named records are in the set, so a library made up of free slots alone does not pass.
    EXPECT_GE(names.size(), 2u);
}

}  // namespace
