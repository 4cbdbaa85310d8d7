// The user's XDG directories and the programs' message channel.
#include "platform/userdirs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/messages.h"
#include "testutil.h"

namespace {

using zxtest::EnvVar;

// A variable that is unset, empty or relative counts for nothing, and the path is then built under
// HOME: "relative/dir" with HOME=/home/w gives /home/w/.local/share.
TEST(UserDirs, XdgVariablesThenTheHomeDirectory) {
    struct Case {
        const char* xdg;  // the value of both variables; nullptr: unset
        const char* home;
        std::string data, state;
    };
    const Case cases[] = {
        {"/data/x", "/home/u", "/data/x", "/data/x"},
        {"", "/home/u", "/home/u/.local/share", "/home/u/.local/state"},
        {nullptr, "/home/v", "/home/v/.local/share", "/home/v/.local/state"},
        {"relative/dir", "/home/w", "/home/w/.local/share", "/home/w/.local/state"},  // not absolute: ignored
    };
    for (const Case& c : cases) {
        EnvVar data("XDG_DATA_HOME", c.xdg);
        EnvVar state("XDG_STATE_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(plat::userDataHome(), c.data) << (c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(plat::userStateHome(), c.state) << (c.xdg ? c.xdg : "(unset)");
    }
    // No HOME: the password database's home directory.
    EnvVar data("XDG_DATA_HOME", nullptr);
    EnvVar home("HOME", nullptr);
    // This value depends on the account running the test, so it is only checked to be non-empty
    // and to be the base of the data directory.
    const std::string fallback = plat::homeDirectory();
    EXPECT_FALSE(fallback.empty());
    EXPECT_EQ(plat::userDataHome(), fallback + "/.local/share");
}

// Each entry is the path cut before its next slash, parents first, so making them in order always
// finds the parent there. "/" is listed only when it is the whole path.
TEST(UserDirs, DirectoriesDownToAPathFromTheTop) {
    using Dirs = std::vector<std::string>;
    struct Case {
        std::string path;
        Dirs dirs;
    } cases[] = {
        {"/a/b/c", {"/a", "/a/b", "/a/b/c"}},
        {"a/b", {"a", "a/b"}},
        {"a", {"a"}},
        {"/", {"/"}},
        {"/home/u/.local/state/zeltorix",
         {"/home", "/home/u", "/home/u/.local", "/home/u/.local/state", "/home/u/.local/state/zeltorix"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::directoriesDownTo(c.path), c.dirs) << c.path;
}

TEST(UserDirs, MakesMissingDirectoriesForTheUserAlone) {
    zxtest::TempDir t;
    const std::string deep = t / "a/b/zeltorix";
    ASSERT_TRUE(plat::makeUserDirectories(deep));
    // The parents made on the way must have the same mode as the last directory.
    for (const std::string& dir : {t / "a", t / "a/b", deep}) {
        // The word struct is needed because the function stat has the same name as the type.
        struct stat st;
        ASSERT_EQ(stat(dir.c_str(), &st), 0) << dir;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << dir;
        // The mask drops the file type bits and leaves the permissions.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << dir;
    }
    EXPECT_TRUE(plat::makeUserDirectories(deep)) << "already there";
    zxtest::writeText(t / "file", "x");
    EXPECT_FALSE(plat::makeUserDirectories(t / "file")) << "a file stands there";
    // A regular file in the middle of the path cannot hold a directory, so this fails too.
    EXPECT_FALSE(plat::makeUserDirectories(t / "file/below"));
    // An empty path names no directory to make, yet the result is failure and not an empty
    // success.
    EXPECT_FALSE(plat::makeUserDirectories(""));
}

TEST(Messages, GoToTheirStreamAtOnce) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // writeMessage adds no line end and writeMessageLine adds one, so the two calls join into "out
    // line\n".
    plat::writeMessage(plat::Stream::kOutput, "out ");
    plat::writeMessageLine(plat::Stream::kOutput, "line");
    plat::writeMessageLine(plat::Stream::kError, "error");
    // Fetching the text also ends gtest's capture of that stream, so stdout has to be captured
    // anew below.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "error\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "out line\n");

    // While this object lives, messages collect in its two strings, one for each stream.
    plat::ScopedMessageCapture capture;
    ::testing::internal::CaptureStdout();
    plat::writeMessageLine(plat::Stream::kOutput, "kept");
    plat::writeMessage(plat::Stream::kError, "also");
    // Empty here means the message was diverted, not copied.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(capture.output, "kept\n");
    EXPECT_EQ(capture.error, "also");
}

}  // namespace
