// The printer channels on Linux: a file, a device or a command's standard input.
#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <utility>

#include "platform/files.h"
#include "platform/spawn_attributes.h"
#include "platform/termination.h"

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

bool isPageDestination(const std::string& destination) {
    return destination.rfind("pdf:", 0) == 0 || destination.rfind("cups:", 0) == 0;
}

Printer::Printer(std::string destination, int stallMs, PageDelivery delivery)
    : destination_(std::move(destination)),
      stallMs_(std::max(stallMs, 1)),
      delivery_(delivery),
      pages_(isPageDestination(destination_)) {
    // A reader that goes away must show up as a failed write, not end the program.
    std::signal(SIGPIPE, SIG_IGN);
}

Printer::~Printer() { close(); }

bool Printer::ensureOpen() {
    if (fd_ >= 0 || pages_) return true;
    if (failed_) return false;
    int fd = -1;
    if (!destination_.empty() && destination_[0] == '|') {
        std::string command = destination_.substr(1);
        if (command.find_first_not_of(" \t") != std::string::npos) {
            pid_t pid = -1;
            fd = startCommand(command, pid);
            if (fd >= 0) child_ = static_cast<int>(pid);
        }
    } else if (!destination_.empty()) {
        // The open itself does not wait (a FIFO without a reader, a port without carrier).
        fd = openWithoutWaiting(destination_, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC);
    }
    // Writes do not block either: send() waits for the destination itself, up to stallMs_.
    if (fd >= 0) {
        const int flags = fcntl(fd, F_GETFL);
        if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        failed_ = true;
        return false;
    }
    fd_ = fd;
    pending_.reserve(kPrinterBufferSize);
    return true;
}

bool Printer::send(const uint8_t* data, size_t size) {
    using Clock = std::chrono::steady_clock;
    auto giveUp = Clock::now() + std::chrono::milliseconds(stallMs_);
    while (size > 0 && !failed_) {
        // A termination signal ends the run: the printer fails at once rather than hold it up.
        if (terminationSignal() != 0) {
            failed_ = true;
            break;
        }
        const size_t room = printerRoom(size);  // a test's plan may fail the destination
        if (room == 0) {
            failed_ = true;
            break;
        }
        const ssize_t n = ::write(fd_, data, room);
        if (n > 0) {
            printerTook(static_cast<size_t>(n));
            data += n;
            size -= static_cast<size_t>(n);
            giveUp = Clock::now() + std::chrono::milliseconds(stallMs_);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now());
            if (left.count() <= 0) {
                stalled_ = true;
                failed_ = true;
                break;
            }
            pollfd p[2] = {{fd_, POLLOUT, 0}, {terminationWakeFd(), POLLIN, 0}};
            const int r = ::poll(p, p[1].fd >= 0 ? 2 : 1, static_cast<int>(left.count()));
            if (r < 0 && errno != EINTR) failed_ = true;
            continue;
        }
        failed_ = true;  // a full disk, a reader gone, a device error
    }
    return !failed_;
}

bool Printer::sendPending() {
    if (pages_) return true;  // the pages go at close()
    if (pending_.empty() || failed_) return !failed_;
    const bool ok = send(pending_.data(), pending_.size());
    pending_.clear();
    return ok;
}

bool Printer::write(const void* data, size_t size) {
    if (!ensureOpen()) return false;
    if (pages_) {
        const auto* p = static_cast<const uint8_t*>(data);
        pending_.insert(pending_.end(), p, p + size);
        return true;
    }
    return sendPending() && send(static_cast<const uint8_t*>(data), size);
}

uint8_t Printer::printByte(uint8_t byte) {
    if (!ensureOpen() || failed_) return kPrinterIoError;
    pending_.push_back(byte);
    if (pending_.size() >= kPrinterBufferSize && !pages_) sendPending();
    return failed_ ? kPrinterIoError : kPrinterReady;
}

uint8_t Printer::printBytes(const void* data, size_t size) {
    if (!ensureOpen() || failed_) return kPrinterIoError;
    const auto* p = static_cast<const uint8_t*>(data);
    if (pages_) return write(data, size) ? kPrinterReady : kPrinterIoError;
    while (size > 0 && !failed_) {
        if (pending_.empty() && size >= kPrinterBufferSize) {
            // Whole buffers' worth go out as they are, without a copy.
            const size_t whole = size - size % kPrinterBufferSize;
            send(p, whole);
            p += whole;
            size -= whole;
            continue;
        }
        const size_t take = std::min(size, kPrinterBufferSize - pending_.size());
        pending_.insert(pending_.end(), p, p + take);
        p += take;
        size -= take;
        if (pending_.size() >= kPrinterBufferSize) sendPending();
    }
    return failed_ ? kPrinterIoError : kPrinterReady;
}

bool Printer::close() {
    bool ok = true;
    if (pages_) {
        if (pending_.empty()) return true;  // nothing printed since the last close
        jobId_.clear();
        pageFailure_.clear();
        const PageJob job{destination_, model_, paper_, stallMs_, title_};
        if (delivery_ == nullptr) pageFailure_ = "this program cannot make pages";
        ok = delivery_ != nullptr && delivery_(job, pending_, jobId_, pageFailure_);
        pending_.clear();
        return ok;
    }
    if (fd_ >= 0) {
        if (!sendPending()) ok = false;
        if (::close(fd_) != 0) ok = false;
        fd_ = -1;
    }
    if (failed_) ok = false;
    pending_.clear();
    if (child_ > 0) {
        const pid_t pid = static_cast<pid_t>(child_);
        if (stalled_) kill(pid, SIGTERM);  // it stopped reading: no use waiting for it
        int status = 0;
        pid_t r;
        while ((r = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (r != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
        child_ = -1;
    }
    failed_ = false;
    stalled_ = false;
    return ok;
}

}  // namespace plat
