// Drawing images on disk (.PIC), the refusal of damaged ones, the atomic save and the merge
// of one image into another.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "childrun.h"
#include "editor/core/drawing.h"
#include "editor/core/picker.h"
#include "editor/files/files.h"
#include "editor/files/picimage.h"
#include "files_fixtures.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;
using zx::Drawing;
using zx::PicResult;
using zxtest::FileSizeLimit;
using zxtest::readBytes;
using zxtest::writeBytes;

// Checks the 22,014-byte drawing image and the merging of drawings. Saves, reads and decodes are
// compared byte for byte, so that a damaged or short file is seen to leave the target drawing as
// it was and a failed save to leave the old file in place. The random drawings of noisyDrawing
// feed the round trips and the saves, and imageBytes gives the vector a file is compared with. The
// merge tests work in memory, on elements whose coordinates tell which drawing they came from.
std::vector<uint8_t> imageBytes(const Drawing& d) { return {d.image.begin(), d.image.end()}; }

// Every byte random, then counts and label indexes made sound: whatever lies beyond the
// counts is old data that must survive a round trip.
Drawing noisyDrawing(unsigned seed) {
    Drawing d;
    std::mt19937 rng(seed);
    // The fixed seed gives the same drawing in each run, so a failure can be repeated. The setters
    // must follow this loop, which overwrites the counts and label slots too.
    for (uint8_t& b : d.image) b = static_cast<uint8_t>(rng());
    d.setLineCount(3);
    d.setSymbolCount(2);
    d.setLabelCount(2);
    // A text runs from its label's textStart up to that of the next slot. Starts of 1 and 4 and
    // the closing 9 in slot 3 give texts of three and five characters; slot 3 is the sentinel, not
    // a label, as the count is 2.
    zx::Label l = d.label(1);
    l.textStart = 1;
    d.setLabel(1, l);
    l = d.label(2);
    l.textStart = 4;
    d.setLabel(2, l);
    l = d.label(3);
    l.textStart = 9;
    d.setLabel(3, l);
    return d;
}

// Stores a 16-bit word low byte first; a negative value goes in as two's complement, so -5 becomes
// FB FF. The caller must leave room for two bytes at the offset, as nothing is checked.
void put16(std::vector<uint8_t>& b, size_t at, int v) {
    b[at] = static_cast<uint8_t>(v & 0xff);
    b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xff);
}

// ---------------------------------------------------------------- reading and writing

TEST(PicImage, RoundTripKeepsEveryByte) {
    zxtest::TempDir dir;
    for (unsigned seed : {1u, 2u, 3u}) {
        const Drawing d = noisyDrawing(seed);
        const std::string path = dir / "NOISY.PIC";
        ASSERT_TRUE(zx::writePicFile(path, d));
        EXPECT_EQ(readBytes(path), imageBytes(d)) << "seed " << seed;
        Drawing back;
        ASSERT_EQ(zx::readPicFile(path, back), PicResult::kOk);
        EXPECT_EQ(back.image, d.image) << "slots and pool beyond the counts too, seed " << seed;
    }
}

TEST(PicImage, EmptyDrawingIsTheBareBlock) {
    zxtest::TempDir dir;
    const std::string path = dir / "EMPTY.PIC";
    ASSERT_TRUE(zx::writePicFile(path, Drawing{}));
    const std::vector<uint8_t> b = readBytes(path);
    // 1,000 lines of 10 bytes, 500 symbols of 10, 501 label slots of 8, 3,000 characters and three
    // counts of 2 make 10,000 + 5,000 + 4,008 + 3,000 + 6 = 22,014.
    ASSERT_EQ(b.size(), 22014u);
    EXPECT_EQ(b[22008] | b[22009] | b[22010] | b[22011] | b[22012] | b[22013], 0);
    // Even without labels, slot 1 carries a textStart of 1, low byte first: as the sentinel it
    // says that character 1 is the next free one. Another value here makes the image damaged.
    EXPECT_EQ(b[15006], 1);
    EXPECT_EQ(b[15007], 0);
}

