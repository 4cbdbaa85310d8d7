// The HP-GL plot file: "IN SP 1;", a pen-up move where needed and a pen-down draw for each
// segment of the walk, and "PU 0,0; SP;", each line ended by CR LF.
#pragma once
#include <string>
#include <string_view>

#include "editor/plot/plotsetup.h"
#include "editor/plot/walk.h"
#include "platform/files.h"

namespace zx {

constexpr const char* kPlotExtension = ".PLT";

// Where the plot file's lines go; false when a line could not be written.
class PlotTextSink {
public:
    virtual ~PlotTextSink() = default;
    virtual bool writeLine(std::string_view line) = 0;
};

// The file's text gathered in memory, to be written as a whole.
class PlotText : public PlotTextSink {
public:
    bool writeLine(std::string_view line) override;
    std::string text;
};

// A plot file written beside the file of its name and put in its place only when it is
// complete: a failed write leaves an older file of the name as it was, and nothing beside
// it. The lines are sent on in blocks, so a failed write shows at the line that sends one.
class PlotFile : public PlotTextSink {
public:
    bool begin(const std::string& path) { return file_.begin(path); }  // false: not created
    bool writeLine(std::string_view line) override;
    bool finish();  // the last block, then the file in place
    void abandon() { file_.abandon(); }

private:
    bool sendBlock();
    plat::AtomicWriter file_;
    std::string block_;
};

// WritePenSegment: "PU along,across;" unless the pen stands at the segment's start, then
// "PD along,across;" to its end, where the pen is left. A failed write sets writeFailed.
class PenWriter : public PlotOutput {
public:
    explicit PenWriter(PlotTextSink& sink) : sink_(sink) {}
    void segment(PlotSetup& s, int16_t along1, int16_t across1, int16_t along2, int16_t across2) override;

private:
    PlotTextSink& sink_;
};

// The whole plot file from one walk of the area (s needs its scales finished for HP-GL).
// False when a line could not be written; the walk stops at the first failed record.
bool writeHpgl(const PlotScene& scene, PlotSetup& s, PlotTextSink& sink, PlotMonitor* monitor);

}  // namespace zx
