/*
 * Checks how DOS-style masks and path names behave on a Linux directory tree: matching a mask
 * against a name, searching a directory, expanding and splitting paths, and asking for free space.
 * Mask matching and path splitting are driven by tables of strings alone, while the searches and
 * most expansions run against real entries in temporary directories. searchAll drives one
 * findFirst/findNext sequence to its end, and listingOrder reads the same directory through
 * readdir, so the two orders can be compared. canonical supplies the resolved root on which the
 * expected expansions are built.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testutil.h"

namespace fs = std::filesystem;

namespace {

using zxtest::TempDir;

void touch(const TempDir& t, const std::string& rel) { zxtest::writeText(t / rel, "x"); }

// The directory by its canonical name, as the current directory reports it.
std::string canonical(const TempDir& t) { return fs::canonical(t.path()).string(); }

// An empty list can mean a failed search or one without a match, so findFirst's code goes out
// through firstResult for the caller to tell them apart.
std::vector<std::string> searchAll(const std::string& mask, int& firstResult) {
    plat::DirSearch s;
    std::vector<std::string> names;
    std::string name;
    firstResult = s.findFirst(mask, name);
    if (firstResult != plat::kDosOk) return names;
    // findFirst has already delivered a name, so it is stored before findNext overwrites it;
    // asking first would lose the first match.
    do names.push_back(name);
    while (s.findNext(name) == plat::kDosOk);
    return names;
}

// The entries of dir in the order the directory itself lists them.
std::vector<std::string> listingOrder(const std::string& dir) {
    // The names are left unsorted, because the file system decides the order and the search is
    // expected to keep it. They include "." and "..", dot files and directories, which the caller
    // has to filter out.
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d)) names.emplace_back(e->d_name);
    closedir(d);
    return names;
}

}  // namespace

TEST(DosMatch, WildcardsPerNameAndExtension) {
    struct Case {
        const char* mask;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "DRAW.PIC", true},
        {"*.*", "README", true},
        {"*.*", "a.", true},
        {"*.PIC", "a.pic", true},
        {"*.pic", "DRAW.PIC", true},
        {"*.PIC", "draw.obj", false},
        {"*.PIC", "pic", false},
        {"*", "README", true},  // no dot in the mask: names without an extension only
        {"*", "draw.pic", false},
        {"*.", "README", true},
        {"*.", "draw.pic", false},
        {"D?AW.PIC", "draw.pic", true},
        {"DRA?.PIC", "DRA.PIC", true},   // '?' at the end of a part may match nothing
        {"?RAW.PIC", "RAW.PIC", false},  // but only at the end
        {"DR??????.P??", "DR.P", true},
        {"DR?.PIC", "DRAW.PIC", false},
        {"D*X.PIC", "DRAW.PIC", true},  // what follows '*' in a part is not looked at
        {"DRAW.PIC", "draw.PIC", true},
        {"DRAW.PIC", "DRAW.PICT", false},
        {"DRAW", "DRAW.PIC", false},
        {"*.GZ", "archive.tar.gz", true},  // long names: split at the last dot
        {"ARCHIVE.TAR.*", "archive.tar.gz", true},
        {"LONGNAME?.*", "longnamefile.txt", false},
        {"LONGNAME*.*", "longnamefile.txt", true},
        {"*.TXT", "notes.text", false},
        {"*.T*", "notes.text", true},
        {"", "a", false},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::dosMatch(c.mask, c.name), c.match) << c.mask << " vs " << c.name;
}

TEST(DirSearch, FindsOrdinaryFilesInDirectoryOrder) {
    TempDir t;
    fs::create_directory(t / "Work");
    for (const char* n : {"b.pic", "A.PIC", "c.obj", "zeta.pic", "long name.pic"})
        touch(t, std::string("Work/") + n);
    fs::create_directory(t / "Work/sub.pic");                        // a directory
    touch(t, "Work/.hidden.pic");                                    // a dot file
    fs::create_symlink(t / "Work/b.pic", t / "Work/link.pic");       // a link to a file
    fs::create_symlink(t / "Work/missing", t / "Work/dead.pic");     // a dangling link
    fs::create_symlink(t / "Work/sub.pic", t / "Work/dirlink.pic");  // a link to a directory

    // The expected names are picked out of the real listing rather than written as a list, so the
    // test holds on a file system with any order. The link to a file counts as a file; the
    // directory, the dot file, the dangling link and the link to a directory do not.
    std::vector<std::string> expected;
    for (const std::string& n : listingOrder(t / "Work"))
        if (n == "b.pic" || n == "A.PIC" || n == "zeta.pic" || n == "long name.pic" || n == "link.pic")
            expected.push_back(n);
    // Without this count, a file missing from the directory would shorten both lists alike and the
    // comparison below would still pass.
    ASSERT_EQ(expected.size(), 5u);

    int rc = -1;
    EXPECT_EQ(searchAll(t / "Work/*.PIC", rc), expected);
    EXPECT_EQ(rc, plat::kDosOk);
    EXPECT_EQ(searchAll(t / "WORK\\*.pic", rc), expected) << "directory matched without case";
    EXPECT_EQ(searchAll(t / "work/c.*", rc), std::vector<std::string>{"c.obj"});
}

TEST(DirSearch, ErrorCodes) {
    TempDir t;
    touch(t, "one.pic");
    plat::DirSearch s;
    std::string name = "unchanged";
    // A missing directory and a plain file used as a directory give the same code. A directory
    // that exists but holds no match gives the other one.
    EXPECT_EQ(s.findFirst(t / "missing/*.*", name), plat::kDosPathNotFound);
    EXPECT_EQ(s.findFirst(t / "one.pic/*.*", name), plat::kDosPathNotFound);
    EXPECT_EQ(s.findFirst(t / "*.OBJ", name), plat::kDosNoMoreFiles);
    EXPECT_EQ(name, "unchanged");

    ASSERT_EQ(s.findFirst(t / "*.*", name), plat::kDosOk);
    EXPECT_EQ(name, "one.pic");
    EXPECT_EQ(s.findNext(name), plat::kDosNoMoreFiles);
    EXPECT_EQ(s.findNext(name), plat::kDosNoMoreFiles);

    // A search that was never started answers like one that has run out.
    plat::DirSearch fresh;
    EXPECT_EQ(fresh.findNext(name), plat::kDosNoMoreFiles);
}

TEST(DirSearch, MaskWithoutDirectoryUsesTheCurrentOne) {
    zxtest::TempCwd t;
    touch(t, "x.pic");
    touch(t, "README");
    int rc = -1;
    EXPECT_EQ(searchAll("*.PIC", rc), std::vector<std::string>{"x.pic"});
    EXPECT_EQ(searchAll("*", rc), std::vector<std::string>{"README"});
}

// Existing directories take their case from the disk, but a last component is kept as typed, since
// it may be a mask or a new file: /SUB/DEEP gives /Sub/DEEP, while /SUB/ gives /Sub/. Below a name
// that does not exist nothing can be matched, so /NOPE/SUB/x stays as it is. Going above the root
// stays at the root, and a drive letter stands for the root.
TEST(ExpandPath, FullFormWithCaseOfExistingDirectories) {
    TempDir t;
    fs::create_directories(t / "Sub/Deep");
    const std::string r = canonical(t);
    struct Case {
        std::string given, expected;
    } cases[] = {
        {r + "/SUB/DEEP/*.PIC", r + "/Sub/Deep/*.PIC"},
        {r + "\\sub\\deep\\draw.pic", r + "/Sub/Deep/draw.pic"},
        {r + "/sub/./deep/../DEEP/x", r + "/Sub/Deep/x"},
        {r + "/SUB/", r + "/Sub/"},
        {r + "/SUB/DEEP", r + "/Sub/DEEP"},  // the last component is kept as typed
        {r + "/SUB/..", r},
        {r + "/sub/.", r + "/Sub"},
        {r + "//sub///deep//*.*", r + "/Sub/Deep/*.*"},
        {r + "/NOPE/SUB/x", r + "/NOPE/SUB/x"},
        {"/../../x", "/x"},
        {"/", "/"},
        {"B:", "/"},
        {"B:\\*.*", "/*.*"},
        {"c:\\tmp\\*.*", "/tmp/*.*"},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::expandPath(c.given), c.expected) << c.given;
}

TEST(ExpandPath, RelativeNamesStartAtTheCurrentDirectory) {
    zxtest::TempCwd t;
    fs::create_directories(t / "Sub");
    // The current directory is reported with links resolved, so the expected root must be too, or
    // the test would fail where the temporary directory is reached through a link.
    const std::string r = canonical(t);
    EXPECT_EQ(plat::expandPath("*.*"), r + "/*.*");
    EXPECT_EQ(plat::expandPath("sub\\*.pic"), r + "/Sub/*.pic");
    EXPECT_EQ(plat::expandPath("..\\x"), fs::path(r).parent_path().string() + "/x");
    EXPECT_EQ(plat::expandPath(""), r);
    EXPECT_EQ(plat::expandPath("."), r);
}

// In each row the three parts joined give the path back, so nothing is lost or added. The
// extension keeps its dot, a leading dot starts no extension, and a drive colon ends the directory
// when no separator follows.
TEST(SplitPath, DirectoryNameAndExtension) {
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
    } cases[] = {
        {"/home/u/draw.pic", "/home/u/", "draw", ".pic"},
        {"/home/u/*.*", "/home/u/", "*", ".*"},
        {"/home/u/", "/home/u/", "", ""},
        {"draw", "", "draw", ""},
        {"/x/archive.tar.gz", "/x/", "archive.tar", ".gz"},
        {"/x/.profile", "/x/", ".profile", ""},
        {"/x/name.", "/x/", "name", "."},
        {"/x/..", "/x/", "..", ""},
        {"C:\\DIR\\F.PIC", "C:\\DIR\\", "F", ".PIC"},
        {"B:X.OBJ", "B:", "X", ".OBJ"},
        {"/", "/", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        // The placeholders show that an empty part is really stored, not just left alone.
        std::string dir = "?", name = "?", ext = "?";
        plat::splitPath(c.path, dir, name, ext);
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
    }
}

// Failure is -1 and not 0, because 0 is a valid answer for a full disk.
TEST(DiskFree, FreeBytesOrMinusOne) {
    EXPECT_GT(plat::diskFree("/tmp"), 0);
    EXPECT_GT(plat::diskFree("/TMP"), 0) << "resolved without case";
    EXPECT_GT(plat::diskFree(""), 0) << "the current directory";
    EXPECT_EQ(plat::diskFree("/no/such/directory/anywhere"), -1);
}
