// zeltorix-cli dump and load: the text forms of drawings, objects, libraries and fonts, run as
// a user runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "cli/textforms.h"
#include "cli_harness.h"
#include "editor/core/drawing.h"
#include "editor_files.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;
using clitest::dataFile;
using clitest::runCli;
using zxtest::readBytes;
using zxtest::readText;
using zxtest::TempDir;
using zxtest::writeBytes;
using zxtest::writeText;

using Bytes = std::vector<uint8_t>;

// Takes binary files through zeltorix-cli dump and load and compares the bytes that come back with
// the first ones. roundTrip is the core: it dumps to text.txt, loads that text and returns the
// result, leaving the text for the test to look into. putWord, and the helpers words and withWord
// built on it, lay out the 16-bit little-endian numbers of the formats, so that tests can build
// files or damage one field. Two tables feed parameterised tests with damaged files and faulty
// texts, where the message must match exactly and an existing output file must survive. The last
// tests cover the command line itself.
void putWord(Bytes& b, size_t at, int v) {
    b[at] = static_cast<uint8_t>(v & 0xff);
    b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xff);
}

// dump FILE -o TEXT, then load TEXT -o BACK; the bytes loaded back.
Bytes roundTrip(const TempDir& dir, const std::string& file, const std::string& back,
                const std::vector<std::string>& dumpOptions = {}) {
    // text.txt is overwritten by each call, so a test that reads it afterwards sees the last dump.
    // The checks below are EXPECT and not ASSERT, because ASSERT returns without a value and
    // cannot stand in a function that returns one.
    std::vector<std::string> dumpArgs = {"dump", file, "-o", "text.txt"};
    dumpArgs.insert(dumpArgs.end(), dumpOptions.begin(), dumpOptions.end());
    const clitest::ProgramRun d = runCli(dumpArgs, dir.path());
    EXPECT_EQ(d.code, 0) << d.err;
    EXPECT_EQ(d.err, "");
    const clitest::ProgramRun l = runCli({"load", "text.txt", "-o", back}, dir.path());
    EXPECT_EQ(l.code, 0) << l.err;
    EXPECT_EQ(l.err, "");
    return readBytes(dir / back);
}

// The bytes of a drawing that its records within the counts and its pool in use occupy.
std::vector<bool> drawingFields(const Bytes& image) {
    // The copy gives access to the counts through Drawing's own methods. image must hold at least
    // kImageSize bytes and sound counts, since the marks below are computed from them.
    zx::Drawing d;
    std::copy(image.begin(), image.begin() + zx::Drawing::kImageSize, d.image.begin());
    std::vector<bool> m(zx::Drawing::kImageSize, false);
    auto mark = [&m](int from, int n) { std::fill(m.begin() + from, m.begin() + from + n, true); };
    // The image is a row of fixed tables: 1000 lines of 10 bytes from 0, 500 symbols of 10 bytes
    // from 10000, 501 label entries of 8 bytes from 15000, 3000 pool characters from 19008 and
    // three count words from 22008, which makes 22014 bytes.
    mark(0, 10 * d.lineCount());
    mark(10000, 10 * d.symbolCount());
    // Marks one entry more than there are labels, because the entry after the last label holds
    // where the last text ends.
    mark(15000, 8 * d.labelCount() + 8);
    // Of that extra entry just the last word, its text start, has a meaning; its first 6 bytes are
    // stale. With one label the entry covers 15008 to 15015, and 15014 and 15015 stay marked.
    std::fill(m.begin() + 15000 + 8 * d.labelCount(), m.begin() + 15000 + 8 * d.labelCount() + 6, false);
    // Pool indexes begin at 1, so a next free index of 3 means that 2 characters are in use.
    mark(19008, d.nextFreeIndex() - 1);
    mark(22008, 6);
    return m;
}

// ---------------------------------------------------------------- drawings

