// What every fuzz target shares: failing so that libFuzzer keeps the input, and a private
// working directory for the files the programs read and write.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zxfuzz {

// Reports a broken expectation and aborts, so that libFuzzer keeps the input as a crash.
[[noreturn]] void fail(const std::string& what);
inline void expect(bool ok, const std::string& what) {
    if (!ok) fail(what);
}

// The fuzz process's working directory: a fresh temporary directory, which is also the user
// data directory, removed when the process ends. Made, and made current, on first use.
const std::string& workDir();
void writeFile(const std::string& name, const uint8_t* data, size_t size);
std::vector<uint8_t> readFile(const std::string& name);

}  // namespace zxfuzz
