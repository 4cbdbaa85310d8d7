// The .SYM record, reading a library file, the sorted index and lookup, and the editor's
// library load and record write.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/core/input.h"
#include "editor/core/library.h"
#include "editor/core/status.h"
#include "editor/symbols/symbols.h"
#include "harness.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;
using zx::SymbolDef;
using zx::SymbolLibrary;
using Record = std::array<uint8_t, 271>;

using zxtest::EnvVar;
using zxtest::readBytes;
using zxtest::TempDir;
using zxtest::writeBytes;

// A record built byte by byte, independent of the encoder under test.
Record rawRecord(const std::string& name, const std::string& desc, int16_t lineCount,
                 const std::vector<std::array<int16_t, 4>>& lines = {}) {
    Record r{};
    // The length byte takes the full size while at most two characters are copied, so callers must
    // pass short names to get a consistent record. Bytes not written stay zero from the
    // initialiser.
    r[0] = static_cast<uint8_t>(name.size());
    for (size_t k = 0; k < name.size() && k < 2; ++k) r[1 + k] = static_cast<uint8_t>(name[k]);
    r[3] = static_cast<uint8_t>(desc.size());
    for (size_t k = 0; k < desc.size() && k < 25; ++k) r[4 + k] = static_cast<uint8_t>(desc[k]);
    // Low byte first. The cast to unsigned comes before the shift so that negative counts split
    // cleanly: -3 becomes 0xfffd and is stored as fd ff.
    r[29] = static_cast<uint8_t>(static_cast<uint16_t>(lineCount) & 0xff);
    r[30] = static_cast<uint8_t>(static_cast<uint16_t>(lineCount) >> 8);
    for (size_t e = 0; e < lines.size(); ++e)
        for (int v = 0; v < 4; ++v) {
            const uint16_t u = static_cast<uint16_t>(lines[e][v]);
            // Entry e starts at byte 31 + 8 * e. The thirtieth entry's last value lands on bytes
            // 269 and 270, the end of the array, so lines must not hold more than 30 entries.
            r[31 + 8 * e + 2 * v] = static_cast<uint8_t>(u & 0xff);
            r[32 + 8 * e + 2 * v] = static_cast<uint8_t>(u >> 8);
        }
    return r;
}

