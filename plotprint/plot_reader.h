// The pen records of a plot file, read in large blocks. Lines are cut as a text line is read:
// a line ends at LF or CR LF, a line longer than 255 characters keeps its first 255 (the rest
// is skipped), and a last line without a line end still counts. Each line is then read as
// parsePlotRecord reads it; the usual "PU 120,45;" form is parsed straight off the block.
// Fixed memory: one block and the start of a line that runs across two blocks.
#pragma once
#include <cstddef>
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
    // While copy is set, every block read is added to it as long as it stays within limit
    // bytes; past that it is emptied, and copyWhole() is false from then on.
    void copyInto(std::vector<char>* copy, size_t limit);
    bool copyWhole() const { return copy_ != nullptr && !copyLost_; }
    // Reads the rest of the file and compares it with bytes: same when they are all of it.
    // False on a read error.
    bool compareWith(const std::vector<char>& bytes, bool& same);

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
    std::vector<char>* copy_ = nullptr;
    size_t copyLimit_ = 0;
    bool copyLost_ = false;
};

}  // namespace tav
