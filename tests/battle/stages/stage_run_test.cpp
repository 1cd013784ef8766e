// A whole story run through the real program with the stage timelines in
// charge: every stage plays from its start to its own clear, the heroine kept
// safe by the harness and each boss beaten by it once the counter holds.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle/enemies/enemy_pool.h"
#include "battle/heroine/heroine.h"
#include "battle/hit_tests.h"
#include "battle/stages/stage_timelines.h"
#include "frame/scene.h"
#include "support/story_run.h"
#include "support/temp_dir.h"

namespace {

TEST(StageRun, FiveStagesPlayFromTheirStartsToTheirClears) {
    TempWorkingDirectory dir;
    std::vector<std::pair<int, int>> clears;   // (stage, StageFrame at the clear)
    std::vector<int> talksPerStage(5, 0);
    bool heroineDied = false;
    bool talkSeen = false;
    int lastState = -1;

    StoryRunHooks hooks;
    hooks.inBattle = [&](long pass, HeadlessInput& in) {
        if (BattleState == BattlePlay) {
            NoHits = 1;
            heroineDied = heroineDied || Heroine.stats.dead != 0;
            if (TalkRequest != 0 && !talkSeen && StageIndex >= 0 && StageIndex < 5) ++talksPerStage[StageIndex];
            talkSeen = TalkRequest != 0;
            // Conversations move on by decide presses, one every other pass.
            if (TalkRequest != 0 && pass % 2 == 0) in.keys[KIT_KEY_Z] = true;
            // The boss falls as soon as the fight starts.
            if (BossHold != 0) {
                for (Enemy& e : EnemyPool)
                    if (e.active && e.type >= 10) e.dying = 1;
            }
        }
        if (BattleState == BattleStageClear && lastState == BattlePlay) clears.emplace_back(StageIndex, StageFrame);
        lastState = BattleState;
    };
    const bool ended = PlayStoryRun(5, 120000, hooks);

    EXPECT_TRUE(ended);
    EXPECT_FALSE(heroineDied);
    EXPECT_EQ(clears, (std::vector<std::pair<int, int>>{{0, 8800}, {1, 10300}, {2, 9300}, {3, 12200}, {4, 11600}}));
    EXPECT_EQ(talksPerStage, (std::vector<int>{3, 3, 3, 3, 3}));
}

}  // namespace