TEST(DumpDrawing, EditorMadeDrawingLoadsBackWithItsRecordsAndPool) {
    TempDir dir("clidump");
    const Bytes made = clitest::editorMadeDrawing(dir.path());
    ASSERT_EQ(made.size(), 22014u);
    const std::vector<bool> fields = drawingFields(made);
    size_t staleNonZero = 0;
    // Counts bytes outside the fields that are not zero. With none, the check below that stale
    // bytes load as zero would prove nothing.
    for (size_t k = 0; k < made.size(); ++k) staleNonZero += !fields[k] && made[k] != 0;
    ASSERT_GT(staleNonZero, 0u) << "erasing left old bytes beyond the counts";

    const Bytes back = roundTrip(dir, "EDIT.PIC", "back.PIC");
    ASSERT_EQ(back.size(), made.size());
    for (size_t k = 0; k < made.size(); ++k) {
        if (fields[k])
            ASSERT_EQ(back[k], made[k]) << "byte " << k << " of the records or the pool";
        else
            ASSERT_EQ(back[k], 0) << "stale byte " << k << " loads as zero";
    }

    // This is the text that roundTrip left behind. The wanted strings begin and end with a
    // newline, so they match whole lines and a longer number or an extra field fails. Quotes,
    // backslashes and the byte e9 appear in their escaped form.
    const std::string text = readText(dir / "text.txt");
    for (const char* want : {"\nzeltorix drawing\n", "\nline 1 x1=100 y1=100 x2=300 y2=100 orientation=1\n",
                             "\nline 2 x1=400 y1=100 x2=400 y2=300 orientation=2\n",
                             "\nsymbol 1 x=600 y=500 symbol=1 orientation=0 scale=10\n",
                             "\nlabel 1 x=100 y=650 scale=1 text=\"Kept \\\"label\\\" \\\\ \\xe9\"\n",
                             "\nline 4 x1=200 y1=168 x2=200 y2=218 orientation=2\n",
                             "\nsymbol 2 x=200 y=218 symbol=1 orientation=0 scale=10\n",
                             "\nlabel 2 x=200 y=218 scale=1 text=\"AB\"\n"})
        EXPECT_NE(text.find(want), std::string::npos) << want << "\nin\n" << text;
}

TEST(DumpDrawing, StaleBytesKeptOnRequestGiveEveryByteBack) {
    TempDir dir("clidump");
    const Bytes made = clitest::editorMadeDrawing(dir.path());
    EXPECT_EQ(roundTrip(dir, "EDIT.PIC", "back.PIC", {"--stale"}), made);

    // Old data in every byte, and bytes after the image, as a file from elsewhere may hold.
    Bytes noisy = made;
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    std::mt19937 rng(7);
    const std::vector<bool> fields = drawingFields(made);
    // Changes nothing but stale bytes; random counts or text starts would make the drawing damaged
    // and dump would refuse it.
    for (size_t k = 0; k < noisy.size(); ++k)
        if (!fields[k]) noisy[k] = static_cast<uint8_t>(rng());
    // Makes the file 22084 bytes long. Bytes after the image do not count as damage, where a file
    // that is too short does.
    for (int k = 0; k < 70; ++k) noisy.push_back(static_cast<uint8_t>(rng()));
    writeBytes(dir / "NOISY.PIC", noisy);
    EXPECT_EQ(roundTrip(dir, "NOISY.PIC", "back2.PIC", {"--stale"}), noisy);
}

TEST(DumpDrawing, AnEditedTextIsTheDrawing) {
    TempDir dir("clidump");
    // Covers what a person may type: comments, records without numbers, leading spaces, labels
    // ahead of symbols and the limits of a 16-bit number. An object, unlike a drawing, insists on
    // the order of its records.
    writeText(dir / "hand.PIC.txt",
              "# typed by hand\n"
              "zeltorix drawing\n"
              "line x1=1 y1=2 x2=3 y2=4 orientation=0   # numbers may be left out\n"
              "line 2 x1=-5 y1=999 x2=32767 y2=-32768 orientation=2\n"
              "label x=10 y=20 scale=3 text=\"A\"\n"
              "   label 2 x=11 y=21 scale=1 text=\"\\x01\\xffZ\"\n"
              "symbol 1 x=7 y=8 symbol=100 orientation=3 scale=5\n");
    // Without -o the output is named after the text with .txt taken off, so hand.PIC.txt becomes
    // hand.PIC.
    const clitest::ProgramRun r = runCli({"load", "hand.PIC.txt"}, dir.path());
    ASSERT_EQ(r.code, 0) << r.err;
    const Bytes b = readBytes(dir / "hand.PIC");
    ASSERT_EQ(b.size(), 22014u);
    zx::Drawing d;
    std::copy(b.begin(), b.end(), d.image.begin());
    // Asserted first, because the accessors below rely on sound counts and text starts.
    ASSERT_TRUE(d.isSound());
    EXPECT_EQ(d.lineCount(), 2);
    EXPECT_EQ(d.line(2).x1, -5);
    EXPECT_EQ(d.line(2).x2, 32767);
    EXPECT_EQ(d.line(2).y2, -32768);
    EXPECT_EQ(d.symbolCount(), 1);
    EXPECT_EQ(d.symbol(1).symbol, 100);
    EXPECT_EQ(d.symbol(1).scale, 5);
    EXPECT_EQ(d.labelCount(), 2);
    EXPECT_EQ(d.labelText(1), "A");
    EXPECT_EQ(d.labelText(2), std::string("\x01\xffZ"));
    // "A" takes pool index 1, so the second text starts at 2. Its three characters fill 2 to 4,
    // which leaves 5 as the next free index.
    EXPECT_EQ(d.label(2).textStart, 2);
    EXPECT_EQ(d.nextFreeIndex(), 5);
}

// ---------------------------------------------------------------- libraries, fonts, objects

