// Reading the text sources of the data builders (mkfont, mksym): trimmed lines, words, whole
// numbers, errors reported with their line numbers, and an output file that is written whole
// or not at all.
#pragma once
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace sourcetext {

inline std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// A whole decimal integer, optionally signed, nothing else on the text.
inline bool parseInt(const std::string& s, long& v) {
    if (s.empty()) return false;
    const size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
    if (i == s.size() || s.size() > 12) return false;
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    v = std::stol(s);
    return true;
}

inline std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The lines of a source that mean something: trimmed, without blank lines and '#' comments.
class SourceLines {
public:
    // False, with a message, when the file cannot be read.
    bool open(const char* path) {
        in_.open(path, std::ios::binary);
        if (!in_) std::cerr << path << ": cannot be read\n";
        return static_cast<bool>(in_);
    }
    // The next such line and its number in the file; false at the end.
    bool next(std::string& line, int& lineNo) {
        std::string raw;
        while (std::getline(in_, raw)) {
            ++lineNo_;
            line = trim(raw);
            if (line.empty() || line[0] == '#') continue;
            lineNo = lineNo_;
            return true;
        }
        lineNo = lineNo_;
        return false;
    }

private:
    std::ifstream in_;
    int lineNo_ = 0;
};

// Errors as "FILE:LINE: what" on standard error; any error fails the build of the output.
struct Reporter {
    std::string file;
    bool failed = false;
    void error(int line, const std::string& what) {
        std::cerr << file << ":" << line << ": " << what << "\n";
        failed = true;
    }
};

// Writes the output file; on failure says so and leaves no partial file behind.
inline bool writeOutput(const char* path, const std::vector<uint8_t>& bytes) {
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) {
        std::cerr << path << ": cannot be created\n";
        return false;
    }
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written) {
        std::cerr << path << ": write failed\n";
        std::remove(path);
        return false;
    }
    return true;
}

}  // namespace sourcetext
