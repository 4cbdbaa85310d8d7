// The pen-down lines of a plot file in printer dots, kept from the pass that read them so that
// the other strips draw from them instead of parsing the file again: 8 bytes a line, and for
// every 12 lines (the steps of the running count) the rows they span, so that a strip passes
// over the groups that lie wholly above or below it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/files.h"

namespace tav {

constexpr int kLinesPerGroup = 12;
// How long before the parse a file's contents must have last changed for its stamp to be
// trusted: well past a clock tick, and past a file server's clock running a little behind.
constexpr int64_t kSettledNanoseconds = int64_t{2} * 1000000000;
// 48 MB of lines: with everything else TAVRIN holds, under 64 MB for any file. A file with
// more pen-down lines is parsed again in every pass.
constexpr size_t kStoredLinesMax = size_t{6} << 20;

struct StoredLine {
    int16_t r1, c1, r2, c2;  // rows from the top of the paper, columns from the left edge
};

struct RowSpan {
    int16_t top, bottom;
};

struct LineStore {
    bool valid = false;  // holds every line of the file as the last parse read it
    std::vector<StoredLine> lines;
    std::vector<RowSpan> groups;  // group g: lines 12 g to 12 g + 11
    int16_t maxColumn = 0;        // the largest column of any pen record, up or down
    uint64_t digest = 0;          // of the file's bytes as that parse read them
    uint64_t length = 0;
    // The file's stamp through the parse, and whether it is to be trusted: the file's
    // contents had last changed well before the parse opened it. Any write since gives it a
    // later time of change, so the same stamp means the same bytes and a pass need not read
    // them again. A file changed just before could be written again within the same tick of
    // the clock, its stamp unchanged: its bytes are read and compared.
    plat::FileStamp stamp;
    bool stampTrusted = false;
    size_t limit = kStoredLinesMax;

    // Empties the store and makes room for up to `expected` lines (at most the limit) without
    // touching the memory; pages never filled take none.
    void start(size_t expected);
    // Adds a line; false when the store holds `limit` lines already.
    bool add(const StoredLine& line) {
        if (lines.size() >= limit) return false;
        const int16_t top = line.r1 < line.r2 ? line.r1 : line.r2;
        const int16_t bottom = line.r1 < line.r2 ? line.r2 : line.r1;
        if (lines.size() % kLinesPerGroup == 0) {
            groups.push_back({top, bottom});
        } else {
            RowSpan& g = groups.back();
            if (top < g.top) g.top = top;
            if (bottom > g.bottom) g.bottom = bottom;
        }
        lines.push_back(line);
        return true;
    }
    void clear();
};

}  // namespace tav
