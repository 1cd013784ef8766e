// The fairy companion: her flight, trail and sparkles, idle animation, the
// skill aura, skill shots and her picture loaders.
#include "battle/fairies/fairy.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/fairies/cast_kit.h"
#include "battle/heroine/shots.h"
#include "battle/shells.h"
#include "battle/steering.h"
#include "frame/random.h"

namespace {

using Fairy = CastKit;

// The values `bounds` would draw right after seeding with `seed`.
std::vector<int> Replay(uint32_t seed, const std::vector<int>& bounds) {
    // Replay draws the values and then reseeds, so the code under test draws the same values
    // Replay returned.
    SeedRandomNumbers(seed);
    std::vector<int> values;
    for (int max : bounds) values.push_back(PickRandomNumber(max));
    SeedRandomNumbers(seed);
    return values;
}

// A seed under which a frame of the fairy's flight (two draws) is followed by
// an idle roll that plays the animation, or that does not.
uint32_t SeedForIdleRoll(bool plays) {
    // The seed search starts at 1 and returns the first seed that fits. Its two bound-30 draws
    // stand for the flight.
    for (uint32_t seed = 1;; ++seed) {
        SeedRandomNumbers(seed);
        PickRandomNumber(30);
        PickRandomNumber(30);
        // The idle roll plays when its bound-5 draw gives 0 or 1.
        if ((PickRandomNumber(5) <= 1) == plays) return seed;
    }
}

TEST_F(Fairy, SteersTowardTheHitBoxWithTwoDrawsXFirst) {
    SetUpFairy(FairyCitrine);
    QuietFairy();
    FairyX = 300;
    FairyY = 100;
    FairyHeading = 0.5;
    Heroine.hitX = 120;
    Heroine.hitY = 260;

    int x = FairyX, y = FairyY;
    double heading = FairyHeading;
    // SteerToward and the fairy's frame run under the same seed, so both make the same two draws
    // at speed 2.0.
    SeedRandomNumbers(11);
    SteerToward(&x, &y, &heading, 2.0, Heroine.hitX, Heroine.hitY);

    SeedRandomNumbers(11);
    DrawRecorder draws;
    FairyFrame();
    // The flight's two draws both have bound 30, and the x draw comes first.
    EXPECT_EQ(draws.bounds(), (std::vector<int>{30, 30}));
    EXPECT_EQ(FairyX, x);
    EXPECT_EQ(FairyY, y);
    EXPECT_DOUBLE_EQ(FairyHeading, heading);
    EXPECT_TRUE(Logged(DrawAt(kFairySprite0, FairyX, FairyY)));
}

TEST_F(Fairy, FromProgramStartTheTrailAndTheIdleRollComeInTheSecondFrame) {
    SetUpFairy(FairyCitrine);
    DrawRecorder draws;
    FairyFrame();
    // The first frame after a reset makes only the flight's draws and spawns no trail sparkle.
    EXPECT_EQ(draws.bounds(), (std::vector<int>{30, 30}));
    EXPECT_EQ(SparklePool[0][0].active, 0);
    draws.Clear();
    FairyFrame();
    // Flight, trail reload, the sparkle (alpha, y, dx, variant), the idle roll,
    // and the length only when the roll plays the animation.
    std::vector<int> expected = {30, 30, 10, 50, 7, 1, 3, 5};
    // The seed is not set here, so whether the roll plays is read from IdlePlaying.
    if (IdlePlaying) expected.push_back(3);
    EXPECT_EQ(draws.bounds(), expected);
    EXPECT_EQ(SparklePool[0][0].active, 1);
    // A roll sets the wait back to 600 whether or not the animation plays.
    EXPECT_EQ(IdleWait, 600);
}

TEST_F(Fairy, TrailSparkleSpawnsEveryReloadPlusTwoFrames) {
    SetUpFairy(FairyCitrine);
    QuietFairy();
    // A countdown of -1 makes this frame spawn a trail sparkle.
    TrailCountdown = -1;
    DrawRecorder draws;
    FairyFrame();
    // There are 7 draws: the flight's 2, the reload's 1 and the sparkle's 4.
    ASSERT_EQ(draws.bounds().size(), 7u);
    const int reload = TrailCountdown;
    ASSERT_GE(reload, 2);
    // The reload is a bound-10 draw plus 2, which gives 2 to 12.
    ASSERT_LE(reload, 12);
    const Sparkle& first = SparklePool[0][0];
    ASSERT_EQ(first.active, 1);
    // The trail starts at the fairy as she stands after this frame's flight,
    // then drifts left by its dx in the same frame's update.
    EXPECT_EQ(first.x, FairyX - first.dx);
    // The y comes from a bound-7 draw plus 4.
    EXPECT_GE(first.y, FairyY + 4);
    EXPECT_LE(first.y, FairyY + 11);
    EXPECT_TRUE(first.dx == 2 || first.dx == 3);
    EXPECT_EQ(first.dy, 0);

    // Through the first reload + 1 frames there is no second sparkle. It comes on frame reload +
    // 2, so a reload of 5 spawns on frame 7.
    for (int frame = 1; frame <= reload + 1; ++frame) {
        FairyFrame();
        EXPECT_EQ(SparklePool[0][1].active, 0) << "frame " << frame;
    }
    FairyFrame();
    EXPECT_EQ(SparklePool[0][1].active, 1);
}

struct SparkleCase {
    int kind;
    std::vector<int> bounds;   // draws in order
    // The record expected from (x, y) = (100, 200) and the drawn values.
    std::function<Sparkle(const std::vector<int>&)> expected;
};

// Each kind is seeded with 40 plus the kind. Kind 0 ignores the given point and starts at the
// fairy: x 333 and y 77 + r[1] + 4. Every kind's alpha is 205 + r[0], so 205 to 255.
TEST_F(Fairy, EachSparkleKindDrawsInItsOrderAndPlacesItsRecord) {
    const SparkleCase cases[] = {
        {0, {50, 7, 1, 3},
         [](const std::vector<int>& r) {
             // The dx is r[2] + 2, which is 2 or 3.
             return Sparkle{1, 22, FairyX, FairyY + r[1] + 4, r[2] + 2, 0, 205 + r[0], r[3]};
         }},
        {3, {50, 20, 1, 3},
         [](const std::vector<int>& r) { return Sparkle{1, 22, 100 + r[1] + 10, 200, 0, r[2] + 2, 205 + r[0], r[3]}; }},
        {4, {50, 24, 10, 1, 3},
         [](const std::vector<int>& r) {
             // Kind 4 rises: dy is -(r[3] + 1).
             return Sparkle{1, 22, 100 + r[1], 200 - r[2], 0, -(r[3] + 1), 205 + r[0], r[4]};
         }},
        {5, {50, 25, 25, 3},
         [](const std::vector<int>& r) { return Sparkle{1, 22, 100 + r[1], 200 - r[2], 0, 0, 205 + r[0], r[3]}; }},
    };
    SetUpFairy(FairyCitrine);
    FairyX = 333;
    FairyY = 77;
    for (const SparkleCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        const std::vector<int> values = Replay(40 + c.kind, c.bounds);
        DrawRecorder draws;
        SpawnSparkle(c.kind, 100, 200);
        EXPECT_EQ(draws.bounds(), c.bounds);
        const Sparkle want = c.expected(values);
        const Sparkle& got = SparklePool[c.kind][0];
        EXPECT_EQ(got.active, want.active);
        EXPECT_EQ(got.animSlot, want.animSlot);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.dx, want.dx);
        EXPECT_EQ(got.dy, want.dy);
        EXPECT_EQ(got.alpha, want.alpha);
        EXPECT_EQ(got.variant, want.variant);
        // Record 0 takes animation slot 22 and plays the drawn variant.
        EXPECT_EQ(AnimationSlots.slotSet[22], 22);
        EXPECT_EQ(AnimationSlots.slotSequence[22], want.variant);
    }
}

