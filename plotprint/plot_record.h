// One line of a plot file read as a pen record, and the mapping of file units to printer dots.
#pragma once
#include <cstdint>
#include <string_view>

namespace tav {

enum class RecordKind { kSkip, kPenUp, kPenDown };

struct PlotRecord {
    RecordKind kind = RecordKind::kSkip;
    int16_t first = 0;   // along: down the paper
    int16_t second = 0;  // across: left to right
};

// A line counts when it starts with exactly "PU" or "PD". The rest is split at its first
// comma: the text before it is the first number, the text after it less the line's last
// character (the ";") the second. Without a comma the first is 0 and the second is the whole
// rest less its last character.
PlotRecord parsePlotRecord(std::string_view line);

// File units (1/1000 inch nominally) to dots at 180 per inch: v / 5.56 rounded to the
// nearest, halves away from zero, in exact integer arithmetic.
int16_t dotPosition(int16_t v);

}  // namespace tav
