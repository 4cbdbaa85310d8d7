// The one progress line of a batch on a terminal, "[ 312/1000] amp.PIC", rewritten in place
// as inputs are done, with the messages of each input printed above it.
#pragma once
#include <cstddef>
#include <string>

namespace cli {

class ProgressLine {
public:
    // shown: whether standard error is a terminal; without one only the messages are written.
    ProgressLine(bool shown, size_t total) : shown_(shown), total_(total) {}
    // Input number done (from 1) is finished: its messages (lines for standard error), then the
    // line with its count and name.
    void show(size_t done, const std::string& name, const std::string& messages);
    // The last line stays, and the cursor goes below it.
    void end();

private:
    bool shown_;
    size_t total_;
    bool onScreen_ = false;
};

}  // namespace cli
