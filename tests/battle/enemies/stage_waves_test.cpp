// Stage 1's waves played through the whole battle frame: enemies come by the
// script, fly their patterns, fire, are shot down with the squeeze and the
// score, and hurt the heroine.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/heroine_kit.h"
#include "battle/shells.h"
#include "frame/demo.h"
#include "frame/scene.h"
#include "talk/talk.h"

namespace {

using StageWaves = HeroineKit;

TEST_F(StageWaves, StageOneEnemiesFlyFireDieAndHurt) {
    StageIndex = StageSetIndex = 0;
    TutorialPending = 0;
    DemoActive = 0;
    HeroineId = HeroineTukino;
    SetUpHeroine();
    SetUpBattle();
    StageFrame = 300;   // past the opening conversation

    int mostEnemies = 0, mostBullets = 0, squeezes = 0, lowestHp = Heroine.stats.hitPoints;
    // Firing through the first half, then standing in the stream unarmed.
    HoldKeys([](long pass, HeadlessInput& input) { input.pad = pass <= 2000 ? kShotKey : 0; });
    for (int pass = 1; pass <= 4400 && Heroine.stats.dead == 0; ++pass) {
        ProcessMessage();
        StageFrame += 1;
        TalkRequest = 0;
        ClearHeadlessLog();
        RunBattleFrame();
        PresentFrame();
        mostEnemies = std::max(mostEnemies, CountActiveEnemies());
        int bullets = 0;
        for (const Shell& s : EnemyBulletPool) bullets += s.active ? 1 : 0;
        mostBullets = std::max(mostBullets, bullets);
        squeezes += static_cast<int>(Lines("stretch").size());
        lowestHp = std::min(lowestHp, Heroine.stats.hitPoints);
    }
    EXPECT_GT(mostEnemies, 8);
    EXPECT_GT(mostBullets, 0);   // kind 363 from frame 4200
    EXPECT_GT(squeezes, 20);
    EXPECT_GT(Heroine.stats.score, 100);
    EXPECT_LT(lowestHp, Heroine.stats.maxHitPoints);
}

}  // namespace