TEST(DumpOthers, DefaultLibraryAndFontComeBackWhole) {
    TempDir dir("clidump");
    // The font has to come last: the text looked at after the loop is the one its dump left in
    // text.txt.
    for (const char* name : {"electron.sym", "linechar.fon"}) {
        fs::copy_file(dataFile(name), dir / name);
        EXPECT_EQ(roundTrip(dir, name, std::string("back_") + name), readBytes(dataFile(name))) << name;
    }
    const std::string lib = readText(dir / "text.txt");
    // The space has no strokes, so its glyph line is followed at once by that of code 33, whose
    // strokes are indented below it.
    EXPECT_EQ(lib.find("zeltorix font\nglyph 32  # space\nglyph 33  # !\n  stroke 1 "), 0u)
        << lib.substr(0, 200);
}

// A library whose records hold what removal and editing leave: a removed symbol keeps its
// description and lines, bytes past the texts' lengths are not zero, and a part record follows.
Bytes usedLibrary() {
    std::mt19937 rng(11);
    // 103 records of 271 bytes and 9 bytes of a part record. A record is a length byte with 2 name
    // characters, a length byte with 25 description characters, a line count word at 29 and 30
    // lines of 8 bytes: 3 + 26 + 2 + 240 = 271.
    Bytes b(271 * 103 + 9);
    // Fills everything with noise first; the loop below then sets the lengths and counts to values
    // that dump accepts. In the other order the noise would overwrite them.
    for (uint8_t& x : b) x = static_cast<uint8_t>(rng());
    for (int k = 0; k < 103; ++k) {
        uint8_t* rec = b.data() + 271 * k;
        rec[0] = static_cast<uint8_t>(k % 3);   // name length 0 to 2
        rec[3] = static_cast<uint8_t>(k % 26);  // description length 0 to 25
        // Line counts run from 0 to 30, the limit, and the high byte of the word is cleared next
        // so that noise does not push the count past it.
        rec[29] = static_cast<uint8_t>(k % 31);
        rec[30] = 0;
    }
    return b;
}

TEST(DumpOthers, LibraryWithRemovedSymbolsAndAPartRecordComesBackWhole) {
    TempDir dir("clidump");
    const Bytes lib = usedLibrary();
    writeBytes(dir / "used.SYM", lib);
    EXPECT_EQ(roundTrip(dir, "used.SYM", "back.sym"), lib);
    const std::string text = readText(dir / "text.txt");
    // Records past the hundredth are dumped all the same, with a remark in the text, and the 9
    // bytes left over become a trailing record.
    EXPECT_NE(text.find("# 103 records (the editor reads the first 100)"), std::string::npos);
    EXPECT_NE(text.find("\nsymbol 103 name="), std::string::npos);
    EXPECT_NE(text.find("\ntrailing hex="), std::string::npos);

    // A library may have no records at all, so an empty file goes through, where an empty drawing
    // or object is refused.
    writeBytes(dir / "empty.sym", {});
    EXPECT_EQ(roundTrip(dir, "empty.sym", "back.sym"), Bytes{});
}

TEST(DumpOthers, FontWithUnusedBytesAndMoreAfterItComesBackWhole) {
    TempDir dir("clidump");
    Bytes font = readBytes(dataFile("linechar.fon"));
    // A glyph is 48 bytes: 11 strokes of 4 bytes, the stroke count at 44 and three unused bytes
    // from 45. This sets the first unused byte of the eleventh glyph, code 42.
    font[48 * 10 + 45] = 0x5a;           // a glyph's unused bytes
    // Index 33 is code 65, "A", since the glyphs start at code 32. The byte belongs to its
    // eleventh stroke.
    font[48 * 33 + 4 * 10 + 2] = 0x77;   // a stroke past the count
    font.insert(font.end(), {1, 2, 3});  // the editor ignores bytes after the glyphs
    writeBytes(dir / "odd.fon", font);
    EXPECT_EQ(roundTrip(dir, "odd.fon", "back.fon"), font);
}

// Builds a file from 16-bit words, low byte first. Negative values come out in two's complement,
// so -1 becomes ff ff.
Bytes words(const std::vector<int>& ws) {
    Bytes b(2 * ws.size());
    for (size_t k = 0; k < ws.size(); ++k) putWord(b, 2 * k, ws[k]);
    return b;
}

TEST(DumpOthers, EditorMadeObjectComesBackWhole) {
    TempDir dir("clidump");
    const Bytes made = clitest::editorMadeObject(dir.path());
    // 25 words: three counts, 2 * 5 for the lines, 5 for the placement, 4 for the label's
    // position, scale and length, and one for each of its 3 characters.
    ASSERT_EQ(made.size(), 50u) << "two lines, a placement and a label of three characters";
    EXPECT_EQ(roundTrip(dir, "PART.OBJ", "back.OBJ"), made);
    const std::string text = readText(dir / "text.txt");
    EXPECT_NE(text.find("\nlabel 1 x=20 y=30 scale=2 text=\"R1\\xe9\"\n"), std::string::npos) << text;
}

