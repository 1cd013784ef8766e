#include "flow/ending.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_kit.h"
#include "battle/heroine/heroine.h"
#include "battle/items.h"
#include "frame/demo.h"
#include "frame/scene.h"
#include "frame/settings.h"

namespace {

constexpr int kScore = 12970;
constexpr int kFadePasses = 32;

class Ending : public BattleKit {
protected:
    Ending() {
        LoadSettings();   // an empty score table
        UpdateItemUnlocks();   // as the run's start did
        // Earlier wins opened everything this one could.
        HeroinesAvailable = 4;
        FairiesAvailable = 5;
        FairyLevel[7] = 4;
        TutorialPending = 0;
        FreeMode = 0;
        DemoActive = 0;
        Paused = 0;
        TopScene = SceneBattle;
        BattleState = BattleRunEnd;
        StageIndex = StageSetIndex = 5;
        HeroineId = HeroineSayo;
        FairyId = 7;
        Heroine.stats.score = kScore;
        KeyMasks[0] = 0x10;
        ResetEnding();
    }
    ~Ending() override { ResetEnding(); }

    // Passes until the title takes over (at most `limit`), the decide key
    // held on the `pressPass`th of them only.
    int PassesToTheTitle(int pressPass = 0, int limit = 2000) {
        const long start = HeadlessPass();
        HoldKeys([pressPass, start](long pass, HeadlessInput& in) { in.keys[KIT_KEY_Z] = pass - start == pressPass; });
        int n = 0;
        while (TopScene == SceneBattle && n < limit) {
            Pass();
            ++n;
        }
        return n;
    }
};

TEST_F(Ending, AStoryRunsEndEntersItsScoreAndShowsTheHeroineWithHerFairy) {
    Pass();
    EXPECT_EQ(StoryScores[HeroineSayo][0], kScore);
    EXPECT_EQ(StoryFairy[HeroineSayo][0], 3);
    EXPECT_TRUE(std::filesystem::exists("init.dat")) << "saved at once";
    EXPECT_EQ(TopScene, SceneBattle);
    EXPECT_EQ(IndexOf("load image img\\ending\\ending.png"), IndexOf("load image"));
    EXPECT_TRUE(Logged("tint 8,8,8")) << "it fades in";
    EXPECT_TRUE(Logged("draw " + std::to_string(EndingPictures[HeroineSayo]) + " at 160,50"));
    EXPECT_TRUE(Logged("draw " + std::to_string(EndingPictures[4 + 7 - 4]) + " at 320,30"));
    EXPECT_NE(IndexOf("text "), -1);
}

// It leaves by itself after its time, or on a decide press once it is in;
// a press during the fade-in is used up there. Either way it fades out.
TEST_F(Ending, ItFadesToTheTitleOnADecidePressOrAfterItsTime) {
    const struct {
        const char* what;
        int pressPass, passes;
    } cases[] = {
        {"no press", 0, EndingHoldPasses + kFadePasses},
        {"a press during the fade-in", 10, EndingHoldPasses + kFadePasses},
        {"a press once it is in", 50, 50 + kFadePasses},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TopScene = SceneBattle;
        BattleState = BattleRunEnd;
        EXPECT_EQ(PassesToTheTitle(c.pressPass), c.passes);
        EXPECT_EQ(TopScene, SceneNewRun);
        EXPECT_EQ(EndingPass, 0) << "ready for the next run's ending";
        EXPECT_TRUE(Logged("tint 0,0,0"));
    }
}

// A first win with peridot: three lines just above the closing ones, the
// heroine and her fairy risen 15 pixels a line to make room for them.
TEST_F(Ending, WhatTheWinOpenedStandsAboveTheClosingLines) {
    HeroinesAvailable = 3;
    FairiesAvailable = 4;
    FairyLevel[7] = 1;
    Pass();
    EXPECT_EQ(Lines("text 110,"), (std::vector<std::string>{
                                       "text 110,258 \"Peridot's fifth skill is yours.\"",
                                       "text 110,282 \"Hikari joins you.\"",
                                       "text 110,306 \"Larimae joins you.\"",
                                       "text 110,340 \"The stolen starlight is home in the sky,\"",
                                       "text 110,364 \"and the stars shine on as they always did.\"",
                                   }));
    EXPECT_TRUE(Logged("draw " + std::to_string(EndingPictures[HeroineSayo]) + " at 160,5"));
    EXPECT_TRUE(Logged("draw " + std::to_string(EndingPictures[4 + 7 - 4]) + " at 320,-15"));
}

TEST_F(Ending, ADemoReachingTheRunsEndEntersNothingAndShowsNothing) {
    DemoActive = 1;
    Pass();
    EXPECT_EQ(TopScene, SceneNewRun);
    EXPECT_EQ(StoryScores[HeroineSayo][0], 0);
    EXPECT_EQ(IndexOf("ending.png"), -1);
    DemoActive = 0;
}

}  // namespace
