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

// What tells one state of a file from another: its device, inode and size and the times of
// its last change of contents and of status, in nanoseconds since 1970.
struct FileStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modified = 0, changed = 0;
    bool operator==(const FileStamp&) const = default;
};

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
    bool seekRecord(long record);  // 0-based record number, at most recordCount()
    long recordCount();            // whole records in the file; -1 on error

    // Raw bytes and 16-bit little-endian words.
    bool read(void* buffer, size_t size);
    bool write(const void* buffer, size_t size);
    // Up to size bytes into buffer, got of them read: fewer only at the end of the file.
    // False on a read error.
    bool readBlock(void* buffer, size_t size, size_t& got);
    bool readWord(int16_t& value);

    // A text line, ended by LF or CR LF. A longer line is cut to maxLength and the rest of it
    // skipped; false at the end of the file (a last line without a line end is still read) or
    // on a read error.
    bool readLine(std::string& line, size_t maxLength = 255);
    bool eof();
    // The open file's stamp; false when it cannot be told.
    bool stamp(FileStamp& out);

    const std::string& path() const { return path_; }

private:
    std::FILE* f_ = nullptr;
    bool writing_ = false;  // opened for writing: its close counts as a step of a FaultPlan
    size_t recordSize_ = 128;
    std::string path_;
};

// ---------------------------------------------------------------------------------------
// Atomic replacement. Every file the programs write whole (drawings, object files, plot
// files, library copies) goes through AtomicWriter, so that all follow the same rules:
// - the bytes go to a temporary file beside the target, which is flushed to the disk, closed
//   and then renamed over the target; the old file stays whole unless the new one was
//   written completely, and no temporary file is left after a failure;
// - the target is resolved as by resolveForCreate; a symbolic link is followed (the link
//   stays, the file it names is replaced, or created when it does not exist yet);
// - a target that is not an ordinary file (a directory, a device) is refused;
// - an existing target that the user may not write is refused with the error that opening
//   it for writing in place gives (EACCES for a read-only file), as creating it would be;
// - a replaced file keeps its permission bits, and its owner and group where the user may
//   give them; a new file gets 0666 less the umask.
// Every step reports success or failure; errno tells why.
class AtomicWriter {
public:
    AtomicWriter() = default;
    ~AtomicWriter();  // an uncommitted temporary file is removed
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    bool begin(const std::string& path);  // checks the target, creates the temporary file
    bool write(const void* data, size_t size);
    bool commit();   // sync, close and rename; false leaves the old file as it was
    void abandon();  // removes the temporary file; the target is untouched
    const std::string& target() const { return target_; }  // the file replaced

private:
    int fd_ = -1;
    bool failed_ = false;
    std::string target_, temp_;
    bool hadFile_ = false;
    unsigned mode_ = 0;
    unsigned uid_ = 0, gid_ = 0;
};

// data written to path by one AtomicWriter.
bool writeFileAtomically(const std::string& path, const void* data, size_t size);

// The ordinary file source copied to target by one AtomicWriter (the rules above hold for
// the target). False when source cannot be read whole.
bool copyFileAtomically(const std::string& source, const std::string& target);

// ---------------------------------------------------------------------------------------
// Fault injection, for tests only: off unless a test installs a plan. While a plan is
// installed, every step of the kinds below is counted, by AtomicWriter (each write(2) call,
// the sync, the close and the rename), by File (each write and close) and by writeInPlace
// (each write, the sync, the close, and the truncate and writes that undo a failed write),
// and the steps numbered failAt .. failAt + failCount - 1 (from 1) fail as the system call
// would, with errno EIO. A test runs a writing command once for every failAt = 1, 2, ...
// until a run in which the planned step was never reached (failed stays false): that run is
// the one that succeeded, and each earlier one must have shown the command's failure and
// changed nothing. A failCount above 1 is a disk that stays failed, the undo's steps too.
//
// A write of writeInPlace that is made to fail first puts half of its bytes into the file (a
// short write, then the error, as a disk that fills part-way gives), so that the undo of
// bytes that did reach the file is exercised.
//
// The printer is failed by bytes rather than by steps: with printerFailAfter at N >= 0 its
// destination takes N bytes and every write after them fails with EIO (a device that stops
// part-way through a print).
enum class FileStep { kWrite, kSync, kClose, kRename, kTruncate };

struct FaultPlan {
    long failAt = 0;                         // the first step that fails; 0: none
    long failCount = 1;                      // how many steps from failAt on fail
    long steps = 0;                          // steps counted so far
    bool failed = false;                     // whether the planned step came and failed
    FileStep failedStep = FileStep::kWrite;  // the kind of the first step that failed

    long long printerFailAfter = -1;  // bytes the printer takes before it fails; -1: all
    long long printerBytes = 0;       // bytes the printer took while the plan was installed
    bool printerFailed = false;       // whether a printer write was made to fail
};

// Installs plan for its lifetime (plans do not nest; the last one installed counts).
class ScopedFaultPlan {
public:
    explicit ScopedFaultPlan(FaultPlan& plan);
    ~ScopedFaultPlan();
    ScopedFaultPlan(const ScopedFaultPlan&) = delete;
    ScopedFaultPlan& operator=(const ScopedFaultPlan&) = delete;

private:
    FaultPlan* previous_;
};

// Counts one step; true when the installed plan makes it fail (errno is then EIO).
bool faultAt(FileStep step);

// For a printer write of size bytes: how many of them the destination takes under the
// installed plan (size without a plan or without a printer limit); 0, with errno EIO, once
// the plan's printerFailAfter bytes have gone. printerTook counts the bytes written.
size_t printerRoom(size_t size);
void printerTook(size_t bytes);

// The current directory's full path; empty when it cannot be told.
std::string currentDirectory();
// Renames a file (both names as given); false when it fails.
bool renameFile(const std::string& from, const std::string& to);

// Whether the file at path lies directly in directory dir (the same directory however either
// is spelled); false when either does not exist.
bool liesInDirectory(const std::string& path, const std::string& dir);

// Whether two ordinary files hold the same bytes; false when either cannot be read.
bool sameContents(const std::string& a, const std::string& b);

// Reads a whole small file; false when it cannot be opened or read, or is longer than
// maxBytes. out is changed only on success.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes);

}  // namespace plat