TEST(DumpOthers, ObjectComesBackWhole) {
    TempDir dir("clidump");
    // An object has no fixed tables: a count stands before each kind of record, and a label's text
    // follows its length directly, one word to a character. A wrong count or length therefore
    // shifts the meaning of all that comes after it.
    const Bytes obj = words({2,  0,  0,  50, 0,  1,   -10, -20,  -10, 30, 2,  // two lines
                             1,  5,  -5, 3,  1,  15,                          // one placement
                             2,  0,  10, 1,  3,  'A', 'b', 0xe9,              // label "Ab\xe9"
                             -7, -8, 5,  1,  '"'});
    writeBytes(dir / "part.OBJ", obj);
    EXPECT_EQ(roundTrip(dir, "part.OBJ", "back.obj"), obj);
    const std::string text = readText(dir / "text.txt");
    EXPECT_NE(text.find("\nline 2 x1=-10 y1=-20 x2=-10 y2=30 orientation=2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nsymbol 1 x=5 y=-5 symbol=3 orientation=1 scale=15\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nlabel 1 x=0 y=10 scale=1 text=\"Ab\\xe9\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nlabel 2 x=-7 y=-8 scale=5 text=\"\\\"\"\n"), std::string::npos) << text;

    // Counts beyond a drawing's limits, as SVOBJ writes them from a loaded drawing that holds
    // more, and character words with a high byte, which DROBJ reads by their low bytes.
    std::vector<int> large = {1000};
    for (int i = 0; i < 1000; ++i)
        for (int v : {i, 0, i, 5, 2}) large.push_back(v);
    large.push_back(500);
    for (int i = 0; i < 500; ++i)
        for (int v : {i, 1, 3, 0, 10}) large.push_back(v);
    for (int v : {2, 1, 2, 3, 2900}) large.push_back(v);
    // One text of 2900 characters, cycling through the alphabet so that a shift by one would be
    // noticed.
    for (int k = 0; k < 2900; ++k) large.push_back('a' + k % 26);
    // The words 0041, 0141 and 7f00 have the low bytes 41 41 00, shown as "AA\x00", and the high
    // bytes 00 01 7f, kept in the field high=.
    for (int v : {0, 0, 1, 3, 65, 0x141, 0x7f00}) large.push_back(v);  // "A", "A" high 1, 0 high 7f
    writeBytes(dir / "large.OBJ", words(large));
    EXPECT_EQ(roundTrip(dir, "large.OBJ", "back.obj"), words(large));
    const std::string big = readText(dir / "text.txt");
    EXPECT_NE(big.find("\nline 1000 x1=999 y1=0 x2=999 y2=5 orientation=2\n"), std::string::npos);
    EXPECT_NE(big.find("\nlabel 2 x=0 y=0 scale=1 text=\"AA\\x00\" high=00017f\n"), std::string::npos) << big;

    writeBytes(dir / "empty.OBJ", words({0, 0, 0}));
    EXPECT_EQ(roundTrip(dir, "empty.OBJ", "back.obj"), words({0, 0, 0}));
    // A single byte after the three zero counts must survive too, though it is only half a word.
    Bytes tail = words({0, 0, 0});
    tail.push_back(9);
    writeBytes(dir / "tail.OBJ", tail);
    EXPECT_EQ(roundTrip(dir, "tail.OBJ", "back.obj"), tail);
}

// ---------------------------------------------------------------- damaged files

struct DamagedCase {
    // Becomes part of the test's name, with characters other than letters and digits replaced.
    std::string name;
    // The extension tells dump which format to expect, in upper or lower case.
    std::string file;
    Bytes bytes;
    std::string message;  // what standard error says after "zeltorix-cli: FILE: "
};

// GoogleTest finds this by the type's namespace and prints the short name with a failure; without
// it the output would show the bytes of the whole struct.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

// A small sound drawing with one line and one label. The text "AB" starts at pool index 1 and ends
// before 3, so the damaged cases can spoil one word of it and be sure what is reported.
Bytes goodDrawing() {
    zx::Drawing d;
    d.appendLine(1, 2, 3, 4);
    d.appendLabel(5, 6, 1, "AB");
    return Bytes(d.image.begin(), d.image.end());
}

// Takes the bytes by value, so the caller's good file stays as it is for the next case.
Bytes withWord(Bytes b, size_t at, int v) {
    putWord(b, at, v);
    return b;
}

Bytes withByte(Bytes b, size_t at, uint8_t v) {
    b[at] = v;
    return b;
}

