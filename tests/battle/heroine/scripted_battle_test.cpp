// A short scripted battle of mikoto, stepped through the whole battle frame.
#include <gtest/gtest.h>

#include <string>

#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/heroine_kit.h"
#include "battle/heroine/shots.h"
#include "frame/random.h"
#include "frame/scene.h"

namespace {

using ScriptedBattle = HeroineKit;

// Words drawn inside UpdateFairy: her flight draws two every frame and her
// sparkles and idle animation more, apart from what the battle draws.
uint64_t FairyWords = 0;
uint64_t FairyWordsAtStart = 0;
bool InFairy = false;

void CountFairyWords(const char* part) {
    if (InFairy) FairyWords += RandomWordsUsed() - FairyWordsAtStart;
    InFairy = std::string(part) == "UpdateFairy";
    if (InFairy) FairyWordsAtStart = RandomWordsUsed();
}

int ActiveRecords(const Shell* pool, int size) {
    int n = 0;
    for (int i = 0; i < size; ++i) n += pool[i].active ? 1 : 0;
    return n;
}

TEST_F(ScriptedBattle, MikotoFliesAndFiresAtPowerTwo) {
    StageIndex = StageSetIndex = 0;
    HeroineId = 1;   // speed 5, attack 10
    SetUpHeroine();
    SetUpBattle();
    ApplyPowerUp(1);
    ApplyPowerUp(1);
    ASSERT_EQ(Heroine.ShotPower, 2);
    ResetFairyToStart();
    FairyWords = 0;
    InFairy = false;
    BattleFrameTrace = CountFairyWords;
    const uint64_t words = RandomWordsUsed();

    // Passes 1-20 right and shot, then shot alone.
    HoldKeys([](long pass, HeadlessInput& input) { input.pad = pass <= 20 ? (PadRight | kShotKey) : kShotKey; });
    for (int pass = 1; pass <= 150; ++pass) {
        ProcessMessage();
        StageFrame += 1;
        RunBattleFrame();
        PresentFrame();
    }
    BattleFrameTrace = nullptr;

    EXPECT_EQ(Heroine.x, 40 + 5 * 20);
    EXPECT_EQ(Heroine.y, 150);
    // Shots fire on passes 1, 10, 19, ... (every 9) from x + 50, 190 from pass 20 on,
    // and move 16 a pass from the pass they are made: at pass 150 those of passes
    // 127, 136 and 145 are still on the screen (190 + 16 x 24 = 574 <= 640).
    EXPECT_EQ(ActiveShots(false), 3);
    int rightmost = 0;
    for (const Shell& s : ShotPool)
        if (s.active && !s.subShot && s.x > rightmost) rightmost = s.x;
    EXPECT_EQ(rightmost, 190 + 16 * 24);
    // The support unit from program start: 121 passes of wait, at y 438 on pass
    // 123, its one shot on pass 125 (a heading), down at y 480 on pass 146, and
    // launched again on pass 147 (its x).
    EXPECT_EQ(ActiveShots(true), 1);
    EXPECT_EQ(RandomWordsUsed() - words - FairyWords, 2u);
    EXPECT_GE(FairyWords, 2u * 150u);
    EXPECT_EQ(SupportUnit.state, 0);
    EXPECT_EQ(SupportUnit.delay, 240 - 4);
    EXPECT_EQ(ActiveRecords(ShotPool, ShotPoolSize), 4);
}

}  // namespace
