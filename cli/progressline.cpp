/*
 * Redraws a batch's counter line on standard error, or passes only the messages through when the
 * line is not shown. A drawn line is remembered, so that ending breaks it just once.
 */
#include "cli/progressline.h"

#include <iostream>

#include "platform/printable_name.h"

namespace cli {

void ProgressLine::show(size_t done, const std::string& name, const std::string& messages) {
    if (!shown_) {
        std::cerr << messages << std::flush;
        return;
    }
    const std::string total = std::to_string(total_), count = std::to_string(done);
    std::string line = "\r";
    if (!messages.empty()) line += "\x1b[K" + messages;  // above the line, which is drawn again
    // Padding to the total's width keeps the slash in place: 7 of 1000 gives "[   7/1000]".
    line += "[" + std::string(total.size() > count.size() ? total.size() - count.size() : 0, ' ') + count + "/" +
            total + "] " + plat::printableName(name) + "\x1b[K";
    std::cerr << line << std::flush;
    onScreen_ = true;
}

void ProgressLine::end() {
    if (onScreen_) std::cerr << "\n" << std::flush;
    onScreen_ = false;
}

}  // namespace cli
