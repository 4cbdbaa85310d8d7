// Work in several processes whose results come back in the order of the work: batch commands
// that run their inputs at once and still report on them one after another.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace cli {

// What one input came to: its exit code and the messages it has for standard error.
struct JobOutcome {
    int code = 0;
    std::string messages;
};

// Runs the tasks in up to `workers` processes forked from this one (in this process when that
// is 1 or there is only one task); worker w takes tasks w, w + workers, ... Each is run(t),
// which yields the outcomes of the inputs tasks[t] lists, in that list's order.
// deliver(input, outcome) is called in this process for every input in increasing order, as
// soon as it and every input before it are done. Every input must belong to exactly one task.
// Processes rather than threads: the C library's number formatting, which the SVG and PDF
// writers call for every coordinate, shares one locale record among threads and makes them
// wait on each other. A worker that dies leaves its inputs failed with a message.
void runInOrder(const std::vector<std::vector<size_t>>& tasks, unsigned workers,
                const std::function<std::vector<JobOutcome>(size_t task)>& run,
                const std::function<void(size_t input, const JobOutcome&)>& deliver);

}  // namespace cli