TEST(PicImage, ImageOfAnotherWriterLoads) {
    // Laid out by hand from the file format alone.
    std::vector<uint8_t> b(22014, 0xAA);
    put16(b, 22008, 2);
    put16(b, 22010, 1);
    put16(b, 22012, 2);
    const int line2[5] = {10, 20, 30, 20, 1};
    for (int k = 0; k < 5; ++k) put16(b, 10 + 2 * k, line2[k]);
    const int sym1[5] = {500, 600, 7, 3, 25};
    for (int k = 0; k < 5; ++k) put16(b, 10000 + 2 * k, sym1[k]);
    const int lab2[4] = {-5, 999, 4, 3};  // x, y, scale, textStart
    // Label slots are four words from byte 15,000 on, so slot 2 is at 15,008. The textStart is the
    // last word of a slot, at 15,006 for slot 1 and 15,022 for slot 3.
    for (int k = 0; k < 4; ++k) put16(b, 15008 + 2 * k, lab2[k]);
    put16(b, 15006, 1);
    put16(b, 15022, 6);  // sentinel
    const std::string text = "ABCDE";
    for (size_t k = 0; k < text.size(); ++k) b[19008 + k] = static_cast<uint8_t>(text[k]);

    zxtest::TempDir dir;
    writeBytes(dir / "OTHER.PIC", b);
    Drawing d;
    ASSERT_EQ(zx::readPicFile(dir / "other.pic", d), PicResult::kOk) << "found in any case";
    EXPECT_EQ(d.lineCount(), 2);
    EXPECT_EQ(d.line(2).x1, 10);
    EXPECT_EQ(d.line(2).x2, 30);
    EXPECT_EQ(d.line(2).orientation, 1);
    EXPECT_EQ(d.symbol(1).symbol, 7);
    EXPECT_EQ(d.symbol(1).orientation, 3);
    EXPECT_EQ(d.symbol(1).scale, 25);
    EXPECT_EQ(d.labelText(1), "AB");
    EXPECT_EQ(d.labelText(2), "CDE");
    EXPECT_EQ(d.label(2).x, -5);
    EXPECT_EQ(d.label(2).scale, 4);
    EXPECT_EQ(d.nextFreeIndex(), 6);
}

TEST(PicImage, FileLengthsAndMissingFiles) {
    zxtest::TempDir dir;
    const Drawing d = noisyDrawing(7);
    std::vector<uint8_t> longer = imageBytes(d);
    longer.insert(longer.end(), {1, 2, 3, 4});
    writeBytes(dir / "LONG.PIC", longer);
    std::vector<uint8_t> shorter = imageBytes(d);
    // One byte too few, 22,013, is enough for kShort, while the four extra bytes above are
    // ignored.
    shorter.pop_back();
    writeBytes(dir / "SHORT.PIC", shorter);
    writeBytes(dir / "NOTHING.PIC", {});
    fs::create_directory(fs::path(dir / "FOLDER.PIC"));

    struct Case {
        const char* name;
        PicResult result;
    };
    const Case cases[] = {
        {"LONG.PIC", PicResult::kOk},           {"SHORT.PIC", PicResult::kShort},
        {"NOTHING.PIC", PicResult::kShort},     {"MISSING.PIC", PicResult::kCannotOpen},
        {"FOLDER.PIC", PicResult::kCannotOpen}, {"NODIR/X.PIC", PicResult::kCannotOpen},
    };
    for (const Case& c : cases) {
        Drawing out;
        // The target holds a line beforehand, so a reader that cleared or half filled it before
        // failing would show in the comparison.
        out.appendLine(1, 2, 3, 4);
        const Drawing before = out;
        EXPECT_EQ(zx::readPicFile(dir / c.name, out), c.result) << c.name;
        if (c.result == PicResult::kOk)
            EXPECT_EQ(out.image, d.image) << c.name << ": the first 22,014 bytes";
        else
            EXPECT_EQ(out.image, before.image) << c.name << ": left as it was";
    }
    Drawing out;
    // The device delivers endless zero bytes, enough for an image whose first textStart is 0. The
    // answer is kCannotOpen and not kDamaged, so the kind of file decides before the contents do.
    EXPECT_EQ(zx::readPicFile("/dev/zero", out), PicResult::kCannotOpen) << "not an ordinary file";
}

