#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "platform/files.h"
#include "platform/termination.h"
#include "testutil.h"

namespace fs = std::filesystem;

namespace {

using zxtest::readText;
using zxtest::TempDir;

bool failed(uint8_t status) { return (status & plat::kPrinterIoError) != 0; }

// Every byte value, several times over: more than a pipe holds at once.
std::string sampleBytes() {
    std::string s;
    for (int round = 0; round < 1024; ++round)
        for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
    return s;
}

}  // namespace

TEST(PrinterFile, AppendsBothChannelsInOrder) {
    TempDir t;
    std::string out = t / "printer.prn";
    std::ofstream(out, std::ios::binary) << "old|";
    {
        plat::Printer p(out);
        EXPECT_TRUE(p.write("\x1b@", 2));
        for (uint8_t b : {uint8_t{0x00}, uint8_t{0xff}, uint8_t{0x1a}, uint8_t{0x0d}})
            EXPECT_FALSE(failed(p.printByte(b)));
        EXPECT_TRUE(p.write(std::string("\r\n")));
        EXPECT_TRUE(p.close());
        EXPECT_TRUE(p.write("again", 5)) << "opened again after close";
        EXPECT_TRUE(p.close());
    }
    EXPECT_EQ(readText(out), std::string("old|\x1b@\x00\xff\x1a\x0d\r\nagain", 17));
}

TEST(PrinterFile, OpenedOnlyWhenFirstUsed) {
    TempDir t;
    {
        plat::Printer p(t / "lazy.prn");
        EXPECT_FALSE(fs::exists(t / "lazy.prn"));
        EXPECT_FALSE(failed(p.printByte('x')));
    }
    EXPECT_EQ(readText(t / "lazy.prn"), "x") << "the destructor sends what is left";
}

TEST(PrinterFailure, DestinationsThatCannotBeOpened) {
    TempDir t;
    fs::create_directory(t / "dir");
    ASSERT_EQ(mkfifo((t / "fifo").c_str(), 0600), 0);
    for (std::string dest :
         {t / "no/such/dir/out.prn", t / "dir", std::string(), std::string("|"), t / "fifo"}) {
        plat::Printer p(dest);
        EXPECT_FALSE(p.write("x", 1)) << dest;
        EXPECT_TRUE(failed(p.printByte(0x55))) << dest;
        EXPECT_FALSE(p.close()) << dest;
    }
}

TEST(PrinterFailure, FullDeviceFailsAtTheFirstSend) {
    {
        plat::Printer p("/dev/full");
        EXPECT_FALSE(p.write("\x1b@", 2));
        EXPECT_TRUE(failed(p.printByte(0)));
        EXPECT_FALSE(p.close());
    }
    {
        // Graphics bytes alone: the failure shows within one buffer's worth and then stays.
        plat::Printer p("/dev/full");
        size_t sent = 0;
        while (sent <= plat::kPrinterBufferSize && !failed(p.printByte(0xAA))) ++sent;
        EXPECT_LE(sent, plat::kPrinterBufferSize);
        EXPECT_TRUE(failed(p.printByte(0xAA)));
        EXPECT_FALSE(p.write("\r", 1));
        EXPECT_FALSE(p.close());
    }
    {
        // Bytes still waiting in the buffer are reported by the next device write.
        plat::Printer p("/dev/full");
        EXPECT_FALSE(failed(p.printByte(1)));
        EXPECT_FALSE(p.write("", 0));
    }
}

