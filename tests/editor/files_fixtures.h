// Fixtures of the file tests: a file-size limit standing in for a full disk, and the names
// a directory holds.
#pragma once
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/signals.h"

namespace zxtest {

// Limits the size of the files this process writes, as a full disk would, even for root.
// The signal of the limit is handled as the programs handle it (the write fails instead of
// ending the process); the programs themselves are tested so in program_test.cpp.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_DFL);
        oldPipe_ = signal(SIGPIPE, SIG_DFL);
        plat::letWritesFail();
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
        signal(SIGPIPE, oldPipe_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    sighandler_t oldHandler_ = SIG_DFL;
    sighandler_t oldPipe_ = SIG_DFL;
};

// The names in a directory in the order it lists them; with regularOnly, ordinary files only.
inline std::vector<std::string> dirEntries(const std::string& dir, bool regularOnly = false) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (!regularOnly || e.is_regular_file()) out.push_back(e.path().filename().string());
    return out;
}

// The current directory with its closing '/', as the picker shows a directory.
inline std::string currentDir() { return std::filesystem::current_path().string() + "/"; }

}  // namespace zxtest
