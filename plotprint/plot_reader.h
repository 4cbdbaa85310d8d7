// The pen records of a plot file, read in large blocks. Lines are cut as a text line is read:
// a line ends at LF or CR LF, a line longer than 255 characters keeps its first 255 (the rest
// is skipped), and a last line without a line end still counts. Each line is then read as
// parsePlotRecord reads it; the usual "PU 120,45;" form is parsed straight off the block.
// Fixed memory: one block and the start of a line that runs across two blocks. Every block read
// is added to a digest of the file, by which a later pass tells whether it still holds the
// bytes an earlier one read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "plotprint/plot_record.h"

namespace tav {

constexpr size_t kPlotLineMax = 255;
constexpr size_t kPlotBlockSize = 64 * 1024;

class PlotReader {
public:
    // Opens an ordinary file for reading (the name resolved as every file name is).
    bool open(const std::string& path);
    void close();

    // The next pen record; other lines are passed over. False at the end of the file, and on
    // a read error, which failed() then tells.
    bool nextRecord(PlotRecord& record);
    bool failed() const { return failed_; }

    // The next line, valid until the next call; false as nextRecord.
    bool nextLine(std::string_view& line);

    // The size of the open file, -1 when it cannot be told.
    long long size();
    // The open file's stamp (see plat::File::stamp).
    bool stamp(plat::FileStamp& out) { return file_.stamp(out); }
    // Reads the rest of the file without looking at it; false on a read error.
    bool readToEnd();
    // A 64-bit digest of every byte read since open, and their number: two reads of a file
    // that give the same digest and length read the same bytes (but for a chance of one in
    // 2^64).
    uint64_t digest() const { return digest_; }
    uint64_t bytesRead() const { return bytesRead_; }

private:
    bool refill();
    bool plainRecord(PlotRecord& record);  // the usual form at pos_, or false with pos_ kept
    void keep(const char* data, size_t size);
    std::string_view cut(const char* data, size_t rawLength, bool lineEnd) const;

    plat::File file_;
    // One block, and a 0 after its last byte so that a scan stops there.
    std::vector<char> block_ = std::vector<char>(kPlotBlockSize + 1);
    size_t pos_ = 0, end_ = 0;
    bool atEnd_ = false, failed_ = false;
    // A line begun in an earlier block: its first characters (one more than a line keeps,
    // to tell a CR before the LF from a line that is too long) and its whole length.
    char carry_[kPlotLineMax + 1] = {};
    size_t carried_ = 0;
    size_t carryLength_ = 0;
    bool inLine_ = false;
    uint64_t digest_ = 0;
    uint64_t bytesRead_ = 0;
};

}  // namespace tav