// A destination that is there but takes nothing (a printer switched off, a command that no
// longer reads): after the stall time every channel fails, and closing does not wait either.
// A test's fault plan makes the destination take so many bytes and then fail: the bytes
// before that point arrive in order, the failing call and every one after it report the
// failure, and so does close.
TEST(PrinterFailure, PlannedFailureAfterSoManyBytes) {
    const std::string sample = sampleBytes();
    struct Case {
        const char* what;
        long long after;  // bytes taken
    };
    const Case cases[] = {
        {"at once", 0},
        {"inside the first write", 1},
        {"at the end of the first write", 3},
        {"inside the buffered bytes", 3 + 1000},
        {"at the end of the first buffer", 3 + static_cast<long long>(plat::kPrinterBufferSize)},
        {"inside the last write", 3 + 5000 + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir t;
        plat::FaultPlan plan;
        plan.printerFailAfter = c.after;
        bool sawFailure = false;
        {
            plat::ScopedFaultPlan on(plan);
            plat::Printer p(t / "out.prn");
            sawFailure |= !p.write("\x1b@\r", 3);
            for (size_t k = 0; k < 5000; ++k) sawFailure |= failed(p.printByte(static_cast<uint8_t>(sample[k])));
            sawFailure |= !p.write("end", 3);
            EXPECT_FALSE(p.close());
        }
        EXPECT_TRUE(sawFailure);
        EXPECT_TRUE(plan.printerFailed);
        const std::string want = std::string("\x1b@\r") + sample.substr(0, 5000) + "end";
        EXPECT_EQ(readText(t / "out.prn"), want.substr(0, static_cast<size_t>(c.after)));
        EXPECT_EQ(plan.printerBytes, c.after);
    }
    // A limit beyond the stream fails nothing.
    TempDir t;
    plat::FaultPlan plan;
    plan.printerFailAfter = 10;
    {
        plat::ScopedFaultPlan on(plan);
        plat::Printer p(t / "out.prn");
        EXPECT_TRUE(p.write("0123456789", 10));
        EXPECT_TRUE(p.close());
    }
    EXPECT_FALSE(plan.printerFailed);
    EXPECT_EQ(readText(t / "out.prn"), "0123456789");
}

TEST(PrinterFailure, DestinationThatStopsTakingBytes) {
    TempDir t;
    ASSERT_EQ(mkfifo((t / "fifo").c_str(), 0600), 0);
    const int reader = ::open((t / "fifo").c_str(), O_RDONLY | O_NONBLOCK);  // never reads
    ASSERT_GE(reader, 0);
    const std::string bytes = sampleBytes();
    for (const std::string& dest : {t / "fifo", std::string("|exec sleep 600")}) {
        plat::Printer p(dest, 50);
        EXPECT_FALSE(p.write(bytes.data(), bytes.size())) << dest;
        EXPECT_TRUE(failed(p.printByte(0))) << dest;
        EXPECT_FALSE(p.write("\r", 1)) << dest;
        EXPECT_FALSE(p.close()) << dest;
    }
    ::close(reader);
}

// A termination signal while the destination takes nothing ends the wait at once, long
// before the printer would count as stalled.
TEST(PrinterFailure, ATerminationSignalEndsTheWait) {
    TempDir t;
    ASSERT_EQ(mkfifo((t / "fifo").c_str(), 0600), 0);
    const int reader = ::open((t / "fifo").c_str(), O_RDONLY | O_NONBLOCK);  // never reads
    ASSERT_GE(reader, 0);
    const std::string bytes = sampleBytes();
    plat::Printer p(t / "fifo", 60000);
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        plat::requestTermination(SIGTERM);
    });
    const auto start = std::chrono::steady_clock::now();
    bool written = true;
    for (int i = 0; i < 1000 && written; ++i) written = p.write(bytes.data(), bytes.size());
    later.join();
    plat::requestTermination(0);
    EXPECT_FALSE(written);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    ::close(reader);
}

TEST(PrinterPipe, BytesReachTheCommand) {
    TempDir t;
    std::string out = t / "piped";
    const std::string bytes = sampleBytes();
    {
        plat::Printer p("|cat > '" + out + "'");
        ASSERT_TRUE(p.write(bytes.data(), 1000));
        for (size_t i = 1000; i < bytes.size(); ++i)
            ASSERT_FALSE(failed(p.printByte(static_cast<uint8_t>(bytes[i])))) << i;
        EXPECT_TRUE(p.close());
    }
    EXPECT_EQ(readText(out), bytes);
}

// The reader is gone before everything was sent: a failure, not a SIGPIPE death or a hang.
TEST(PrinterPipe, ReaderThatGoesAway) {
    const std::string bytes = sampleBytes();
    plat::Printer p("|true");
    bool writeFailed = false;
    for (size_t at = 0; at < bytes.size() && !writeFailed; at += 1000)
        writeFailed = !p.write(bytes.data() + at, std::min<size_t>(1000, bytes.size() - at));
    EXPECT_TRUE(writeFailed);
    EXPECT_TRUE(failed(p.printByte(0)));
    EXPECT_FALSE(p.close());
}

// The descriptors of this process that are pipes, as "pipe:[inode]".
std::set<std::string> ownPipes() {
    std::set<std::string> pipes;
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        std::string target = fs::read_symlink(e.path(), ec).string();
        if (!ec && target.rfind("pipe:", 0) == 0) pipes.insert(target);
    }
    return pipes;
}

