// DOS-like file services on Linux. Every operation reports success or failure (the I/O
// result); none throws. Names typed as in DOS work: backslashes are separators, and a path
// that does not exist as given is matched component by component without regard to case.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

// '\' turned into '/', and a leading drive letter with its colon ("B:", "c:\") taken as the
// root directory "/": drives have no meaning here, the root is the nearest thing to one.
std::string toLinuxPath(const std::string& path);

// The path as given with '\' turned into '/', and each component that does not exist as
// written replaced by the entry of its directory that matches it case-insensitively (the
// first in directory order). Components that match nothing are kept as given. When the path
// does not exist as given, a leading drive letter is read as by toLinuxPath.
std::string resolvePath(const std::string& path);

// The path under which a new file of this name is created: an existing file that matches it
// case-insensitively is the one replaced, otherwise the name as given (directories resolved).
std::string resolveForCreate(const std::string& path);

bool fileExists(const std::string& path);  // resolved, ordinary file

// open(2) that never waits for the other end of a FIFO (or the carrier of a port): the
// descriptor is opened non-blocking and then set back to blocking. -1 on failure; a FIFO
// opened for writing with no reader fails at once.
int openWithoutWaiting(const std::string& path, int flags, unsigned mode = 0666);

class File {
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens an existing file for reading (and, with write true, writing in place).
    bool open(const std::string& path, bool write = false);  // ordinary files only
    // Creates (or truncates) a file for writing.
    bool create(const std::string& path);
    bool close();  // false when the last write could not be flushed
    bool isOpen() const { return f_ != nullptr; }

    // Fixed-size records.
    void setRecordSize(size_t size) { recordSize_ = size; }
    bool readRecord(void* buffer);  // false on a short or failed read
    bool writeRecord(const void* buffer);
    bool seekRecord(long record);   // 0-based record number, at most recordCount()
    long recordCount();             // whole records in the file; -1 on error

    // Raw bytes and 16-bit little-endian words.
    bool read(void* buffer, size_t size);
    bool write(const void* buffer, size_t size);
    // Up to size bytes into buffer, got of them read: fewer only at the end of the file.
    // False on a read error.
    bool readBlock(void* buffer, size_t size, size_t& got);
    bool readWord(int16_t& value);
    bool writeWord(int16_t value);

    // Text lines: reading takes LF or CR LF as the end; writing ends each line with CR LF.
    // A longer line is cut to maxLength and the rest of it skipped; false at the end of the
    // file (a last line without a line end is still read) or on a read error.
    bool readLine(std::string& line, size_t maxLength = 255);
    bool writeLine(const std::string& line);
    bool eof();

    const std::string& path() const { return path_; }

private:
    std::FILE* f_ = nullptr;
    size_t recordSize_ = 128;
    std::string path_;
};

// Writes data to path so that the old file stays whole unless the new one was written
// completely: a new file beside it, flushed and closed, then renamed over the old one. The
// target is resolved as by resolveForCreate; a link is followed, and a target that is not an
// ordinary file (a directory, a device) is refused.
bool writeFileAtomically(const std::string& path, const void* data, size_t size);

// Reads a whole small file; false when it cannot be opened or read, or is longer than
// maxBytes. out is changed only on success.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes);

}  // namespace plat
