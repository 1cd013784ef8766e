// The words of vantrel-sim's story log: what hit her at a death, by the name
// the code has for it (a boss's attack as that boss's), the continues counted
// as they read, and a death reported as her falling to no hit points.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/enemies/bosses.h"
#include "battle/enemies/enemy_kinds.h"
#include "battle/enemies/enemy_kit.h"
#include "battle/fairies/fairy.h"
#include "battle/stages/stage_loaders.h"
#include "pilot.h"
#include "story_watch.h"

namespace {

class PilotNamesTheBlow : public EnemyKit {
protected:
    PilotNamesTheBlow() {
        ResetBossesToStart();
        FairyId = FairyCitrine;   // no protection that hides the bosses' attacks
        SkillActive = 0;
        ParkHeroine(100, 100);
    }
    ~PilotNamesTheBlow() override { ResetBossesToStart(); }

    // A live record at hit box (x, y), 40 x 40.
    static Enemy& Place(int slot, int type, int kind, int x, int y) {
        Enemy& e = EnemyPool[slot];
        e = Enemy{};
        e.active = 1;
        e.type = type;
        e.kindId = kind;
        e.phase = 1;
        e.maxHitPoints = 4000;   // a boss wounded deep enough for every attack it has
        e.hitPoints = 100;
        e.hitX = x;
        e.hitY = y;
        e.hitWidth = e.hitHeight = 40;
        return e;
    }
    static Shell& Bullet(int slot, int x, int y) {
        Shell& b = EnemyBulletPool[slot];
        b = Shell{};
        b.active = 1;
        b.kind = 2;
        b.x = x;
        b.y = y;
        b.width = b.height = 10;
        return b;
    }
};

TEST_F(PilotNamesTheBlow, ByTheNameTheCodeHasForIt) {
    struct Case {
        const char* what;
        std::function<void()> before;   // the pass before the blow
        std::function<void()> blow;     // what is on her as she is hit
        const char* named;
    };
    const Case cases[] = {
        {"a small enemy", [] {}, [] { Place(0, 2, EnemyStar, 100, 100); }, "a star"},
        {"one whose name takes 'an'", [] {}, [] { Place(0, 0, EnemyEye, 100, 100); }, "an eye"},
        {"a kind without a name", [] {}, [] { Place(0, 0, 367, 100, 100); }, "an enemy of kind 367"},
        {"a boss's body", [] {}, [] { Place(0, 11, 0, 100, 100); }, "the stage 2 boss"},
        {"a bullet fired by a boss",
         [] {
             Place(0, 11, 0, 400, 200);
             Bullet(5, 410, 210);
         },
         [] { Bullet(5, 105, 105); }, "the stage 2 boss's bullet"},
        {"a bullet fired by a small enemy",
         [] {
             Place(3, 0, EnemySaucer, 400, 300);
             Bullet(7, 390, 310);
         },
         [] { Bullet(7, 110, 110); }, "a saucer's bullet"},
        {"a bullet from nowhere near an enemy", [] { Bullet(2, 600, 20); }, [] { Bullet(2, 105, 105); }, "a bullet"},
        {"a boss's own attack",
         [] {},
         [] {
             Place(0, 10, 0, 500, 300);
             Boss1State.orbActive = 1;
             HomingOrb = {1, 95, 95, 600, 0.0};
         },
         "the stage 1 boss's orb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Enemy& e : EnemyPool) e = Enemy{};
        for (Shell& s : EnemyBulletPool) s = Shell{};
        ResetBossesToStart();
        Heroine.stats.hitPoints = 100;
        Pilot pilot;
        c.before();
        pilot.Look();
        EXPECT_EQ(pilot.LastHitBy(), "");
        c.blow();
        Heroine.stats.hitPoints = 80;
        pilot.Look();
        EXPECT_EQ(pilot.LastHitBy(), c.named);
    }
}

// The story watch on placed states: a story run from its stage load.
class StoryWords : public ::testing::Test {
protected:
    StoryWords() { AtStart(); }
    ~StoryWords() override { AtStart(); }

    static void AtStart() {
        TopScene = SceneNewRun;
        BattleState = BattleSelectStart;
        FreeMode = TutorialPending = DemoActive = 0;
        StageIndex = StageFrame = ContinueCount = 0;
        StageClearShown = 0;
        Heroine.stats.dead = 0;
        Heroine.stats.hitPoints = 100;
    }

    // One pass in `state` at stage `stage` (1-5, 6 past the last).
    static void Pass(StoryWatch& watch, long pass, BattleStateId state, int stage) {
        TopScene = SceneBattle;
        BattleState = state;
        StageIndex = stage - 1;
        watch.Observe(pass);
    }
};

TEST_F(StoryWords, ADeathNamesWhatHitHerAndLeavesHerLowestAtNone) {
    StoryWatch watch(true, [] { return std::string("a star"); });
    testing::internal::CaptureStderr();
    Pass(watch, 1, BattleStageLoad, 2);
    Pass(watch, 2, BattlePlay, 2);
    StageFrame = 420;
    Heroine.stats.hitPoints = 60;
    Pass(watch, 3, BattlePlay, 2);
    // A death leaves her one hit point for the slide.
    Heroine.stats.dead = 1;
    Heroine.stats.hitPoints = 1;
    Pass(watch, 4, BattlePlay, 2);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("story: pass 4: death at stage 2 frame 420, hit by a star\n"), std::string::npos) << told;
    EXPECT_EQ(watch.LowestHitPoints(), 0);
}

TEST_F(StoryWords, TheEndingCountsItsContinuesAsTheyRead) {
    const struct {
        int continues;
        const char* reads;
    } cases[] = {{0, "won with 0 continues\n"}, {1, "won with 1 continue\n"}, {2, "won with 2 continues\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reads);
        AtStart();
        StoryWatch watch(true, [] { return std::string(); });
        testing::internal::CaptureStderr();
        long pass = 1;
        Pass(watch, pass++, BattleStageLoad, 2);
        Pass(watch, pass++, BattlePlay, 2);
        for (int k = 0; k < c.continues; ++k) {
            ++ContinueCount;
            Pass(watch, pass++, BattleContinue, 2);
        }
        Pass(watch, pass++, BattleRunEnd, StageCount + 1);
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find("the ending: the run is " + std::string(c.reads)), std::string::npos) << told;
        EXPECT_TRUE(watch.RunWon());
        EXPECT_EQ(watch.Continues(), c.continues);
        EXPECT_EQ(watch.LowestHitPoints(), 100);
    }
}

}  // namespace
