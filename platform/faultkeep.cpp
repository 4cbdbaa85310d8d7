// Fault handlers that keep a block of memory: everything they need is prepared outside them,
// in fixed buffers, so that inside they only compare, make directories and write a file.
#include "platform/faultkeep.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plat {

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The names as NUL-ended strings one after another: the path, the two messages, the
// directories, then an empty string. Two copies: the handler reads the one `active` names,
// while the other is filled.
constexpr size_t kNamesSize = 16384;
char names[2][kNamesSize];
volatile sig_atomic_t active = -1;

const uint8_t* volatile watchedBlock = nullptr;
const uint8_t* volatile watchedUnchanged = nullptr;
volatile size_t watchedSize = 0;

// Its own stack, so that a fault from a used-up stack is handled too.
alignas(16) char handlerStack[64 * 1024];

const char* nextString(const char* s) { return s + std::strlen(s) + 1; }

bool writeAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void keepBlock() {
    const uint8_t* block = watchedBlock;
    const uint8_t* unchanged = watchedUnchanged;
    const size_t size = watchedSize;
    const int which = active;
    if (block == nullptr || unchanged == nullptr || which < 0) return;
    bool differs = false;
    for (size_t i = 0; i < size && !differs; ++i) differs = block[i] != unchanged[i];
    if (!differs) return;

    const char* path = names[which];
    const char* written = nextString(path);
    const char* failed = nextString(written);
    for (const char* dir = nextString(failed); *dir != '\0'; dir = nextString(dir)) mkdir(dir, 0700);
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    bool ok = fd >= 0 && writeAll(fd, block, size) && fsync(fd) == 0;
    if (fd >= 0 && close(fd) != 0) ok = false;
    if (!ok && fd >= 0) unlink(path);
    const char* said = ok ? written : failed;
    writeAll(STDERR_FILENO, said, std::strlen(said));
}

// What each signal did before: a sanitizer's or a fuzzer's report, or the default.
struct sigaction previous[NSIG];

void onFault(int sig, siginfo_t* info, void* context) {
    const int saved = errno;
    keepBlock();
    errno = saved;
    // Then the signal goes on as before. The signal stays blocked until this returns: one
    // raised again then ends the program by its default, and a fault met again on return
    // goes to the earlier handler.
    const struct sigaction& before = previous[sig];
    sigaction(sig, &before, nullptr);
    if (before.sa_flags & SA_SIGINFO) {
        before.sa_sigaction(sig, info, context);
    } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(sig);
    } else {
        raise(sig);
    }
}

void installHandlers() {
#ifndef __EMSCRIPTEN__  // a page has no signal stack: a fault there ends in the browser's error
    stack_t st{};
    st.ss_sp = handlerStack;
    st.ss_size = sizeof handlerStack;
    sigaltstack(&st, nullptr);
#endif
    for (int sig : kFaultSignals) {
        struct sigaction sa {};
        sa.sa_sigaction = onFault;
        sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&sa.sa_mask);
        struct sigaction before {};
        if (sigaction(sig, &sa, &before) != 0) continue;
        const bool ours = (before.sa_flags & SA_SIGINFO) && before.sa_sigaction == onFault;
        if (!ours) previous[sig] = before;
    }
}

}  // namespace

void watchBlockOnFault(const uint8_t* block, const uint8_t* unchanged, size_t size) {
    if (block != nullptr) installHandlers();
    watchedBlock = nullptr;  // never a block with another's size
    watchedSize = size;
    watchedUnchanged = unchanged;
    watchedBlock = block;
}

bool nameFaultFile(const FaultFile& file) {
    std::vector<const std::string*> parts = {&file.path, &file.written, &file.failed};
    for (const std::string& dir : file.directories) parts.push_back(&dir);
    size_t need = 1;
    for (const std::string* s : parts) {
        if (s->empty() || s->find('\0') != std::string::npos) return false;
        need += s->size() + 1;
    }
    if (need > kNamesSize) return false;
    const int next = active == 0 ? 1 : 0;
    char* out = names[next];
    for (const std::string* s : parts) {
        std::memcpy(out, s->c_str(), s->size() + 1);
        out += s->size() + 1;
    }
    *out = '\0';
    active = next;
    return true;
}

}  // namespace plat
