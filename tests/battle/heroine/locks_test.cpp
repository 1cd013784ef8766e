#include <gtest/gtest.h>

#include "battle/heroine/heroine.h"
#include "battle/heroine/heroine_kit.h"
#include "battle/heroine/metamorphosis.h"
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

// ---- the special and the bomb in play together ----

namespace {

constexpr uint32_t kRightKey = 0x4;
constexpr int kSpecialFrames = 21 + 128 + 162;   // opening, fade, running

class SharedLocksInPlay : public HeroineKit {
protected:
    SharedLocksInPlay() {
        ClearNoHits();
        BombPhase = 0;
        BombTimerA = 0;
        StartSpecial();
    }
    ~SharedLocksInPlay() override {
        ClearMoveAndShotLocks();
        ClearNoHits();
    }

    // Hikari with the special just set off, every button released.
    void StartSpecial() {
        SetUpAs(HeroineHikari);
        Frame(0);
        Heroine.stats.specialActive = 1;
    }

    // One battle frame: the special before the heroine, as the battle frame
    // runs them.
    void PlayFrame(uint32_t pad) {
        if (Heroine.stats.specialActive) UpdateSpecial();
        Frame(pad);
    }
};

TEST_F(SharedLocksInPlay, ABombEndingDuringHerSpecialLeavesHerStillUntilTheSpecialEnds) {
    PlayFrame(kRightKey | kBombKey);   // the bomb goes off in the special's first frame
    int bombEnd = 0, specialEnd = 0, frame = 1;
    int xAtBombEnd = 0;
    while ((Heroine.stats.specialActive || Heroine.stats.bombActive) && frame < 1000) {
        ++frame;
        PlayFrame(kRightKey);
        if (bombEnd == 0 && !Heroine.stats.bombActive) {
            bombEnd = frame;
            xAtBombEnd = Heroine.x;
        }
        if (bombEnd != 0 && Heroine.stats.specialActive) {
            EXPECT_EQ(Heroine.x, xAtBombEnd) << "frame " << frame;
            EXPECT_EQ(Heroine.stats.moveLocked, 1) << "frame " << frame;
        }
        if (specialEnd == 0 && !Heroine.stats.specialActive) specialEnd = frame;
    }
    ASSERT_GT(bombEnd, 0);
    EXPECT_LT(bombEnd, specialEnd);
    EXPECT_EQ(specialEnd, kSpecialFrames);
    PlayFrame(kRightKey);
    EXPECT_GT(Heroine.x, xAtBombEnd);   // free again
}

TEST_F(SharedLocksInPlay, ASpecialEndingDuringTheBombsRiseOrDashLetsTheBombFinish) {
    const struct {
        const char* what;
        int bombFrom;      // the special's frame the bomb goes off on
        int bombPhase;     // where the bomb stands when the special ends
    } cases[] = {
        {"rise", 212, 2},
        {"dash", 182, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearNoHits();
        BombPhase = 0;
        StartSpecial();
        int phaseAtSpecialEnd = -1, frame = 0;
        while ((Heroine.stats.specialActive || Heroine.stats.bombActive) && frame < 2000) {
            ++frame;
            const bool special = Heroine.stats.specialActive != 0;
            PlayFrame(kRightKey | (frame == c.bombFrom ? kBombKey : 0));
            if (special && !Heroine.stats.specialActive) phaseAtSpecialEnd = BombPhase;
        }
        EXPECT_EQ(phaseAtSpecialEnd, c.bombPhase);
        EXPECT_EQ(Heroine.stats.bombActive, 0);
        EXPECT_EQ(NoHits, 0);
        EXPECT_EQ(Heroine.stats.moveLocked, 0);
        EXPECT_EQ(Heroine.stats.shotLocked, 0);
    }
}

}  // namespace
