// Finding data files and making a writable copy of a library.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "childrun.h"
#include "editor/core/datapath.h"
#include "faultsweep.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;

using zxtest::EnvVar;
using zxtest::readText;
using zxtest::TempCwd;
using zxtest::TempDir;

// Writes a file, making its directories first.
void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    zxtest::writeText(path, text);
}

TEST(DataPath, UserDataDirFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string want;
    };
    const Case cases[] = {
        {"/data/x", "/home/u", "/data/x/zeltorix"},
        {"", "/home/u", "/home/u/.local/share/zeltorix"},
        {nullptr, "/home/v", "/home/v/.local/share/zeltorix"},
    };
    for (const Case& c : cases) {
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(zx::userDataDir(), c.want) << (c.xdg ? c.xdg : "(unset)");
    }
}

// The same name in the current directory, the user's data directory and the program's.
class DataSearch : public ::testing::Test {
protected:
    TempCwd here;  // the current directory while the test runs
    TempDir root;
    std::string cwd = here.path(), user = root / "xdg", program = root / "program";
    EnvVar xdg{"XDG_DATA_HOME", user.c_str()};

    void SetUp() override {
        fs::create_directories(program);
        fs::create_directories(user + "/zeltorix");
    }
};

TEST_F(DataSearch, LooksInTheCurrentThenTheUserThenTheProgramDirectory) {
    struct Case {
        bool inCwd, inUser, inProgram;
        std::string found;  // the marker text of the file found, empty for none
    };
    const Case cases[] = {
        {true, true, true, "cwd"},  {false, true, true, "user"},  {false, false, true, "program"},
        {true, false, true, "cwd"}, {false, true, false, "user"}, {false, false, false, ""},
    };
    for (const Case& c : cases) {
        const std::string places[] = {cwd + "/Lib.Sym", user + "/zeltorix/LIB.SYM", program + "/lib.sym"};
        const bool present[] = {c.inCwd, c.inUser, c.inProgram};
        const char* markers[] = {"cwd", "user", "program"};
        for (int k = 0; k < 3; ++k) {
            std::error_code ec;
            fs::remove(places[k], ec);
            if (present[k]) writeText(places[k], markers[k]);
        }
        const std::string path = zx::findDataFile("lib.sym", program);
        SCOPED_TRACE(::testing::Message() << c.inCwd << c.inUser << c.inProgram);
        if (c.found.empty()) {
            EXPECT_EQ(path, "");
        } else {
            EXPECT_EQ(readText(path), c.found);
            EXPECT_TRUE(fs::equivalent(path, places[c.found == "cwd" ? 0 : c.found == "user" ? 1 : 2]));
        }
    }
}

TEST_F(DataSearch, ANameWithADirectoryIsTakenAsGiven) {
    writeText(cwd + "/Sub/Font.FON", "sub");
    writeText(program + "/font.fon", "program");
    writeText(program + "/other.fon", "other");
    struct Case {
        std::string name, found;
    };
    const Case cases[] = {
        {"sub/font.fon", "sub"},
        {"SUB\\FONT.FON", "sub"},
        {cwd + "/sub/font.fon", "sub"},
        {"./font.fon", ""},  // not searched for elsewhere
        {"sub/other.fon", ""},
        {"nowhere/font.fon", ""},
        {"sub/", ""},  // a directory is not a data file
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string path = zx::findDataFile(c.name, program);
        if (c.found.empty())
            EXPECT_EQ(path, "") << c.name;
        else
            EXPECT_EQ(readText(path), c.found) << c.name;
    }
    // Bare names: the program directory may be unset, and a directory of that name is skipped.
    fs::create_directories(cwd + "/other.fon");
    EXPECT_EQ(readText(zx::findDataFile("OTHER.FON", program)), "other");
    EXPECT_EQ(zx::findDataFile("other.fon", ""), "");
}

class WritableCopy : public ::testing::Test {
protected:
    TempDir root;
    std::string shipped = root / "share";  // where the program's library lies
    std::string user = root / "xdg";
    EnvVar xdg{"XDG_DATA_HOME", user.c_str()};

    void SetUp() override { writeText(shipped + "/electron.sym", "library bytes"); }
    std::string copyPath() const { return user + "/zeltorix/electron.sym"; }
};

TEST_F(WritableCopy, ALibraryIsCopiedOnce) {
    const std::string path = shipped + "/ELECTRON.SYM";  // names resolve without regard to case
    EXPECT_EQ(zx::writableCopy(path), copyPath());
    EXPECT_EQ(readText(copyPath()), "library bytes");
    EXPECT_EQ(readText(shipped + "/electron.sym"), "library bytes");
    EXPECT_EQ(access(copyPath().c_str(), W_OK), 0);

    // A copy already there that still holds the library's bytes is used again, found
    // without regard to case.
    EXPECT_EQ(zx::writableCopy(path), copyPath());
    fs::rename(copyPath(), user + "/zeltorix/Electron.Sym");
    EXPECT_EQ(zx::writableCopy(path), user + "/zeltorix/Electron.Sym");

    // One edited since is another library: it is neither written to nor overwritten, and the
    // path stays, so that a record write fails instead of going to the wrong file.
    for (const std::string text : {"edited copy", "library bytez", "library bytes and more"}) {
        writeText(user + "/zeltorix/Electron.Sym", text);
        EXPECT_EQ(zx::writableCopy(path), path) << text;
        EXPECT_EQ(readText(user + "/zeltorix/Electron.Sym"), text);
    }

    // Nothing but the copy was left in the user's directory.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(user + "/zeltorix")) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"Electron.Sym"});
}

