// The HP-GL writer: pen records from the walk's segments, with the header and the trailer.
#include "editor/plot/hpgl.h"

#include <charconv>

namespace zx {

namespace {

constexpr size_t kPlotFileBlock = 16384;

// "PU " or "PD ", the two numbers without sign or leading zeros, and a semicolon.
bool penRecord(PlotTextSink& sink, const char* pen, int along, int across) {
    char buf[32] = {pen[0], pen[1], ' '};  // room for two of any int
    char* p = std::to_chars(buf + 3, buf + sizeof buf, along).ptr;
    *p++ = ',';
    p = std::to_chars(p, buf + sizeof buf, across).ptr;
    *p++ = ';';
    return sink.writeLine(std::string_view(buf, static_cast<size_t>(p - buf)));
}

}  // namespace

bool PlotText::writeLine(std::string_view line) {
    text.append(line);
    text.append("\r\n");
    return true;
}

bool PlotFile::writeLine(std::string_view line) {
    block_.append(line);
    block_.append("\r\n");
    return block_.size() < kPlotFileBlock || sendBlock();
}

bool PlotFile::sendBlock() {
    const bool ok = file_.write(block_.data(), block_.size());
    block_.clear();
    return ok;
}

bool PlotFile::finish() { return sendBlock() && file_.commit(); }

void PenWriter::segment(PlotSetup& s, int16_t along1, int16_t across1, int16_t along2, int16_t across2) {
    bool ok = true;
    if (along1 != s.penAlong || across1 != s.penAcross) ok = penRecord(sink_, "PU", along1, across1);
    if (!penRecord(sink_, "PD", along2, across2)) ok = false;
    if (!ok) s.writeFailed = true;
    s.penAlong = along2;
    s.penAcross = across2;
}

bool writeHpgl(const PlotScene& scene, PlotSetup& s, PlotTextSink& sink, PlotMonitor* monitor) {
    s.stripOffset = 0;
    s.segmentCount = 0;
    s.penAlong = s.penAcross = 0;
    s.writeFailed = false;
    if (!sink.writeLine("IN SP 1;")) return false;
    if (monitor != nullptr) monitor->walkStarting();
    PenWriter pen(sink);
    walkDrawing(scene, s, pen, monitor);
    if (monitor != nullptr) monitor->walkEnded();
    if (s.writeFailed) return false;
    return sink.writeLine("PU 0,0; SP;");
}

}  // namespace zx
