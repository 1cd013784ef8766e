// The tests that start many tool runs keep to JOBS, as the builds do, so a
// machine shared with other work is not swamped.
#include "support/tool_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

TEST(ToolRun, JobsLimitsTheRunsAtOnceWhenItIsAWholeNumber) {
    const struct {
        const char* jobs;   // null: not set
        size_t atOnce;
    } cases[] = {
        {nullptr, 8}, {"1", 1}, {"3", 3}, {"8", 8}, {"64", 8},
        // Not a number of jobs: as if it were not set.
        {"", 8}, {"0", 8}, {"-2", 8}, {"x", 8}, {"3x", 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunsAtOnce(c.jobs, 8), c.atOnce) << (c.jobs ? c.jobs : "unset");
    }
}

TEST(ToolRun, EachJobRunsOnceAndNoMoreThanTheLimitTogether) {
    for (const size_t limit : {1u, 3u, 8u}) {
        SCOPED_TRACE("at most " + std::to_string(limit));
        std::atomic<int> running{0}, most{0};
        std::vector<int> ran(8, 0);
        RunEach(ran.size(), limit, [&](size_t i) {
            const int now = ++running;
            for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            // Long enough that runs not held back would overlap.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            --running;
            ++ran[i];   // each job its own element
        });
        EXPECT_EQ(ran, std::vector<int>(8, 1));
        EXPECT_LE(most, static_cast<int>(limit));
    }
}