TEST_F(WritableCopy, WhenNoCopyCanBeMadeThePathStays) {
    // No such file: nothing to copy, and no directory made for it.
    EXPECT_EQ(zx::writableCopy(shipped + "/none.sym"), shipped + "/none.sym");
    EXPECT_FALSE(fs::exists(user));
    EXPECT_EQ(zx::writableCopy(""), "");

    // The user's data directory cannot be made: a file stands where it should go.
    writeText(user, "not a directory");
    EXPECT_EQ(zx::writableCopy(shipped + "/electron.sym"), shipped + "/electron.sym");
}

// An installed library lies where its user may not write: an ordinary user (the superuser
// may write anywhere) copies it from a read-only directory or a read-only file.
TEST_F(WritableCopy, AReadOnlyPlaceIsCopiedFrom) {
    struct Case {
        const char* what;
        unsigned dirMode, fileMode;
    };
    const Case cases[] = {{"read-only directory", 0555, 0644}, {"read-only file", 0755, 0444}};
    for (const Case& c : cases) {
        zxtest::TempDir home;
        const std::string shippedDir = home / "share", userDir = home / "xdg";
        writeText(shippedDir + "/electron.sym", "library bytes");
        chmod((shippedDir + "/electron.sym").c_str(), c.fileMode);
        chmod(shippedDir.c_str(), c.dirMode);
        zxtest::giveToOrdinaryUser(home.path());
        if (zxtest::runningAsRoot()) {
            for (const auto& e : fs::recursive_directory_iterator(home.path()))
                ASSERT_EQ(lchown(e.path().c_str(), zxtest::kOrdinaryUid, zxtest::kOrdinaryGid), 0);
        }
        EnvVar xdgHere("XDG_DATA_HOME", userDir.c_str());
        const int result = zxtest::runAsOrdinaryUser([&] {
            return zx::writableCopy(shippedDir + "/electron.sym") == userDir + "/zeltorix/electron.sym" ? 0 : 1;
        });
        EXPECT_EQ(result, 0) << c.what;
        EXPECT_EQ(readText(userDir + "/zeltorix/electron.sym"), "library bytes") << c.what;
        chmod(shippedDir.c_str(), 0755);
    }
}

// The copy with each of its file steps failing in turn: the library's own path comes back
// (so that the record write fails rather than go elsewhere), and nothing is left in the
// user's directory; then the run in which no step fails makes the copy.
TEST_F(WritableCopy, FailingAtEveryFileStep) {
    const std::string path = shipped + "/electron.sym";
    std::string got;
    const zxtest::FaultSweep sweep = zxtest::sweepFileFaults([&](long) { got = zx::writableCopy(path); },
                                                             [&](long, const plat::FaultPlan&) {
                                                                 EXPECT_EQ(got, path);
                                                                 EXPECT_TRUE(fs::is_empty(user + "/zeltorix"));
                                                                 EXPECT_EQ(readText(path), "library bytes");
                                                             });
    EXPECT_EQ(sweep.failed, zxtest::everyFileStep());
    EXPECT_EQ(got, copyPath());
    EXPECT_EQ(readText(copyPath()), "library bytes");
}

// The program's own data directory is never written in place, even where the user may write
// it (a build tree, or root anywhere): its library is written through the user's copy.
TEST_F(WritableCopy, TheShippedLibraryIsWrittenThroughTheUsersCopy) {
    const std::string path = shipped + "/electron.sym";
    EXPECT_EQ(zx::libraryWriteTarget(path, shipped), copyPath());
    EXPECT_EQ(readText(copyPath()), "library bytes");
    EXPECT_EQ(zx::libraryWriteTarget(path, shipped + "/"), copyPath());  // the copy again

    // A copy edited since is another library: nothing is left to write but the shipped file,
    // which is refused.
    writeText(copyPath(), "edited copy");
    EXPECT_EQ(zx::libraryWriteTarget(path, shipped), "");
    EXPECT_EQ(readText(path), "library bytes");

    // Elsewhere a library the user may write is written in place, the copy left alone.
    writeText(root / "mine/my.sym", "mine");
    EXPECT_EQ(zx::libraryWriteTarget(root / "mine/my.sym", shipped), root / "mine/my.sym");
    EXPECT_EQ(zx::libraryWriteTarget(root / "mine/my.sym", ""), root / "mine/my.sym");
    // The copy itself lies in the user's directory and is written in place.
    EXPECT_EQ(zx::libraryWriteTarget(copyPath(), shipped), copyPath());
}

// Only the shipped library is copied: any other is written where it is, whatever its
// directory or the file allows, so that an edit is never split from the file the next run
// loads. A write that the file refuses fails there.
TEST_F(WritableCopy, AnyOtherLibraryIsWrittenWhereItIs) {
    // As an ordinary user, who may create the copy but not write the library or its directory.
    const std::string theirs = root / "ro/theirs.sym";
    writeText(theirs, "theirs");
    fs::create_directories(user);
    zxtest::giveToOrdinaryUser(root.path());
    zxtest::giveToOrdinaryUser(user);
    ASSERT_EQ(chmod(theirs.c_str(), 0444), 0);
    ASSERT_EQ(chmod((root / "ro").c_str(), 0555), 0);
    const std::string shippedDir = shipped;
    auto target = [&] {
        return zxtest::runAsOrdinaryUser(
            [&] { return zx::libraryWriteTarget(theirs, shippedDir) == theirs ? 0 : 1; });
    };
    EXPECT_EQ(target(), 0);
    EXPECT_FALSE(fs::exists(user + "/zeltorix/theirs.sym")) << "no copy";
    // Also where a copy of that name was made by an earlier version.
    writeText(user + "/zeltorix/theirs.sym", "theirs");
    EXPECT_EQ(target(), 0);
    chmod((root / "ro").c_str(), 0755);
}

}  // namespace
