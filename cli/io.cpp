// Reading inputs and writing outputs for the subcommands.
#include "cli/io.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/files.h"
#include "platform/printable_name.h"

namespace cli {

namespace fs = std::filesystem;

namespace {
// 64 MiB; an input of exactly this size is still accepted.
constexpr size_t kMaxInput = 64u << 20;  // far beyond any file of these formats
}

// Names in messages are any bytes; their control bytes reach the terminal escaped.
std::string complaintLine(const std::string& message) {
    // The line end is added after the escaping, which would otherwise take it for a control byte
    // of the message.
    return "zeltorix-cli: " + plat::printableName(message) + "\n";
}

void complain(const std::string& message) { std::cerr << complaintLine(message); }

// Returns the exit code, so that a command can report the error and return in one statement.
int usageError(const std::string& command, const std::string& message) {
    complain(command + ": " + message);
    std::cerr << "Try 'zeltorix-cli " << command << " --help'.\n";
    return kExitUsage;
}

bool readInput(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    if (path == "-") {
        // Read to its end, but no further than the limit that files have too.
        std::vector<uint8_t> data;
        uint8_t buf[65536];
        for (;;) {
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = std::string("cannot be read: ") + std::strerror(errno);
                return false;
            }
            if (n == 0) break;
            // Checked before the block is added, so data never grows past the limit. The caller's
            // bytes are replaced only after the whole input was read, and stay as they were on a
            // failure here.
            if (data.size() + static_cast<size_t>(n) > kMaxInput) {
                error = "is too large to be one of these files";
                return false;
            }
            data.insert(data.end(), buf, buf + n);
        }
        bytes = std::move(data);
        return true;
    }
    std::error_code ec;
    // status follows symbolic links, so a link to an ordinary file is read like the file itself.
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) {
        error = "no such file";
        return false;
    }
    if (fs::is_directory(st)) {
        error = "is a directory";
        return false;
    }
    // Refused before anything opens it: opening a named pipe with no writer, for one, would wait
    // without end.
    if (!fs::is_regular_file(st)) {
        error = "is not an ordinary file";
        return false;
    }
    if (fs::file_size(path, ec) > kMaxInput) {
        error = "is too large to be one of these files";
        return false;
    }
    // Asked for the sake of errno, which gives the message its reason; the read below reports just
    // success or failure.
    if (access(path.c_str(), R_OK) != 0) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    // The limit is passed on again because the file may have grown since its size was taken.
    if (!plat::readWholeFile(path, bytes, kMaxInput)) {
        error = "cannot be read";
        return false;
    }
    return true;
}

bool writeOutput(const std::string& path, const void* data, size_t size, std::string& error) {
    if (path == "-") {
        std::cout.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        // Without the flush a failed write could still sit in the buffer when the stream is
        // tested, and the output would pass for written.
        std::cout.flush();
        if (!std::cout) {
            error = "cannot write standard output";
            return false;
        }
        return true;
    }
    if (isDirectory(path)) {
        error = "is a directory";
        return false;
    }
    // Cleared so that a reason left by an earlier call is not reported for this write; if errno is
    // still 0 afterwards, the message gives no reason.
    errno = 0;
    if (!plat::writeFileAtomically(path, data, size)) {
        error = std::string("cannot be written") + (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A dot counts only within the last part of the path and not as its first character. With ".svg",
// "x/a.PIC" becomes "x/a.svg", "a.b/c" becomes "a.b/c.svg" and "x/.rc" becomes "x/.rc.svg".
std::string replaceExtension(const std::string& path, const std::string& ext) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
                        dot != (slash == std::string::npos ? 0 : slash + 1);
    return (hasExt ? path.substr(0, dot) : path) + ext;
}

// "out/" gives "out/a.svg" for the name "a.svg" even when no such directory exists; "out" does so
// only if it is a directory, and is otherwise the output file itself.
std::string outputPath(const std::string& out, const std::string& name) {
    if (!out.empty() && (out.back() == '/' || isDirectory(out))) {
        return out + (out.back() == '/' ? "" : "/") + name;
    }
    return out;
}

bool stderrIsTerminal() { return isatty(STDERR_FILENO) != 0; }

}  // namespace cli
