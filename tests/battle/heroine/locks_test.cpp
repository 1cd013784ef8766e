#include <gtest/gtest.h>

#include "battle/heroine/heroine.h"
#include "battle/heroine/locks.h"
#include "battle/hit_tests.h"

namespace {

class Locks : public ::testing::Test {
protected:
    Locks() {
        ClearMoveAndShotLocks();
        ClearNoHits();
    }
    ~Locks() override {
        ClearMoveAndShotLocks();
        ClearNoHits();
    }
    static bool Move() { return Heroine.stats.moveLocked != 0; }
    static bool Shot() { return Heroine.stats.shotLocked != 0; }
    static bool Hits() { return NoHits != 0; }
};

TEST_F(Locks, OneHolderSetsAndClearsExactlyItsFlags) {
    HoldLocks(LockBySpecial, LockMove | LockShot);
    EXPECT_TRUE(Move());
    EXPECT_TRUE(Shot());
    EXPECT_FALSE(Hits());
    ReleaseLocks(LockBySpecial, LockMove | LockShot);
    EXPECT_FALSE(Move());
    EXPECT_FALSE(Shot());
    ReleaseLocks(LockBySpecial, LockMove | LockShot);   // a second release is harmless
    EXPECT_FALSE(Move());
}

// The bomb ending during the special must not free her; the special's end then does.
TEST_F(Locks, AReleaseLeavesAFlagSetWhileAnotherHolderRuns) {
    HoldLocks(LockBySpecial, LockMove | LockShot);
    HoldLocks(LockByBomb, LockMove | LockShot | LockHits);
    HoldLocks(LockBySkill, LockHits);
    ReleaseLocks(LockByBomb, LockMove | LockShot | LockHits);
    EXPECT_TRUE(Move());
    EXPECT_TRUE(Shot());
    EXPECT_TRUE(Hits()) << "the skill still holds NoHits";
    ReleaseLocks(LockBySkill, LockHits);
    EXPECT_FALSE(Hits());
    ReleaseLocks(LockBySpecial, LockShot);
    EXPECT_TRUE(Move());
    EXPECT_FALSE(Shot());
}

TEST_F(Locks, StageLoadAndStageStartFreeEveryHolder) {
    HoldLocks(LockBySkill, LockMove | LockShot | LockHits);
    HoldLocks(LockByBomb, LockMove | LockHits);
    ClearMoveAndShotLocks();
    EXPECT_FALSE(Move());
    EXPECT_FALSE(Shot());
    EXPECT_TRUE(Hits());
    ClearNoHits();
    EXPECT_FALSE(Hits());
    // Nothing left over: one holder's take and release behave as on a fresh start.
    HoldLocks(LockBySpecial, LockMove);
    ReleaseLocks(LockBySpecial, LockMove);
    EXPECT_FALSE(Move());
}

}  // namespace
