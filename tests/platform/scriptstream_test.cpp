// A key script read as it arrives (standard input through a pipe): tokens are handed out as
// soon as they are whole, a faulty piece fails with its line, the stream's end ends the
// script, and a termination signal ends every wait. Also the <close> token.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless_console.h"
#include "platform/keyscript.h"
#include "platform/screen.h"
#include "platform/termination.h"

namespace {

struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() {
        if (pipe2(fds, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe";
    }
    ~Pipe() {
        closeWriter();
        if (fds[0] >= 0) close(fds[0]);
    }
    void send(const std::string& s) {
        ASSERT_EQ(write(fds[1], s.data(), s.size()), static_cast<ssize_t>(s.size()));
    }
    void closeWriter() {
        if (fds[1] >= 0) close(fds[1]);
        fds[1] = -1;
    }
    plat::KeyScript script() const {
        plat::KeyScript ks;
        ks.streamFd = fds[0];
        return ks;
    }
};

// The codes a key token types, runs expanded.
std::vector<uint8_t> keys(const plat::ScriptToken& t) {
    std::vector<uint8_t> codes;
    for (const plat::KeyRun& r : t.keys)
        for (long k = 0; k < r.times; ++k) codes.insert(codes.end(), r.codes.begin(), r.codes.end());
    return codes;
}

TEST(WholeTokensLength, StopsBeforeWhatIsStillOpen) {
    struct Case {
        const char* text;
        size_t whole;
    } cases[] = {
        {"", 0},
        {"ab", 2},
        {"a<En", 1},
        {"a<Enter>", 8},
        {"<Enter> {ab", 8},
        {"{ab}c", 5},
        {"{a <Enter> b} <Do", 14},
        {"<Ent\nx", 6},  // a line end closes the token (the parser reports it)
        {"x}", 2},       // a stray } is whole: the parser reports it
    };
    for (const Case& c : cases) EXPECT_EQ(plat::wholeTokensLength(c.text), c.whole) << c.text;
}

TEST(ScriptStream, TokensComeAsSoonAsTheyAreWhole) {
    plat::Screen screen;
    Pipe p;
    plat::ScriptPlayer player(screen, p.script(), "");
    EXPECT_FALSE(player.ready(0)) << "nothing sent yet";
    p.send("x<Ent");
    EXPECT_TRUE(player.ready(1000));
    EXPECT_EQ(keys(player.next()), std::vector<uint8_t>{'x'});
    EXPECT_FALSE(player.ready(20)) << "<Ent is not whole yet";
    p.send("er>{ab");
    EXPECT_TRUE(player.ready(1000));
    EXPECT_EQ(keys(player.next()), std::vector<uint8_t>{13});
    EXPECT_FALSE(player.ready(20)) << "the group is still open";
    EXPECT_FALSE(player.usedUp());
    p.send("}");
    EXPECT_EQ(keys(player.next()), (std::vector<uint8_t>{'a', 'b'}));
    p.closeWriter();
    EXPECT_THROW(player.next(), plat::ScriptEnded);
    EXPECT_TRUE(player.usedUp());
}

TEST(ScriptStream, AFaultyPieceFailsWithItsLine) {
    plat::Screen screen;
    Pipe p;
    plat::ScriptPlayer player(screen, p.script(), "");
    p.send("a\nb\n");
    EXPECT_EQ(keys(player.next()), std::vector<uint8_t>{'a'});
    EXPECT_EQ(keys(player.next()), std::vector<uint8_t>{'b'});
    p.send("c <Nokey>");  // a piece is played only when all of it is sound
    try {
        player.next();
        ADD_FAILURE() << "no failure";
    } catch (const plat::ScriptFailed& e) {
        EXPECT_STREQ(e.what(), "key script line 3: unknown key name <Nokey>");
    }
}

TEST(ScriptStream, WhatIsLeftOpenAtTheEndIsAFault) {
    plat::Screen screen;
    Pipe p;
    plat::ScriptPlayer player(screen, p.script(), "");
    p.send("{ab");
    p.closeWriter();
    EXPECT_THROW(player.next(), plat::ScriptFailed);
}

// A token that never closes cannot fill the memory: past the longest token it is a fault.
TEST(ScriptStream, ATokenWithoutItsEndIsAFaultPastItsLimit) {
    plat::Screen screen;
    Pipe p;
    plat::ScriptPlayer player(screen, p.script(), "");
    // The player takes all of it before it fails, so the writer never waits on a full pipe.
    std::thread writer([&] { p.send("a\n{" + std::string(plat::ScriptPlayer::kMaxOpenToken + 4096, 'b')); });
    EXPECT_EQ(keys(player.next()), std::vector<uint8_t>{'a'});
    try {
        player.next();
        ADD_FAILURE() << "no failure";
    } catch (const plat::ScriptFailed& e) {
        EXPECT_STREQ(e.what(), "key script line 2: a token longer than 1024 KiB");
    }
    writer.join();
}

TEST(ScriptStream, ATerminationSignalEndsTheWait) {
    plat::Screen screen;
    Pipe p;
    plat::HeadlessConsole con(screen, p.script());
    p.send("k");
    EXPECT_EQ(con.readKey(), 'k');
    plat::requestTermination(SIGTERM);
    try {
        con.readKey();  // would wait for the pipe for ever
        ADD_FAILURE() << "no end";
    } catch (const plat::QuitRequested& q) {
        EXPECT_EQ(q.signal, SIGTERM);
    }
    plat::requestTermination(0);
}

TEST(CloseToken, EndsTheRunAsTheWindowsCloseButton) {
    plat::Screen screen;
    plat::KeyScript ks;
    std::string error;
    ASSERT_TRUE(plat::parseKeyScript("a <close> b", ks, error)) << error;
    plat::HeadlessConsole con(screen, std::move(ks));
    EXPECT_EQ(con.readKey(), 'a');
    try {
        con.readKey();
        ADD_FAILURE() << "no end";
    } catch (const plat::QuitRequested& q) {
        EXPECT_EQ(q.signal, 0);
    }
}

}  // namespace
