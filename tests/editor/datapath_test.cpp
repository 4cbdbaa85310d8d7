// Finding data files and making a writable copy of a library.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/core/datapath.h"

namespace {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string tmpl = ::testing::TempDir() + "datapath_test_XXXXXX";
        path_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
        EXPECT_FALSE(path_.empty());
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (const auto& e : fs::recursive_directory_iterator(path_, ec))
            if (e.is_directory(ec)) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

class WorkingDir {
public:
    explicit WorkingDir(const std::string& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    ~WorkingDir() { fs::current_path(old_); }

private:
    fs::path old_;
};

void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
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
    TempDir root;
    std::string cwd = root / "cwd", user = root / "xdg", program = root / "program";
    EnvVar xdg{"XDG_DATA_HOME", user.c_str()};

    void SetUp() override {
        fs::create_directories(cwd);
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
        {true, true, true, "cwd"},      {false, true, true, "user"}, {false, false, true, "program"},
        {true, false, true, "cwd"},     {false, true, false, "user"}, {false, false, false, ""},
    };
    WorkingDir wd(cwd);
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
    WorkingDir wd(cwd);
    struct Case {
        std::string name, found;
    };
    const Case cases[] = {
        {"sub/font.fon", "sub"},
        {"SUB\\FONT.FON", "sub"},
        {cwd + "/sub/font.fon", "sub"},
        {"./font.fon", ""},        // not searched for elsewhere
        {"sub/other.fon", ""},
        {"nowhere/font.fon", ""},
        {"sub/", ""},              // a directory is not a data file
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

TEST_F(WritableCopy, AWritableFileIsUsedInPlace) {
    const std::string path = shipped + "/electron.sym";
    EXPECT_EQ(zx::writableCopy(path), path);
    EXPECT_FALSE(fs::exists(user));
    std::vector<std::string> asked;
    EXPECT_EQ(zx::writableCopy(path, [&](const std::string& p) { return asked.push_back(p), true; }), path);
    EXPECT_EQ(asked, std::vector<std::string>{path});
    EXPECT_FALSE(fs::exists(user));
}

TEST_F(WritableCopy, AFileTheUserCannotWriteIsCopiedOnce) {
    const auto never = [](const std::string&) { return false; };
    const std::string path = shipped + "/ELECTRON.SYM";  // names resolve without regard to case
    EXPECT_EQ(zx::writableCopy(path, never), copyPath());
    EXPECT_EQ(readText(copyPath()), "library bytes");
    EXPECT_EQ(readText(shipped + "/electron.sym"), "library bytes");
    EXPECT_EQ(access(copyPath().c_str(), W_OK), 0);

    // A copy already there is used as it is, never overwritten.
    writeText(copyPath(), "edited copy");
    EXPECT_EQ(zx::writableCopy(path, never), copyPath());
    EXPECT_EQ(readText(copyPath()), "edited copy");
    fs::rename(copyPath(), user + "/zeltorix/Electron.Sym");
    EXPECT_EQ(zx::writableCopy(path, never), user + "/zeltorix/Electron.Sym");

    // Nothing but the copies was left in the user's directory.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(user + "/zeltorix")) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"Electron.Sym"});
}

TEST_F(WritableCopy, WhenNoCopyCanBeMadeThePathStays) {
    const auto never = [](const std::string&) { return false; };
    // No such file: nothing to copy, and no directory made for it.
    EXPECT_EQ(zx::writableCopy(shipped + "/none.sym", never), shipped + "/none.sym");
    EXPECT_FALSE(fs::exists(user));
    EXPECT_EQ(zx::writableCopy("", never), "");

    // The user's data directory cannot be made: a file stands where it should go.
    writeText(user, "not a directory");
    EXPECT_EQ(zx::writableCopy(shipped + "/electron.sym", never), shipped + "/electron.sym");
}

TEST_F(WritableCopy, AReadOnlyDirectoryLeadsToTheCopy) {
    // The superuser may write anywhere, so the real test of the rights only says no to others.
    if (geteuid() == 0) GTEST_SKIP() << "running as root: every directory is writable";
    ASSERT_EQ(chmod(shipped.c_str(), 0555), 0);
    EXPECT_EQ(zx::writableCopy(shipped + "/electron.sym"), copyPath());
    EXPECT_EQ(readText(copyPath()), "library bytes");
    chmod(shipped.c_str(), 0755);
}

}  // namespace