TEST(PicImage, DamagedImagesAreRefused) {
    struct Case {
        const char* what;
        std::function<void(Drawing&)> damage;
        PicResult result;
    };
    auto setStart = [](Drawing& d, int slot, int start) {
        zx::Label l = d.label(slot);
        l.textStart = static_cast<int16_t>(start);
        d.setLabel(slot, l);
    };
    // Labels with rising indexes up to a sentinel of 'last' in slot n + 1.
    auto labels = [&](Drawing& d, int n, int last) {
        d.setLabelCount(static_cast<int16_t>(n));
        // Spreads the starts with integer division: n = 3 and last = 10 give 1, 4, 7 and the
        // sentinel 10; n = 500 and last = 3001 give texts of six characters. For the starts to
        // rise, last - 1 must be at least n.
        for (int k = 1; k <= n; ++k) setStart(d, k, 1 + (k - 1) * (last - 1) / n);
        setStart(d, n + 1, last);
    };
    const Case cases[] = {
        {"negative line count", [](Drawing& d) { d.setLineCount(-1); }, PicResult::kDamaged},
        {"1,001 lines", [](Drawing& d) { d.setLineCount(1001); }, PicResult::kDamaged},
        {"negative symbol count", [](Drawing& d) { d.setSymbolCount(-3); }, PicResult::kDamaged},
        {"501 symbols", [](Drawing& d) { d.setSymbolCount(501); }, PicResult::kDamaged},
        {"negative label count", [](Drawing& d) { d.setLabelCount(-1); }, PicResult::kDamaged},
        {"501 labels",
         [&](Drawing& d) {
             // Sound labels first, so that the count is the one thing wrong. Slot 501 ends the
             // table and holds the sentinel of 500 labels; 501 labels would need a slot 502.
             labels(d, 500, 3001);
             d.setLabelCount(501);
         },
         PicResult::kDamaged},
        {"huge count", [](Drawing& d) { d.setLineCount(32767); }, PicResult::kDamaged},
        {"first textStart 0", [&](Drawing& d) { setStart(d, 1, 0); }, PicResult::kDamaged},
        {"first textStart 2",
         [&](Drawing& d) {
             labels(d, 2, 9);
             // Leaves the starts 2, 5, 9: rising and closed, and still refused because the first
             // text has to begin at character 1.
             setStart(d, 1, 2);
         },
         PicResult::kDamaged},
        {"no labels, slot 1 not 1", [&](Drawing& d) { setStart(d, 1, 5); }, PicResult::kDamaged},
        {"equal textStarts",
         [&](Drawing& d) {
             labels(d, 3, 10);
             setStart(d, 3, d.label(2).textStart);
         },
         PicResult::kDamaged},
        {"falling textStarts",
         [&](Drawing& d) {
             labels(d, 3, 10);
             setStart(d, 3, 2);
         },
         PicResult::kDamaged},
        {"sentinel below its label",
         [&](Drawing& d) {
             labels(d, 2, 9);
             setStart(d, 3, 3);
         },
         PicResult::kDamaged},
        {"sentinel past the pool", [&](Drawing& d) { labels(d, 2, 3002); }, PicResult::kDamaged},
        {"negative sentinel",
         [&](Drawing& d) {
             labels(d, 1, 2);
             setStart(d, 2, -100);
         },
         PicResult::kDamaged},
        // Sound images at the edges of the tables, beyond the editor's limits.
        {"full tables",
         [&](Drawing& d) {
             d.setLineCount(1000);
             d.setSymbolCount(500);
             // 500 texts of six characters fill the 3,000 of the pool. The sentinel 3001 is one
             // past the last character and the highest value accepted; 3002 above is refused.
             labels(d, 500, 3001);
         },
         PicResult::kOk},
        {"150 lines", [](Drawing& d) { d.setLineCount(150); }, PicResult::kOk},
        {"one label filling the pool", [&](Drawing& d) { labels(d, 1, 3001); }, PicResult::kOk},
    };
    zxtest::TempDir dir;
    for (const Case& c : cases) {
        Drawing bad;
        c.damage(bad);
        const std::string path = dir / "BAD.PIC";
        // The writer stores the image without judging it, which lets the test put damaged ones on
        // disk; the refusal is the reader's part.
        ASSERT_TRUE(zx::writePicFile(path, bad)) << c.what;
        Drawing out;
        out.appendLabel(1, 1, 1, "KEEP");
        const Drawing before = out;
        EXPECT_EQ(zx::readPicFile(path, out), c.result) << c.what;
        EXPECT_EQ(out.image, c.result == PicResult::kOk ? bad.image : before.image) << c.what;
        // The bytes decoded as zeltorix-cli decodes them, with bytes after the image.
        std::vector<uint8_t> bytes = imageBytes(bad);
        bytes.push_back(7);
        Drawing decoded;
        std::string problem;
        EXPECT_EQ(zx::decodePicImage(bytes.data(), bytes.size(), decoded, &problem), c.result) << c.what;
        EXPECT_EQ(problem.empty(), c.result == PicResult::kOk) << c.what << ": " << problem;
        EXPECT_EQ(problem, bad.problem()) << c.what;
        // One byte short is kShort even where the contents are damaged as well, so the length is
        // judged first. The problem text is optional and left out here.
        EXPECT_EQ(zx::decodePicImage(bytes.data(), 22013, decoded), PicResult::kShort) << c.what;
    }
}

