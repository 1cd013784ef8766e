/*
 * Checks that counters stop at INT_MAX or INT_MIN instead of wrapping. AddCapped is tested
 * directly on a table of cases, then the clear count, continue count and score are driven through
 * the battle pass, the continue menu and a power-up. The CountersInPlay fixture loads settings and
 * puts a Mikoto battle in stage 1 with fairy 6, so each test sets only the counter and state it
 * checks.
 */
#include "frame/counters.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "battle/battle_kit.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/shots.h"
#include "flow/battle_flow.h"
#include "frame/scene.h"
#include "frame/settings.h"

namespace {

TEST(AddCapped, StopsAtTheEndsInsteadOfWrapping) {
    // Each case is traced from `counter` plus `amount`; {INT_MAX - 50, 100} would pass the top by
    // 49 without capping, and {INT_MIN, -1} shows that negative amounts are held at the bottom
    // end.
    const struct {
        int32_t counter, amount, want;
    } cases[] = {
        {0, 1, 1},
        {INT_MAX - 1, 1, INT_MAX},
        {INT_MAX, 1, INT_MAX},
        {INT_MAX - 50, 100, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {5, -3, 2},
        {INT_MIN, -1, INT_MIN},
    };
    for (const auto& c : cases) {
        int32_t counter = c.counter;
        AddCapped(counter, c.amount);
        EXPECT_EQ(counter, c.want) << c.counter << " + " << c.amount;
    }
}

class CountersInPlay : public BattleKit {
protected:
    CountersInPlay() {
        LoadSettings();
        TutorialPending = 0;
        FreeMode = 0;
        TopScene = SceneBattle;
        HeroineId = HeroineMikoto;
        Heroine.stats.hitPoints = 100;
        FairyId = 6;
        StageIndex = StageSetIndex = 1;
    }
};

// A hand-edited file may hold the largest count; a clear must not wrap it to
// a negative value that the next start would throw away.
TEST_F(CountersInPlay, ClearCountStaysAtItsMaximumThroughAClearAndASave) {
    ClearCount = INT_MAX;
    BattleState = BattleStageClear;
    Pass();
    EXPECT_EQ(ClearCount, INT_MAX);
    // Zeroing the count and reloading shows that the capped value reached the settings file, not
    // just memory.
    ASSERT_EQ(SaveSettings(), 0);
    ClearCount = 0;
    LoadSettings();
    EXPECT_EQ(ClearCount, INT_MAX);
}

TEST_F(CountersInPlay, ContinueCountStaysAtItsMaximum) {
    ContinueCount = INT_MAX;
    ContinueCursor = 0;
    BattleState = BattleContinue;
    KeyMasks[0] = 0x10;
    // Z is down only on the pass numbered 2, one of the two passes below, and the state check
    // confirms the continue at cursor 0 was taken.
    HoldKeys([](long pass, HeadlessInput& in) { in.keys[KIT_KEY_Z] = pass == 2; });
    Pass();
    Pass();
    ASSERT_EQ(BattleState, BattleSelectStart);
    EXPECT_EQ(ContinueCount, INT_MAX);
}

TEST_F(CountersInPlay, ScoreFromAPowerUpAtFullPowerStaysAtItsMaximum) {
    HeroineId = HeroineTukino;
    // Shot power 3 with no metamorphosis counts as full power, so the power-up turns into score,
    // and starting 20 below INT_MAX makes any larger award reach the cap.
    Heroine.ShotPower = 3;
    Heroine.stats.metamorphosisActive = 0;
    Heroine.stats.score = INT_MAX - 20;
    ApplyPowerUp(1);
    EXPECT_EQ(Heroine.stats.score, INT_MAX);
}

}  // namespace
