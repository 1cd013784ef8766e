// A whole story run driven through the real program: select, stage load,
// play, a clear set by hand in each stage, and the run's end with its score.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/heroine/heroine.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "support/story_run.h"
#include "support/temp_dir.h"

namespace {

TEST(BattleRun, FiveClearsLeadThroughTheSelectScreenToTheRunsEnd) {
    TempWorkingDirectory dir;
    std::vector<int> stagesPlayed;
    int clears = 0;
    int lastState = -1;
    int stageAtEnd = -1;
    int scoreAtEnd = -1;
    std::vector<int32_t> levelsAfterTheClears;

    StoryRunHooks hooks;
    hooks.inBattle = [&](long, HeadlessInput&) {
        if (BattleState == BattlePlay && lastState == BattleStageLoad) stagesPlayed.push_back(StageSetIndex);
        if (BattleState == BattlePlay && StageClearShown == 0 && StageFrame == 30) {
            ++clears;
            Heroine.stats.score += 1000;
            BattleState = BattleStageClear;   // as the stage timeline will
        }
        if (BattleState == BattleRunEnd && scoreAtEnd < 0) {
            scoreAtEnd = Heroine.stats.score;
            levelsAfterTheClears.assign(FairyLevel + 4, FairyLevel + 9);
        }
        lastState = BattleState;
    };
    hooks.atEnd = [&] { stageAtEnd = StageIndex; };
    const bool ended = PlayStoryRun(3, 20000, hooks);

    EXPECT_TRUE(ended);
    EXPECT_EQ(stagesPlayed, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(clears, 5);
    EXPECT_EQ(stageAtEnd, 5);
    EXPECT_EQ(BestStage, 5);
    EXPECT_EQ(ClearCount, 5);
    // The clears stop at the third skill; the win itself opens the fifth.
    ASSERT_EQ(levelsAfterTheClears.size(), 5u);
    for (int32_t level : levelsAfterTheClears) EXPECT_LE(level, 3);
    EXPECT_EQ(FairyLevel[FairyId], 4);
    // The winning run's score is in its heroine's table.
    EXPECT_GE(scoreAtEnd, 5000);
    EXPECT_EQ(StoryScores[HeroineId][0], scoreAtEnd);
}

}  // namespace