TEST_F(Fairy, ASparkleTakesTheFirstFreeRecordAndItsSlotFollowsTheIndex) {
    SetUpFairy(FairyCitrine);
    SpawnSparkle(3, 0, 0);
    SpawnSparkle(3, 0, 0);
    SpawnSparkle(3, 0, 0);
    // Freeing record 1 makes the next spawn reuse it before it reaches record 3.
    SparklePool[3][1].active = 0;
    SpawnSparkle(3, 0, 0);
    SpawnSparkle(3, 0, 0);
    // The slot is 22 plus the record index: record 1 gives 23 and record 3 gives 25.
    EXPECT_EQ(SparklePool[3][1].animSlot, 23);
    EXPECT_EQ(SparklePool[3][3].active, 1);
    EXPECT_EQ(SparklePool[3][3].animSlot, 25);
    // Record 0 of another kind shares slot 22.
    SpawnSparkle(5, 0, 0);
    EXPECT_EQ(SparklePool[5][0].animSlot, 22);
}

TEST_F(Fairy, AFullKindOrAnUnusedKindAddsNothingAndDrawsNothing) {
    SetUpFairy(FairyCitrine);
    // After these spawns every record of kind 3 is active.
    for (int i = 0; i < SparklesPerKind; ++i) SpawnSparkle(3, 10, 10);
    const Sparkle last = SparklePool[3][SparklesPerKind - 1];
    ASSERT_EQ(last.active, 1);
    // Kind 3 is now full. Kinds 1, 2, 6, -1 and 99 add nothing. None of them make a draw.
    for (int kind : {3, 1, 2, 6, -1, 99}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        DrawRecorder draws;
        SpawnSparkle(kind, 500, 500);
        EXPECT_TRUE(draws.bounds().empty());
    }
    // The full kind's last record keeps its place.
    EXPECT_EQ(SparklePool[3][SparklesPerKind - 1].x, last.x);
    for (int kind : {1, 2})
        for (const Sparkle& s : SparklePool[kind]) EXPECT_EQ(s.active, 0);
}

