/*
 * Spreads tasks over forked processes and hands the results on in input order. Each worker writes
 * one record per input to its own pipe; the parent polls the pipes, gathers the bytes per worker,
 * cuts complete records out into the slots of done, and delivers the unbroken run of filled slots
 * from next onwards. The end of a pipe is what tells the parent that a worker has finished, so no
 * other process may keep its write end open. Tasks of workers that could not be started run in the
 * parent, through the same slots.
 */
#include "cli/inorder.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>

#include "cli/io.h"

namespace cli {

namespace {

// A record on a worker's pipe: the input's number, its exit code and its messages' length
// (32 bits each, in this machine's order), then the messages.
constexpr size_t kHeader = 12;

// A pipe may take less than was asked, so the loop goes on from where the last write stopped; an
// interrupted write is tried again.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void sendOutcome(int fd, size_t input, const JobOutcome& outcome) {
    std::string record(kHeader, '\0');
    const auto fields = std::array<uint32_t, 3>{static_cast<uint32_t>(input),
                                                static_cast<uint32_t>(outcome.code),
                                                static_cast<uint32_t>(outcome.messages.size())};
    std::memcpy(record.data(), fields.data(), kHeader);
    record += outcome.messages;
    writeAll(fd, record.data(), record.size());
}

// The records complete in buffer, taken out of it.
void takeRecords(std::string& buffer, std::vector<std::optional<JobOutcome>>& done) {
    // A read can end anywhere in a record. With 15 bytes held of a record with 5 bytes of
    // messages, 3 follow the header, so it waits in the buffer for the next read.
    size_t at = 0;
    while (buffer.size() - at >= kHeader) {
        uint32_t fields[3];
        std::memcpy(fields, buffer.data() + at, kHeader);
        if (buffer.size() - at - kHeader < fields[2]) break;
        // The number comes from the pipe, so it is checked before it is used as an index.
        if (fields[0] < done.size())
            done[fields[0]] = JobOutcome{static_cast<int>(fields[1]), buffer.substr(at + kHeader, fields[2])};
        at += kHeader + fields[2];
    }
    buffer.erase(0, at);
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string buffer;
};

}  // namespace

void runInOrder(const std::vector<std::vector<size_t>>& tasks, unsigned workers,
                const std::function<std::vector<JobOutcome>(size_t task)>& run,
                const std::function<void(size_t input, const JobOutcome&)>& deliver) {
    size_t inputs = 0;
    for (const auto& t : tasks) inputs += t.size();
    // An empty slot means that no outcome has arrived yet, which is different from an outcome with
    // code 0.
    std::vector<std::optional<JobOutcome>> done(inputs);
    size_t next = 0;  // the first input not yet delivered
    // If inputs 0 and 2 are done, this delivers 0 and stops at 1; once 1 arrives, it delivers 1
    // and 2. As next never goes back, no input is delivered twice.
    const auto deliverReady = [&] {
        for (; next < inputs && done[next]; ++next) deliver(next, *done[next]);
    };
    const auto keep = [&](size_t t, std::vector<JobOutcome> outcomes) {
        outcomes.resize(tasks[t].size());
        for (size_t i = 0; i < tasks[t].size(); ++i) done[tasks[t][i]] = std::move(outcomes[i]);
    };

    // With no tasks this becomes 0, and the branch below returns without running anything.
    workers = static_cast<unsigned>(std::min<size_t>(std::max(workers, 1u), tasks.size()));
    if (workers <= 1) {
        for (size_t t = 0; t < tasks.size(); ++t) {
            keep(t, run(t));
            deliverReady();
        }
        return;
    }

    // Text still buffered at the fork would be copied into each child and could appear twice if a
    // child flushed it.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::vector<Worker> pool;
    for (unsigned w = 0; w < workers; ++w) {
        int fds[2] = {-1, -1};  // as they stay when pipe fails
        const pid_t pid = ::pipe(fds) == 0 ? ::fork() : -1;
        if (pid == 0) {
            ::close(fds[0]);
            // The child inherits the read ends of the earlier workers' pipes; closing them leaves
            // the parent as their reader.
            for (Worker& other : pool) ::close(other.fd);
            for (size_t t = w; t < tasks.size(); t += workers) {
                const std::vector<JobOutcome> outcomes = run(t);
                for (size_t i = 0; i < tasks[t].size() && i < outcomes.size(); ++i)
                    sendOutcome(fds[1], tasks[t][i], outcomes[i]);
            }
            ::_exit(0);
        }
        if (pid < 0) {
            // No more processes: this one takes the tasks of the workers it could not start.
            if (fds[0] >= 0) ::close(fds[0]), ::close(fds[1]);
            // The stride stays at workers, so those already started keep their tasks. If the third
            // of four fails to start, this process runs tasks 2, 6, ... and 3, 7, ... before it
            // reads any pipe.
            for (unsigned rest = w; rest < workers; ++rest)
                for (size_t t = rest; t < tasks.size(); t += workers) keep(t, run(t));
            break;
        }
        ::close(fds[1]);
        // The parent's write end had to be closed before this: otherwise read would never report
        // the end of the pipe, and later children would inherit it.
        pool.push_back({pid, fds[0], {}});
    }

    std::vector<pollfd> polls;
    for (;;) {
        deliverReady();
        polls.clear();
        for (const Worker& w : pool)
            if (w.fd >= 0) polls.push_back({w.fd, POLLIN, 0});
        if (polls.empty()) break;
        // After an interrupted poll the revents are still 0, so the pass below reads nothing and
        // the loop polls again.
        if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
        for (Worker& w : pool) {
            if (w.fd < 0) continue;
            const auto p = std::find_if(polls.begin(), polls.end(),
                                        [&w](const pollfd& q) { return q.fd == w.fd; });
            // A hang-up counts as ready too: read first yields what is left in the pipe and then
            // 0, which closes it.
            if (p == polls.end() || p->revents == 0) continue;
            char block[65536];
            const ssize_t n = ::read(w.fd, block, sizeof block);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ::close(w.fd);
                w.fd = -1;
                continue;
            }
            w.buffer.append(block, static_cast<size_t>(n));
            takeRecords(w.buffer, done);
        }
    }
    // Reaps the children so that none stays a zombie. The status is not used, since an empty slot
    // already shows what a worker failed to report.
    for (Worker& w : pool) {
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // Inputs whose worker ended before it could report on them.
    for (size_t k = 0; k < inputs; ++k)
        if (!done[k])
            done[k] = JobOutcome{kExitFailed, complaintLine("input " + std::to_string(k + 1) +
                                                            ": its worker process ended before it was done")};
    deliverReady();
}

}  // namespace cli
