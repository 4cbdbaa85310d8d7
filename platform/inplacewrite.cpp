// In-place writes that leave the file as it was when they fail.
#include "platform/inplacewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/files.h"

namespace plat {

namespace {

// pwrite until all is written; done counts the bytes that reached the file. A write that a
// test's fault plan fails puts half of what is left into the file first, as a disk that
// fills part-way does.
bool pwriteAll(int fd, const uint8_t* p, size_t size, off_t at, size_t& done) {
    done = 0;
    while (done < size) {
        if (faultAt(FileStep::kWrite)) {
            const size_t part = (size - done) / 2;
            const ssize_t n = part > 0 ? ::pwrite(fd, p + done, part, at + static_cast<off_t>(done)) : 0;
            if (n > 0) done += static_cast<size_t>(n);
            errno = EIO;
            return false;
        }
        const ssize_t n = ::pwrite(fd, p + done, size - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool preadAll(int fd, uint8_t* p, size_t size, off_t at) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, p + done, size - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool syncData(int fd) { return !faultAt(FileStep::kSync) && fdatasync(fd) == 0; }

// Puts the file back as it was: its old length first (which also gives back the space a
// growing write took), then the old values of the bytes the write may have changed, then to
// the disk. False when any of it failed: the file may then still hold new bytes.
bool restore(int fd, off_t oldLength, off_t at, const std::vector<uint8_t>& old, size_t touched) {
    bool ok = true;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        ok = false;
    } else if (st.st_size != oldLength) {
        int r;
        if (faultAt(FileStep::kTruncate)) {
            r = -1;
        } else {
            while ((r = ftruncate(fd, oldLength)) != 0 && errno == EINTR) {
            }
        }
        if (r != 0) ok = false;
    }
    size_t done = 0;
    if (!pwriteAll(fd, old.data(), std::min(touched, old.size()), at, done)) ok = false;
    if (!syncData(fd)) ok = false;
    return ok;
}

int openForWrite(const std::string& path) {
    const int fd = openWithoutWaiting(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool closeFile(int fd) {
    const bool fault = faultAt(FileStep::kClose);
    return ::close(fd) == 0 && !fault;
}

}  // namespace

long long writeInPlace(const std::string& path, long long offset, const void* data, size_t size) {
    const std::string resolved = resolvePath(path);
    int fd = openForWrite(resolved);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || offset < 0 || offset > static_cast<long long>(st.st_size)) {
        ::close(fd);
        return -1;
    }
    const off_t oldLength = st.st_size;
    const off_t at = static_cast<off_t>(offset);
    std::vector<uint8_t> old(std::min<size_t>(size, static_cast<size_t>(oldLength - at)));
    if (!preadAll(fd, old.data(), old.size(), at)) {
        ::close(fd);
        return -1;
    }

    size_t written = 0;
    bool ok = pwriteAll(fd, static_cast<const uint8_t*>(data), size, at, written);
    // The data reaching the disk is part of the write: an error reported only now undoes it.
    if (ok && !syncData(fd)) ok = false;
    if (ok && fstat(fd, &st) != 0) ok = false;
    if (!ok) {
        restore(fd, oldLength, at, old, written);
        closeFile(fd);
        return -1;
    }
    if (!closeFile(fd)) {
        // The descriptor is gone whatever close said, and the file may or may not hold what
        // was written: it is put back through a new descriptor.
        fd = openForWrite(resolved);
        if (fd >= 0) {
            restore(fd, oldLength, at, old, size);
            closeFile(fd);
        }
        return -1;
    }
    return static_cast<long long>(st.st_size);
}

}  // namespace plat
