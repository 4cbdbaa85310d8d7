// The Drawing's byte layout and its store operations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/core/drawing.h"

namespace {

using zx::Drawing;

// Label slots' textStart values 1..count + 1 and the pool's characters in use.
std::vector<int> textStarts(const Drawing& d) {
    // The loop runs one slot past the last label, because the slot after it holds the next free
    // pool index as its textStart. Labels "AB" and "CDE" therefore give three values, 1, 3 and 6,
    // and each label's length is the difference between neighbours.
    std::vector<int> v;
    for (int i = 1; i <= d.labelCount() + 1; ++i) v.push_back(d.label(i).textStart);
    return v;
}

// Reads the pool by its 1-based index without consulting any label, so a test can check where the
// characters really lie apart from what labelText() makes of the slots.
std::string poolPrefix(const Drawing& d, int n) {
    std::string s;
    for (int j = 1; j <= n; ++j) s.push_back(static_cast<char>(d.poolChar(j)));
    return s;
}

std::vector<std::string> texts(const Drawing& d) {
    std::vector<std::string> v;
    for (int i = 1; i <= d.labelCount(); ++i) v.push_back(d.labelText(i));
    return v;
}

// A drawing whose bytes are all set to a pattern first, standing for old data in the slots.
Drawing patterned() {
    Drawing d;
    // The multiplier is odd, so the pattern repeats only after 256 bytes and a record copied to a
    // neighbouring slot changes the bytes there. Byte 0 is 3, byte 1 is 10, and byte 37 wraps
    // round to 6.
    for (size_t k = 0; k < d.image.size(); ++k) d.image[k] = static_cast<uint8_t>(k * 7 + 3);
    // The pattern has also filled the counts, so clear() must come after it to make an empty
    // drawing with old bytes in its slots.
    d.clear();
    return d;
}

TEST(DrawingStore, EmptyImageLayout) {
    Drawing d;
    // The size is the sum of the tables: 1000 lines of 10 bytes, 500 symbols of 10, 501 label
    // slots of 8, 3000 pool characters and three counts of 2 bytes, or 10000 + 5000 + 4008 + 3000
    // + 6.
    EXPECT_EQ(d.image.size(), 22014u);
    EXPECT_EQ(d.lineCount(), 0);
    EXPECT_EQ(d.symbolCount(), 0);
    EXPECT_EQ(d.labelCount(), 0);
    // Label slot 1 begins at 15000 and textStart is its fourth 16-bit field, hence offset 15006.
    // With no labels it is the next free index, 1.
    EXPECT_EQ(d.word(15006), 1);
    EXPECT_EQ(d.nextFreeIndex(), 1);
    EXPECT_TRUE(d.isSound());

    // clear() over old contents touches only the counts and slot 1's textStart.
    Drawing p = patterned();
    // The image in p has already been cleared, so clearing q again after changing two counts must
    // bring back exactly the same bytes.
    Drawing q;
    q.image = p.image;
    q.setLineCount(7);
    q.setLabelCount(3);
    q.clear();
    EXPECT_EQ(q.image, p.image);
}

TEST(DrawingStore, RecordsLieAtTheirOffsetsLittleEndian) {
    Drawing d;
    // The values have differing low and high bytes, or a negative sign, so that a swapped byte
    // order or a wrong field width shows: 0x0102 is stored as 02 01, and -2 as fe ff.
    d.setLine(2, {0x0102, -2, 3, 4, 2});
    d.setSymbol(3, {10, 20, 0x0a0b, 1, 15});
    // Slot 501 can be written although a drawing holds at most 500 labels. It is the place for the
    // next free index when the label table is full.
    d.setLabel(501, {-1, 5, 2, 0x1234});
    d.setPoolChar(3000, 'Z');
    d.setLineCount(0x0203);

    struct Case {
        int offset;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {10, {0x02, 0x01, 0xfe, 0xff, 3, 0, 4, 0, 2, 0}},         // line 2
        {10020, {10, 0, 20, 0, 0x0b, 0x0a, 1, 0, 15, 0}},         // symbol 3
        {15000 + 500 * 8, {0xff, 0xff, 5, 0, 2, 0, 0x34, 0x12}},  // label 501
        {22007, {'Z'}},                                           // pool character 3000
        {22008, {0x03, 0x02}},                                    // line count
    };
    for (const Case& c : cases)
        for (size_t k = 0; k < c.bytes.size(); ++k)
            EXPECT_EQ(d.image[c.offset + k], c.bytes[k]) << "offset " << c.offset + k;

    // Reading back must restore the sign as well: the bytes fe ff have to come out as -2, not
    // 65534.
    const zx::DrawingLine l = d.line(2);
    EXPECT_EQ(l.x1, 0x0102);
    EXPECT_EQ(l.y1, -2);
    EXPECT_EQ(l.orientation, 2);
    EXPECT_EQ(d.symbol(3).symbol, 0x0a0b);
    EXPECT_EQ(d.label(501).textStart, 0x1234);
}

TEST(DrawingStore, RecordNumbersOutsideTheTablesAreHarmless) {
    Drawing d = patterned();
    const auto before = d.image;
    // A wrong number need not fall outside the image. Symbol 0 would land at 9990, in the last
    // line's record, and label 502 at 19008, on the first pool characters, so each table has to
    // check its own range.
    for (int i : {0, -1, 1001, 32767}) d.setLine(i, {1, 2, 3, 4, 1});
    for (int i : {0, 501, -5}) d.setSymbol(i, {1, 2, 3, 0, 10});
    for (int i : {0, 502, -32768}) d.setLabel(i, {1, 2, 3, 4});
    EXPECT_EQ(d.image, before);

    // Reads give the record types' defaults.
    EXPECT_EQ(d.line(1001).x1, 0);
    EXPECT_EQ(d.line(0).orientation, 0);
    EXPECT_EQ(d.symbol(501).scale, 10);
    EXPECT_EQ(d.label(502).textStart, 1);
    EXPECT_EQ(d.label(0).scale, 1);
}

TEST(DrawingStore, LabelsShareThePool) {
    Drawing d;
    d.appendLabel(10, 20, 2, "AB");
    d.appendLabel(30, 40, 1, "CDE");
    EXPECT_EQ(d.labelCount(), 2);
    // Each label starts at the free index the one before it left: 1, then 1 + 2 = 3, and finally 3
    // + 3 = 6 for the next free index.
    EXPECT_EQ(textStarts(d), (std::vector<int>{1, 3, 6}));
    EXPECT_EQ(poolPrefix(d, 5), "ABCDE");
    EXPECT_EQ(texts(d), (std::vector<std::string>{"AB", "CDE"}));
    EXPECT_EQ(d.nextFreeIndex(), 6);
    EXPECT_EQ(d.label(1).x, 10);
    EXPECT_EQ(d.label(1).scale, 2);
    EXPECT_EQ(d.label(2).y, 40);

    // Taking out "AB" moves the rest of the pool down by two characters, so the later textStart
    // values must drop by two as well: 3 becomes 1 and 6 becomes 4.
    d.removeLabel(1);
    EXPECT_EQ(d.labelCount(), 1);
    EXPECT_EQ(textStarts(d), (std::vector<int>{1, 4}));
    EXPECT_EQ(poolPrefix(d, 3), "CDE");
    EXPECT_EQ(texts(d), (std::vector<std::string>{"CDE"}));
    EXPECT_EQ(d.label(1).x, 30);
    EXPECT_EQ(d.label(1).y, 40);
    EXPECT_EQ(d.label(1).scale, 1);
    EXPECT_TRUE(d.isSound());
}

TEST(DrawingStore, RemovingALabelClosesTheGap) {
    struct Case {
        int remove;
        std::vector<std::string> texts;
        std::vector<int> starts;
        std::string pool;
    };
    // Three labels of 2, 3 and 1 characters: textStart 1, 3, 6, next free index 7.
    const Case cases[] = {
        {1, {"CDE", "F"}, {1, 4, 5}, "CDEF"},
        {2, {"AB", "F"}, {1, 3, 4}, "ABF"},
        {3, {"AB", "CDE"}, {1, 3, 6}, "ABCDE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("removing label " + std::to_string(c.remove));
        Drawing d;
        d.appendLabel(1, 1, 1, "AB");
        d.appendLabel(2, 2, 2, "CDE");
        d.appendLabel(3, 3, 3, "F");
        ASSERT_EQ(textStarts(d), (std::vector<int>{1, 3, 6, 7}));
        d.removeLabel(c.remove);
        EXPECT_EQ(texts(d), c.texts);
        EXPECT_EQ(textStarts(d), c.starts);
        EXPECT_EQ(poolPrefix(d, static_cast<int>(c.pool.size())), c.pool);
        // The survivors keep their own places and sizes.
        for (int i = 1; i <= d.labelCount(); ++i) {
            // Label n was appended with x and scale both equal to n, so these fields tell which
            // label a survivor used to be. After removing label 2, the new label 2 must carry 3.
            const int was = i < c.remove ? i : i + 1;
            EXPECT_EQ(d.label(i).x, was);
            EXPECT_EQ(d.label(i).scale, was);
        }
    }
}

TEST(DrawingStore, RemovingTheLastLabelMovesNothing) {
    Drawing d = patterned();
    d.appendLabel(1, 1, 1, "AB");
    d.appendLabel(2, 2, 2, "CDE");
    const auto before = d.image;
    d.removeLabel(2);
    EXPECT_EQ(d.nextFreeIndex(), 3);
    // Only the count changed: label 2's own textStart became the next free index.
    auto after = d.image;
    // Only the low byte needs putting back, since the count went from 2 to 1 and its high byte is
    // 0 both times. Equality then also proves that "CDE" is still in the pool and slot 3 still
    // holds 6.
    after[Drawing::kLabelCountAt] = before[Drawing::kLabelCountAt];
    EXPECT_EQ(after, before);
}

TEST(DrawingStore, RemovingLinesAndSymbolsKeepsTheOrder) {
    Drawing d = patterned();
    d.appendLine(1, 1, 9, 1);
    d.appendLine(2, 2, 2, 9);
    d.appendLine(3, 3, 8, 8);
    d.appendSymbol(1, 1, 4, 0, 10);
    d.appendSymbol(2, 2, 5, 1, 20);
    d.appendSymbol(3, 3, 6, 2, 30);
    const auto before = d.image;

    // The third record slides into slot 2 and the count drops. Slot 3 keeps its old copy, which is
    // why the comparison below can start at byte 20, right after two 10-byte records.
    d.removeLine(2);
    d.removeSymbol(2);
    ASSERT_EQ(d.lineCount(), 2);
    EXPECT_EQ(d.line(1).x1, 1);
    EXPECT_EQ(d.line(2).x1, 3);
    EXPECT_EQ(d.line(2).orientation, 0);
    ASSERT_EQ(d.symbolCount(), 2);
    EXPECT_EQ(d.symbol(1).symbol, 4);
    EXPECT_EQ(d.symbol(2).symbol, 6);
    EXPECT_EQ(d.symbol(2).scale, 30);

    // Slot 3 onwards of both tables (beyond the new counts) is left as it was.
    for (int k = 20; k < Drawing::kSymbolTable; ++k) EXPECT_EQ(d.image[k], before[k]) << k;
    for (int k = Drawing::kSymbolTable + 20; k < Drawing::kLabelTable; ++k)
        EXPECT_EQ(d.image[k], before[k]) << k;

    // Numbers outside 1..count change nothing.
    const auto now = d.image;
    // Number 3 is the telling one: its slot still holds a record from before the removal, but it
    // lies just past the count of 2. There are no labels here, so for removeLabel() none of these
    // numbers is valid.
    for (int i : {0, 3, -1, 1000}) {
        d.removeLine(i);
        d.removeSymbol(i);
        d.removeLabel(i);
    }
    EXPECT_EQ(d.image, now);
}

TEST(DrawingStore, AppendLineWorksOutTheOrientation) {
    struct Case {
        // The y values are compared before the x values, so a point such as 5,5 to 5,5, which
        // meets both tests, gets code 1.
        int16_t x1, y1, x2, y2;
        int16_t orientation;
    };
    const Case cases[] = {
        {10, 40, 60, 40, 1},  // horizontal
        {10, 40, 10, 90, 2},  // vertical
        {10, 40, 60, 90, 0},  // oblique
        {60, 90, 10, 40, 0}, {999, 0, 0, 0, 1},
        {0, 999, 0, 0, 2},   {5, 5, 5, 5, 1},  // a single point: never oblique, whose test divides by x2 - x1
    };
    Drawing d;
    for (const Case& c : cases) {
        d.appendLine(c.x1, c.y1, c.x2, c.y2);
        // All cases go into one drawing, so the line just appended is the one at lineCount().
        const zx::DrawingLine l = d.line(d.lineCount());
        EXPECT_EQ(l.orientation, c.orientation) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(l.x1, c.x1);
        EXPECT_EQ(l.y1, c.y1);
        EXPECT_EQ(l.x2, c.x2);
        EXPECT_EQ(l.y2, c.y2);
    }
    EXPECT_EQ(d.lineCount(), static_cast<int>(std::size(cases)));
}

TEST(DrawingStore, AppendSymbolFillsTheNewLastPlacement) {
    Drawing d;
    // The five values all differ, so two fields stored in each other's place would be noticed. The
    // second append checks that the first placement is left alone.
    d.appendSymbol(100, 200, 7, 3, 25);
    d.appendSymbol(1, 2, 8, 1, 5);
    ASSERT_EQ(d.symbolCount(), 2);
    const zx::SymbolPlacement s = d.symbol(1);
    EXPECT_EQ(s.x, 100);
    EXPECT_EQ(s.y, 200);
    EXPECT_EQ(s.symbol, 7);
    EXPECT_EQ(s.orientation, 3);
    EXPECT_EQ(s.scale, 25);
    EXPECT_EQ(d.symbol(2).symbol, 8);
}

TEST(DrawingStore, AddingToFullTablesChangesNothing) {
    Drawing d;
    // Setting the counts directly fills the tables without a thousand appends; the records
    // themselves do not matter here.
    d.setLineCount(1000);
    d.setSymbolCount(500);
    d.setLabelCount(500);
    zx::Label sentinel = d.label(501);
    // 3001 as the next free index means that all 3000 pool characters are taken, so the label is
    // refused for lack of both a slot and room.
    sentinel.textStart = 3001;
    d.setLabel(501, sentinel);
    const auto full = d.image;
    d.appendLine(1, 1, 2, 2);
    d.appendSymbol(1, 1, 1, 0, 10);
    d.appendLabel(1, 1, 1, "A");
    EXPECT_EQ(d.image, full);

    // A text that would run past the pool's end is refused whole; one that just fits is kept.
    Drawing p;
    // This leaves 2991 as the next free index. Eleven more characters would need 2991 to 3001, one
    // too many, while ten end exactly at 3000.
    p.appendLabel(0, 0, 1, std::string(2990, 'x'));
    const auto before = p.image;
    p.appendLabel(0, 0, 1, std::string(11, 'y'));
    EXPECT_EQ(p.image, before);
    p.appendLabel(0, 0, 1, std::string(10, 'y'));
    EXPECT_EQ(p.labelCount(), 2);
    EXPECT_EQ(p.nextFreeIndex(), 3001);
    EXPECT_EQ(p.labelText(2), std::string(10, 'y'));
    EXPECT_TRUE(p.isSound());
}

TEST(DrawingStore, SoundnessOfAnImage) {
    using Edit = std::function<void(Drawing&)>;
    // Makes an edit that changes one slot's textStart and keeps its other fields. The inner lambda
    // copies slot and v, because it runs after this call has returned.
    auto setStart = [](int slot, int16_t v) {
        return [slot, v](Drawing& d) {
            zx::Label l = d.label(slot);
            l.textStart = v;
            d.setLabel(slot, l);
        };
    };
    struct Case {
        const char* what;
        Edit edit;
        bool sound;
    };
    // In a sound image the counts fit their tables, slot 1 starts at 1, and textStart rises
    // strictly up to the slot after the last label. That last value may be 3001, one past the
    // pool, but not 3002; two equal starts, meaning an empty label, are refused.
    const Case cases[] = {
        {"empty", [](Drawing&) {}, true},
        {"two labels", [](Drawing& d) { d.appendLabel(1, 1, 1, "AB"), d.appendLabel(1, 1, 1, "C"); }, true},
        {"full tables", [](Drawing& d) { d.setLineCount(1000), d.setSymbolCount(500); }, true},
        {"negative line count", [](Drawing& d) { d.setLineCount(-1); }, false},
        {"negative symbol count", [](Drawing& d) { d.setSymbolCount(-1); }, false},
        {"negative label count", [](Drawing& d) { d.setLabelCount(-1); }, false},
        {"line count beyond the table", [](Drawing& d) { d.setLineCount(1001); }, false},
        {"symbol count beyond the table", [](Drawing& d) { d.setSymbolCount(501); }, false},
        {"label count beyond the table", [](Drawing& d) { d.setLabelCount(501); }, false},
        {"first textStart not 1", setStart(1, 2), false},
        {"textStart not rising",
         [&](Drawing& d) { d.appendLabel(1, 1, 1, "AB"), d.appendLabel(1, 1, 1, "C"), setStart(2, 1)(d); },
         false},
        {"textStart falling",
         [&](Drawing& d) { d.appendLabel(1, 1, 1, "AB"), d.appendLabel(1, 1, 1, "C"), setStart(3, 2)(d); },
         false},
        {"sentinel at the pool's end", [&](Drawing& d) { d.setLabelCount(1), setStart(2, 3001)(d); }, true},
        {"sentinel beyond the pool", [&](Drawing& d) { d.setLabelCount(1), setStart(2, 3002)(d); }, false},
        {"sentinel negative", [&](Drawing& d) { d.setLabelCount(1), setStart(2, -5)(d); }, false},
    };
    for (const Case& c : cases) {
        Drawing d;
        c.edit(d);
        EXPECT_EQ(d.isSound(), c.sound) << c.what;
    }
}

TEST(DrawingStore, DamagedLabelTablesNeverReachOutsideThePool) {
    // Label texts are read only up to the pool's end, whatever the slots claim.
    Drawing d;
    // Label 1 would run from 2995 back to -101, and label 2 from -100 to 31999, since a text ends
    // just before the next slot's textStart.
    d.setLabelCount(2);
    d.setLabel(1, {0, 0, 1, 2995});
    d.setLabel(2, {0, 0, 1, -100});
    d.setLabel(3, {0, 0, 1, 32000});
    for (int j = 2995; j <= 3000; ++j) d.setPoolChar(j, 'q');
    EXPECT_EQ(d.labelText(1), "");  // its end lies before its start
    // The range is clipped to 1 to 3000, so the whole pool comes back. Index 2994 in the string is
    // pool character 2995, the first 'q'.
    EXPECT_EQ(d.labelText(2), std::string(3000, '\0').replace(2994, 6, "qqqqqq"));
    EXPECT_EQ(d.labelText(3), "");  // beyond the count

    // Removing labels and appending to such an image stays inside the block.
    d.removeLabel(1);
    d.removeLabel(1);
    EXPECT_EQ(d.labelCount(), 0);
    d.appendLabel(1, 1, 1, "ABC");
    EXPECT_EQ(d.labelText(1), "ABC");
    d.setLabelCount(500);
    d.removeLabel(250);
    EXPECT_EQ(d.labelCount(), 499);
    // Now the count itself claims far more labels than there are slots, so being within the count
    // is not enough: 32767 and 600 both pass that test and still have no record.
    d.setLabelCount(32767);
    EXPECT_EQ(d.labelText(32767), "");
    d.removeLabel(600);  // beyond the table: nothing moves
    EXPECT_EQ(d.labelCount(), 32767);
}

}  // namespace