std::vector<DamagedCase> damagedCases() {
    // These three are sound files, so that a case made from them differs in one place and the
    // message can be traced to it. A library of one record of zeros counts as sound: empty name,
    // empty description, no lines.
    const Bytes pic = goodDrawing();
    const Bytes sym(271, 0);
    const Bytes fon = readBytes(dataFile("linechar.fon"));
    // The words at 22008, 22010 and 22012 are the counts of lines, symbols and labels; 15006 is
    // the first text start and 15014 the end of the first text. An end of 3002 puts the last
    // character at 3001, one past the pool, and an end of 1 leaves label 1 without characters.
    return {
        {"short drawing", "a.PIC", Bytes(22013, 0), "is 22013 bytes long; a drawing holds 22014"},
        {"empty drawing file", "a.PIC", Bytes{}, "is 0 bytes long; a drawing holds 22014"},
        {"line count beyond the table", "a.PIC", withWord(pic, 22008, 1001),
         "damaged drawing: line count 1001 lies outside 0 to 1000"},
        {"negative symbol count", "a.PIC", withWord(pic, 22010, -1),
         "damaged drawing: symbol count -1 lies outside 0 to 500"},
        {"label count beyond the table", "a.PIC", withWord(pic, 22012, 501),
         "damaged drawing: label count 501 lies outside 0 to 500"},
        {"first text not at 1", "a.PIC", withWord(pic, 15006, 2),
         "damaged drawing: the first label text starts at pool index 2, not 1"},
        {"label without characters", "a.PIC", withWord(pic, 15014, 1),
         "damaged drawing: label 1 has no characters (its text ends at pool index 1)"},
        {"texts past the pool", "a.PIC", withWord(pic, 15014, 3002),
         "damaged drawing: the label texts run past the pool's 3000 characters (to index 3001)"},
        {"name too long", "a.SYM", withByte(sym, 0, 3),
         "damaged library: record 1 has a name of 3 characters (at most 2)"},
        {"description too long", "a.sym", withByte(sym, 3, 26),
         "damaged library: record 1 has a description of 26 characters (at most 25)"},
        {"too many symbol lines", "a.sym", withByte(sym, 29, 31),
         "damaged library: record 1 has a line count of 31 (0 to 30)"},
        {"negative symbol lines", "a.sym", withWord(sym, 29, -1),
         "damaged library: record 1 has a line count of -1 (0 to 30)"},
        {"short font", "a.fon", Bytes(fon.begin(), fon.end() - 1), "is 4559 bytes long; a font holds 4560"},
        {"too many strokes", "a.FON", withByte(fon, 48 * 33 + 44, 12),
         "damaged font: glyph 65 (A) has 12 strokes (at most 11)"},
        {"empty object", "a.OBJ", Bytes{}, "damaged object: the file ends before the line count"},
        {"object cut in a line", "a.obj", words({1, 0, 0, 5}), "damaged object: the file ends inside line 1"},
        {"object cut before labels", "a.obj", words({0, 0}),
         "damaged object: the file ends before the label count"},
        {"negative object count", "a.obj", words({0, -3}), "damaged object: the symbol count is -3"},
        {"more lines than the file holds", "a.obj", words({101, 0, 0}),
         "damaged object: the file ends inside line 1"},
        {"negative text length", "a.obj", words({0, 0, 1, 0, 0, 1, -2}),
         "damaged object: label 1 has a text length of -2"},
        {"text longer than the file", "a.obj", words({0, 0, 1, 0, 0, 1, 301, 'A'}),
         "damaged object: the file ends inside label 1's text"},
        {"text cut inside a word", "a.obj",
         [] {
             // The label announces two characters, but the second has just its low byte, so the
             // file stops in the middle of a word.
             Bytes b = words({0, 0, 1, 0, 0, 1, 2, 'A'});
             b.push_back('B');
             return b;
         }(),
         "damaged object: the file ends inside label 1's text"},
    };
}

class DumpDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DumpDamaged, ClearMessageAndNoOutput) {
    const DamagedCase& c = GetParam();
    TempDir dir("clidamaged");
    writeBytes(dir / c.file, c.bytes);
    // The output file exists before the run, so the test can tell whether dump touches it before
    // it has accepted the input.
    writeText(dir / "out.txt", "kept");
    const clitest::ProgramRun r = runCli({"dump", c.file, "-o", "out.txt"}, dir.path());
    EXPECT_EQ(r.code, 1);
    // Equality with the whole of standard error: one message, the name of the file in front,
    // nothing after it.
    EXPECT_EQ(r.err, "zeltorix-cli: " + c.file + ": " + c.message + "\n");
    EXPECT_EQ(readText(dir / "out.txt"), "kept") << "the old output stays";
    EXPECT_EQ(r.out, "");
}