// A library file of records named by the given names (empty: a free slot), descriptions
// "record k".
std::vector<uint8_t> libraryImage(const std::vector<std::string>& names) {
    std::vector<uint8_t> bytes;
    for (size_t k = 0; k < names.size(); ++k) {
        // The first line's x1 carries the record's position, counted from 1, so a test can tell
        // which record ended up in a slot.
        const Record r = rawRecord(names[k], "record " + std::to_string(k + 1), 1,
                                   {{static_cast<int16_t>(k + 1), 0, 0, 0}});
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    return bytes;
}

// Distinct two-letter names in ascending order: k = 0 gives AA, 27 gives BB, 99 gives DV. They
// stay within the letters up to n = 676, and ZZ would be the last of those, so the shorter lists
// here never contain it.
std::vector<std::string> numberedNames(int n) {
    std::vector<std::string> names;
    for (int k = 0; k < n; ++k)
        names.push_back({static_cast<char>('A' + k / 26), static_cast<char>('A' + k % 26)});
    return names;
}

// Builds a library in memory without a file. Slots count from 1, so the first name goes to
// slots[1] and slot 0 is left alone; names must not number more than kSlots.
SymbolLibrary libraryOf(const std::vector<std::string>& names) {
    SymbolLibrary lib;
    for (size_t k = 0; k < names.size(); ++k) lib.slots[k + 1].name = names[k];
    // The count has to be set before sorting, because the sort covers slots 1..count.
    lib.count = static_cast<int16_t>(names.size());
    zx::sortSymbolIndex(lib);
    return lib;
}

// The slot numbers in sorted order. Position 0 of the index is skipped, as the index counts from 1
// like the slots.
std::vector<int> sortedSlots(const SymbolLibrary& lib) {
    return std::vector<int>(lib.sortedIndex.begin() + 1, lib.sortedIndex.begin() + 1 + lib.count);
}

// Compares slot 0, the slots past count and the line entries past lineCount as well, so that a
// failed read which had overwritten just an unused part would still be noticed.
bool sameLibrary(const SymbolLibrary& a, const SymbolLibrary& b) {
    if (a.count != b.count || a.sortedIndex != b.sortedIndex || a.libraryName != b.libraryName ||
        a.filePath != b.filePath)
        return false;
    for (int k = 0; k <= SymbolLibrary::kSlots; ++k) {
        const SymbolDef& x = a.slots[k];
        const SymbolDef& y = b.slots[k];
        if (x.name != y.name || x.description != y.description || x.lineCount != y.lineCount) return false;
        for (int e = 0; e < 30; ++e)
            if (x.lines[e].x1 != y.lines[e].x1 || x.lines[e].y1 != y.lines[e].y1 ||
                x.lines[e].x2 != y.lines[e].x2 || x.lines[e].y2 != y.lines[e].y2)
                return false;
    }
    return true;
}

// ------------------------------------------------------------------------ records

TEST(SymbolRecord, DecodesTheLayout) {
    std::vector<std::array<int16_t, 4>> lines(30);
    lines[0] = {-20, 0, -12, 0};
    // Values that need both bytes and the sign: 300 is stored as 2c 01 and -32768 as 00 80, so
    // swapped bytes or a lost sign would show.
    lines[1] = {1, -2, 300, -32768};
    lines[29] = {7, 8, 9, 10};  // beyond lineCount: still read into the slot
    const Record r = rawRecord("R1", "Resistor, 1/4 W", 2, lines);
    SymbolDef d;
    zx::decodeSymbolRecord(r.data(), d);
    EXPECT_EQ(d.name, "R1");
    EXPECT_EQ(d.description, "Resistor, 1/4 W");
    EXPECT_EQ(d.lineCount, 2);
    EXPECT_EQ(d.lines[0].x1, -20);
    EXPECT_EQ(d.lines[0].x2, -12);
    EXPECT_EQ(d.lines[1].y1, -2);
    EXPECT_EQ(d.lines[1].x2, 300);
    EXPECT_EQ(d.lines[1].y2, -32768);
    EXPECT_EQ(d.lines[29].x1, 7);
    EXPECT_EQ(d.lines[29].y2, 10);
}

TEST(SymbolRecord, DamagedFieldsAreCutToTheirLimits) {
    struct Case {
        uint8_t nameLength, descriptionLength;
        int16_t lineCount;
        std::string name, description;
        int16_t lines;
    };
    const Case cases[] = {
        {7, 200, 99, "AB", "abcdefghijklmnopqrstuvwxy", 30},
        {2, 25, 30, "AB", "abcdefghijklmnopqrstuvwxy", 30},
        {1, 3, 31, "A", "abc", 30},
        {0, 0, -3, "", "", 0},
        {255, 26, -32768, "AB", "abcdefghijklmnopqrstuvwxy", 0},
    };
    for (const Case& c : cases) {
        // The record is built with full texts and its length bytes are then overwritten, so the
        // decoder meets lengths that disagree with the text. A name length of 7 must give the two
        // characters AB, and a length of 1 must give A although B follows it.
        Record r = rawRecord("AB", "abcdefghijklmnopqrstuvwxy", c.lineCount);
        r[0] = c.nameLength;
        r[3] = c.descriptionLength;
        SymbolDef d;
        zx::decodeSymbolRecord(r.data(), d);
        // The cast makes the message show a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(d.name, c.name) << int(c.nameLength);
        EXPECT_EQ(d.description, c.description) << int(c.descriptionLength);
        EXPECT_EQ(d.lineCount, c.lines) << c.lineCount;
    }
}

TEST(SymbolRecord, EncodesEveryLineEntryAndZeroPastTheTexts) {
    SymbolDef d;
    d.name = "GN";
    d.description = "Ground";
    d.lineCount = 2;
    d.lines[0] = {0, 0, 0, -8};
    d.lines[1] = {-8, -8, 8, -8};
    d.lines[2] = {5, 5, 5, 5};  // beyond lineCount: written as the definition holds it
    Record got{};
    // A filler other than zero reveals any byte the encoder leaves unwritten. The expected record
    // has zeros after Ground, in bytes 10 to 28, so the encoder must write those too.
    got.fill(0xee);
    zx::encodeSymbolRecord(d, got.data());
    EXPECT_EQ(got, rawRecord("GN", "Ground", 2, {{0, 0, 0, -8}, {-8, -8, 8, -8}, {5, 5, 5, 5}}));

    // A removed symbol: name empty and lineCount 0, its description and lines kept.
    d.name.clear();
    d.lineCount = 0;
    // The buffer still holds GN from the call before, so this also checks that the bytes of a name
    // that is gone are zeroed, not just its length.
    zx::encodeSymbolRecord(d, got.data());
    EXPECT_EQ(got, rawRecord("", "Ground", 0, {{0, 0, 0, -8}, {-8, -8, 8, -8}, {5, 5, 5, 5}}));

    // Fields longer than the record allows are cut, line counts held to 0..30.
    struct Case {
        std::string name, description;
        int16_t lineCount;
        Record want;
    };
    const std::string longText(40, 'd');
    // Both cases below expect these thirty entries, even the one whose count is held to 0, because
    // the count does not limit which entries are written.
    std::vector<std::array<int16_t, 4>> thirty(30, {1, 2, 3, 4});
    const Case cases[] = {
        {"ABC", longText, 40, rawRecord("AB", longText.substr(0, 25), 30, thirty)},
        {"", "", -1, rawRecord("", "", 0, thirty)},
    };
    for (const Case& c : cases) {
        SymbolDef e;
        e.name = c.name;
        e.description = c.description;
        e.lineCount = c.lineCount;
        e.lines.fill({1, 2, 3, 4});
        Record r{};
        zx::encodeSymbolRecord(e, r.data());
        EXPECT_EQ(r, c.want) << c.name;
        SymbolDef back;
        zx::decodeSymbolRecord(r.data(), back);
        // Byte 0 of the expected record is the name length: 2 for ABC cut to AB, 0 for the empty
        // name.
        EXPECT_EQ(back.name, c.want[0] == 2 ? "AB" : "");
    }
}

// ------------------------------------------------------------------------ reading files

TEST(LibraryFile, CountIsTheWholeRecordsUpToAHundred) {
    struct Case {
        int records;     // in the file
        int extraBytes;  // after them: a part of a record, or one byte short of the last
        int count;
    };
    // One byte short of a record does not count: 0 records and 270 bytes give 0, and 2 records
    // less one byte, 541 bytes, give 1. With 120 records the count stops at 100.
    const Case cases[] = {
        {0, 0, 0}, {0, 270, 0}, {1, 1, 1}, {2, -1, 1}, {3, 0, 3}, {100, 0, 100}, {120, 0, 100},
    };
    TempDir dir;
    const std::vector<std::string> names = numberedNames(120);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + " records and " + std::to_string(c.extraBytes));
        std::vector<uint8_t> bytes = libraryImage(
            std::vector<std::string>(names.begin(), names.begin() + c.records));
        // A negative extraBytes shortens the image, since the unsigned sum wraps back to size - 1;
        // a positive one appends filler bytes.
        bytes.resize(bytes.size() + c.extraBytes, 0x55);
        const std::string path = dir / "lib.sym";
        writeBytes(path, bytes);
        // A library already holding symbols in every slot: all of them are replaced.
        SymbolLibrary lib = libraryOf(numberedNames(100));
        for (auto& s : lib.slots) s.lineCount = 5, s.description = "old", s.lines[29].x1 = 9;
        lib.libraryName = "before";
        lib.filePath = "/before.sym";
        ASSERT_TRUE(zx::readLibraryFile(path, lib));
        EXPECT_EQ(lib.count, c.count);
        // Reading replaces the symbols and the count but leaves the name and path to the caller;
        // loadSymbolLibrary is what sets them.
        EXPECT_EQ(lib.libraryName, "before");
        EXPECT_EQ(lib.filePath, "/before.sym");
        for (int k = 1; k <= 100; ++k) {
            const SymbolDef& s = lib.slots[k];
            if (k <= c.count) {
                EXPECT_EQ(s.name, names[k - 1]);
                EXPECT_EQ(s.description, "record " + std::to_string(k));
                EXPECT_EQ(s.lineCount, 1);
                EXPECT_EQ(s.lines[0].x1, k);
                // This entry was 9 before the read, so a zero shows that entries past lineCount
                // are taken from the file too.
                EXPECT_EQ(s.lines[29].x1, 0);
            } else {
                EXPECT_EQ(s.name, "") << k;
                EXPECT_EQ(s.description, "") << k;
                EXPECT_EQ(s.lineCount, 0) << k;
                EXPECT_EQ(s.lines[29].x1, 0) << k;
            }
        }
        EXPECT_EQ(zx::findSymbol(lib, "ZZ"), 0);
        EXPECT_EQ(zx::findSymbol(lib, ""), 0);  // no free slot among 1..count
        // The names are distinct, so the last one must be found in its own slot. An empty library
        // has no last name, and the index would be -1.
        if (c.count > 0) {
            EXPECT_EQ(zx::findSymbol(lib, names[c.count - 1]), c.count);
        }
        // names[100] belongs to record 101, which the file of 120 does contain, but it lies beyond
        // the hundred slots and must not be found.
        if (c.count == 100) {
            EXPECT_EQ(zx::findSymbol(lib, names[100]), 0);
        }
    }
}

