// The plot file read in blocks: the same lines as a text file reads them, the same records
// as parsePlotRecord makes of those lines, and the digest by which later passes tell that the
// file still holds the bytes the first read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "plotprint/plot_reader.h"
#include "plotprint/plot_record.h"
#include "testutil.h"

namespace {

using tav::PlotReader;
using tav::PlotRecord;

std::vector<std::string> linesAsTextFile(const std::string& path) {
    plat::File f;
    std::vector<std::string> out;
    if (!f.open(path)) return out;
    std::string line;
    while (!f.eof() && f.readLine(line, 255)) out.push_back(line);
    return out;
}

std::vector<std::string> linesInBlocks(const std::string& path) {
    PlotReader r;
    std::vector<std::string> out;
    if (!r.open(path)) return out;
    std::string_view line;
    while (r.nextLine(line)) out.emplace_back(line);
    EXPECT_FALSE(r.failed());
    return out;
}

// Lines of every length around the cut and the block size, ended by LF, CR LF, a lone CR,
// or nothing at the very end, with NUL bytes and blanks among them.
std::string awkwardText(unsigned seed, size_t size) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> lengthKind(0, 9), shortLength(0, 20), nearCut(250, 262), anyByte(0, 255),
        end(0, 3);
    std::string text;
    while (text.size() < size) {
        int length = 0;
        switch (lengthKind(rng)) {
            case 0: length = nearCut(rng); break;
            case 1: length = 70000 + shortLength(rng); break;  // runs across a block
            default: length = shortLength(rng); break;
        }
        for (int i = 0; i < length; ++i) {
            char c = static_cast<char>(anyByte(rng));
            if (c == '\n') c = ' ';
            text.push_back(c);
        }
        switch (end(rng)) {
            case 0: text += "\r\n"; break;
            case 1: text += "\r"; break;
            default: text += "\n"; break;
        }
    }
    return text;
}

TEST(PlotReaderLines, SameLinesAsATextFileReadsThem) {
    struct Case {
        std::string name, text;
    };
    std::vector<Case> cases = {
        {"empty", ""},
        {"one line end", "\n"},
        {"CR LF only", "\r\n"},
        {"last line without an end", "PD 1,2;\nPD 3,4;"},
        {"last line a lone CR", "PD 1,2;\n\r"},
        {"255 and a CR", std::string(255, 'a') + "\r\n"},
        {"256 and a CR", std::string(256, 'a') + "\r\n"},
        {"256 ending in CR, no LF", std::string(255, 'a') + "\r"},
        {"line end on the block edge", std::string(tav::kPlotBlockSize - 1, 'x') + "\nPD 1,2;\n"},
        {"CR on the block edge", std::string(tav::kPlotBlockSize - 1, 'x') + "\r\nPD 1,2;\n"},
        {"short line across the block edge", std::string(tav::kPlotBlockSize - 5, '\n') + "PD 100,200;\r\n"},
        {"whole block exactly", std::string(tav::kPlotBlockSize - 1, 'y') + "\n"},
    };
    for (unsigned seed = 1; seed <= 4; ++seed)
        cases.push_back({"random text " + std::to_string(seed), awkwardText(seed, 300000)});
    for (const Case& c : cases) {
        zxtest::TempDir dir("plotreader");
        zxtest::writeText(dir / "f.PLT", c.text);
        const auto want = linesAsTextFile(dir / "f.PLT");
        const auto got = linesInBlocks(dir / "f.PLT");
        ASSERT_EQ(got.size(), want.size()) << c.name;
        for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i]) << c.name << " line " << i;
    }
}

