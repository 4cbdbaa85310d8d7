/*
 * Gives a fuzz process its failure exit and a private directory to keep its files in. The first
 * call of workDir() creates the directory, makes it current, points the environment at it and
 * registers its removal at exit; later calls return the same path. writeFile and readFile build
 * their paths on workDir(), so either may be the first call.
 */
#include "fuzz/fuzz_common.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace zxfuzz {

void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

namespace {

std::string makeWorkDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zxfuzz.XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) fail("cannot make a temporary directory");
    std::filesystem::current_path(tmpl);
    // Nothing of the user's own data directory is read or written; the shell does nothing.
    setenv("XDG_DATA_HOME", tmpl.c_str(), 1);
    setenv("COMSPEC", "/bin/true", 1);
    return tmpl;
}

void removeWorkDir() {
    // With an error code a failed removal is ignored instead of throwing during exit.
    std::error_code ec;
    std::filesystem::remove_all(workDir(), ec);
}

}  // namespace

const std::string& workDir() {
    // Never destroyed: the removal at exit still needs it.
    static const std::string* const dir = [] {
        const std::string* d = new std::string(makeWorkDir());
        std::atexit(removeWorkDir);
        return d;
    }();
    return *dir;
}

void writeFile(const std::string& name, const uint8_t* data, size_t size) {
    std::ofstream out(workDir() + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) fail("cannot write " + name);
}

std::vector<uint8_t> readFile(const std::string& name) {
    std::ifstream in(workDir() + "/" + name, std::ios::binary | std::ios::ate);
    // A missing file reads as empty, just like a file of no bytes.
    if (!in) return {};
    // The stream was opened at its end, so tellg() is the file's size.
    std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

}  // namespace zxfuzz