TEST(LibraryFile, ReadsTheDescriptionAndLinesOfEachRecord) {
    TempDir dir;
    const Record r = rawRecord("C1", "Capacitor", 3, {{-4, 0, 4, 0}, {-4, -2, 4, -2}, {0, 0, 0, 8}});
    writeBytes(dir / "cap.sym", std::vector<uint8_t>(r.begin(), r.end()));
    SymbolLibrary lib;
    ASSERT_TRUE(zx::readLibraryFile(dir / "CAP.SYM", lib));  // found without regard to case
    ASSERT_EQ(lib.count, 1);
    EXPECT_EQ(lib.slots[1].name, "C1");
    EXPECT_EQ(lib.slots[1].description, "Capacitor");
    EXPECT_EQ(lib.slots[1].lineCount, 3);
    EXPECT_EQ(lib.slots[1].lines[1].y1, -2);
    EXPECT_EQ(lib.slots[1].lines[2].y2, 8);
    // Nothing here calls the sort, so the index must have been built by the read itself.
    EXPECT_EQ(sortedSlots(lib), (std::vector<int>{1}));
}

TEST(LibraryFile, FailuresLeaveTheLibraryWhole) {
    TempDir dir;
    // Out of order and with a free slot in the middle, so the index is 2, 3, 1 and differs from
    // both an empty index and plain slot order.
    writeBytes(dir / "old.sym", libraryImage({"B1", "", "A1"}));
    SymbolLibrary lib;
    ASSERT_TRUE(zx::readLibraryFile(dir / "old.sym", lib));
    lib.libraryName = "old";
    lib.filePath = dir / "old.sym";
    const SymbolLibrary before = lib;

    fs::create_directory(dir / "adir.sym");
    // A path that does not exist, one that exists but is a directory, and an empty one.
    for (const std::string& path : {dir / "missing.sym", dir / "adir.sym", std::string()}) {
        EXPECT_FALSE(zx::readLibraryFile(path, lib)) << path;
        EXPECT_TRUE(sameLibrary(lib, before)) << path;
    }
}

