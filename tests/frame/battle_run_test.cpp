// A whole story run driven through the real program: select, stage load,
// play, a clear set by hand in each stage, and the run's end.
#include <gtest/gtest.h>

#include <vector>

#include "battle/heroine/heroine.h"
#include "frame/main_loop.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "support/temp_dir.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

TEST(BattleRun, FiveClearsLeadThroughTheSelectScreenToTheRunsEnd) {
    TempWorkingDirectory dir;
    std::vector<int> stagesPlayed;
    int clears = 0;
    bool started = false;
    bool ended = false;
    int lastState = -1;
    long decidePass = 0;
    int stageAtEnd = -1;

    HeadlessConfig config;
    config.draw = false;
    config.log = false;
    config.seedSet = true;
    config.seed = 3;
    config.maxPasses = 20000;
    config.input = [&](long pass, HeadlessInput& in) {
        in = HeadlessInput{};
        if (ended) return;
        if (!started && TopScene == SceneTitle) {   // the first reset is done: into battle
            TutorialPending = 0;
            TopScene = SceneBattle;
            BattleState = BattleSelectStart;
            started = true;
            return;
        }
        if (!started) return;
        if (TopScene != SceneBattle) {
            ended = true;
            stageAtEnd = StageIndex;
            RequestWindowClose();
            return;
        }
        // Decide in the select screen and the prologue with short presses.
        if (BattleState == BattleSelect && pass - decidePass >= 6) {
            in.keys[KIT_KEY_Z] = true;
            decidePass = pass;
        }
        if (BattleState == BattlePlay && lastState == BattleStageLoad) stagesPlayed.push_back(StageSetIndex);
        if (BattleState == BattlePlay && StageClearShown == 0 && StageFrame == 30) {
            ++clears;
            BattleState = BattleStageClear;   // as the stage timeline will
        }
        lastState = BattleState;
    };
    EnableHeadless(config);
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);

    EXPECT_TRUE(ended);
    EXPECT_EQ(stagesPlayed, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(clears, 5);
    EXPECT_EQ(stageAtEnd, 5);
    EXPECT_EQ(BestStage, 5);
    EXPECT_EQ(ClearCount, 5);
    for (int fairy = 4; fairy <= 8; ++fairy) EXPECT_LE(FairyLevel[fairy], 3);
}

}  // namespace