// Record-like lines with every kind of flaw the syntax cares about.
std::string recordText(unsigned seed, int count) {
    std::mt19937 rng(seed);
    const std::vector<std::string> starts = {"PU", "PD", "PD ", "PU  ", "pd ", "PA ", "P", "PD\t", " PD "};
    const std::vector<std::string> signs = {"", "", "", "-", "+", "--", " -"};
    const std::vector<std::string> ends = {";\r\n",     ";\n",  ";\r\n",   "\r\n", ";;\n",
                                           "; SP;\r\n", " ;\n", ";\r\r\n", "\n",   ";"};
    std::uniform_int_distribution<size_t> pick(0, 1000);
    std::uniform_int_distribution<int> digits(0, 7), digit(0, 9), blanks(0, 3), flaw(0, 12);
    auto number = [&] {
        std::string s(static_cast<size_t>(blanks(rng) == 0 ? 1 : 0), ' ');
        s += signs[pick(rng) % signs.size()];
        const int n = digits(rng);
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>('0' + digit(rng)));
        if (flaw(rng) == 0) s += "x";
        if (flaw(rng) == 0) s += " ";
        return s;
    };
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += starts[pick(rng) % starts.size()] + number();
        const int f = flaw(rng);
        if (f == 0) {
            text += ends[pick(rng) % ends.size()];  // no comma
            continue;
        }
        text += ",";
        if (f == 3) text += std::string(240 + pick(rng) % 20, ' ');  // the line ends up cut, or not
        text += number();
        if (f == 1) text += "," + number();
        if (f == 2) text += std::string(260, ' ');  // cut at 255
        text += i + 1 == count ? ";" : ends[pick(rng) % ends.size()];
    }
    return text;
}

TEST(PlotReaderRecords, SameRecordsAsParsingEveryLine) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        zxtest::TempDir dir("plotreader");
        zxtest::writeText(dir / "f.PLT", recordText(seed, 40000));
        std::vector<PlotRecord> want;
        for (const std::string& line : linesAsTextFile(dir / "f.PLT")) {
            const PlotRecord rec = tav::parsePlotRecord(line);
            if (rec.kind != tav::RecordKind::kSkip) want.push_back(rec);
        }
        PlotReader r;
        ASSERT_TRUE(r.open(dir / "f.PLT"));
        PlotRecord rec;
        size_t i = 0;
        for (; r.nextRecord(rec); ++i) {
            ASSERT_LT(i, want.size()) << "seed " << seed;
            ASSERT_EQ(rec.kind, want[i].kind) << "seed " << seed << " record " << i;
            ASSERT_EQ(rec.first, want[i].first) << "seed " << seed << " record " << i;
            ASSERT_EQ(rec.second, want[i].second) << "seed " << seed << " record " << i;
        }
        EXPECT_EQ(i, want.size()) << "seed " << seed;
        EXPECT_FALSE(r.failed());
    }
}