TEST(LibraryFile, AReadFailurePartWayKeepsTheOldLibrary) {
    // A sysfs attribute claims 4,096 bytes (15 records) but yields only a few: the read
    // fails after the file has been opened and its records counted.
    const std::string path = "/sys/devices/system/cpu/online";
    std::error_code ec;
    // On an error file_size returns the largest value of its type, which passes the size test, so
    // ec must be asked as well. The last condition makes sure that the readable content is less
    // than one record.
    if (fs::file_size(path, ec) < 271 || ec || readBytes(path).size() >= 271)
        GTEST_SKIP() << "no file that is shorter than it claims";
    TempDir dir;
    writeBytes(dir / "old.sym", libraryImage({"B1", "A1"}));
    SymbolLibrary lib;
    ASSERT_TRUE(zx::readLibraryFile(dir / "old.sym", lib));
    const SymbolLibrary before = lib;
    EXPECT_FALSE(zx::readLibraryFile(path, lib));
    EXPECT_TRUE(sameLibrary(lib, before));
}

// ------------------------------------------------------------------------ index and lookup

TEST(SymbolIndex, SortsByNameStably) {
    struct Case {
        std::vector<std::string> names;  // slots 1, 2, ...
        std::vector<int> order;
    };
    // Codes compare as unsigned, so 0x80 sorts after Z. That literal is written in two pieces
    // because a hex escape takes in any hex digits that follow, and the A would become part of it.
    const Case cases[] = {
        {{"B", "", "AB", "A"}, {2, 4, 3, 1}},                    // free, A, AB, B
        {{"R1", "C1", "R1", "", "", "C1"}, {4, 5, 2, 6, 1, 3}},  // equal names keep slot order
        {{"Z9",
          "\x80"
          "A",
          "A0", "09"},
         {4, 3, 1, 2}},  // by code, high codes last
        {{"AA"}, {1}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        const SymbolLibrary lib = libraryOf(c.names);
        EXPECT_EQ(sortedSlots(lib), c.order) << ::testing::PrintToString(c.names);
    }

    // Only slots 1..count take part; the positions beyond are not filled.
    SymbolLibrary lib = libraryOf({"B", "A", "0"});
    // The first sort, with count 3, gave 3, 2, 1 and so left slot 1 at position 3. The second must
    // reset that position to 0 as well as order the two slots that remain.
    lib.count = 2;
    zx::sortSymbolIndex(lib);
    EXPECT_EQ(sortedSlots(lib), (std::vector<int>{2, 1}));
    EXPECT_EQ(lib.sortedIndex[3], 0);
}

TEST(SymbolIndex, FindsTheFirstSlotWithTheName) {
    const SymbolLibrary lib = libraryOf({"AB", "A", "", "R1", "A", "", "AB"});
    struct Case {
        std::string name;
        int slot;
    };
    // The name sought is cut to two characters, so ABU and "AB " both find AB. Otherwise the match
    // is exact: R does not find R1, ab does not find AB, and an empty name finds the first free
    // slot.
    const Case cases[] = {
        {"AB", 1}, {"ABU", 1}, {"A", 2}, {"R1", 4}, {"R1X", 4},
        {"", 3},   {"R", 0},   {"B", 0}, {"ab", 0}, {"AB ", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(zx::findSymbol(lib, c.name), c.slot) << '"' << c.name << '"';

    // Slots beyond count are not searched.
    SymbolLibrary part = libraryOf({"R1", "C1", "", "Q1"});
    // The index is not sorted again and the names are still in slots 3 and 4, so the lookup must
    // keep to count by itself.
    part.count = 2;
    EXPECT_EQ(zx::findSymbol(part, "Q1"), 0);
    EXPECT_EQ(zx::findSymbol(part, ""), 0);
    EXPECT_EQ(zx::findSymbol(part, "C1"), 2);
}

// ------------------------------------------------------------------------ editor operations

class LibraryOps : public ::testing::Test {
protected:
    // The editor after start-up, on the headless platform, with keys for any waits.
    LibraryOps() : run("x") {}
    // Done here and not in the constructor because ASSERT_EQ returns from its function, which a
    // constructor does not allow; a failure here also keeps the test body from running. The main
    // loop is not started, so the script's key x stays unread until something asks for a key.
    void SetUp() override { ASSERT_EQ(zx::startUp(*run.ed, {}), 0); }

    zx::Editor& ed() { return *run.ed; }
    // The StatusLine from column 21 on.
    std::string statusFrom21() const {
        const std::string s = run.status();
        // Columns count from 1, so column 21 is index 20. The length test is needed because substr
        // throws when the start lies past the end.
        return s.size() > 20 ? s.substr(20) : std::string();
    }

    // The order of these members matters: they are constructed from the top down, so the directory
    // exists and the variable is set before the editor is created, and the editor is destroyed
    // before either goes.
    TempDir dir;
    EnvVar userData{"XDG_DATA_HOME", (dir / "userdata").c_str()};  // keeps the user's own files out
    zxtest::HeadlessRun run;
};

TEST_F(LibraryOps, LoadFindsTheFileWithoutRegardToCase) {
    writeBytes(dir / "MyLib.SYM", libraryImage({"Q2", "Q1"}));
    const std::string name = dir / "mylib";
    zx::loadSymbolLibrary(ed(), name);
    EXPECT_FALSE(ed().escFlag);
    EXPECT_EQ(ed().library.count, 2);
    EXPECT_EQ(sortedSlots(ed().library), (std::vector<int>{2, 1}));
    // The library and the settings keep the name as it was asked for, while filePath takes the
    // file actually found, with its own case and extension.
    EXPECT_EQ(ed().library.libraryName, name);
    EXPECT_EQ(ed().settings.libraryName, name);
    EXPECT_EQ(ed().library.filePath, dir / "MyLib.SYM");
}

TEST_F(LibraryOps, AFailedLoadChangesNothing) {
    writeBytes(dir / "good.sym", libraryImage({"G1"}));
    zx::loadSymbolLibrary(ed(), dir / "good");
    ASSERT_FALSE(ed().escFlag);
    const SymbolLibrary before = ed().library;
    // The name dir does lead to an existing entry, so this failure comes from reading it and not
    // from finding it.
    fs::create_directory(dir / "dir.sym");
    for (const std::string& name : {dir / "nothere", dir / "dir"}) {
        zx::loadSymbolLibrary(ed(), name);
        EXPECT_TRUE(ed().escFlag) << name;
        EXPECT_TRUE(sameLibrary(ed().library, before)) << name;
        // sameLibrary does not look at the settings, so their copy of the name is checked
        // separately.
        EXPECT_EQ(ed().settings.libraryName, dir / "good");
    }
    // A later success clears the flag again.
    zx::loadSymbolLibrary(ed(), dir / "good");
    EXPECT_FALSE(ed().escFlag);
}

TEST_F(LibraryOps, WritesRecordsInPlaceAndAppends) {
    writeBytes(dir / "edit.sym", libraryImage({"A1", "A2", "A3"}));
    zx::loadSymbolLibrary(ed(), dir / "edit");
    ASSERT_FALSE(ed().escFlag);
    const std::vector<uint8_t> original = readBytes(dir / "edit.sym");

    SymbolDef def;
    def.name = "N1";
    def.description = "New one";
    def.lineCount = 1;
    def.lines[0] = {1, 2, 3, 4};
    Record want{};
    zx::encodeSymbolRecord(def, want.data());

    struct Case {
        int slot, countAfter;
    };
    // The cases build on each other: slot 2 is replaced, slot 4 is count + 1 and so appends, and
    // slot 1 is then replaced in a file that has four records.
    for (const Case& c : {Case{2, 3}, Case{4, 4}, Case{1, 4}}) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        zx::writeStatusAt(ed(), 21, "EDSYM");
        zx::writeSymbolRecord(ed(), c.slot, def);
        EXPECT_FALSE(ed().escFlag);
        EXPECT_EQ(ed().library.count, c.countAfter);
        // The wait message goes after the text already on the line and is still there when the
        // write returns.
        EXPECT_EQ(statusFrom21(), "EDSYM   Wait ...");
        const std::vector<uint8_t> now = readBytes(dir / "edit.sym");
        ASSERT_EQ(now.size(), 271u * c.countAfter);
        // Slot numbers count from 1 and the file has no header, so slot 4 starts at byte 813.
        EXPECT_TRUE(std::equal(want.begin(), want.end(), now.begin() + 271 * (c.slot - 1)));
        // Removes the message, so that the next case cannot pass on text left by this one.
        zx::clearStatusFrom(ed(), 21);
    }
    EXPECT_EQ(zx::readKey(ed()), 'x');  // no key was waited for
    // Record 3 was never written; the slot in memory is the caller's business.
    const std::vector<uint8_t> now = readBytes(dir / "edit.sym");
    // Byte 542 is 2 * 271, the start of record 3. The range ends with the original file, so the
    // appended fourth record is left out of the comparison.
    EXPECT_TRUE(std::equal(original.begin() + 542, original.end(), now.begin() + 542));
    // Record 2 in the file is now N1, but writing does not update the slot: a caller that wants
    // both to agree must store the definition itself.
    EXPECT_EQ(ed().library.slots[2].name, "A2");
}

TEST_F(LibraryOps, AHundredRecordsStayAHundred) {
    writeBytes(dir / "big.sym", libraryImage(numberedNames(120)));
    zx::loadSymbolLibrary(ed(), dir / "big");
    ASSERT_EQ(ed().library.count, 100);
    SymbolDef def;
    def.name = "ZZ";
    // The file holds more records than the library can, so the write must change one record in
    // place and must not cut the file to the count.
    zx::writeSymbolRecord(ed(), 50, def);
    EXPECT_FALSE(ed().escFlag);
    EXPECT_EQ(ed().library.count, 100);
    const std::vector<uint8_t> now = readBytes(dir / "big.sym");
    ASSERT_EQ(now.size(), 271u * 120);
    // Record 50 starts at 271 * 49; the extra 1 steps over the length byte to the first character
    // of the name.
    EXPECT_EQ(now[271 * 49 + 1], 'Z');
    const std::vector<uint8_t> orig = libraryImage(numberedNames(120));
    EXPECT_TRUE(std::equal(orig.begin() + 271 * 100, orig.end(), now.begin() + 271 * 100));
}

// Each failure shows the message and waits for a key (the script's one key), leaving the
// file and the library as they were.
class LibraryWriteFailure : public LibraryOps {};

TEST_F(LibraryWriteFailure, BadSlotsAndMissingFilesAreReported) {
    writeBytes(dir / "fail.sym", libraryImage({"A1", "A2"}));
    zx::loadSymbolLibrary(ed(), dir / "fail");
    ASSERT_FALSE(ed().escFlag);
    const std::vector<uint8_t> original = readBytes(dir / "fail.sym");
    const SymbolLibrary before = ed().library;

    struct Case {
        const char* what;
        int slot;
        bool removeFile;
    };
    // With two records, slot 3 would still be valid as an append, so 4 is the first slot that is
    // too high.
    const Case cases[] = {
        {"slot 0", 0, false},
        {"slot beyond count + 1", 4, false},
        {"negative slot", -1, false},
        {"file gone", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new editor for each case, because a failure uses up the one key in the script and the
        // next wait would end it.
        zxtest::HeadlessRun r("x");
        ASSERT_EQ(zx::startUp(*r.ed, {}), 0);
        // The copied library brings its filePath along, so the write goes to fail.sym without a
        // load in this editor.
        r.ed->library = before;
        writeBytes(dir / "fail.sym", original);
        if (c.removeFile) fs::remove(dir / "fail.sym");
        zx::writeStatusAt(*r.ed, 21, "DFSYM");
        SymbolDef def;
        def.name = "NN";
        zx::writeSymbolRecord(*r.ed, c.slot, def);
        EXPECT_TRUE(r.ed->escFlag);
        const std::string status = r.status();
        // Without the min, a status line shorter than 20 characters would make substr throw
        // instead of failing the comparison.
        EXPECT_EQ(status.substr(std::min<size_t>(20, status.size())),
                  "DFSYM  Unable to save record.  Hit any key");
        EXPECT_TRUE(sameLibrary(r.ed->library, before));
        if (!c.removeFile) {
            EXPECT_EQ(readBytes(dir / "fail.sym"), original);
        }
        // Has an effect just in the case that removed the file: a failed write must not leave a
        // new one behind.
        EXPECT_FALSE(fs::exists(dir / "fail.sym") && c.removeFile);  // never created here
        EXPECT_THROW(zx::readKey(*r.ed), plat::ScriptEnded);         // the key was waited for
    }
}

}  // namespace