TEST_F(Fairy, SparklesMoveFadeByFourAndAreDrawnInTheFrameTheyEnd) {
    struct Case {
        int alpha;
        int lifetime;   // updates until it ends, that one drawn
    };
    // The alpha falls by 4 each update. From 205 it is alive at 33 and ends at 29, on update 44.
    // From 255 it is alive at 31 and ends at 27, on update 57.
    const Case cases[] = {{205, 44}, {255, 57}};
    SetUpFairy(FairyCitrine);
    for (const Case& c : cases) {
        SCOPED_TRACE("alpha " + std::to_string(c.alpha));
        SparklePool[3][0] = Sparkle{1, 22, 100, 50, 0, 3, c.alpha, 0};
        SparklePool[0][0] = Sparkle{1, 22, 300, 60, 2, 0, 255, 0};
        StartAnimation(22, 0, 22);
        for (int update = 1; update <= c.lifetime; ++update) {
            ClearHeadlessLog();
            UpdateSparkles(3);
            const int alpha = c.alpha - 4 * update;
            ASSERT_EQ(SparklePool[3][0].alpha, alpha);
            // The y moves by dy 3 each update.
            ASSERT_EQ(SparklePool[3][0].y, 50 + 3 * update);
            EXPECT_EQ(SparklePool[3][0].active, update < c.lifetime ? 1 : 0) << "update " << update;
            // Every update draws once with its new alpha, the ending update included.
            EXPECT_EQ(Count("blend 1 " + std::to_string(alpha)), 1);
        }
        ClearHeadlessLog();
        UpdateSparkles(3);
        // An ended record draws nothing.
        EXPECT_TRUE(HeadlessLog().empty());
        // The trail kind drifts left by dx.
        TrailCountdown = 100;
        UpdateSparkles(0);
        // The trail record's x of 300 drifts left by its dx of 2.
        EXPECT_EQ(SparklePool[0][0].x, 298);
    }
}

