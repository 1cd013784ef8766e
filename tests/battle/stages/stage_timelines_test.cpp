/*
 * Tests RunStageTimeline, the per-frame stage script, and ReleaseBossHoldWithoutBoss. The fixture
 * empties the enemy and pick-up pools, moves the heroine's hit box out of reach and sets play
 * state, so each test starts from the same globals. Single-frame tests fire one StageFrame from
 * empty pools and compare the active records, as (type, kind, pattern) tuples in pool order. The
 * whole-stage test steps every frame of each stage at each difficulty, recording and then clearing
 * whatever the script raised, so each event is seen at exactly its frame.
 */
#include "battle/stages/stage_timelines.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "battle/animation.h"
#include "battle/battle_kit.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/enemies/enemy_waves.h"
#include "battle/heroine/heroine.h"
#include "battle/pickups.h"
#include "battle/status_display.h"
#include "frame/demo.h"
#include "frame/scene.h"
#include "frame/settings.h"

namespace {

// Enemy type values of the three small-enemy families; types 10 and above are bosses.
constexpr int kRow = 0, kColumn = 1, kScattered = 2;

class StageTimelines : public BattleKit {
protected:
    StageTimelines() {
        // Each test starts with empty pools, no tutorial, demo or pause, and Difficulty 1, which
        // FireFrame results assume unless a test changes it.
        EmptyPools();
        EnemySlotCounter = 350;
        TutorialPending = 0;
        DemoActive = 0;
        Paused = 0;
        Difficulty = 1;
        BattleState = BattlePlay;
        // Far from every enemy and pick-up.
        Heroine.hitX = Heroine.hitY = -5000;
        Heroine.hitWidth = Heroine.hitHeight = 10;
    }

    static void EmptyPools() {
        for (Enemy& e : EnemyPool) e.active = 0;
        for (PickupObject& p : PickupPool) p.active = 0;
    }

    // Both indices are set together; with StageSetIndex 0, an out-of-range StageIndex alone still
    // stops the script.
    static void SetStage(int stage) { StageIndex = StageSetIndex = stage; }

    // (type, kind, movement pattern) of the records in use, in pool order.
    using Member = std::tuple<int, int, int>;
    static std::vector<Member> Members() {
        std::vector<Member> out;
        for (const Enemy& e : EnemyPool)
            if (e.active) out.emplace_back(e.type, e.kindId, e.phase);
        return out;
    }

    // The script of `stage` at `frame` alone, from empty pools.
    static std::vector<Member> FireFrame(int stage, int frame) {
        // Emptying first means the result holds only what this one frame spawned.
        EmptyPools();
        SetStage(stage);
        StageFrame = frame;
        RunStageTimeline();
        return Members();
    }

