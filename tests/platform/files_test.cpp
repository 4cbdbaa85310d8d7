/*
 * Checks the file layer on real files: finding names without regard to case, reading and writing
 * through File, and replacing or copying whole files so that a failure leaves the old contents.
 * The name tests share the tree built by makeNameTree; the others lay out their own files in a
 * temporary directory. Failures are produced by special files such as FIFOs and /dev/full, by
 * permissions under an ordinary user, by a process file size limit, and by fault plans that make a
 * chosen file step fail. After a refused or failed replacement the tests look at the contents and,
 * through entries, at the directory listing, where a leftover temporary file would show.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "childrun.h"
#include "faultsweep.h"
#include "testutil.h"

namespace fs = std::filesystem;

namespace {

using zxtest::readText;
using zxtest::TempDir;
using zxtest::writeText;

// A set makes the comparison independent of the listing order. Directories and links are listed
// too, so whatever a failed write leaves behind shows up as an extra name.
std::set<std::string> entries(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Sub/Deep/Draw.Pic, plus a plain file SUB beside the directory Sub, so that a directory
// component must pick the directory whichever comes first.
void makeNameTree(const TempDir& t) {
    fs::create_directories(t / "Sub/Deep");
    writeText(t / "Sub/Deep/Draw.Pic", "old");
    writeText(t / "SUB", "plain file");
    fs::create_directory(t / "Sub/Deep/Out.pic");
}

// The base class is constructed first, so the temporary directory exists by the time the
// constructor body fills it.
struct NameTree : TempDir {
    NameTree() { makeNameTree(*this); }
};

}  // namespace

// SUB matches the plain file exactly, yet a component with more path after it has to be a
// directory, so SUB/DEEP leads into Sub. The first component that matches nothing ends the
// matching: NOPE/DEEP/DRAW.PIC comes back as typed. Doubled separators collapse into one and a
// trailing one is kept.
TEST(FileNames, ResolvePathMatchesEachComponentWithoutCase) {
    NameTree t;
    struct Case {
        std::string given, expected;
    } cases[] = {
        {"Sub/Deep/Draw.Pic", "Sub/Deep/Draw.Pic"},
        {"SUB/DEEP/DRAW.PIC", "Sub/Deep/Draw.Pic"},
        {"sub\\deep\\draw.pic", "Sub/Deep/Draw.Pic"},
        {"SUB\\Deep/draw.PIC", "Sub/Deep/Draw.Pic"},
        {"sub/deep/", "Sub/Deep/"},
        {"SUB/DEEP/NEW.PIC", "Sub/Deep/NEW.PIC"},
        {"NOPE/DEEP/DRAW.PIC", "NOPE/DEEP/DRAW.PIC"},
        {"sub//deep/DRAW.pic", "Sub/Deep/Draw.Pic"},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::resolvePath(t / c.given), t / c.expected) << c.given;
    EXPECT_EQ(plat::resolvePath(""), "");
}

TEST(FileNames, ResolvePathWorksOnRelativeNames) {
    zxtest::TempCwd t;
    makeNameTree(t);
    EXPECT_EQ(plat::resolvePath("sub\\DEEP\\draw.pic"), "Sub/Deep/Draw.Pic");
    // The file exists only in Sub/Deep, so in the current directory the name has no match and
    // stays as typed.
    EXPECT_EQ(plat::resolvePath("DRAW.PIC"), "DRAW.PIC");
}

// The result is the path a create should use. Out.pic exists only as a directory, so OUT.PIC keeps
// its typed case although the name matches.
TEST(FileNames, ResolveForCreateReplacesTheFileThatMatchesWithoutCase) {
    NameTree t;
    struct Case {
        std::string given, expected;
    } cases[] = {
        {"SUB/DEEP/DRAW.PIC", "Sub/Deep/Draw.Pic"},  // the existing file is the one replaced
        {"sub\\deep\\NEW.pic", "Sub/Deep/NEW.pic"},  // a new name stays as typed
        {"SUB/DEEP/OUT.PIC", "Sub/Deep/OUT.PIC"},    // a directory is not a file to replace
        {"NOPE/X.PIC", "NOPE/X.PIC"},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::resolveForCreate(t / c.given), t / c.expected) << c.given;
}

TEST(FileNames, CreatingUnderAnotherCaseOverwritesTheExistingFile) {
    NameTree t;
    plat::File f;
    ASSERT_TRUE(f.create(t / "sub\\deep\\DRAW.PIC"));
    ASSERT_TRUE(f.write("new!", 4));
    ASSERT_TRUE(f.close());
    // On a file system that tells case apart, creating by the typed name would add a third entry,
    // DRAW.PIC, beside the old file.
    EXPECT_EQ(entries(t / "Sub/Deep"), (std::set<std::string>{"Draw.Pic", "Out.pic"}));
    EXPECT_EQ(readText(t / "Sub/Deep/Draw.Pic"), "new!");
}

TEST(FileNames, FileExistsOnlyForOrdinaryFiles) {
    NameTree t;
    EXPECT_TRUE(plat::fileExists(t / "SUB\\DEEP\\DRAW.PIC"));
    EXPECT_FALSE(plat::fileExists(t / "Sub/Deep/Out.pic"));
    EXPECT_FALSE(plat::fileExists(t / "Sub/Deep/Missing.pic"));
}

// toLinuxPath only rewrites the text and keeps the case, while resolvePath also matches names on
// the disk, which turns /TMP into /tmp. B:NAME is taken from the root, as there is no current
// directory per drive, and a digit before the colon is no drive.
TEST(FileNames, DriveLetterMeansTheRoot) {
    EXPECT_EQ(plat::toLinuxPath("C:\\TMP\\X.PIC"), "/TMP/X.PIC");
    EXPECT_EQ(plat::toLinuxPath("b:"), "/");
    EXPECT_EQ(plat::toLinuxPath("B:NAME"), "/NAME");
    EXPECT_EQ(plat::toLinuxPath("dir\\name"), "dir/name");
    EXPECT_EQ(plat::toLinuxPath("1:x"), "1:x");
    EXPECT_EQ(plat::resolvePath("C:\\TMP"), "/tmp");
}

TEST(FileOpen, FailuresAreReportedNotThrown) {
    TempDir t;
    fs::create_directory(t / "dir");
    plat::File f;
    EXPECT_FALSE(f.open(t / "missing"));
    EXPECT_FALSE(f.open(t / "dir"));
    EXPECT_FALSE(f.isOpen());
    EXPECT_FALSE(f.create(t / "no/such/dir/file"));
    EXPECT_FALSE(f.create(t / "dir"));
    char buf[4];
    int16_t w;
    std::string line;
    // After the failed opens the object holds no file, so the calls below show what a closed File
    // answers: reads, writes and seeks fail and the record count is -1.
    EXPECT_FALSE(f.read(buf, 4));
    EXPECT_FALSE(f.write(buf, 4));
    EXPECT_FALSE(f.readRecord(buf));
    EXPECT_FALSE(f.seekRecord(0));
    EXPECT_EQ(f.recordCount(), -1);
    EXPECT_FALSE(f.readWord(w));
    EXPECT_FALSE(f.readLine(line));
    // End of file is true on a closed File, so a loop that reads until the end stops at once.
    // Closing it succeeds, as there is no data to lose.
    EXPECT_TRUE(f.eof());
    EXPECT_TRUE(f.close());
}

TEST(FileOpen, OnlyOrdinaryFilesOpenAndNothingWaitsForAWriter) {
    // A FIFO with no writer would block a plain open; an endless device would never end a line.
    TempDir t;
    ASSERT_EQ(mkfifo((t / "fifo").c_str(), 0600), 0);
    plat::File f;
    EXPECT_FALSE(f.open(t / "fifo"));
    EXPECT_FALSE(f.open("/dev/zero"));
    // Opening for writing must be refused like opening for reading; /dev/null would otherwise
    // swallow the data without an error.
    EXPECT_FALSE(f.open("/dev/null", true));
    std::vector<uint8_t> whole;
    EXPECT_FALSE(plat::readWholeFile(t / "FIFO", whole, 100));
    EXPECT_FALSE(plat::readWholeFile("/dev/zero", whole, 100));
    // Nor does creating wait for a reader that never comes.
    EXPECT_FALSE(f.create(t / "fifo"));
    // The refused create must also leave the FIFO in place and not put an ordinary file there.
    EXPECT_TRUE(fs::is_fifo(t / "fifo"));
    writeText(t / "plain", "data");
    ASSERT_TRUE(f.open(t / "plain"));
    char buf[4];
    EXPECT_TRUE(f.read(buf, 4));  // the descriptor is back in blocking mode
    EXPECT_EQ(std::string(buf, 4), "data");
}

TEST(FileLines, AReadErrorIsNotTheEndOfTheFile) {
    // Reading this process's memory at offset 0 fails with an I/O error: a reader looping
    // "until the end of the file" must see the failure, not a quiet end.
    plat::File f;
    // This entry counts as a regular file, so the open accepts it and the failure comes only with
    // the first read.
    ASSERT_TRUE(f.open("/proc/self/mem"));
    // The error is told by the pair of answers: readLine fails while eof is false. A loop that
    // tests eof alone would take the failure for a line.
    EXPECT_FALSE(f.eof());
    std::string line;
    EXPECT_FALSE(f.readLine(line));
}

TEST(FileOpen, CloseReportsDataThatCouldNotBeWritten) {
    plat::File f;
    // /dev/full accepts the open and fails each write that reaches it with "no space left", which
    // stands in for a full disk.
    ASSERT_TRUE(f.create("/dev/full"));
    f.write("some bytes", 10);  // may succeed: it only reaches the buffer
    // Ten bytes can sit in the buffer until the close flushes them, so the result of close may be
    // the only sign that they were lost. A caller must check it even when its writes succeeded.
    EXPECT_FALSE(f.close());
}

TEST(FileRecords, FixedSizeRecordsByNumber) {
    TempDir t;
    constexpr size_t kSize = 271;
    std::string image;
    for (char c : std::string("ABC")) image += std::string(kSize, c);
    writeText(t / "lib.sym", image + "X");  // one stray byte that is not a record

    plat::File f;
    f.setRecordSize(kSize);
    ASSERT_TRUE(f.open(t / "LIB.SYM"));
    // The file holds 3 * 271 + 1 = 814 bytes, and the count rounds down to whole records.
    EXPECT_EQ(f.recordCount(), 3);
    std::vector<char> rec(kSize);
    ASSERT_TRUE(f.readRecord(rec.data()));
    EXPECT_EQ(rec[0], 'A');
    ASSERT_TRUE(f.seekRecord(2));
    ASSERT_TRUE(f.readRecord(rec.data()));
    EXPECT_EQ(rec[kSize - 1], 'C');
    EXPECT_FALSE(f.readRecord(rec.data())) << "one byte left is a short read";
    // Record 3 starts at byte 813, just behind the last whole record, and is a valid position
    // because appending starts there. Record 5 would start at byte 1355, beyond the 814 bytes of
    // the file.
    EXPECT_TRUE(f.seekRecord(3));
    EXPECT_FALSE(f.seekRecord(5)) << "no seeking past the end";
    EXPECT_FALSE(f.seekRecord(-1));
    EXPECT_TRUE(f.close());
}

TEST(FileRecords, WritingInPlaceAndAppending) {
    TempDir t;
    constexpr size_t kSize = 271;
    writeText(t / "lib.sym", std::string(kSize, 'A') + std::string(kSize, 'B'));
    plat::File f;
    f.setRecordSize(kSize);
    ASSERT_TRUE(f.open(t / "lib.sym", true));
    std::string z(kSize, 'Z'), n(kSize, 'N');
    ASSERT_TRUE(f.seekRecord(0));
    ASSERT_TRUE(f.writeRecord(z.data()));
    EXPECT_EQ(f.recordCount(), 2);
    // Records are numbered from 0, so with two of them number 2 is the end of the file, and
    // writing there appends.
    ASSERT_TRUE(f.seekRecord(2));
    ASSERT_TRUE(f.writeRecord(n.data()));
    // The count must include the record just written even though the file has not been closed yet.
    EXPECT_EQ(f.recordCount(), 3);
    ASSERT_TRUE(f.close());
    EXPECT_EQ(readText(t / "lib.sym"), z + std::string(kSize, 'B') + n);
}

TEST(FileRecords, ShortFileFailsToReadOneRecord) {
    TempDir t;
    // One byte short of a record: the count rounds down to 0, and the read must fail and not
    // return a partly filled record.
    writeText(t / "font.fon", std::string(4559, '\x01'));
    plat::File f;
    f.setRecordSize(4560);
    ASSERT_TRUE(f.open(t / "FONT.FON"));
    EXPECT_EQ(f.recordCount(), 0);
    std::vector<char> rec(4560);
    EXPECT_FALSE(f.readRecord(rec.data()));
}

TEST(FileWords, LittleEndianSixteenBitWords) {
    TempDir t;
    const int16_t values[] = {0, 1, -1, 0x1234, 32767, -32768};
    plat::File f;
    ASSERT_TRUE(f.create(t / "w.obj"));
    // The length is given because the data begins with a zero byte, at which a plain literal would
    // end. The 13 bytes are six words, low byte first, and one stray byte: 34 12 reads as 0x1234,
    // and 00 80 as -32768.
    writeText(t / "w.obj", std::string("\x00\x00\x01\x00\xff\xff\x34\x12\xff\x7f\x00\x80\x07", 13));

    ASSERT_TRUE(f.open(t / "w.obj"));
    for (int16_t v : values) {
        // Starting at 99, a value not in the table, shows that the word 0 was really stored.
        int16_t got = 99;
        ASSERT_TRUE(f.readWord(got));
        EXPECT_EQ(got, v);
    }
    int16_t rest;
    EXPECT_FALSE(f.readWord(rest)) << "a single byte is not a word";
}

// A line longer than the limit is cut and its rest dropped up to the line end: with limit 4,
// "abcdef" gives "abcd" and the next read starts at "xy". Exactly one CR before the LF belongs to
// the line end; other CRs are data. A line end at the close of the file starts no further empty
// line, so "\n\r\n" is two lines, and an empty file has none.
TEST(FileLines, ReadWithEitherLineEndAndCutWhenLong) {
    struct Case {
        std::string content;
        size_t max;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\nc", 255, {"a", "b", "c"}},
        {"\n\r\n", 255, {"", ""}},
        {"", 255, {}},
        {"abcdef\r\nxy\r\n", 4, {"abcd", "xy"}},
        {"abcd\r\nxy", 4, {"abcd", "xy"}},  // the CR just past the limit is no character
        {"abcde\nxy", 4, {"abcd", "xy"}},
        {"abc\r\r\n", 10, {"abc\r"}},  // only the CR of the line end goes
        {"abcdefgh", 3, {"abc"}},
        {"x\ry\n", 10, {"x\ry"}},
    };
    TempDir t;
    for (const auto& c : cases) {
        writeText(t / "in.txt", c.content);
        plat::File f;
        ASSERT_TRUE(f.open(t / "in.txt"));
        std::vector<std::string> got;
        std::string line;
        while (f.readLine(line, c.max)) got.push_back(line);
        EXPECT_EQ(got, c.lines) << "content: " << c.content;
        // The loop also stops on a read error, so this shows that the end of the file was what
        // stopped it.
        EXPECT_TRUE(f.eof());
    }
}

TEST(FileLines, EofBeforeAndAfterTheLastLine) {
    TempDir t;
    writeText(t / "in.txt", "one\r\n");
    plat::File f;
    ASSERT_TRUE(f.open(t / "in.txt"));
    EXPECT_FALSE(f.eof());
    std::string line;
    ASSERT_TRUE(f.readLine(line));
    EXPECT_EQ(line, "one");
    // The end is known as soon as the last line is read, without a failing read first, so a loop
    // on eof does not produce an extra empty line.
    EXPECT_TRUE(f.eof());
    EXPECT_FALSE(f.readLine(line));
}

// ---------------------------------------------------------------------------------------

TEST(AtomicWrite, ReplacesTheFileMatchingWithoutCaseAndKeepsItsMode) {
    NameTree t;
    // Set explicitly, since the bits of a new file depend on the umask. Replacing goes through a
    // new file, which would lose these bits unless they were carried over.
    ASSERT_EQ(chmod((t / "Sub/Deep/Draw.Pic").c_str(), 0640), 0);
    ASSERT_TRUE(plat::writeFileAtomically(t / "SUB\\DEEP\\DRAW.PIC", "replaced", 8));
    EXPECT_EQ(readText(t / "Sub/Deep/Draw.Pic"), "replaced");
    EXPECT_EQ(entries(t / "Sub/Deep"), (std::set<std::string>{"Draw.Pic", "Out.pic"}));
    struct stat st;
    ASSERT_EQ(stat((t / "Sub/Deep/Draw.Pic").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Writing zero bytes is a valid request and has to create the file, here under a name that
    // does not exist yet.
    ASSERT_TRUE(plat::writeFileAtomically(t / "Sub/Deep/Fresh.pic", "", 0));
    EXPECT_TRUE(fs::is_regular_file(t / "Sub/Deep/Fresh.pic"));
    EXPECT_EQ(fs::file_size(t / "Sub/Deep/Fresh.pic"), 0u);
}

TEST(AtomicWrite, WritesThroughALink) {
    TempDir t;
    writeText(t / "real.sym", "old");
    fs::create_symlink(t / "real.sym", t / "link.sym");
    ASSERT_TRUE(plat::writeFileAtomically(t / "link.sym", "new", 3));
    // A rename onto the link's own name would replace the link and leave real.sym with the old
    // data, so the target has to be found first.
    EXPECT_TRUE(fs::is_symlink(t / "link.sym"));
    EXPECT_EQ(readText(t / "real.sym"), "new");
}

// The rules of replacing a file, for an ordinary user: a file the user may not write is not
// replaced (as writing it in place would fail), a replaced file keeps its permission bits, a
// link is written through (even one to a file not there yet), and a long name still fits
// the temporary file beside it.
TEST(AtomicWrite, ReplacesOnlyWhatTheUserMayWrite) {
    struct Case {
        std::string what, name;
        bool ok;
        int error;         // errno of a refusal
        std::string file;  // the file that holds the data afterwards (or keeps "old")
        unsigned mode;     // its permission bits afterwards
        std::string link;  // a link that must still be one, or empty
    };
    // Linux file systems commonly limit a name to 255 bytes. A temporary name made by appending to
    // this one would have only 5 to spare.
    const std::string longName(250, 'n');
    const Case cases[] = {
        {"read-only file", "ro.pic", false, EACCES, "ro.pic", 0444, ""},
        {"read-only file, other case", "RO.PIC", false, EACCES, "ro.pic", 0444, ""},
        {"writable file keeps its mode", "rw.pic", true, 0, "rw.pic", 0640, ""},
        {"group and others' bits kept", "open.pic", true, 0, "open.pic", 0606, ""},
        {"link to a writable file", "link.pic", true, 0, "rw.pic", 0640, "link.pic"},
        {"link to a read-only file", "rolink.pic", false, EACCES, "ro.pic", 0444, "rolink.pic"},
        {"link to a file not there yet", "dangling.pic", true, 0, "sub/new.pic", 0644, "dangling.pic"},
        {"relative link in a directory", "sub/rel.pic", true, 0, "sub/target.pic", 0600, "sub/rel.pic"},
        {"a name of 250 characters", longName, true, 0, longName, 0600, ""},
    };
    for (const Case& c : cases) {
        TempDir t;
        fs::create_directory(t / "sub");
        writeText(t / "ro.pic", "old");
        writeText(t / "rw.pic", "old");
        writeText(t / "open.pic", "old");
        writeText(t / "sub/target.pic", "old");
        writeText(t / longName, "old");
        // The modes are set after the contents are written, because an ordinary user could not
        // write to ro.pic once it is read-only.
        chmod((t / "ro.pic").c_str(), 0444);
        chmod((t / "rw.pic").c_str(), 0640);
        chmod((t / "open.pic").c_str(), 0606);
        chmod((t / "sub/target.pic").c_str(), 0600);
        chmod((t / longName).c_str(), 0600);
        fs::create_symlink(t / "rw.pic", t / "link.pic");
        // A relative link is resolved from the directory that holds it: "target.pic" in
        // sub/rel.pic means sub/target.pic, not a file in the test's root.
        fs::create_symlink("ro.pic", t / "rolink.pic");
        fs::create_symlink("sub/new.pic", t / "dangling.pic");
        fs::create_symlink("target.pic", t / "sub/rel.pic");
        for (const auto& e : fs::recursive_directory_iterator(t.path())) {
            // lchown changes a link itself and does not follow it, which also works for the
            // dangling one. Its failure matters only for root, since an ordinary user running the
            // test already owns the files.
            if (lchown(e.path().c_str(), zxtest::kOrdinaryUid, zxtest::kOrdinaryGid) != 0 &&
                zxtest::runningAsRoot())
                FAIL() << "lchown";
        }
        zxtest::giveToOrdinaryUser(t.path());
        const std::set<std::string> before = entries(t.path());

        // The outcome comes back as one int: 0 for success, otherwise errno if it lies in 1 to
        // 125, and 125 for other values. The umask is fixed so that a new file has predictable
        // bits: 0666 without 022 gives the 0644 expected for sub/new.pic.
        const int result = zxtest::runAsOrdinaryUser([&] {
            umask(022);
            return plat::writeFileAtomically(t / c.name, "new", 3) ? 0 : errno > 0 && errno < 126 ? errno : 125;
        });
        EXPECT_EQ(result, c.ok ? 0 : c.error) << c.what;
        EXPECT_EQ(readText(t / c.file), c.ok ? "new" : "old") << c.what;
        struct stat st;
        ASSERT_EQ(stat((t / c.file).c_str(), &st), 0) << c.what;
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.what;
        if (zxtest::runningAsRoot()) {
            EXPECT_EQ(st.st_uid, zxtest::kOrdinaryUid) << c.what;
        }
        if (!c.link.empty()) {
            EXPECT_TRUE(fs::is_symlink(t / c.link)) << c.what;
        }
        // The listing covers the top directory only, so it must be the same for successes and
        // refusals alike; what happens in sub is counted on the next lines.
        const std::set<std::string> after = entries(t.path());
        EXPECT_EQ(after, before) << c.what << ": no temporary file left, no file added";
        // sub starts with target.pic and rel.pic. Only writing through the dangling link adds a
        // third entry, new.pic, so a larger count means a leftover file.
        EXPECT_EQ(entries(t / "sub").size(), c.file == "sub/new.pic" && c.ok ? 3u : 2u) << c.what;
    }
}

// Root may write a read-only file in place, so root may replace it too; its bits stay.
TEST(AtomicWrite, RootReplacesAReadOnlyFileKeepingItsMode) {
    if (!zxtest::runningAsRoot()) GTEST_SKIP() << "only root writes read-only files";
    TempDir t;
    writeText(t / "ro.pic", "old");
    chmod((t / "ro.pic").c_str(), 0444);
    ASSERT_TRUE(plat::writeFileAtomically(t / "ro.pic", "new", 3));
    EXPECT_EQ(readText(t / "ro.pic"), "new");
    struct stat st;
    ASSERT_EQ(stat((t / "ro.pic").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

TEST(AtomicWrite, RefusedTargetsLeaveEverythingAsItWas) {
    TempDir t;
    // The directory is not empty, so its contents show whether the refused write touched it.
    fs::create_directory(t / "target.pic");
    writeText(t / "target.pic/inside", "keep");
    EXPECT_FALSE(plat::writeFileAtomically(t / "target.pic", "data", 4));
    EXPECT_EQ(readText(t / "target.pic/inside"), "keep");
    EXPECT_FALSE(plat::writeFileAtomically(t / "no/such/dir/x.pic", "data", 4));
    EXPECT_EQ(entries(t.path()), (std::set<std::string>{"target.pic"}));
}

// A write that runs out of room part-way (here: the file size limit of the process, which
// fails the write just as a full disk does) keeps the old file and leaves no temporary file.
TEST(AtomicWrite, FailedWriteKeepsTheOldFile) {
    TempDir t;
    writeText(t / "draw.pic", "old contents");
    std::string big(64 * 1024, 'n');

    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the size limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that the code under test can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = old;
    // Only the soft limit is lowered, because an ordinary process could not raise the hard one
    // again. The 64 KB of data pass the 4096 bytes part-way, after something has already been
    // written.
    tight.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    bool ok = plat::writeFileAtomically(t / "DRAW.PIC", big.data(), big.size());
    // The limit is put back before the checks, so that it cannot disturb output written by the
    // test program itself, and before the signal gets its old handler again.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(readText(t / "draw.pic"), "old contents");
    EXPECT_EQ(entries(t.path()), (std::set<std::string>{"draw.pic"}));
}

// The copy with each of its file steps failing in turn (a copy of 200 KB is written in
// several pieces): the old target byte for byte and nothing beside it every time; then the
// run in which no step fails copies.
TEST(AtomicCopy, FailingAtEveryFileStep) {
    TempDir t;
    std::string big(200 * 1024, 'x');
    // The pattern repeats every 26 bytes, which divides no power of two, so pieces of such a size
    // that were swapped or repeated would not compare equal.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    writeText(t / "source.sym", big);
    writeText(t / "copy.sym", "old copy");
    bool copied = false;
    // The runs share one directory, unlike a sweep with fresh files each time. That works because
    // the check after each failure confirms that the old copy is intact and nothing was added, so
    // the next run starts from the same state.
    const zxtest::FaultSweep sweep = zxtest::sweepFileFaults(
        [&](long) { copied = plat::copyFileAtomically(t / "source.sym", t / "copy.sym"); },
        [&](long, const plat::FaultPlan&) {
            EXPECT_FALSE(copied) << "the failure is reported";
            EXPECT_EQ(readText(t / "copy.sym"), "old copy");
            EXPECT_EQ(entries(t.path()), (std::set<std::string>{"copy.sym", "source.sym"}));
        });
    // Shows that the sweep really reached a write, the sync, the close and the rename; a step the
    // copy skipped would be missing from the set.
    EXPECT_EQ(sweep.failed, zxtest::everyFileStep());
    // The flag still holds the result of the last attempt, the one in which no step failed.
    EXPECT_TRUE(copied);
    EXPECT_GE(sweep.steps, 7) << "four pieces, the sync, the close and the rename";
    EXPECT_EQ(readText(t / "copy.sym"), big);
    EXPECT_EQ(readText(t / "source.sym"), big);
}

TEST(AtomicCopy, FollowsTheRulesOfReplacing) {
    TempDir t;
    writeText(t / "source.sym", "library");
    fs::create_directory(t / "dir.sym");
    EXPECT_FALSE(plat::copyFileAtomically(t / "source.sym", t / "dir.sym")) << "not over a directory";
    EXPECT_FALSE(plat::copyFileAtomically(t / "dir.sym", t / "copy.sym")) << "only an ordinary source";
    EXPECT_FALSE(plat::copyFileAtomically(t / "none.sym", t / "copy.sym"));
    // The three refusals must not leave an empty or partial copy.sym either.
    EXPECT_EQ(entries(t.path()), (std::set<std::string>{"dir.sym", "source.sym"}));
    ASSERT_TRUE(plat::copyFileAtomically(t / "SOURCE.SYM", t / "copy.sym"));
    EXPECT_EQ(readText(t / "copy.sym"), "library");
}

// Without a plan nothing is counted and nothing fails.
TEST(FaultPlan, OffUnlessInstalled) {
    TempDir t;
    plat::FaultPlan plan;
    // Steps count from 1, so this fails the first one, which is the write of the single byte.
    plan.failAt = 1;
    {
        plat::ScopedFaultPlan on(plan);
        EXPECT_FALSE(plat::writeFileAtomically(t / "a.pic", "x", 1));
        // errno has to survive the cleanup of the temporary file, so that the caller sees the
        // cause of the failure.
        EXPECT_EQ(errno, EIO);
    }
    EXPECT_TRUE(plan.failed);
    EXPECT_EQ(plan.failedStep, plat::FileStep::kWrite);
    // The plan is no longer installed here but keeps its counters. An equal count after the next
    // write shows that the write did not reach it.
    const long counted = plan.steps;
    EXPECT_TRUE(plat::writeFileAtomically(t / "a.pic", "x", 1));
    EXPECT_EQ(plan.steps, counted);
    EXPECT_EQ(entries(t.path()), (std::set<std::string>{"a.pic"}));

    // A File opened for writing counts its writes and its close; one only read, neither.
    plat::FaultPlan filePlan;
    {
        plat::ScopedFaultPlan on(filePlan);
        plat::File f;
        ASSERT_TRUE(f.open(t / "a.pic"));
        char c;
        ASSERT_TRUE(f.read(&c, 1));
        ASSERT_TRUE(f.close());
        EXPECT_EQ(filePlan.steps, 0);
        ASSERT_TRUE(f.open(t / "a.pic", true));
        ASSERT_TRUE(f.write("y", 1));
        ASSERT_TRUE(f.close());
        // Two steps, one write and one close. The count was still 0 after the reading part, so
        // both come from the second open.
        EXPECT_EQ(filePlan.steps, 2);
    }
}

TEST(WholeFile, ReadsUpToTheCap) {
    TempDir t;
    writeText(t / "small.bin", std::string("\x00\x01\x02\x03", 4));
    fs::create_directory(t / "dir");
    std::vector<uint8_t> out;
    ASSERT_TRUE(plat::readWholeFile(t / "SMALL.BIN", out, 4));
    EXPECT_EQ(out, (std::vector<uint8_t>{0, 1, 2, 3}));

    std::vector<uint8_t> kept{9};
    // The cap is inclusive: four bytes pass with a cap of 4. With a cap of 3 the read is refused
    // as a whole and not cut short.
    EXPECT_FALSE(plat::readWholeFile(t / "small.bin", kept, 3));
    EXPECT_FALSE(plat::readWholeFile(t / "missing.bin", kept, 100));
    EXPECT_FALSE(plat::readWholeFile(t / "dir", kept, 100));
    EXPECT_EQ(kept, std::vector<uint8_t>{9}) << "unchanged after a failure";

    writeText(t / "empty.bin", "");
    // Reading an empty file is a success, so here the old contents of the vector do go, unlike
    // after the failures above.
    EXPECT_TRUE(plat::readWholeFile(t / "empty.bin", kept, 100));
    EXPECT_TRUE(kept.empty());
}