TEST_F(Fairy, IdleAnimationRollsEvery602FramesAndPlaysItsCycles) {
    SetUpFairy(FairyPeridot);
    TrailCountdown = 100000;
    IdleWait = 600;
    for (int frame = 1; frame <= 601; ++frame) {
        DrawRecorder draws;
        FairyFrame();
        // With the trail held off, each frame up to 601 makes only the two flight draws.
        ASSERT_EQ(draws.bounds().size(), 2u) << "frame " << frame;
    }
    // The 602nd frame rolls a 1 in 3 chance (0 or 1 of 0-5); on success a
    // length of 1-4 cycles, and the still fairy is drawn once more.
    const std::vector<int> values = Replay(SeedForIdleRoll(true), {30, 30, 5, 3});
    ClearHeadlessLog();
    FairyFrame();
    EXPECT_EQ(IdlePlaying, 1);
    EXPECT_EQ(IdleCycles, values[3] + 1);
    EXPECT_EQ(IdleWait, 600);
    EXPECT_TRUE(Logged(DrawAt(kFairySprite0, FairyX, FairyY)));
    // Each cycle is 24 frames, plus 1. Two cycles give 49 frames, playing until the last one.
    const int frames = 24 * IdleCycles + 1;
    for (int frame = 1; frame <= frames; ++frame) {
        FairyFrame();
        // The wait stays at 600 while the animation plays. It counts down only on the frame after
        // it ends.
        EXPECT_EQ(IdleWait, 600);
        EXPECT_EQ(IdlePlaying, frame < frames ? 1 : 0) << "frame " << frame;
    }
    FairyFrame();
    EXPECT_EQ(IdleWait, 599);
}

TEST_F(Fairy, AFailedIdleRollDrawsNoLengthAndWaitsAgain) {
    SetUpFairy(FairyPeridot);
    TrailCountdown = 100000;
    // A wait of -1 makes this frame roll.
    IdleWait = -1;
    SeedRandomNumbers(SeedForIdleRoll(false));
    DrawRecorder draws;
    FairyFrame();
    // A failed roll draws no length.
    EXPECT_EQ(draws.bounds(), (std::vector<int>{30, 30, 5}));
    EXPECT_EQ(IdlePlaying, 0);
    EXPECT_EQ(IdleWait, 600);
}

TEST_F(Fairy, WhilePausedOnlyTheStillFairyIsDrawn) {
    SetUpFairy(FairyCitrine, {0, 0, 0});
    PressSkill();
    ASSERT_EQ(SelectedSkillSlot, 1);
    SparklePool[4][0] = Sparkle{1, 22, 100, 100, 0, -1, 200, 0};
    TrailCountdown = -1;
    IdleWait = -1;
    // The window and position are saved so it can be shown that the pause freezes them.
    const int window = CastWindow;
    const int x = FairyX, y = FairyY;
    Paused = 1;
    ClearHeadlessLog();
    DrawRecorder draws;
    FairyFrame();
    EXPECT_TRUE(draws.bounds().empty());
    // The only log line is the fairy drawn where she stood before the pause.
    EXPECT_EQ(HeadlessLog(), (std::vector<std::string>{DrawAt(kFairySprite0, x, y)}));
    EXPECT_EQ(FairyX, x);
    // The sparkle's alpha of 200 is not faded while paused.
    EXPECT_EQ(SparklePool[4][0].alpha, 200);
    EXPECT_EQ(CastWindow, window);
    Paused = 0;
}

TEST_F(Fairy, WhileSheIsDeadTheFairyFollowsButNoPressOrCastCounts) {
    SetUpFairy(FairyCitrine, {0, 0, 0});
    PressSkill();
    ASSERT_EQ(SelectedSkillSlot, 1);
    Heroine.stats.dead = 1;
    const int window = CastWindow;
    ClearHeadlessLog();
    FairyFrame();
    // This press is a fresh edge and is still ignored.
    FairyFrame(kSkillKey);
    FairyFrames(40);
    EXPECT_EQ(SelectedSkillSlot, 1);
    EXPECT_EQ(CastWindow, window);
    EXPECT_FALSE(Logged(Played(SkillSelectSound)));
    // No "stretch" line is logged, so no cast flash is drawn.
    EXPECT_EQ(IndexOf("stretch"), -1);
    // The trail countdown has not reached 0 here.
    EXPECT_NE(TrailCountdown, 0);   // still sparkling
    EXPECT_NE(IndexOf("draw " + std::to_string(kFairySprite0)), -1);
}

TEST_F(Fairy, TheAuraIsDrawnThreeTimesBesideTheHitBoxAndSteppedOnce) {
    SetUpFairy(FairyCitrine);
    Heroine.hitX = 200;
    Heroine.hitY = 150;
    StartAnimation(100, 0, 100);
    DrawSkillAura();
    // The aura is drawn at hit x + 43 and hit y - 21, which is (243, 129), three times per call.
    EXPECT_EQ(HeadlessLog(), (std::vector<std::string>(3, DrawAt(kAuraPicture0, 243, 129))));
    // Its first picture shows for 20 steps.
    for (int i = 0; i < 19; ++i) DrawSkillAura();
    ClearHeadlessLog();
    DrawSkillAura();
    EXPECT_EQ(Count(DrawAt(kAuraPicture0 + 1, 243, 129)), 3);
}