// The usual form "PU 120,45;" is read straight off the block; around the 16-bit limits and
// with signs and blanks in odd places it must read just as the plain parser reads the line.
TEST(PlotReaderRecords, FastPathAgreesWithThePlainParserAtTheLimits) {
    const std::vector<std::string> numbers = {
        "32767",     "32768",      "+32767",     "+32768",     "-32767",     "-32768", "-32769", "000032767",
        "000032768", "-000032768", "-000032769", "+000032767", "99999",      "100000", "65535",  "65536",
        "0",         "-0",         "+0",         "00000",      "0000000000", "- 5",    "+ 5",    " -5",
        "  +5",      "-",          "+",          "--5",        "+-5",        " ",      "",       "5 ",
        "-5 ",       " 32767",     " -32768",    " +32768"};
    std::string text;
    std::vector<std::string> lines;
    for (const std::string& a : numbers) {
        for (const std::string& b : numbers) {
            for (const char* kind : {"PU", "PD"}) {
                for (const char* blank : {"", " "}) {
                    lines.push_back(std::string(kind) + blank + a + "," + b + ";");
                    text += lines.back() + (lines.size() % 2 == 0 ? "\r\n" : "\n");
                }
            }
        }
    }
    zxtest::TempDir dir("plotreader");
    zxtest::writeText(dir / "f.PLT", text);
    PlotReader r;
    ASSERT_TRUE(r.open(dir / "f.PLT"));
    PlotRecord rec;
    for (const std::string& line : lines) {
        const PlotRecord want = tav::parsePlotRecord(line);
        ASSERT_EQ(want.kind == tav::RecordKind::kSkip, false) << line;
        ASSERT_TRUE(r.nextRecord(rec)) << line;
        EXPECT_EQ(rec.kind, want.kind) << line;
        EXPECT_EQ(rec.first, want.first) << line;
        EXPECT_EQ(rec.second, want.second) << line;
    }
    EXPECT_FALSE(r.nextRecord(rec));
    EXPECT_FALSE(r.failed());

    // What the plain parser makes of them: the range is -32768 to 32767 whatever the zeros in
    // front, a sign needs its digits right after it, and a blank after the number spoils it.
    const std::pair<std::string, int16_t> values[] = {
        {"32767", 32767}, {"32768", 0},     {"+32768", 0},          {"-32768", -32768},
        {"-32769", 0},    {"000032768", 0}, {"000032767", 32767},   {"- 5", 0},
        {" -5", -5},      {"5 ", 0},        {"-000032768", -32768},
    };
    for (const auto& [number, value] : values)
        EXPECT_EQ(tav::parsePlotRecord("PD 1," + number + ";").second, value) << number;
}

TEST(PlotReaderRecords, AReadErrorIsNoEndOfTheFile) {
    // This process's memory read at offset 0 fails with an I/O error.
    PlotReader r;
    ASSERT_TRUE(r.open("/proc/self/mem"));
    PlotRecord rec;
    EXPECT_FALSE(r.nextRecord(rec));
    EXPECT_TRUE(r.failed());
    PlotReader again;
    ASSERT_TRUE(again.open("/proc/self/mem"));
    EXPECT_FALSE(again.readToEnd());
}

// The digest of a file read whole, by records or straight to its end, tells it from the file
// with any byte changed, added or taken away, across the block edges too.
TEST(PlotReaderDigest, SameBytesGiveTheSameDigest) {
    zxtest::TempDir dir("plotreader");
    const std::string text = awkwardText(9, 3 * tav::kPlotBlockSize + 100);
    zxtest::writeText(dir / "f.PLT", text);
    PlotReader r;
    ASSERT_TRUE(r.open(dir / "f.PLT"));
    PlotRecord rec;
    while (r.nextRecord(rec)) {
    }
    ASSERT_FALSE(r.failed());
    const uint64_t digest = r.digest();
    EXPECT_EQ(r.bytesRead(), text.size());
    r.close();

    const auto changed = [&text](size_t at) {
        std::string t = text;
        t[at] = static_cast<char>(t[at] ^ 1);
        return t;
    };
    struct Case {
        std::string name, text;
        bool same;
    };
    const Case cases[] = {
        {"unchanged", text, true},
        {"first byte changed", changed(0), false},
        {"a byte in the middle changed", changed(150000), false},
        {"last byte of a block changed", changed(tav::kPlotBlockSize - 1), false},
        {"last byte changed", changed(text.size() - 1), false},
        {"one byte more", text + "x", false},
        {"one byte less", text.substr(0, text.size() - 1), false},
        {"two blocks swapped",
         text.substr(tav::kPlotBlockSize, tav::kPlotBlockSize) + text.substr(0, tav::kPlotBlockSize) +
             text.substr(2 * tav::kPlotBlockSize),
         false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        zxtest::writeText(dir / "f.PLT", c.text);
        ASSERT_TRUE(r.open(dir / "f.PLT")) << c.name;
        ASSERT_TRUE(r.readToEnd()) << c.name;
        EXPECT_EQ(r.bytesRead(), c.text.size()) << c.name;
        EXPECT_EQ(r.digest() == digest, c.same) << c.name;
        r.close();
    }
}

}  // namespace
