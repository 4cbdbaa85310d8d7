// In-place writes: the bytes land where asked, and a write that fails part-way leaves the
// file exactly as it was.
#include "platform/inplacewrite.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "childprocess.h"
#include "faultsweep.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;
using zxtest::readBytes;
using zxtest::TempDir;
using zxtest::writeBytes;

std::vector<uint8_t> pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t k = 0; k < n; ++k) v[k] = static_cast<uint8_t>(seed + 7 * k);
    return v;
}

TEST(WriteInPlace, OverwritesAndAppendsWithoutHoles) {
    struct Case {
        const char* what;
        size_t length;  // of the file before
        long long offset;
        size_t size;
        long long result;  // the file's length afterwards, or -1
    };
    const Case cases[] = {
        {"inside", 1000, 100, 50, 1000},        {"at the start", 1000, 0, 1000, 1000},
        {"over the end", 1000, 990, 20, 1010},  {"appended", 1000, 1000, 271, 1271},
        {"into an empty file", 0, 0, 271, 271}, {"past the end", 1000, 1001, 10, -1},
        {"before the start", 1000, -1, 10, -1},
    };
    TempDir dir;
    const std::string path = dir / "f.bin";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> before = pattern(c.length, 1), data = pattern(c.size, 100);
        writeBytes(path, before);
        EXPECT_EQ(plat::writeInPlace(path, c.offset, data.data(), data.size()), c.result);
        std::vector<uint8_t> want = before;
        if (c.result >= 0) {
            want.resize(static_cast<size_t>(c.result));
            std::copy(data.begin(), data.end(), want.begin() + c.offset);
        }
        EXPECT_EQ(readBytes(path), want);
    }
}

TEST(WriteInPlace, RefusesWhatIsNoOrdinaryFile) {
    TempDir dir;
    fs::create_directory(dir / "d");
    const uint8_t b[4] = {1, 2, 3, 4};
    EXPECT_EQ(plat::writeInPlace(dir / "missing", 0, b, 4), -1);
    EXPECT_FALSE(fs::exists(dir / "missing"));  // never created
    EXPECT_EQ(plat::writeInPlace(dir / "d", 0, b, 4), -1);
    EXPECT_EQ(plat::writeInPlace("/dev/null", 0, b, 4), -1);
    // Names resolve without regard to case, as every file name here.
    writeBytes(dir / "Lib.Sym", {9, 9, 9, 9, 9});
    EXPECT_EQ(plat::writeInPlace(dir / "LIB.SYM", 1, b, 4), 5);
    EXPECT_EQ(readBytes(dir / "Lib.Sym"), (std::vector<uint8_t>{9, 1, 2, 3, 4}));
}

// A file-size limit cuts the write part-way, as a full disk would: the file grows by a few
// bytes before the write fails, or an overwrite changes a few bytes before it fails.
TEST(WriteInPlace, AWriteCutShortIsUndone) {
    struct Case {
        const char* what;
        size_t length;
        long long offset;
        rlim_t limit;
    };
    const Case cases[] = {
        {"growing by a record", 813, 813, 900},
        {"growing, limit at the old end", 813, 813, 813},
        {"overwriting across the limit", 1084, 813, 900},
        {"growing after part of an overwrite", 1000, 900, 1010},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir / "lib.sym";
        const std::vector<uint8_t> before = pattern(c.length, 3), record = pattern(271, 200);
        writeBytes(path, before);
        const int rc = zxtest::inChild([&] {
            signal(SIGXFSZ, SIG_IGN);
            rlimit lim{c.limit, c.limit};
            if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return zxtest::kChildSkipped;
            return plat::writeInPlace(path, c.offset, record.data(), record.size()) == -1 ? 0 : 1;
        });
        EXPECT_EQ(rc, 0) << "the write did not report its failure";
        EXPECT_EQ(readBytes(path), before);
    }
}

