// Work in several processes delivered in the order of its inputs, whatever order the workers
// finish in, and inputs whose worker died reported failed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "cli/inorder.h"

namespace {

using cli::JobOutcome;

// Eleven inputs in seven tasks, some of two or three inputs not next to each other.
const std::vector<std::vector<size_t>> kTasks = {{0, 5}, {1}, {2, 3, 9}, {4}, {6}, {7, 10}, {8}};

std::vector<JobOutcome> outcomesOf(size_t task) {
    // The early tasks take longest, so that later ones are done first.
    std::this_thread::sleep_for(std::chrono::milliseconds(task < 2 ? 30 : 1));
    std::vector<JobOutcome> out;
    for (const size_t input : kTasks[task])
        out.push_back({static_cast<int>(input % 3),
                       "input " + std::to_string(input) + " of task " + std::to_string(task) + "\n"});
    return out;
}

TEST(RunInOrder, OutcomesComeInTheOrderOfTheInputs) {
    for (const unsigned workers : {1u, 2u, 3u, 7u, 20u}) {
        std::vector<size_t> order;
        std::vector<JobOutcome> got;
        cli::runInOrder(kTasks, workers, outcomesOf, [&](size_t input, const JobOutcome& o) {
            order.push_back(input);
            got.push_back(o);
        });
        ASSERT_EQ(order.size(), 11u) << workers;
        for (size_t k = 0; k < order.size(); ++k) {
            EXPECT_EQ(order[k], k) << workers;
            EXPECT_EQ(got[k].code, static_cast<int>(k % 3)) << workers;
        }
        EXPECT_EQ(got[5].messages, "input 5 of task 0\n") << workers;
        EXPECT_EQ(got[9].messages, "input 9 of task 2\n") << workers;
    }
}

TEST(RunInOrder, InputsOfAWorkerThatDiesAreFailed) {
    std::vector<JobOutcome> got;
    // Two workers: the second takes tasks 1, 3 and 5, and dies in task 3, having reported task 1.
    cli::runInOrder(
        kTasks, 2,
        [](size_t task) {
            if (task == 3) ::_exit(9);
            return outcomesOf(task);
        },
        [&](size_t, const JobOutcome& o) { got.push_back(o); });
    ASSERT_EQ(got.size(), 11u);
    EXPECT_EQ(got[1].messages, "input 1 of task 1\n");
    for (const size_t input : {4u, 7u, 10u}) {
        EXPECT_EQ(got[input].code, 1) << input;
        EXPECT_EQ(got[input].messages, "zeltorix-cli: input " + std::to_string(input + 1) +
                                           ": its worker process ended before it was done\n");
    }
    EXPECT_EQ(got[8].messages, "input 8 of task 6\n");
}

TEST(RunInOrder, WithoutPipesThisProcessDoesTheWork) {
    // No descriptor left for a pipe: no worker starts, and every task runs here, in order,
    // the descriptors this process holds left open.
    const int spare = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(spare, 0);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit tight = old;
    // Every descriptor below spare is open: room for one more, not for a pipe's two.
    tight.rlim_cur = static_cast<rlim_t>(spare) + 1;
    ::close(spare);
    // The streams runInOrder flushes, used once before: the undefined-behaviour sanitizer
    // checks an object's type on its first use, and that check itself needs descriptors.
    std::cout.flush();
    std::cerr.flush();
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    std::vector<size_t> order;
    cli::runInOrder(kTasks, 3, outcomesOf, [&](size_t input, const JobOutcome&) { order.push_back(input); });
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &old), 0);
    ASSERT_EQ(order.size(), 11u);
    for (size_t k = 0; k < order.size(); ++k) EXPECT_EQ(order[k], k);
    for (int fd = 0; fd < spare; ++fd) EXPECT_NE(::fcntl(fd, F_GETFD), -1) << "descriptor " << fd << " closed";
}

}  // namespace
