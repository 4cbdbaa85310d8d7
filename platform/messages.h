// The programs' messages to standard output and standard error.
#pragma once
#include <string>

namespace plat {

enum class Stream { kOutput, kError };

// Writes text as it is, at once (nothing waits in a buffer): a message that must outlive a
// closed window or precede a child's own output. A failed write is not reported: there is
// nowhere left to report it.
void writeMessage(Stream stream, const std::string& text);
// The same with a line end added.
void writeMessageLine(Stream stream, const std::string& line);

// For tests: while one lives, messages are collected here instead of written.
class ScopedMessageCapture {
public:
    ScopedMessageCapture();
    ~ScopedMessageCapture();
    ScopedMessageCapture(const ScopedMessageCapture&) = delete;
    ScopedMessageCapture& operator=(const ScopedMessageCapture&) = delete;

    std::string output, error;

private:
    ScopedMessageCapture* previous_;
};

}  // namespace plat