// The table is built before the tests run, so the default font has to be readable by then.
INSTANTIATE_TEST_SUITE_P(Files, DumpDamaged, ::testing::ValuesIn(damagedCases()),
                         [](const ::testing::TestParamInfo<DamagedCase>& i) {
                             std::string n = i.param.name;
                             // Test names may hold letters, digits and underscores. Two case names
                             // that differ just in other characters would become the same name,
                             // which GoogleTest refuses.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(DumpProgram, FilesThatCannotBeRead) {
    TempDir dir("clidamaged");
    // A directory with a drawing's extension, so that the kind of file is known and reading is
    // what fails.
    fs::create_directory(dir / "folder.PIC");
    writeText(dir / "notes.txt", "x");
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"dump", "missing.PIC"}, "zeltorix-cli: missing.PIC: no such file\n"},
        {{"dump", "folder.PIC"}, "zeltorix-cli: folder.PIC: is a directory\n"},
        {{"dump", "notes.txt"},
         "zeltorix-cli: notes.txt: unknown kind of file (give .PIC, .OBJ, .SYM or .fon, or --type)\n"},
        {{"load", "missing.txt"}, "zeltorix-cli: missing.txt: no such file\n"},
    };
    // These are failures of the files and not of the command line, so the code is 1, even where
    // --type would have helped.
    for (const auto& c : cases) {
        const clitest::ProgramRun r = runCli(c.args, dir.path());
        EXPECT_EQ(r.code, 1) << c.args[1];
        EXPECT_EQ(r.err, c.err);
    }
}

// ---------------------------------------------------------------- texts that do not load

struct BadText {
    std::string name;
    // May be very long, up to a hundred thousand lines and more, which is why PrintTo shows the
    // name alone.
    std::string text;
    std::string message;  // after "zeltorix-cli: bad.txt: "
};

void PrintTo(const BadText& c, std::ostream* os) { *os << c.name; }

