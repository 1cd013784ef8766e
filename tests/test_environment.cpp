// Every test runs headless (no window system, no sound device) and starts
// from the game's program-start state, as it would alone in a fresh process.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/headless.h"
#include "platform/kit.h"
#include "support/program_start.h"

namespace {

const int kHeadlessDrivers = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return 0;
}();

// Runs before each test's fixture is made: a kit an earlier test left
// running is shut down and out of headless mode, so the next start-up
// starts afresh.
class ProgramStartForEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        ShutDownKit();
        LeaveHeadless();
        ResetGameToProgramStart();
    }
};

const int kResetListener = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramStartForEachTest);
    return 0;
}();

}  // namespace
