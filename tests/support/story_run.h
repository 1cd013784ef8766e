// A whole story run through the real program, headless, for the tests: the
// shared driver, with the program expected to end cleanly.
#pragma once

#include <gtest/gtest.h>

#include "support/story_run_driver.h"

// True when the run ended within `maxPasses`.
inline bool PlayStoryRun(uint32_t seed, long maxPasses, const StoryRunHooks& hooks) {
    const StoryRunResult result = DriveStoryRun(seed, maxPasses, hooks);
    EXPECT_EQ(result.exitCode, 0);
    return result.ended;
}