TEST_F(Fairy, SkillShotTakesTheFirstFreeRecordAndKeepsWhatItDoesNotSet) {
    SetUpFairy(FairyPeridot);
    // Record 0 is in use, so the spawn takes record 1.
    ShotPool[0].active = 1;
    ShotPool[1] = Shell{};
    ShotPool[1].width = 25;
    ShotPool[1].damage = 9;
    ShotPool[1].timer = 7;
    ShotPool[1].param = 5;
    ShotPool[1].subShot = 1;
    ShotPool[1].heading = 2.0;
    // The slot counter is advanced before use: 290 becomes 291.
    ShellSlotCounter = 290;
    SpawnSkillShot(10, 20, 3, -4);
    const Shell& s = ShotPool[1];
    EXPECT_EQ(ShotCursor, 1);
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.animSlot, 291);
    EXPECT_EQ(s.kind, ShellKindHeroine);
    // These fields are reset. The width, damage and timer below keep their earlier values.
    EXPECT_EQ(s.subShot, 0);
    EXPECT_EQ(s.skillMade, 1);
    EXPECT_EQ(s.param, 0);
    EXPECT_EQ(s.heading, 0.0);
    EXPECT_EQ(s.x, 10);
    EXPECT_EQ(s.y, 20);
    EXPECT_EQ(s.dx, 3);
    EXPECT_EQ(s.dy, -4);
    EXPECT_EQ(s.width, 25);
    EXPECT_EQ(s.damage, 9);
    EXPECT_EQ(s.timer, 7);
    // The slot counter wraps after 291.
    SpawnSkillShot(0, 0, 0, 0);
    // After 291 the counter wraps to 200.
    EXPECT_EQ(ShotPool[2].animSlot, 200);
}

TEST_F(Fairy, SkillShotOnAFullPoolTouchesNoRecordAndDrawsNothing) {
    SetUpFairy(FairyRuby, {2, 2, 2});
    SelectedSkillSlot = 1;
    for (Shell& s : ShotPool) {
        s = Shell{};
        s.active = 1;
        s.kind = ShellKindEnemy;
    }
    ShellSlotCounter = 250;
    DrawRecorder draws;
    SpawnSkillShot(600, 0, 0, 0);
    // The search runs off the end: the cursor stops at ShotPoolSize and the counter is left as it
    // was.
    EXPECT_EQ(ShotCursor, ShotPoolSize);
    EXPECT_EQ(ShellSlotCounter, 250);
    EXPECT_TRUE(draws.bounds().empty());
    for (const Shell& s : ShotPool) EXPECT_EQ(s.kind, ShellKindEnemy);
}