TEST(PicImage, ExtensionTestIgnoresCase) {
    struct Case {
        const char* path;
        bool pic;
    };
    const Case cases[] = {
        {"/a/DRAW.PIC", true},  {"/a/draw.pic", true}, {"x.Pic", true},         {".PIC", true},
        {"/a/DRAW.OBJ", false}, {"PIC", false},        {"/a/DRAW.PICT", false}, {"", false},
        {"/a/DRAWPIC", false},
    };
    for (const Case& c : cases) EXPECT_EQ(zx::hasPicExtension(c.path), c.pic) << c.path;
}

// ---------------------------------------------------------------- the atomic save

TEST(PicSave, ReplacesTheOldFileWhole) {
    zxtest::TempDir dir;
    const Drawing first = noisyDrawing(11), second = noisyDrawing(12);
    ASSERT_TRUE(zx::writePicFile(dir / "DRAW.PIC", first));
    // The lower-case name has to find DRAW.PIC and replace it under its old spelling. On a file
    // system that tells case apart, a plain open would make a second file.
    ASSERT_TRUE(zx::writePicFile(dir / "draw.pic", second)) << "same file in another case";
    EXPECT_EQ(zxtest::dirEntries(dir.path()), std::vector<std::string>{"DRAW.PIC"})
        << "no second file, no leftovers";
    EXPECT_EQ(readBytes(dir / "DRAW.PIC"), imageBytes(second));
}

TEST(PicSave, FailedWriteKeepsTheOldFileIntact) {
    zxtest::TempDir dir;
    const Drawing old = noisyDrawing(21), fresh = noisyDrawing(22);
    ASSERT_TRUE(zx::writePicFile(dir / "DRAW.PIC", old));
    bool ok = true;
    {
        FileSizeLimit full(10000);  // the disk fills up half-way through the image
        ok = zx::writePicFile(dir / "DRAW.PIC", fresh);
    }
    // Checked after the block ends, because the limit covers each file this process writes and
    // could cut short a test report as well.
    EXPECT_FALSE(ok);
    EXPECT_EQ(readBytes(dir / "DRAW.PIC"), imageBytes(old)) << "the last good copy";
    EXPECT_EQ(zxtest::dirEntries(dir.path()), std::vector<std::string>{"DRAW.PIC"}) << "the new file removed";
}

TEST(PicSave, DestinationsThatCannotBeWritten) {
    zxtest::TempDir dir;
    fs::create_directory(fs::path(dir / "FOLDER.PIC"));
    writeBytes(dir / "FOLDER.PIC/INSIDE", {1, 2, 3});
    const char* const names[] = {"NODIR/DRAW.PIC", "FOLDER.PIC", "FOLDER.PIC/INSIDE/X.PIC"};
    for (const char* name : names) {
        EXPECT_FALSE(zx::writePicFile(dir / name, noisyDrawing(3))) << name;
        EXPECT_EQ(readBytes(dir / "FOLDER.PIC/INSIDE"), (std::vector<uint8_t>{1, 2, 3})) << name;
    }
    EXPECT_TRUE(fs::is_directory(fs::path(dir / "FOLDER.PIC")));
    EXPECT_FALSE(fs::exists(fs::path(dir / "NODIR")));
}