    // Builders for expected lists: count copies of one member, or parts joined in order.
    static std::vector<Member> Repeat(int count, Member m) { return std::vector<Member>(count, m); }
    static std::vector<Member> Join(std::vector<std::vector<Member>> parts) {
        std::vector<Member> out;
        for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }
};

// ---------------------------------------------------------------- whole stages

struct StageCourse {
    int stage;
    // Start of the boss conversation; the boss spawns at E + 10, the hold is set at E + 100 and
    // the closing conversation starts at E + 110.
    int bossFrame;                       // E
    // Set at E; E + 110 sets tier 0.
    int tier;                            // drain tier of the boss fight
    int clear;
    int pickupFrame;                     // the power-up; the heal 100 later
    // Each listed frame adds one record of that kind at Difficulty 0 only.
    std::vector<int> easyFrames;         // S1/364/2/0 at Difficulty 0
    // Keyed by enemy type and kindId.
    std::map<std::pair<int, int>, int> enemies;   // (family, kind) -> count
};

// Stage 1 as a worked case: E 8500 gives talks at 200, 8500 and 8610, boss type 10 at 8510, the
// hold at 8600 and the clear at 8800; its counts sum to 552, the first entry of listed below.
std::vector<StageCourse> Courses() {
    return {
        {0, 8500, 0, 8800, 7900, {4000, 6000},
         {{{kColumn, 360}, 121}, {{kColumn, 363}, 7}, {{kRow, 360}, 104}, {{kRow, 363}, 4},
          {{kScattered, 361}, 265}, {{kScattered, 362}, 37}, {{kScattered, 363}, 9}, {{kScattered, 364}, 5}}},
        {1, 10000, 0, 10300, 9300, {2400, 4800, 7200},
         {{{kColumn, 360}, 44}, {{kColumn, 363}, 12}, {{kRow, 360}, 12}, {{kRow, 365}, 80}, {{kRow, 368}, 114},
          {{kScattered, 361}, 73}, {{kScattered, 362}, 32}, {{kScattered, 363}, 25}, {{kScattered, 364}, 7},
          {{kScattered, 366}, 28}}},
        {2, 9100, 1, 9300, 8500, {2100, 4200, 6300},
         {{{kColumn, 360}, 8}, {{kColumn, 363}, 8}, {{kColumn, 369}, 24}, {{kRow, 360}, 8}, {{kRow, 369}, 36},
          {{kRow, 372}, 60}, {{kScattered, 362}, 95}, {{kScattered, 363}, 12}, {{kScattered, 364}, 8},
          {{kScattered, 366}, 11}, {{kScattered, 370}, 24}, {{kScattered, 371}, 13}}},
        {3, 12000, 2, 12200, 11400, {2800, 5600, 8600},
         {{{kRow, 368}, 78}, {{kRow, 372}, 36}, {{kRow, 374}, 105}, {{kScattered, 364}, 9}, {{kScattered, 370}, 16},
          {{kScattered, 371}, 10}, {{kScattered, 373}, 56}, {{kScattered, 376}, 8}}},
        {4, 11400, 3, 11600, 10800, {},
         {{{kRow, 375}, 51}, {{kScattered, 363}, 21}, {{kScattered, 364}, 9}, {{kScattered, 370}, 14},
          {{kScattered, 373}, 59}, {{kScattered, 378}, 24}, {{kScattered, 379}, 7}, {{kScattered, 380}, 38},
          {{kScattered, 381}, 21}}},
    };
}

// Everything a script did over a whole stage, frame by frame.
struct Course {
    // Frames on which the script raised a conversation, a hold or the stage clear.
    std::vector<int> talks, holds, clears;
    // (frame, tier), (frame, boss type) and (frame, pick-up code: 1 power-up, 2 heal, 3 other).
    std::vector<std::pair<int, int>> tiers, bosses, pickups;
    std::map<std::pair<int, int>, int> enemies;
    int firstWave = -1, lastWave = -1;
};

Course RunWholeStage(int stage, int lastFrame) {
    Course c;
    StageIndex = StageSetIndex = stage;
    for (StageFrame = 0; StageFrame <= lastFrame; ++StageFrame) {
        // Reset to -1 before each frame, so a tier is recorded only on the frame that sets it.
        GaugeDrainTier = -1;
        RunStageTimeline();
        if (TalkRequest) c.talks.push_back(StageFrame);
        if (BossHold) c.holds.push_back(StageFrame);
        if (BattleState == BattleStageClear) c.clears.push_back(StageFrame);
        if (GaugeDrainTier != -1) c.tiers.emplace_back(StageFrame, GaugeDrainTier);
        // Cleared after recording, so each flag is seen only on the frame that raised it.
        TalkRequest = 0;
        BossHold = 0;
        BattleState = BattlePlay;
        for (Enemy& e : EnemyPool) {
            if (!e.active) continue;
            if (e.type >= 10) {
                c.bosses.emplace_back(StageFrame, e.type);
            } else {
                ++c.enemies[{e.type, e.kindId}];
                if (c.firstWave < 0) c.firstWave = StageFrame;
                c.lastWave = StageFrame;
            }
            // Records are freed once counted, so the pool never fills and each spawn is counted
            // once.
            e.active = 0;
        }
        for (PickupObject& p : PickupPool) {
            if (!p.active) continue;
            // Power-up is tested first, so a pick-up giving both counts as 1.
            c.pickups.emplace_back(StageFrame, p.givesPowerUp ? 1 : p.givesHeal ? 2 : 3);
            p.active = 0;
        }
    }
    return c;
}

class WholeStage : public StageTimelines, public testing::WithParamInterface<int> {};

TEST_P(WholeStage, EveryEventComesAtItsFrame) {
    // The parameter is set once and holds for all five stages.
    Difficulty = GetParam();
    for (const StageCourse& s : Courses()) {
        SCOPED_TRACE("stage " + std::to_string(s.stage + 1) + ", difficulty " + std::to_string(Difficulty));
        const int e = s.bossFrame;
        // Running 300 frames past the clear shows that nothing fires after it.
        const Course c = RunWholeStage(s.stage, s.clear + 300);

        EXPECT_EQ(c.talks, (std::vector<int>{200, e, e + 110}));
        EXPECT_EQ(c.tiers, (std::vector<std::pair<int, int>>{{e, s.tier}, {e + 110, 0}}));
        EXPECT_EQ(c.bosses, (std::vector<std::pair<int, int>>{{e + 10, 10 + s.stage}}));
        EXPECT_EQ(c.holds, (std::vector<int>{e + 100}));
        EXPECT_EQ(c.clears, (std::vector<int>{s.clear}));
        EXPECT_EQ(c.pickups, (std::vector<std::pair<int, int>>{{s.pickupFrame, 1}, {s.pickupFrame + 100, 2}}));

        std::map<std::pair<int, int>, int> expected = s.enemies;
        // Difficulty 0 adds one scattered 364 per easy frame, e.g. two for stage 1, whose total
        // becomes 554.
        if (Difficulty == 0) expected[{kScattered, 364}] += static_cast<int>(s.easyFrames.size());
        EXPECT_EQ(c.enemies, expected);
        int total = 0;
        for (const auto& [key, n] : c.enemies) total += n;
        // Totals at difficulties 1 and 2, a cross-check on the map sums above.
        const int listed[] = {552, 427, 307, 318, 244};
        EXPECT_EQ(total, listed[s.stage] + (Difficulty == 0 ? static_cast<int>(s.easyFrames.size()) : 0));
    }
}

// Runs the whole-stage check at difficulties 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(Difficulties, WholeStage, testing::Values(0, 1, 2));

// ---------------------------------------------------------------- single frames

TEST_F(StageTimelines, EasyOnlyWavesComeFirstAndOnlyAtDifficultyZero) {
    const Member heal{kScattered, 364, 0};
    // At frame 4800, stage 2 (index 1) regularly spawns a scattered 364 and three row 365 records
    // with pattern 6.
    const std::vector<Member> regular = Join({{heal}, Repeat(3, {kRow, 365, 6})});
    Difficulty = 0;
    // At Difficulty 0 the easy-only record comes first, before the regular waves of the frame.
    EXPECT_EQ(FireFrame(1, 4800), Join({{heal}, regular}));
    // The first record, the easy-only one, carries PickupHeal in params[2].
    EXPECT_EQ(EnemyPool[0].params[2], PickupHeal);
    for (int d : {1, 2}) {
        Difficulty = d;
        EXPECT_EQ(FireFrame(1, 4800), regular) << "difficulty " << d;
    }
    // A frame of an easy-only wave alone.
    Difficulty = 0;
    // Frame 4000 of stage 1 holds only an easy-only wave, so above Difficulty 0 nothing spawns.
    EXPECT_EQ(FireFrame(0, 4000), (std::vector<Member>{heal}));
    Difficulty = 2;
    EXPECT_TRUE(FireFrame(0, 4000).empty());
}

TEST_F(StageTimelines, WavesOfOneFrameFireInTheirListedOrder) {
    EXPECT_EQ(FireFrame(0, 7800), Join({Repeat(10, {kScattered, 361, 3}), Repeat(5, {kScattered, 362, 1}),
                                        Repeat(8, {kScattered, 362, 3}), Repeat(3, {kScattered, 362, 0})}));
    // Two identical two-record waves on one frame both fire, giving four records.
    EXPECT_EQ(FireFrame(3, 10050), Repeat(4, {kRow, 374, 8}));   // two identical waves
    EXPECT_EQ(FireFrame(4, 9600), Join({{{kScattered, 364, 0}, {kScattered, 381, 10}},
                                        Repeat(2, {kScattered, 380, 9}), {{kScattered, 370, 6}}}));
    EXPECT_EQ(FireFrame(2, 750), Join({Repeat(4, {kRow, 360, 1}), Repeat(4, {kRow, 360, 2}), Repeat(4, {kRow, 369, 0})}));
    // Frame 400 of stage 1 spawns four records; one frame later nothing does, so waves fire only
    // on their exact frame.
    EXPECT_TRUE(FireFrame(0, 401).empty());
}

TEST_F(StageTimelines, PausedFramesFireNothingButThePickupsDriftOn) {
    SetStage(0);
    StageFrame = 7800;
    // One pick-up starting at x 300 that moves 1 per run.
    PickupPool[0] = PickupObject{1, 300, 200, 4, 0, 0, 0, 1, 0, 50, 0};
    Paused = 1;
    // While paused, five runs spawn nothing, yet the pick-up moves by 5 to 295.
    for (int i = 0; i < 5; ++i) RunStageTimeline();
    EXPECT_EQ(CountActiveEnemies(), 0);
    EXPECT_EQ(PickupPool[0].x, 295);

    Paused = 0;
    RunStageTimeline();
    // The first unpaused run fires the 26 records of frame 7800 (10 + 5 + 8 + 3).
    EXPECT_EQ(CountActiveEnemies(), 26);
    EXPECT_EQ(PickupPool[0].x, 294);
    StageFrame = 7801;
    RunStageTimeline();
    // The pools are not emptied, so a count still at 26 shows frame 7801 adds nothing.
    EXPECT_EQ(CountActiveEnemies(), 26);
}

TEST_F(StageTimelines, TheTutorialGateHoldsTheScriptUnlessADemoPlays) {
    const struct {
        uint8_t tutorial, demo;
        bool runs;
    } cases[] = {{0, 0, true}, {1, 1, true}, {1, 0, false}, {0, 1, true}};
    // Only a pending tutorial with no demo holds the script.
    for (const auto& c : cases) {
        EmptyPools();
        PickupPool[0] = PickupObject{1, 300, 200, 4, 0, 0, 0, 1, 0, 50, 0};
        TutorialPending = c.tutorial;
        DemoActive = c.demo;
        SetStage(0);
        StageFrame = 400;
        RunStageTimeline();
        EXPECT_EQ(CountActiveEnemies(), c.runs ? 4 : 0) << int{c.tutorial} << int{c.demo};
        // When held, even the pick-up stays put, unlike under a pause.
        EXPECT_EQ(PickupPool[0].x, c.runs ? 299 : 300) << int{c.tutorial} << int{c.demo};
    }
}

TEST_F(StageTimelines, AStageIndexOutsideTheFiveRunsNothing) {
    for (int stage : {-1, 5, 99}) {
        EmptyPools();
        PickupPool[0] = PickupObject{1, 300, 200, 4, 0, 0, 0, 1, 0, 50, 0};
        StageIndex = stage;
        // StageSetIndex is a valid 0, so the out-of-range StageIndex alone is what stops the
        // script.
        StageSetIndex = 0;
        // Every hundredth frame up to 9000 includes frames on which stage 1 would talk (200),
        // spawn (400), set its hold (8600) and clear (8800).
        for (StageFrame = 0; StageFrame <= 9000; StageFrame += 100) RunStageTimeline();
        EXPECT_EQ(CountActiveEnemies(), 0) << stage;
        EXPECT_EQ(TalkRequest, 0) << stage;
        EXPECT_EQ(BattleState, BattlePlay) << stage;
        // The pick-up staying at 300 shows the whole timeline, pick-up drift included, is skipped.
        EXPECT_EQ(PickupPool[0].x, 300) << stage;
    }
}

TEST_F(StageTimelines, ABattleStartedAtFrame300SkipsTheOpeningConversation) {
    SetStage(0);
    // Frames 301 to 399 come after the opening talk at 200 and before the first wave at 400.
    for (StageFrame = 301; StageFrame < 400; ++StageFrame) RunStageTimeline();
    EXPECT_EQ(TalkRequest, 0);
    EXPECT_EQ(CountActiveEnemies(), 0);
    RunStageTimeline();   // 400
    EXPECT_EQ(CountActiveEnemies(), 4);
}

TEST_F(StageTimelines, TheHoldFrameRepeatsHarmlesslyWhileTheCounterStands) {
    SetStage(2);
    // 9200 is the hold frame of stage 3 (E 9100 + 100); StageFrame is not advanced, as if the
    // counter stood still.
    StageFrame = 9200;
    GaugeDrainTier = 1;
    for (int i = 0; i < 50; ++i) {
        RunStageTimeline();
        EXPECT_EQ(BossHold, 1);
    }
    EXPECT_EQ(CountActiveEnemies(), 0);
    EXPECT_EQ(TalkRequest, 0);
    // The tier set before the loop is left as it was, so the hold frame does not reset it.
    EXPECT_EQ(GaugeDrainTier, 1);
}

// ---------------------------------------------------------------- the hold's release

TEST_F(StageTimelines, TheHoldIsReleasedOnceNoBossRecordIsLeft) {
    const struct {
        const char* what;
        int type;
        uint8_t active;
        bool kept;
    } cases[] = {
        {"a live boss of stage 1", 10, 1, true},
        {"a live boss of stage 5", 14, 1, true},
        {"a dying boss still in the pool", 12, 1, true},
        {"a boss record freed by its squeeze", 11, 0, false},
        {"small enemies only", 2, 1, false},
        {"no record of a known boss type", 15, 1, false},
    };
    for (const auto& c : cases) {
        EmptyPools();
        // A small enemy at index 7 is present in every case, to show small records do not keep the
        // hold.
        EnemyPool[7].active = 1;
        EnemyPool[7].type = 0;
        EnemyPool[20].active = c.active;
        EnemyPool[20].type = c.type;
        // Every case is marked dying, so only active and type decide.
        EnemyPool[20].dying = 1;
        BossHold = 1;
        BossBarShown = 1;
        ReleaseBossHoldWithoutBoss();
        // Kept only for an active record of type 10 to 14; BossBarShown follows BossHold.
        EXPECT_EQ(BossHold, c.kept ? 1 : 0) << c.what;
        EXPECT_EQ(BossBarShown, c.kept ? 1 : 0) << c.what;
    }
}

TEST_F(StageTimelines, ABossBeatenBeforeItsHoldFrameCannotFreezeTheStage) {
    SetStage(0);
    // Frame 8510 (E + 10) of stage 1 spawns its boss.
    StageFrame = 8510;
    RunStageTimeline();
    ASSERT_EQ(CountActiveEnemies(), 1);
    ASSERT_EQ(EnemyPool[0].type, 10);
    // Freeing the boss before frame 8600 means the hold is set with no boss left.
    for (Enemy& e : EnemyPool) e.active = 0;   // beaten at once
    StageFrame = 8600;
    RunStageTimeline();
    ASSERT_EQ(BossHold, 1);
    // With no boss record left, the release clears the hold.
    ReleaseBossHoldWithoutBoss();
    EXPECT_EQ(BossHold, 0);
}

}  // namespace
