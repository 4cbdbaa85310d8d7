/*
 * Empties the line store and reserves its memory before add() fills it.
 */
#include "plotprint/line_store.h"

#include <algorithm>

namespace tav {

void LineStore::start(size_t expected) {
    clear();
    const size_t room = std::min(expected, limit);
    lines.reserve(room);
    groups.reserve(room / kLinesPerGroup + 1);
}

void LineStore::clear() {
    valid = false;
    // Swapping frees the memory; the vector's own clear() would keep it.
    std::vector<StoredLine>().swap(lines);
    std::vector<RowSpan>().swap(groups);
    maxColumn = 0;
    digest = length = 0;
    stamp = {};
    stampTrusted = false;
}

}  // namespace tav