// For an ordinary user (root writes into read-only directories).
TEST(PicSave, ReadOnlyDirectory) {
    zxtest::TempDir dir;
    const Drawing old = noisyDrawing(31);
    ASSERT_TRUE(zx::writePicFile(dir / "DRAW.PIC", old));
    if (zxtest::runningAsRoot()) {
        // As root the file just written belongs to root. It is handed over too, so that the
        // refusal comes from the directory and not from the file's owner.
        ASSERT_EQ(lchown((dir / "DRAW.PIC").c_str(), zxtest::kOrdinaryUid, zxtest::kOrdinaryGid), 0);
    }
    zxtest::giveToOrdinaryUser(dir.path());
    // Read and search without write: the directory can be listed and entered, but its entries
    // cannot be added, renamed or removed.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(
        zxtest::runAsOrdinaryUser([&] { return zx::writePicFile(dir / "DRAW.PIC", noisyDrawing(32)) ? 1 : 0; }),
        0);
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(readBytes(dir / "DRAW.PIC"), imageBytes(old));
    EXPECT_EQ(zxtest::dirEntries(dir.path()), std::vector<std::string>{"DRAW.PIC"});
}

// ---------------------------------------------------------------- merging

Drawing withLines(int n, int16_t tag) {
    Drawing d;
    for (int i = 1; i <= n; ++i) d.appendLine(tag, static_cast<int16_t>(i), tag, static_cast<int16_t>(i + 1));
    return d;
}

TEST(PicMerge, LinesUpToTheLimit) {
    Drawing dst = withLines(80, 1);
    Drawing src = withLines(30, 2);
    zx::DrawingLine odd = src.line(1);
    odd.orientation = 7;  // copied as it is, not worked out again
    src.setLine(1, odd);
    zx::MergeReport report;
    zx::mergeLines(dst, src, report);
    // 80 + 30 is 110, so the first 20 of the source fill the drawing to its limit of 100 and the
    // flag tells that some were left out.
    EXPECT_TRUE(report.tooManyLines);
    EXPECT_FALSE(report.tooManySymbols);
    ASSERT_EQ(dst.lineCount(), 100);
    EXPECT_EQ(dst.line(80).x1, 1);
    for (int i = 1; i <= 20; ++i) {
        EXPECT_EQ(dst.line(80 + i).x1, 2) << i;
        EXPECT_EQ(dst.line(80 + i).y1, i) << "in the file's order";
    }
    EXPECT_EQ(dst.line(81).orientation, 7);

    Drawing exact = withLines(70, 1);
    zx::MergeReport fits;
    zx::mergeLines(exact, src, fits);
    EXPECT_EQ(exact.lineCount(), 100);
    EXPECT_FALSE(fits.tooManyLines) << "nothing was left over";
}

TEST(PicMerge, SymbolsUpToTheLimit) {
    Drawing dst, src;
    for (int i = 0; i < 45; ++i) dst.appendSymbol(1, 1, 1, 0, 10);
    for (int i = 1; i <= 8; ++i) src.appendSymbol(static_cast<int16_t>(i), 2, 99, 3, 15);
    zx::MergeReport report;
    zx::mergeSymbols(dst, src, report);
    EXPECT_TRUE(report.tooManySymbols);
    ASSERT_EQ(dst.symbolCount(), 50);
    for (int i = 1; i <= 5; ++i) {
        const zx::SymbolPlacement s = dst.symbol(45 + i);
        EXPECT_EQ(s.x, i);
        EXPECT_EQ(s.symbol, 99) << "the slot number unchanged";
        EXPECT_EQ(s.orientation, 3);
        EXPECT_EQ(s.scale, 15);
    }
}

