// The printer channels on Linux: a file, a device or a command's standard input.
#include "platform/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>

#include "platform/files.h"
#include "platform/spawn_attributes.h"

extern char** environ;

namespace plat {

namespace {

// Starts /bin/sh -c command with its standard input on a new pipe (standard output to
// /dev/null, so a spooler's chatter stays off the screen); returns the pipe's write end.
int startCommand(const std::string& command, pid_t& pid) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    bool ready = posix_spawn_file_actions_init(&actions) == 0;
    if (ready && !initChildSpawnAttributes(attr)) {
        posix_spawn_file_actions_destroy(&actions);
        ready = false;
    }
    if (!ready) {
        ::close(fds[0]);
        ::close(fds[1]);
        return -1;
    }
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    std::string cmd = command;
    char sh[] = "sh";
    char dashC[] = "-c";
    char* argv[] = {sh, dashC, cmd.data(), nullptr};
    int err = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(fds[0]);
    if (err != 0) {
        ::close(fds[1]);
        return -1;
    }
    return fds[1];
}

}  // namespace

Printer::Printer(std::string destination) : destination_(std::move(destination)) {
    // A reader that goes away must show up as a failed write, not end the program.
    std::signal(SIGPIPE, SIG_IGN);
}

Printer::~Printer() { close(); }

bool Printer::ensureOpen() {
    if (f_ != nullptr) return true;
    if (failed_) return false;
    int fd = -1;
    if (!destination_.empty() && destination_[0] == '|') {
        std::string command = destination_.substr(1);
        if (command.find_first_not_of(" \t") == std::string::npos) {
            failed_ = true;
            return false;
        }
        pid_t pid = -1;
        fd = startCommand(command, pid);
        if (fd >= 0) {
            pipe_ = true;
            child_ = static_cast<int>(pid);
        }
    } else if (!destination_.empty()) {
        // The open itself does not wait (a FIFO without a reader, a port without carrier);
        // the writes afterwards block as usual.
        fd = openWithoutWaiting(destination_, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC);
    }
    if (fd >= 0) {
        f_ = fdopen(fd, "wb");
        if (f_ == nullptr) {
            ::close(fd);
        } else if (setvbuf(f_, nullptr, _IOFBF, kPrinterBufferSize) != 0) {
            close();
        }
    }
    if (f_ == nullptr) failed_ = true;
    return f_ != nullptr;
}

bool Printer::write(const void* data, size_t size) {
    if (!ensureOpen()) return false;
    if (size > 0 && std::fwrite(data, 1, size, f_) != size) failed_ = true;
    if (!failed_ && std::fflush(f_) != 0) failed_ = true;
    return !failed_;
}

uint8_t Printer::printByte(uint8_t byte) {
    if (!ensureOpen()) return kPrinterIoError;
    if (std::putc(byte, f_) == EOF) failed_ = true;
    return failed_ ? kPrinterIoError : kPrinterReady;
}

bool Printer::close() {
    bool ok = !failed_;
    if (f_ != nullptr) {
        if (std::fflush(f_) != 0) ok = false;
        if (std::fclose(f_) != 0) ok = false;
        f_ = nullptr;
    }
    if (child_ > 0) {
        int status = 0;
        pid_t r;
        while ((r = waitpid(static_cast<pid_t>(child_), &status, 0)) < 0 && errno == EINTR) {
        }
        if (r != static_cast<pid_t>(child_) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ok = false;
        child_ = -1;
    }
    pipe_ = false;
    failed_ = false;
    return ok;
}

}  // namespace plat