TEST_F(Fairy, RubysRisingShotsPutAColumnOffTheRightEdgeAheadOfHer) {
    struct Case {
        int fairy, skill, x;
        bool moved;
    };
    const Case cases[] = {
        {FairyRuby, 2, 600, true},  {FairyRuby, 2, 586, true},   {FairyRuby, 2, 585, false},
        {FairyRuby, 1, 600, false}, {FairyPeridot, 2, 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("fairy " + std::to_string(c.fairy) + " skill " + std::to_string(c.skill) + " x " +
                     std::to_string(c.x));
        SetUpFairy(c.fairy, {c.skill, c.skill, c.skill});
        SelectedSkillSlot = 1;
        // A timer of 44 shows whether the spawn cleared it.
        ShotPool[0].timer = 44;
        const std::vector<int> values = Replay(5, {110});
        DrawRecorder draws;
        SpawnSkillShot(c.x, 300, -1, 0);
        EXPECT_EQ(draws.bounds(), c.moved ? std::vector<int>{110} : std::vector<int>{});
        // Only Ruby's skill 2 moves a shot with x above 585 to 470 plus a bound-110 draw, and it
        // zeroes the timer.
        EXPECT_EQ(ShotPool[0].x, c.moved ? 470 + values[0] : c.x);
        EXPECT_EQ(ShotPool[0].timer, c.fairy == FairyRuby && c.skill == 2 ? 0 : 44);
    }
}

TEST_F(Fairy, AmethystsBurstsNumberTheirShotsOneToTwentyNineThenZero) {
    SetUpFairy(FairyAmethyst, {2, 2, 2});
    // Slot 1 reads SkillSlots[0].
    SelectedSkillSlot = 1;
    std::vector<int> params;
    for (int i = 0; i < 32; ++i) {
        // Each round frees the pool, so the shot always lands in record 0.
        for (Shell& s : ShotPool) s.active = 0;
        SpawnSkillShot(0, 0, 0, 0);
        params.push_back(ShotPool[0].param);
    }
    std::vector<int> expected;
    for (int i = 1; i <= 29; ++i) expected.push_back(i);
    // After 29 the number wraps to 0 and then counts on.
    expected.insert(expected.end(), {0, 1, 2});
    EXPECT_EQ(params, expected);
    // Another skill leaves the counter alone.
    SkillSlots[0] = 3;
    SpawnSkillShot(0, 0, 0, 0);
    EXPECT_EQ(BurstCounter, 2);
}

TEST_F(Fairy, EachLoaderForgetsTheStepAndLoadsItsFairysSkillPictures) {
    struct Case {
        void (*loader)();
        std::vector<std::string> loads;
    };
    const Case cases[] = {
        {LoadCitrinePictures, {"load divided img\\shell\\fairy1_04.bmp 8"}},
        {LoadRubyPictures,
         {"load divided img\\shell\\fairy2_05.png 2", "load divided img\\shell\\fairy2_03.bmp 4",
          "load divided img\\shell\\fairy2_001.png 3", "load image img\\shell\\fairy2_01.png",
          "load image img\\shell\\fairy2_04.png"}},
        {LoadAmethystPictures,
         {"load divided img\\shell\\fairy3_01.bmp 8", "load divided img\\shell\\fairy3_02.png 2"}},
        {LoadPeridotPictures, {"load divided img\\shell\\fairy4_01.bmp 8"}},
        {LoadLarimaePictures,
         {"load divided img\\shell\\fairy5_01.bmp 8", "load divided img\\shell\\fairy5_02.png 2",
          "load divided img\\shell\\fairy5_03.png 3", "load image img\\shell\\fairy5_04.png"}},
    };
    for (const Case& c : cases) {
        SkillPhase = 3;
        ClearHeadlessLog();
        c.loader();
        EXPECT_EQ(SkillPhase, 0);
        const std::vector<std::string> lines = Lines("load ");
        ASSERT_EQ(lines.size(), c.loads.size());
        // rfind at position 0 checks only each line's start, so the text after the expected prefix
        // is not compared.
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(c.loads[i], 0), 0u) << lines[i];
    }
}

TEST_F(Fairy, ResetToStartForgetsEverythingThatCarriesOverBetweenBattles) {
    SetUpFairy(FairyLarimae);
    FairyHeading = 3.0;
    IdleWait = 17;
    IdlePlaying = 1;
    IdleCycles = 3;
    IdleCounter = 40;
    TrailCountdown = 5;
    CastWindow = 12;
    SkillActive = 1;
    SkillPhase = 2;
    CastFlash[2] = {48, 211, 1};
    SparklePool[5][39].active = 1;
    BurstCounter = 17;
    ResetFairyToStart();
    // A reset sets the heading to 1.570796 rather than 0.
    EXPECT_DOUBLE_EQ(FairyHeading, 1.570796);
    // The six counters sum to 0 after the reset.
    EXPECT_EQ(IdleWait + IdlePlaying + IdleCycles + IdleCounter + TrailCountdown + CastWindow, 0);
    EXPECT_EQ(SkillActive + SkillPhase + BurstCounter, 0);
    for (const CastFlashState& f : CastFlash) {
        EXPECT_EQ(f.radius, 0);
        // Each flash is reset to radius 0, alpha 255 and count 0.
        EXPECT_EQ(f.alpha, 255);
        EXPECT_EQ(f.count, 0);
    }
    EXPECT_EQ(SparklePool[5][39].active, 0);
}

}  // namespace
