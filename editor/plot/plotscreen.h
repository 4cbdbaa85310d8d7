// The rows of the PLOT screen that the outputs write, and the progress they show there.
#pragma once
#include <cstdint>
#include <string>

#include "editor/plot/walk.h"

namespace zx {
struct Editor;

constexpr int kProgressRow = 13;

void writeAt(Editor& ed, int column, int row, const std::string& text);
void clearRowFrom(Editor& ed, int column, int row);
// One key of the PLOT screen, upper-cased; an extended key is read whole and counts as 0.
uint8_t plotScreenKey(Editor& ed);

// The walk's progress on row 13: the label ("Line: " or "Line:") and the count at column 7;
// with stopByEsc, "<ESC> to stop printer" after each walk and Esc waiting as a stop.
class ScreenMonitor : public PlotMonitor {
public:
    ScreenMonitor(Editor& ed, const char* label, bool stopByEsc)
        : ed_(ed), label_(label), stopByEsc_(stopByEsc) {}
    void walkStarting() override;
    void segmentsCounted(int32_t count) override;
    void walkEnded() override;
    bool stopRequested() override;

private:
    Editor& ed_;
    const char* label_;
    bool stopByEsc_;
};

}  // namespace zx