// Another child (the DOS shell, say) must not hold the printer pipe open, or the printer
// command would never see the end of its input.
TEST(PrinterPipe, PipeIsNotInheritedByOtherChildren) {
    TempDir t;
    std::set<std::string> before = ownPipes();
    plat::Printer p("|cat > /dev/null");
    ASSERT_TRUE(p.write("x", 1));
    std::set<std::string> added;
    for (const std::string& s : ownPipes())
        if (!before.count(s)) added.insert(s);
    ASSERT_EQ(added.size(), 1u) << "the printer's write end";

    std::string listing = t / "fds";
    std::string cmd = "for f in /proc/$$/fd/*; do readlink $f || :; done > '" + listing + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(readText(listing).find(*added.begin()), std::string::npos);
    EXPECT_TRUE(p.close());
}

TEST(PrinterPipe, CommandThatFailsIsReportedAtClose) {
    plat::Printer p("|cat > /dev/null; exit 3");
    EXPECT_TRUE(p.write("data", 4));
    EXPECT_FALSE(p.close());
}

// Runs of bytes on the byte channel: the same stream as byte by byte, in order with the
// device channel, sent in whole buffers, and failing as the single bytes fail.
TEST(PrinterBytes, RunsOfBytesAsByteByByte) {
    TempDir t;
    const std::string bytes = sampleBytes();
    const std::string out = t / "runs.prn";
    {
        plat::Printer p(out);
        size_t at = 0;
        for (size_t run :
             {size_t{1}, size_t{4095}, size_t{4096}, size_t{3}, size_t{20000}, size_t{8192}, size_t{7}}) {
            ASSERT_FALSE(failed(p.printBytes(bytes.data() + at, run))) << at;
            at += run;
            ASSERT_TRUE(p.write("|", 1));
        }
        ASSERT_FALSE(failed(p.printBytes(bytes.data() + at, 0)));
        EXPECT_TRUE(p.close());
    }
    std::string want;
    size_t at = 0;
    for (size_t run :
         {size_t{1}, size_t{4095}, size_t{4096}, size_t{3}, size_t{20000}, size_t{8192}, size_t{7}}) {
        want += bytes.substr(at, run) + "|";
        at += run;
    }
    EXPECT_EQ(readText(out), want);
}

TEST(PrinterBytes, FailureShowsWithinOneBufferAndStays) {
    {
        plat::Printer p("/dev/full");
        const std::string bytes(plat::kPrinterBufferSize - 1, 'x');
        EXPECT_FALSE(failed(p.printBytes(bytes.data(), bytes.size()))) << "still collected";
        EXPECT_TRUE(failed(p.printBytes("y", 1))) << "a full buffer was sent and failed";
        EXPECT_TRUE(failed(p.printBytes("z", 1)));
        EXPECT_TRUE(failed(p.printByte(0)));
        EXPECT_FALSE(p.close());
    }
    {
        plat::Printer p("/dev/full");
        const std::string bytes(3 * plat::kPrinterBufferSize, 'x');
        EXPECT_TRUE(failed(p.printBytes(bytes.data(), bytes.size())));
        EXPECT_FALSE(p.write("\r", 1));
    }
    {
        plat::Printer p(std::string(""));
        EXPECT_TRUE(failed(p.printBytes("x", 1))) << "no destination";
    }
}

// The bytes of many small runs go out a whole buffer at a time: the writes counted by the
// kernel for this process.
TEST(PrinterBytes, SmallRunsAreSentInWholeBuffers) {
    auto writeCalls = [] {
        const std::string io = readText("/proc/self/io");
        const size_t at = io.find("syscw: ");
        return at == std::string::npos ? -1L : std::stol(io.substr(at + 7));
    };
    TempDir t;
    plat::Printer p(t / "small.prn");
    ASSERT_TRUE(p.write("\x1b@", 2));  // opened
    const long before = writeCalls();
    ASSERT_GE(before, 0);
    for (int i = 0; i < 10000; ++i) ASSERT_FALSE(failed(p.printBytes("abcdefghi", 9)));
    const long during = writeCalls() - before;
    EXPECT_TRUE(p.close());
    EXPECT_EQ(during, static_cast<long>(90000 / plat::kPrinterBufferSize));
    EXPECT_EQ(fs::file_size(t / "small.prn"), 90002u);
}