TEST(PicMerge, LabelsAgainstTheCharacterLimit) {
    struct Case {
        const char* firstText;
        int labelsMerged;
        int nextFree;
    };
    // The next free index may reach 300 but not pass it. Nine characters would make 292 + 9 = 301,
    // eight make 300, and one followed by NEXT makes 293 and then 297. In the first case NEXT
    // alone would fit, yet it is not merged: merging stops at the first label without room.
    const Case cases[] = {
        {"ABCDEFGHI", 0, 292},  // 292 + 10 - 1 = 301
        {"ABCDEFGH", 1, 300},
        {"A", 2, 297},  // and the second label, NEXT, fits too
    };
    for (const Case& c : cases) {
        Drawing dst;
        dst.appendLabel(1, 1, 1, std::string(100, 'x'));
        dst.appendLabel(1, 2, 1, std::string(100, 'y'));
        dst.appendLabel(1, 3, 1, std::string(91, 'z'));
        ASSERT_EQ(dst.nextFreeIndex(), 292);
        Drawing src;
        src.appendLabel(7, 8, 3, c.firstText);
        src.appendLabel(9, 9, 1, "NEXT");
        zx::MergeReport report;
        zx::mergeLabels(dst, src, report);
        EXPECT_FALSE(report.tooManyLabels) << "no message for the pool: " << c.firstText;
        EXPECT_EQ(dst.labelCount(), 3 + c.labelsMerged) << c.firstText;
        EXPECT_EQ(dst.nextFreeIndex(), c.nextFree) << c.firstText;
        if (c.labelsMerged >= 1) {
            EXPECT_EQ(dst.labelText(4), c.firstText);
            EXPECT_EQ(dst.label(4).x, 7);
            EXPECT_EQ(dst.label(4).y, 8);
            EXPECT_EQ(dst.label(4).scale, 3);
        }
    }
}

TEST(PicMerge, LabelTableFull) {
    Drawing dst, src;
    for (int i = 0; i < 48; ++i) dst.appendLabel(1, 1, 1, "L");
    for (int i = 0; i < 5; ++i) src.appendLabel(2, 2, 2, "M" + std::to_string(i));
    zx::MergeReport report;
    zx::mergeLabels(dst, src, report);
    // 48 + 5 is over the 50 labels and sets the flag, unlike running out of characters. M0 and M1
    // go in, so 48 + 2 + 2 characters are used and 53 is free.
    EXPECT_TRUE(report.tooManyLabels);
    ASSERT_EQ(dst.labelCount(), 50);
    EXPECT_EQ(dst.labelText(49), "M0");
    EXPECT_EQ(dst.labelText(50), "M1");
    EXPECT_EQ(dst.nextFreeIndex(), 53);
}

TEST(PicMerge, DrawingIntoItselfDoublesUpToTheLimits) {
    Drawing d = withLines(60, 4);
    for (int i = 1; i <= 30; ++i) d.appendSymbol(static_cast<int16_t>(i), 0, 1, 0, 10);
    const char* const texts[] = {"R1", "C12", "Q3"};
    for (const char* t : texts) d.appendLabel(5, 5, 1, t);
    const Drawing before = d;

    zx::MergeReport report;
    zx::mergeLines(d, d, report);
    zx::mergeSymbols(d, d, report);
    // The source's count has to be fixed before the first label is added, since d grows while it
    // is read. Three labels therefore become six and not a full table.
    zx::mergeLabels(d, d, report);
    EXPECT_TRUE(report.tooManyLines);
    EXPECT_TRUE(report.tooManySymbols);
    EXPECT_FALSE(report.tooManyLabels);
    EXPECT_EQ(d.lineCount(), 100);
    EXPECT_EQ(d.line(61).y1, before.line(1).y1);
    EXPECT_EQ(d.line(100).y1, before.line(40).y1);
    EXPECT_EQ(d.symbolCount(), 50);
    EXPECT_EQ(d.symbol(50).x, 20);
    ASSERT_EQ(d.labelCount(), 6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d.labelText(1 + i), texts[i]);
        EXPECT_EQ(d.labelText(4 + i), texts[i]) << "after the existing ones";
    }
    EXPECT_EQ(d.nextFreeIndex(), 15);
}

// ---------------------------------------------------------------- the free-space text

TEST(FreeSpace, RightAlignedInNineCharacters) {
    struct Case {
        int64_t bytes;
        const char* text;
    };
    const Case cases[] = {
        {0, "        0  bytes free"},
        {123456, "   123456  bytes free"},
        {999999999, "999999999  bytes free"},
        {1234567890, "1234567890  bytes free"},  // wider figures are not cut
        {85043183616, "85043183616  bytes free"},
        {123456789012345, "123456789012345  bytes free"},
    };
    // The figure is padded to nine characters, so 123456 gets three spaces in front. The count is
    // 64-bit because the largest values here do not fit in 32 bits.
    for (const Case& c : cases) EXPECT_EQ(zx::freeSpaceText(c.bytes), c.text) << c.bytes;
}

}  // namespace