std::vector<BadText> badTexts() {
    return {
        {"empty", "", "no records: the text is empty"},
        {"no header", "line 1 x1=1 y1=2 x2=3 y2=4 orientation=0\n",
         "line 1: the text does not begin with a header: zeltorix drawing, object, library or font"},
        {"unknown form", "zeltorix picture\n",
         "line 1: the text does not begin with a header: zeltorix drawing, object, library or font"},
        {"unknown record", "zeltorix drawing\ncircle 1 x=1\n",
         "line 2: unknown record 'circle' (line, symbol, label, stale, trailing)"},
        {"missing field", "zeltorix drawing\nline 1 x1=1 y1=2 x2=3 orientation=0\n",
         "line 2: line: missing field y2="},
        {"unknown field", "zeltorix drawing\nline 1 x1=1 y1=2 x2=3 y2=4 orientation=0 colour=3\n",
         "line 2: line: unknown field colour="},
        {"not a number", "zeltorix drawing\nline 1 x1=1 y1=2 x2=3 y2=4x orientation=0\n",
         "line 2: line: y2=4x is not a whole number"},
        {"beyond 16 bits", "zeltorix drawing\nsymbol 1 x=1 y=2 symbol=3 orientation=0 scale=40000\n",
         "line 2: symbol: scale=40000 lies outside -32768 to 32767"},
        {"number out of order", "zeltorix drawing\nline 2 x1=1 y1=2 x2=3 y2=4 orientation=0\n",
         "line 2: line 2 where line 1 comes next (records are numbered from 1 in order)"},
        {"empty label", "zeltorix drawing\nlabel 1 x=1 y=2 scale=1 text=\"\"\n",
         "line 2: label 1 has an empty text; a label holds at least one character"},
        {"pool overflow",
         "zeltorix drawing\nlabel x=1 y=2 scale=1 text=\"" + std::string(2999, 'a') +
             "\"\nlabel x=1 y=2 scale=1 text=\"bc\"\n",
         "line 3: the label texts need more than the 3000 characters of the pool"},
        {"open quote", "zeltorix drawing\nlabel 1 x=1 y=2 scale=1 text=\"AB\n",
         "line 2: text without its closing quote"},
        {"bad escape", "zeltorix drawing\nlabel 1 x=1 y=2 scale=1 text=\"A\\n\"\n",
         "line 2: unknown escape \\n in a text (use \\\" \\\\ or \\xHH)"},
        {"unquoted text", "zeltorix drawing\nlabel 1 x=1 y=2 scale=1 text=AB\n",
         "line 2: label: text= needs a quoted text"},
        {"stale over a record",
         "zeltorix drawing\nline 1 x1=1 y1=2 x2=3 y2=4 orientation=0\nstale offset=8 hex=01\n",
         "line 3: stale byte at offset 8 lies in a record's field"},
        {"stale past the end", "zeltorix drawing\nstale offset=22013 hex=0101\n",
         "line 2: stale bytes run past the end (22014 bytes)"},
        {"odd hex", "zeltorix drawing\ntrailing hex=012\n",
         "line 2: trailing: hex= needs pairs of hexadecimal digits"},
        {"symbol name too long", "zeltorix library\nsymbol 1 name=\"ABC\" description=\"\"\n",
         "line 2: a symbol's name has at most 2 characters"},
        {"line before a symbol", "zeltorix library\nline 1 x1=0 y1=0 x2=1 y2=1\n",
         "line 2: line before the first symbol"},
        {"31 symbol lines",
         "zeltorix library\nsymbol name=\"A\" description=\"\"\n" +
             [] {
                 std::string s;
                 for (int k = 0; k < 31; ++k) s += "line x1=0 y1=0 x2=1 y2=1\n";
                 return s;
             }(),
         "line 33: a symbol has at most 30 lines"},
        {"glyphs missing", "zeltorix font\nglyph 32\nglyph 33\n",
         "the font has glyphs for codes 32 to 33; it needs all of 32 to 126"},
        {"glyph out of order", "zeltorix font\nglyph 33\n",
         "line 2: glyph 32 comes next (glyphs in code order from 32 to 126, each with its code)"},
        {"stroke beyond a byte", "zeltorix font\nglyph 32\nstroke 1 x1=0 y1=0 x2=256 y2=0\n",
         "line 3: stroke: x2=256 lies outside 0 to 255"},
        {"32768 object lines",
         "zeltorix object\n" +
             [] {
                 std::string s;
                 for (int k = 0; k < 32768; ++k) s += "line x1=0 y1=0 x2=1 y2=1 orientation=0\n";
                 return s;
             }(),
         "line 32769: an object holds at most 32767 lines"},
        {"high bytes not one a character", "zeltorix object\nlabel 1 x=0 y=0 scale=1 text=\"AB\" high=01\n",
         "line 2: label: high= gives one byte for each character of the text"},
        // Texts no file of these formats gives, refused where they pass the limits (before
        // they take memory many times their size, or time that grows as their square).
        {"a line of 200,000 fields",
         "zeltorix drawing\nline 1" +
             [] {
                 std::string s;
                 // The field names all differ, so the refusal must come from their number and not
                 // from a repeated name.
                 for (int k = 0; k < 200000; ++k) s += " f" + std::to_string(k) + "=1";
                 return s + "\n";
             }(),
         "line 2: more than 64 fields"},
        {"a line of many words",
         "zeltorix drawing\n" +
             [] {
                 std::string s;
                 // Words without "=" have a limit of their own, also 64.
                 for (int k = 0; k < 100000; ++k) s += "w ";
                 return s + "\n";
             }(),
         "line 2: more than 64 words"},
        {"more records than any file",
         "zeltorix drawing\n" +
             [] {
                 std::string s;
                 // The header counts as a record, so the last of these is number 100001. "x" is no
                 // kind of record, yet the message is about the limit, which is therefore checked
                 // before the kinds are.
                 for (int k = 0; k < 100000; ++k) s += "x\n";
                 return s;
             }(),
         "line 100001: more than 100000 records, more than any file of these formats holds"},
        {"more fields than any file",
         "zeltorix drawing\n" +
             [] {
                 std::string s;
                 for (int k = 0; k < 7000; ++k) {
                     s += "x";
                     for (int f = 0; f < 60; ++f) s += " f" + std::to_string(f) + "=1";
                     s += "\n";
                 }
                 return s;
             }(),
         "line 6668: more than 400000 fields, more than any file of these formats holds"},
        {"object out of order",
         "zeltorix object\nlabel 1 x=0 y=0 scale=1 text=\"A\"\nline 1 x1=0 y1=0 x2=1 y2=1 orientation=0\n",
         "line 3: an object holds its lines, then its symbols, then its labels"},
    };
}

class LoadBadText : public ::testing::TestWithParam<BadText> {};

TEST_P(LoadBadText, ClearMessageAndTheOldFileStays) {
    const BadText& c = GetParam();
    TempDir dir("clibadtext");
    writeText(dir / "bad.txt", c.text);
    // Gives the target something to lose: a load that opened its output before it had read the
    // whole text would leave it empty or cut.
    writeText(dir / "target.bin", "the good file");
    const clitest::ProgramRun r = runCli({"load", "bad.txt", "-o", "target.bin"}, dir.path());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "zeltorix-cli: bad.txt: " + c.message + "\n");
    EXPECT_EQ(readText(dir / "target.bin"), "the good file");
    // The directory should hold bad.txt and target.bin alone; a temporary file left by the failed
    // load would make it three.
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) entries += e.is_regular_file();
    EXPECT_EQ(entries, 2u) << "nothing left beside the target";
}

