// Messages to standard output and error, written through at once.
#include "platform/messages.h"

#include <unistd.h>

#include <cerrno>

namespace plat {

namespace {

// The innermost live capture, or null while messages go to the descriptors. Captures form a stack,
// each keeping the one before it in previous_.
ScopedMessageCapture* capture = nullptr;

void writeAll(int fd, const char* p, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        // The interrupted call wrote nothing, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        size -= static_cast<size_t>(n);
    }
}

}  // namespace

void writeMessage(Stream stream, const std::string& text) {
    if (capture != nullptr) {
        (stream == Stream::kOutput ? capture->output : capture->error) += text;
        return;
    }
    writeAll(stream == Stream::kOutput ? STDOUT_FILENO : STDERR_FILENO, text.data(), text.size());
}

void writeMessageLine(Stream stream, const std::string& line) { writeMessage(stream, line + "\n"); }

ScopedMessageCapture::ScopedMessageCapture() : previous_(capture) { capture = this; }

// Captures must end in the reverse order of their creation, or capture would point to one already
// destroyed.
ScopedMessageCapture::~ScopedMessageCapture() { capture = previous_; }

}  // namespace plat