// A disk that is really full: a small tmpfs, the rest of it taken by another file. The record
// crosses into a page the file system cannot give.
TEST(WriteInPlace, AFullDiskLeavesTheFileAsItWas) {
    TempDir dir;
    const std::string mountPoint = dir / "small";
    fs::create_directory(mountPoint);
    const std::vector<uint8_t> before = pattern(15 * 271, 5), record = pattern(271, 77);
    const int rc = zxtest::inChild([&] {
        if (!zxtest::mountSmallTmpfs(mountPoint, 4 * 4096)) return zxtest::kChildSkipped;
        const std::string path = mountPoint + "/lib.sym";
        writeBytes(path, before);
        // Fill what is left, then check that the disk is full indeed.
        {
            std::FILE* f = std::fopen((mountPoint + "/filler").c_str(), "wb");
            if (f == nullptr) return 2;
            std::setvbuf(f, nullptr, _IONBF, 0);
            const std::vector<uint8_t> block(4096, 0xAA);
            while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
            }
            std::fclose(f);
        }
        if (plat::writeInPlace(path, static_cast<long long>(before.size()), record.data(), record.size()) != -1)
            return 3;
        if (readBytes(path) != before) return 4;
        // Once there is room again the same write succeeds.
        fs::remove(mountPoint + "/filler");
        if (plat::writeInPlace(path, static_cast<long long>(before.size()), record.data(), record.size()) !=
            16 * 271)
            return 5;
        std::vector<uint8_t> want = before;
        want.insert(want.end(), record.begin(), record.end());
        return readBytes(path) == want ? 0 : 6;
    });
    if (rc == zxtest::kChildSkipped) GTEST_SKIP() << "no tmpfs of our own here";
    EXPECT_EQ(rc, 0) << "2 no filler, 3 no failure, 4 file changed, 5/6 no later success";
}

// Each step failed in turn (a write that fails has put half its bytes in first, a sync, a
// close after all was written): every time -1 and the file as it was, the undo's truncate
// and writes included; then the run without a failure writes.
TEST(WriteInPlace, EveryFailedStepIsUndone) {
    struct Case {
        const char* what;
        size_t length;
        long long offset;
    };
    const Case cases[] = {
        {"overwriting a record", 1084, 271},
        {"appending a record", 813, 813},
        {"overwriting across the end", 900, 813},
    };
    TempDir dir;
    const std::string path = dir / "lib.sym";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> before = pattern(c.length, 3), record = pattern(271, 200);
        long long result = 0;
        const zxtest::FaultSweep sweep = zxtest::sweepFileFaults(
            [&](long) {
                writeBytes(path, before);
                result = plat::writeInPlace(path, c.offset, record.data(), record.size());
            },
            [&](long, const plat::FaultPlan&) {
                EXPECT_EQ(result, -1);
                EXPECT_EQ(readBytes(path), before);
            });
        EXPECT_EQ(sweep.failed, (std::set<plat::FileStep>{plat::FileStep::kWrite, plat::FileStep::kSync,
                                                          plat::FileStep::kClose}));
        EXPECT_EQ(sweep.steps, 3) << "one write, the sync and the close";
        std::vector<uint8_t> want = before;
        want.resize(std::max(before.size(), static_cast<size_t>(c.offset) + record.size()));
        std::copy(record.begin(), record.end(), want.begin() + c.offset);
        EXPECT_EQ(result, static_cast<long long>(want.size()));
        EXPECT_EQ(readBytes(path), want);
    }
}

// A disk that fails for good from some step on fails the undo as well (each of the undo's
// writes puts half its bytes back before it fails): the result is still -1, and what reached
// the file stays there. A record appended never touches the records before it.
TEST(WriteInPlace, ADiskThatStaysFailedStillReportsTheFailure) {
    struct Case {
        const char* what;
        long long offset;
        long from;       // the first failing step
        size_t kept;     // bytes of the new record that reached the file
        size_t putBack;  // of those, the first so many got their old values back
    };
    const Case cases[] = {
        {"appending, from the write", 813, 1, 135, 0},     {"appending, from the sync", 813, 2, 271, 0},
        {"appending, from the close", 813, 3, 271, 0},     {"overwriting, from the write", 271, 1, 135, 67},
        {"overwriting, from the close", 271, 3, 271, 135},
    };
    TempDir dir;
    const std::string path = dir / "lib.sym";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> before = pattern(813, 3), record = pattern(271, 200);
        writeBytes(path, before);
        plat::FaultPlan plan;
        plan.failAt = c.from;
        plan.failCount = 1000;
        {
            plat::ScopedFaultPlan on(plan);
            EXPECT_EQ(plat::writeInPlace(path, c.offset, record.data(), record.size()), -1);
        }
        EXPECT_GT(plan.steps, c.from) << "the undo was tried";
        std::vector<uint8_t> want = before;
        want.resize(std::max(before.size(), static_cast<size_t>(c.offset) + c.kept));
        std::copy(record.begin() + static_cast<long>(c.putBack), record.begin() + static_cast<long>(c.kept),
                  want.begin() + c.offset + static_cast<long>(c.putBack));
        EXPECT_EQ(readBytes(path), want);
    }
}

}  // namespace
