// Files in and out for the subcommands: whole inputs with a reason when they cannot be read,
// outputs written beside the target and renamed over it, messages on standard error.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cli {

// Exit codes of zeltorix-cli.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // an input is damaged or cannot be read, an output cannot be written
constexpr int kExitUsage = 2;   // an unknown option, a bad option value, a missing argument

// "zeltorix-cli: " + message, on standard error.
void complain(const std::string& message);
// The line complain() writes, with its line end, for a message to be written later.
std::string complaintLine(const std::string& message);
// A usage error of a subcommand: the message and a pointer to its --help.
int usageError(const std::string& command, const std::string& message);

// Reads a whole ordinary file (or standard input for "-"); false with the reason.
bool readInput(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);
// Writes the whole output so that the old file stays whole unless the new one was written
// completely; "-" writes to standard output.
bool writeOutput(const std::string& path, const void* data, size_t size, std::string& error);
inline bool writeOutput(const std::string& path, const std::string& text, std::string& error) {
    return writeOutput(path, text.data(), text.size(), error);
}

bool isDirectory(const std::string& path);
// The last part of a path, and the path with its extension replaced.
std::string baseName(const std::string& path);
std::string replaceExtension(const std::string& path, const std::string& ext);
// Where the output for input goes: into outDir when it is a directory (or ends in '/'),
// else outDir itself.
std::string outputPath(const std::string& out, const std::string& name);
// Whether standard error is a terminal (progress lines are shown only there).
bool stderrIsTerminal();

}  // namespace cli