// The names have to stay distinct after the replacement here too, within this table.
INSTANTIATE_TEST_SUITE_P(Texts, LoadBadText, ::testing::ValuesIn(badTexts()),
                         [](const ::testing::TestParamInfo<BadText>& i) {
                             std::string n = i.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// ---------------------------------------------------------------- the command line

TEST(DumpProgram, ManyFilesIntoADirectoryAndToStandardOutput) {
    TempDir dir("climany");
    fs::copy_file(dataFile("electron.sym"), dir / "electron.sym");
    writeBytes(dir / "A.PIC", goodDrawing());
    // The output directory does not exist yet, and dump makes it. Each text is named after its
    // file with .txt added, which load takes off again below.
    const clitest::ProgramRun r = runCli({"dump", "A.PIC", "electron.sym", "-o", "texts/"}, dir.path());
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "texts/A.PIC.txt"));
    EXPECT_TRUE(fs::exists(dir / "texts/electron.sym.txt"));

    const clitest::ProgramRun out = runCli({"dump", "A.PIC"}, dir.path());
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.out, readText(dir / "texts/A.PIC.txt"));

    const clitest::ProgramRun back = runCli({"load", "texts/A.PIC.txt", "texts/electron.sym.txt", "-o", "bin/"},
                                            dir.path());
    ASSERT_EQ(back.code, 0) << back.err;
    EXPECT_EQ(readBytes(dir / "bin/A.PIC"), goodDrawing());
    EXPECT_EQ(readBytes(dir / "bin/electron.sym"), readBytes(dataFile("electron.sym")));

    // --type for a file whose name does not say; standard input as "-".
    fs::copy_file(dir / "A.PIC", dir / "drawing.bak");
    // Gives the same text as A.PIC did, although the file has another name: the dump depends on
    // the bytes and the type.
    const clitest::ProgramRun typed = runCli({"dump", "--type=pic", "drawing.bak"}, dir.path());
    EXPECT_EQ(typed.code, 0) << typed.err;
    EXPECT_EQ(typed.out, out.out);
    const clitest::ProgramRun piped = runCli({"load", "-", "-o", "piped.PIC"}, dir.path(), out.out);
    EXPECT_EQ(piped.code, 0) << piped.err;
    EXPECT_EQ(readBytes(dir / "piped.PIC"), goodDrawing());
}

// Standard input has the limit that files have: a stream without end is refused at it.
TEST(DumpProgram, StandardInputHasTheSizeLimitOfFiles) {
    TempDir dir("clistdin");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"load", "-", "-o", "out.PIC"}, {"dump", "-", "--type", "pic"}}) {
        // Goes through a shell instead of runCli, because the input is an endless stream and not a
        // text that could be passed along. The cd puts err.txt and out.PIC into the scratch
        // directory.
        const std::string cmd = "cd " + clitest::shellQuote(dir.path()) + " && " +
                                clitest::shellQuote(clitest::cliProgram()) +
                                [&] {
                                    std::string a;
                                    for (const std::string& s : args) a += " " + clitest::shellQuote(s);
                                    return a;
                                }() +
                                " < /dev/zero > /dev/null 2> err.txt";
        const int status = std::system(cmd.c_str());
        // system gives a wait status, not an exit code; WEXITSTATUS has a meaning only once
        // WIFEXITED holds, so a run ended by a signal fails here too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << args[0] << ": status " << status;
        EXPECT_EQ(readText(dir / "err.txt"), "zeltorix-cli: -: is too large to be one of these files\n")
            << args[0];
    }
    EXPECT_FALSE(fs::exists(dir / "out.PIC"));
}

TEST(DumpProgram, UsageErrors) {
    TempDir dir("cliusage");
    writeBytes(dir / "A.PIC", goodDrawing());
    // Each case is wrong in its command line, so the code is 2 and not the 1 of an unreadable
    // file. A.PIC exists and is sound, which keeps file errors from getting in the way.
    const struct {
        std::vector<std::string> args;
        std::string first;  // the first line of standard error
    } cases[] = {
        {{"dump"}, "zeltorix-cli: dump: no file given"},
        {{"dump", "--colour", "A.PIC"}, "zeltorix-cli: dump: unknown option --colour"},
        {{"dump", "-x", "A.PIC"}, "zeltorix-cli: dump: unknown option -x"},
        {{"dump", "A.PIC", "-o"}, "zeltorix-cli: dump: option -o needs a value"},
        {{"dump", "--stale=yes", "A.PIC"}, "zeltorix-cli: dump: option --stale takes no value"},
        {{"dump", "--type=txt", "A.PIC"}, "zeltorix-cli: dump: unknown --type 'txt' (pic, obj, sym or fon)"},
        {{"dump", "A.PIC", "A.PIC"}, "zeltorix-cli: dump: several files need -o DIRECTORY"},
        {{"load", "A.PIC"}, "zeltorix-cli: load: A.PIC: give -o FILE (the text's name does not end in .txt)"},
        {{"load"}, "zeltorix-cli: load: no text given"},
    };
    for (const auto& c : cases) {
        const clitest::ProgramRun r = runCli(c.args, dir.path());
        EXPECT_EQ(r.code, 2) << c.first;
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.first);
        // The hint names the command that was used, so it leads to the help of dump or of load and
        // not to the general one.
        EXPECT_NE(r.err.find("Try 'zeltorix-cli " + c.args[0] + " --help'."), std::string::npos) << r.err;
    }
}

}  // namespace
