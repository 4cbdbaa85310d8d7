// The pen record syntax and the mapping of file units to dots.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "plotprint/plot_record.h"

namespace {

using tav::RecordKind;

struct RecordCase {
    std::string line;
    RecordKind kind;
    int first;
    int second;
};
// Readable, stable case names in test listings and failures; control characters as \xNN.
void printQuoted(const std::string& text, std::ostream* os) {
    static const char kHex[] = "0123456789ABCDEF";
    *os << '[';
    for (unsigned char ch : text) {
        if (ch >= 32 && ch < 127)
            *os << static_cast<char>(ch);
        else
            *os << "\\x" << kHex[ch >> 4] << kHex[ch & 15];
    }
    *os << ']';
}
void PrintTo(const RecordCase& c, std::ostream* os) { printQuoted(c.line, os); }

class PlotRecordParse : public ::testing::TestWithParam<RecordCase> {};

TEST_P(PlotRecordParse, GivesKindAndNumbers) {
    const RecordCase& c = GetParam();
    const tav::PlotRecord rec = tav::parsePlotRecord(c.line);
    EXPECT_EQ(rec.kind, c.kind) << "line [" << c.line << "]";
    EXPECT_EQ(rec.first, c.first) << "line [" << c.line << "]";
    EXPECT_EQ(rec.second, c.second) << "line [" << c.line << "]";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PlotRecordParse,
    ::testing::Values(RecordCase{"PU 120,45;", RecordKind::kPenUp, 120, 45},
                      RecordCase{"PD 2500,0;", RecordKind::kPenDown, 2500, 0},
                      RecordCase{"PD100,45;", RecordKind::kPenDown, 100, 45},  // no blank after letters
                      RecordCase{"PD 100,45", RecordKind::kPenDown, 100, 4},   // no ";": last digit lost
                      RecordCase{"PD 100,4", RecordKind::kPenDown, 100, 0},    // nothing left: empty
                      RecordCase{"pd 100,45;", RecordKind::kSkip, 0, 0},       // lower case skipped
                      RecordCase{"Pd 100,45;", RecordKind::kSkip, 0, 0},
                      RecordCase{" PD 100,45;", RecordKind::kSkip, 0, 0},  // must start the line
                      RecordCase{"IN SP 1;", RecordKind::kSkip, 0, 0},
                      RecordCase{"PA 1,2;", RecordKind::kSkip, 0, 0}, RecordCase{"P", RecordKind::kSkip, 0, 0},
                      RecordCase{"", RecordKind::kSkip, 0, 0},
                      RecordCase{"PU 0,0; SP;", RecordKind::kPenUp, 0, 0},     // the trailer
                      RecordCase{"PU 7,8; SP;", RecordKind::kPenUp, 7, 0},     // second field not a number
                      RecordCase{"PD", RecordKind::kPenDown, 0, 0},            // nothing after letters
                      RecordCase{"PD 77;", RecordKind::kPenDown, 0, 77},       // no comma: all is second
                      RecordCase{"PD 100,", RecordKind::kPenDown, 100, 0},     // comma last
                      RecordCase{"PD ,5;", RecordKind::kPenDown, 0, 5},        // empty first
                      RecordCase{"PD 1,2,3;", RecordKind::kPenDown, 1, 0},     // split at first comma
                      RecordCase{"PD 100 ,45;", RecordKind::kPenDown, 0, 45},  // trailing blank: 0
                      RecordCase{"PD 100,45 ;", RecordKind::kPenDown, 100, 0},
                      RecordCase{"PD 100,  45;", RecordKind::kPenDown, 100, 45},  // leading blanks allowed
                      RecordCase{"PD -300,-7;", RecordKind::kPenDown, -300, -7},
                      RecordCase{"PD +300,+7;", RecordKind::kPenDown, 300, 7},
                      RecordCase{"PD 32767,-32768;", RecordKind::kPenDown, 32767, -32768},
                      RecordCase{"PD 32768,-32769;", RecordKind::kPenDown, 0, 0},  // outside 16 bits
                      RecordCase{"PD 99999999999999999999,1;", RecordKind::kPenDown, 0, 1},
                      RecordCase{"PD 1.5,2;", RecordKind::kPenDown, 0, 2},
                      RecordCase{"PD 1,2x;", RecordKind::kPenDown, 1, 0},
                      RecordCase{"PD 0x10,$10;", RecordKind::kPenDown, 0, 0},
                      RecordCase{"PD 100,45;\r", RecordKind::kPenDown, 100, 0},  // a stray CR is the last char
                      RecordCase{std::string("PD 5\0,6;", 8), RecordKind::kPenDown, 0, 6}));

struct DotCase {
    int v;
    int dots;
};

void PrintTo(const DotCase& c, std::ostream* os) { *os << c.v << " units to " << c.dots << " dots"; }

class DotMapping : public ::testing::TestWithParam<DotCase> {};

TEST_P(DotMapping, RoundsFileUnitsOverFiveFiftySix) {
    EXPECT_EQ(tav::dotPosition(static_cast<int16_t>(GetParam().v)), GetParam().dots) << GetParam().v;
}

INSTANTIATE_TEST_SUITE_P(Values, DotMapping,
                         ::testing::Values(DotCase{0, 0}, DotCase{2, 0},  // 0.36
                                           DotCase{3, 1},                 // 0.54: just past the half (2.78)
                                           DotCase{-2, 0},
                                           DotCase{-3, -1},   // halves away from zero on both sides
                                           DotCase{278, 50},  // exactly 50.0
                                           DotCase{5, 1}, DotCase{6, 1}, DotCase{8, 1}, DotCase{9, 2},
                                           DotCase{556, 100}, DotCase{-556, -100}, DotCase{128, 23},
                                           DotCase{133, 24}, DotCase{1996, 359}, DotCase{2002, 360},
                                           DotCase{7991, 1437},  // 8-inch width from the editor
                                           DotCase{8004, 1440},  // first column past the paper
                                           DotCase{19999, 3597}, DotCase{32767, 5893}, DotCase{-32768, -5894}));

// Every v compared with the decimal quotient worked out on the digits: 100 v / 556 with the
// remainder deciding the rounding, no division that could be inexact.
TEST(DotMapping, MatchesDecimalQuotientOverWholeRange) {
    for (int v = -32768; v <= 32767; ++v) {
        const long a = v < 0 ? -static_cast<long>(v) : v;
        const long q = (100 * a) / 556;
        const long rem = (100 * a) % 556;
        const long rounded = 2 * rem >= 556 ? q + 1 : q;
        const long want = v < 0 ? -rounded : rounded;
        ASSERT_EQ(tav::dotPosition(static_cast<int16_t>(v)), want) << v;
    }
}

}  // namespace
