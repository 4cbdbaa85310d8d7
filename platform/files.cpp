// File services with DOS-style names on a case-sensitive Linux file system.
#include "platform/files.h"
#include "platform/ascii.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace plat {

namespace {

bool pathExists(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

bool isDirectory(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

enum class Want { Any, Directory, NonDirectory };

// The first entry of dir (in directory order) whose name equals name without regard to
// case and that is of the wanted kind; empty when there is none.
std::string findNoCase(const std::string& dir, const std::string& name, Want want) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return {};
    std::string found;
    while (dirent* e = readdir(d)) {
        if (!equalsIgnoringCase(e->d_name, name)) continue;
        if (want != Want::Any) {
            bool isDir = isDirectory(dir + e->d_name);
            if ((want == Want::Directory) != isDir) continue;
        }
        found = e->d_name;
        break;
    }
    closedir(d);
    return found;
}

struct SplitPath {
    bool absolute = false;
    bool trailingSlash = false;
    std::vector<std::string> parts;
};

SplitPath splitComponents(const std::string& p) {
    SplitPath s;
    s.absolute = !p.empty() && p[0] == '/';
    s.trailingSlash = p.size() > 1 && p.back() == '/';
    size_t i = 0;
    while (i < p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        if (j > i) s.parts.push_back(p.substr(i, j - i));
        i = j + 1;
    }
    return s;
}

std::string backslashesToSlashes(std::string p) {
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

}  // namespace

std::string toLinuxPath(const std::string& path) {
    std::string p = backslashesToSlashes(path);
    if (p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'))) {
        size_t rest = 2;
        while (rest < p.size() && p[rest] == '/') ++rest;
        p = "/" + p.substr(rest);
    }
    return p;
}

std::string resolvePath(const std::string& path) {
    std::string p = backslashesToSlashes(path);
    if (p.empty() || pathExists(p)) return p;
    p = toLinuxPath(p);
    if (pathExists(p)) return p;

    SplitPath s = splitComponents(p);
    std::string cur = s.absolute ? "/" : "";
    bool lost = false;  // once a component matches nothing, nothing below it can exist
    for (size_t i = 0; i < s.parts.size(); ++i) {
        const std::string& part = s.parts[i];
        bool last = i + 1 == s.parts.size();
        std::string next = cur + part;
        bool directory = !last || s.trailingSlash;  // something must lie below it
        bool fits = directory ? isDirectory(next) : pathExists(next);
        if (!lost && part != "." && part != ".." && !fits) {
            std::string match = findNoCase(cur, part, directory ? Want::Directory : Want::Any);
            if (match.empty())
                lost = true;
            else
                next = cur + match;
        }
        cur = next;
        if (!last) cur += '/';
    }
    if (s.trailingSlash && !s.parts.empty()) cur += '/';
    return cur;
}

std::string resolveForCreate(const std::string& path) {
    std::string p = backslashesToSlashes(path);
    if (p.empty() || pathExists(p)) return p;
    p = toLinuxPath(p);
    size_t slash = p.rfind('/');
    std::string dir = slash == std::string::npos ? "" : resolvePath(p.substr(0, slash + 1));
    std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return dir + name;
    if (pathExists(dir + name)) return dir + name;
    std::string match = findNoCase(dir, name, Want::NonDirectory);
    return dir + (match.empty() ? name : match);
}

bool fileExists(const std::string& path) {
    struct stat st;
    return stat(resolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int openWithoutWaiting(const std::string& path, int flags, unsigned mode) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK, static_cast<mode_t>(mode));
    if (fd < 0) return -1;
    const int now = fcntl(fd, F_GETFL);
    if (now < 0 || fcntl(fd, F_SETFL, now & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

namespace {

// An ordinary file opened for reading as a stream, or null.
std::FILE* openOrdinary(const std::string& path, bool write) {
    const int fd = openWithoutWaiting(path, (write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* f = fdopen(fd, write ? "r+b" : "rb");
    if (f == nullptr) ::close(fd);
    return f;
}

}  // namespace

// ---------------------------------------------------------------------------------------

File::~File() { close(); }

bool File::open(const std::string& path, bool write) {
    close();
    path_ = resolvePath(path);
    // Only ordinary files are taken: a pipe or a device (an endless /dev/zero) is no data
    // file, and a FIFO with no writer must not hang the program.
    f_ = openOrdinary(path_, write);
    writing_ = write;
    return f_ != nullptr;
}

bool File::stamp(FileStamp& out) {
    struct stat st {};
    if (f_ == nullptr || fstat(fileno(f_), &st) != 0) return false;
    out.device = static_cast<uint64_t>(st.st_dev);
    out.inode = static_cast<uint64_t>(st.st_ino);
    out.size = static_cast<uint64_t>(st.st_size);
    out.modified = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    out.changed = int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
    return true;
}

bool File::create(const std::string& path) {
    close();
    path_ = resolveForCreate(path);
    // A device may be written to (a plot file to /dev/stdout, say), but a FIFO with nobody
    // reading it must not hang the program.
    const int fd = openWithoutWaiting(path_, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return false;
    f_ = fdopen(fd, "wb");
    if (f_ == nullptr) ::close(fd);
    writing_ = true;
    return f_ != nullptr;
}

bool File::close() {
    if (f_ == nullptr) return true;
    bool ok = std::fflush(f_) == 0 && !std::ferror(f_);
    if (writing_ && faultAt(FileStep::kClose)) ok = false;
    if (std::fclose(f_) != 0) ok = false;
    f_ = nullptr;
    return ok;
}

bool File::read(void* buffer, size_t size) {
    if (f_ == nullptr) return false;
    if (size == 0) return true;
    return std::fread(buffer, 1, size, f_) == size;
}

bool File::write(const void* buffer, size_t size) {
    if (f_ == nullptr) return false;
    if (size == 0) return true;
    if (faultAt(FileStep::kWrite)) return false;
    return std::fwrite(buffer, 1, size, f_) == size;
}

bool File::readRecord(void* buffer) { return recordSize_ > 0 && read(buffer, recordSize_); }

bool File::writeRecord(const void* buffer) { return recordSize_ > 0 && write(buffer, recordSize_); }

bool File::seekRecord(long record) {
    if (f_ == nullptr || record < 0 || recordSize_ == 0) return false;
    if (static_cast<unsigned long long>(record) > static_cast<unsigned long long>(LLONG_MAX) / recordSize_)
        return false;
    long long offset = static_cast<long long>(record) * static_cast<long long>(recordSize_);
    struct stat st;
    if (std::fflush(f_) != 0 || fstat(fileno(f_), &st) != 0) return false;
    if (offset > static_cast<long long>(st.st_size)) return false;  // no holes past the end
    return fseeko(f_, static_cast<off_t>(offset), SEEK_SET) == 0;
}

long File::recordCount() {
    if (f_ == nullptr || recordSize_ == 0) return -1;
    struct stat st;
    if (std::fflush(f_) != 0 || fstat(fileno(f_), &st) != 0) return -1;
    return static_cast<long>(static_cast<unsigned long long>(st.st_size) / recordSize_);
}

bool File::readWord(int16_t& value) {
    uint8_t b[2];
    if (!read(b, 2)) return false;
    value = static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
    return true;
}

bool File::readBlock(void* buffer, size_t size, size_t& got) {
    got = 0;
    if (f_ == nullptr) return false;
    if (size > 0) got = std::fread(buffer, 1, size, f_);
    return !std::ferror(f_);
}

bool File::readLine(std::string& line, size_t maxLength) {
    line.clear();
    if (f_ == nullptr) return false;
    // Keep one character more than allowed so that a CR right before the LF can be told
    // apart from a line that really is too long.
    size_t raw = 0;
    bool any = false;
    int c;
    // Files are used by one thread, so the unlocked read saves a lock per character.
    while ((c = getc_unlocked(f_)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (line.size() <= maxLength) line.push_back(static_cast<char>(c));
        ++raw;
    }
    if (std::ferror(f_)) return false;
    if (!any) return false;  // end of file before anything was read
    if (c == '\n' && raw > 0 && raw - 1 <= maxLength && line.back() == '\r') line.pop_back();
    if (line.size() > maxLength) line.resize(maxLength);
    return true;
}

bool File::eof() {
    if (f_ == nullptr) return true;
    int c = std::getc(f_);
    // A read error is not the end of the file: the caller's next read reports it.
    if (c == EOF) return !std::ferror(f_);
    std::ungetc(c, f_);
    return false;
}

// ---------------------------------------------------------------------------------------

namespace {

FaultPlan* installedPlan = nullptr;

}  // namespace

ScopedFaultPlan::ScopedFaultPlan(FaultPlan& plan) : previous_(installedPlan) { installedPlan = &plan; }

ScopedFaultPlan::~ScopedFaultPlan() { installedPlan = previous_; }

bool faultAt(FileStep step) {
    FaultPlan* plan = installedPlan;
    if (plan == nullptr) return false;
    ++plan->steps;
    if (plan->failAt <= 0 || plan->steps < plan->failAt || plan->steps - plan->failAt >= plan->failCount)
        return false;
    if (!plan->failed) plan->failedStep = step;
    plan->failed = true;
    errno = EIO;
    return true;
}

size_t printerRoom(size_t size) {
    const FaultPlan* plan = installedPlan;
    if (plan == nullptr || plan->printerFailAfter < 0) return size;
    const long long left = plan->printerFailAfter - plan->printerBytes;
    if (left <= 0) {
        installedPlan->printerFailed = true;
        errno = EIO;
        return 0;
    }
    return static_cast<unsigned long long>(left) < size ? static_cast<size_t>(left) : size;
}

void printerTook(size_t bytes) {
    if (installedPlan != nullptr) installedPlan->printerBytes += static_cast<long long>(bytes);
}

// ---------------------------------------------------------------------------------------

namespace {

bool writeAll(int fd, const uint8_t* p, size_t size) {
    while (size > 0) {
        if (faultAt(FileStep::kWrite)) return false;
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

mode_t newFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// The file a name finally stands for: symbolic links followed one by one, a relative link
// read from the directory that holds it. The last link may name a file not there yet.
// Empty after too many links (a loop).
std::string followLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = readlink(path.c_str(), buf.data(), buf.size());
        if (n < 0 || static_cast<size_t>(n) >= buf.size()) return {};
        std::string to(buf.data(), static_cast<size_t>(n));
        if (to.empty()) return {};
        if (to[0] != '/') {
            const size_t slash = path.rfind('/');
            if (slash != std::string::npos) to = path.substr(0, slash + 1) + to;
        }
        path = to;
    }
    errno = ELOOP;
    return {};
}

}  // namespace

AtomicWriter::~AtomicWriter() { abandon(); }

void AtomicWriter::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
}

bool AtomicWriter::begin(const std::string& path) {
    abandon();
    failed_ = false;
    hadFile_ = false;
    target_ = resolveForCreate(path);
    if (target_.empty()) {
        errno = ENOENT;
        return false;
    }
    target_ = followLinks(target_);
    if (target_.empty()) return false;
    mode_ = newFileMode();
    struct stat st;
    if (stat(target_.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {  // never replace a directory or a device
            errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        // Replacing is allowed only where writing in place would be.
        const int probe = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (probe < 0) return false;
        ::close(probe);
        hadFile_ = true;
        mode_ = st.st_mode & 07777;
        uid_ = st.st_uid;
        gid_ = st.st_gid;
    }

    // The temporary file beside the target, so that the rename stays on one file system.
    // A long name is shortened in it, so that the temporary name stays within NAME_MAX.
    const size_t slash = target_.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    constexpr size_t kRoom = NAME_MAX - std::char_traits<char>::length("..XXXXXX");
    std::string tmpl = dir + "." + base.substr(0, kRoom) + ".XXXXXX";
    const int fd = mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) return false;
    fd_ = fd;
    temp_ = tmpl;
    return true;
}

bool AtomicWriter::write(const void* data, size_t size) {
    if (fd_ < 0 || failed_) return false;
    if (!writeAll(fd_, static_cast<const uint8_t*>(data), size)) failed_ = true;
    return !failed_;
}

bool AtomicWriter::commit() {
    if (fd_ < 0) return false;
    bool ok = !failed_;
    if (ok && hadFile_) {
        // The old owner and group where the user may give them (root, or a group the user
        // is in); the set-ID bits only when the owner stayed the same.
        if (fchown(fd_, uid_, gid_) != 0) {
            const int groupOnly = fchown(fd_, static_cast<uid_t>(-1), gid_);
            (void)groupOnly;  // the group stays the user's own when it cannot be given
            struct stat now;
            if (fstat(fd_, &now) != 0 || now.st_uid != uid_) mode_ &= ~static_cast<unsigned>(S_ISUID | S_ISGID);
        }
    }
    if (ok && fchmod(fd_, static_cast<mode_t>(mode_)) != 0) ok = false;
    if (ok && (faultAt(FileStep::kSync) || fsync(fd_) != 0)) ok = false;
    const bool closeFault = faultAt(FileStep::kClose);
    if (::close(fd_) != 0 || closeFault) ok = false;
    fd_ = -1;
    if (ok && (faultAt(FileStep::kRename) || rename(temp_.c_str(), target_.c_str()) != 0)) ok = false;
    if (!ok) {
        const int saved = errno;
        abandon();
        errno = saved;
        return false;
    }
    temp_.clear();
    // Make the rename itself durable; a failure here does not undo the new file, which is
    // in place already, so it is not reported.
    const size_t slash = target_.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool writeFileAtomically(const std::string& path, const void* data, size_t size) {
    AtomicWriter w;
    return w.begin(path) && w.write(data, size) && w.commit();
}

bool copyFileAtomically(const std::string& source, const std::string& target) {
    std::FILE* in = openOrdinary(resolvePath(source), false);
    if (in == nullptr) return false;
    AtomicWriter w;
    bool ok = w.begin(target);
    std::vector<uint8_t> buf(64 * 1024);
    while (ok) {
        const size_t n = std::fread(buf.data(), 1, buf.size(), in);
        if (n > 0 && !w.write(buf.data(), n)) ok = false;
        if (n < buf.size()) break;
    }
    if (std::ferror(in)) ok = false;
    std::fclose(in);
    return ok && w.commit();
}

std::string currentDirectory() {
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) != nullptr ? std::string(buf) : std::string();
}

bool renameFile(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool liesInDirectory(const std::string& path, const std::string& dir) {
    if (dir.empty()) return false;
    const size_t slash = path.rfind('/');
    const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat a {
    }, b{};
    if (::stat(parent.c_str(), &a) != 0 || ::stat(dir.c_str(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool sameContents(const std::string& a, const std::string& b) {
    std::FILE* fa = openOrdinary(resolvePath(a), false);
    if (fa == nullptr) return false;
    std::FILE* fb = openOrdinary(resolvePath(b), false);
    if (fb == nullptr) {
        std::fclose(fa);
        return false;
    }
    std::vector<char> ba(64 * 1024), bb(64 * 1024);
    bool same = true;
    for (;;) {
        const size_t na = std::fread(ba.data(), 1, ba.size(), fa);
        const size_t nb = std::fread(bb.data(), 1, bb.size(), fb);
        if (na != nb || std::memcmp(ba.data(), bb.data(), na) != 0) {
            same = false;
            break;
        }
        if (na < ba.size()) break;
    }
    if (std::ferror(fa) || std::ferror(fb)) same = false;
    std::fclose(fa);
    std::fclose(fb);
    return same;
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
    std::FILE* f = openOrdinary(resolvePath(path), false);
    if (f == nullptr) return false;
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
        std::fclose(f);
        return false;
    }
    std::vector<uint8_t> data(static_cast<size_t>(st.st_size));
    size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), f);
    // The file may have grown since fstat: it must end here and stay within the cap.
    bool ok = got == data.size() && std::getc(f) == EOF && !std::ferror(f);
    std::fclose(f);
    if (!ok) return false;
    out.swap(data);
    return true;
}

}  // namespace plat
