// File services with DOS-style names on a case-sensitive Linux file system.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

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

char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalsNoCase(const char* a, const std::string& b) {
    size_t i = 0;
    for (; a[i] != '\0' && i < b.size(); ++i)
        if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
    return a[i] == '\0' && i == b.size();
}

enum class Want { Any, Directory, NonDirectory };

// The first entry of dir (in directory order) whose name equals name without regard to
// case and that is of the wanted kind; empty when there is none.
std::string findNoCase(const std::string& dir, const std::string& name, Want want) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return {};
    std::string found;
    while (dirent* e = readdir(d)) {
        if (!equalsNoCase(e->d_name, name)) continue;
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
    if (p.size() >= 2 && p[1] == ':' &&
        ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'))) {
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
    return f_ != nullptr;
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
    return f_ != nullptr;
}

bool File::close() {
    if (f_ == nullptr) return true;
    bool ok = std::fflush(f_) == 0 && !std::ferror(f_);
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
    return std::fwrite(buffer, 1, size, f_) == size;
}

bool File::readRecord(void* buffer) { return recordSize_ > 0 && read(buffer, recordSize_); }

bool File::writeRecord(const void* buffer) { return recordSize_ > 0 && write(buffer, recordSize_); }

bool File::seekRecord(long record) {
    if (f_ == nullptr || record < 0 || recordSize_ == 0) return false;
    if (static_cast<unsigned long long>(record) >
        static_cast<unsigned long long>(LLONG_MAX) / recordSize_)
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

bool File::writeWord(int16_t value) {
    uint16_t u = static_cast<uint16_t>(value);
    uint8_t b[2] = {static_cast<uint8_t>(u & 0xFF), static_cast<uint8_t>(u >> 8)};
    return write(b, 2);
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

bool File::writeLine(const std::string& line) {
    return write(line.data(), line.size()) && write("\r\n", 2);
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

bool writeAll(int fd, const uint8_t* p, size_t size) {
    while (size > 0) {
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

}  // namespace

bool writeFileAtomically(const std::string& path, const void* data, size_t size) {
    std::string target = resolveForCreate(path);
    if (target.empty()) return false;
    struct stat st;
    mode_t mode = newFileMode();
    if (lstat(target.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            // Replace the file the link points to, not the link itself.
            if (char* real = realpath(target.c_str(), nullptr)) {
                target = real;
                std::free(real);
            }
        }
        if (stat(target.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode)) return false;  // never replace a directory or device
            mode = static_cast<mode_t>(st.st_mode & 07777);
        }
    }
    size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string tmpl = dir + "." + base + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;

    bool ok = writeAll(fd, static_cast<const uint8_t*>(data), size);
    if (ok && fchmod(fd, mode) != 0) ok = false;
    if (ok && fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && rename(name.data(), target.c_str()) != 0) ok = false;
    if (!ok) {
        unlink(name.data());
        return false;
    }
    // Make the rename itself durable; a failure here does not undo the new file.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        ::close(dfd);
    }
    return true;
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
