// The attack skills that make shots: the shot walks, the wait step, homing,
// bursts and rising columns, the beams' sparks, and every skill's random
// draws in their order.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "battle/fairies/attack_skills_kit.h"
#include "battle/steering.h"

namespace {

class AttackShots : public AttackSkillKit {};

// One frame of each skill's walk over one shot it made, in the wait step.
TEST_F(AttackShots, EachSkillMovesHitsAndDrawsItsShots) {
    constexpr int kAny = -9999;
    struct Case {
        const char* name;
        int fairy, skill;
        SkillOperation run;
        int x, y, dx, dy;
        bool enemy;            // an enemy where the shot lands
        int endX, endY;        // kAny: not checked
        bool active;
        const char* draw;      // "" none checked
        int damage;
    };
    const Case cases[] = {
        {"amethyst volley", FairyAmethyst, 0, RunAmethystVolley, 100, 100, 0, 0, false, 114, 100, true,
         "draw 101 at 114,100", 0},
        {"volley past the right edge", FairyAmethyst, 0, RunAmethystVolley, 630, 100, 0, 0, false, 644, 100, false,
         "draw 101 at 644,100", 0},
        {"volley above the top", FairyAmethyst, 0, RunAmethystVolley, 100, -1, 0, 0, false, 114, -1, false, "", 0},
        {"volley hits once", FairyAmethyst, 0, RunAmethystVolley, 100, 100, 0, 0, true, 114, 100, false,
         "draw 101 at 114,100", 5},
        {"peridot volley", FairyPeridot, 1, RunPeridotVolley, 100, 100, 0, 0, false, 116, 100, true,
         "draw 101 at 116,100", 0},
        {"peridot volley hits", FairyPeridot, 1, RunPeridotVolley, 100, 100, 0, 0, true, 116, 100, false, "", 5},
        {"peridot shots", FairyPeridot, 3, RunPeridotShots, 100, 100, 15, -4, false, 115, 96, true,
         "draw 101 at 115,96", 0},
        // Past x 640 the shot goes without its y step.
        {"peridot shot past the right edge", FairyPeridot, 3, RunPeridotShots, 630, 100, 15, -4, false, 645, 100,
         false, "draw 101 at 645,100", 0},
        {"peridot shot below the bottom", FairyPeridot, 3, RunPeridotShots, 100, 478, 15, 4, false, 115, 482, false, "",
         0},
        {"peridot shots hit", FairyPeridot, 3, RunPeridotShots, 100, 100, 14, 6, true, 114, 106, false, "", 5},
        {"ring shot", FairyAmethyst, 3, RunAmethystRings, 100, 100, -5, 3, false, 95, 103, true, "draw 101 at 95,103",
         0},
        {"ring shot past the left edge", FairyAmethyst, 3, RunAmethystRings, 3, 100, -5, 3, false, -2, 103, false, "",
         0},
        {"ring shot hits", FairyAmethyst, 3, RunAmethystRings, 100, 100, 5, 0, true, 105, 100, false, "", 8},
        // With no enemy a homing shot hovers.
        {"homing shot alone", FairyPeridot, 2, RunPeridotHomingShots, 300, 200, 0, 0, false, 300, 200, true,
         "draw 105 at 300,200", 0},
        {"homing shot off the screen", FairyPeridot, 2, RunPeridotHomingShots, -5, 200, 0, 0, false, -5, 200, false,
         "draw 105 at -5,200", 0},
        {"homing shot hits", FairyPeridot, 2, RunPeridotHomingShots, 300, 200, 0, 0, true, kAny, kAny, false, "", 10},
        // Columns rise 14 px and hurt by 2 every frame without being spent.
        {"rising column", FairyRuby, 2, RunRubyRisingShots, 300, 400, 0, 0, true, 300, 386, true,
         "draw 201 at 300,386", 2},
        {"rising column gone above", FairyRuby, 2, RunRubyRisingShots, 300, -50, 0, 0, false, 300, -64, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSkillState();
        Waiting(c.fairy, c.skill);
        Shell& shot = PlaceSkillShot(c.x, c.y, c.dx, c.dy);
        shot.timer = 0;
        // A big target around where the shot lands.
        const Enemy* enemy = c.enemy ? &PlaceEnemy(0, c.x - 20, c.y - 20, 60, 60, 100) : nullptr;
        ClearHeadlessLog();
        Call(c.run);
        if (c.endX != kAny) {
            EXPECT_EQ(shot.x, c.endX);
        }
        if (c.endY != kAny) {
            EXPECT_EQ(shot.y, c.endY);
        }
        EXPECT_EQ(shot.active != 0, c.active);
        if (*c.draw != '\0') {
            EXPECT_EQ(SkillDraws(), std::vector<std::string>{c.draw});
        }
        if (enemy) {
            EXPECT_EQ(enemy->maxHitPoints - enemy->hitPoints, c.damage);
        }
        EXPECT_EQ(SkillActive, 1) << "the wait saw the shot before the walk";
        EXPECT_EQ(SkillPhase, 2);
    }
}

// The walk handles every skill shot in pool order and skips everything else.
TEST_F(AttackShots, TheWalkTakesOnlySkillShotsInPoolOrder) {
    Waiting(FairyAmethyst, 0);
    PlaceSkillShot(100, 100);
    Shell& own = ShotPool[1];
    own = Shell{};
    own.active = 1;
    own.kind = ShellKindHeroine;   // her own shot: not the skill's
    own.x = 50;
    own.y = 50;
    ShotPool[2] = ShotPool[0];
    ShotPool[2].x = 200;
    Shell& bullet = ShotPool[3];
    bullet = ShotPool[0];
    bullet.kind = ShellKindEnemy;
    ClearHeadlessLog();
    Call(RunAmethystVolley);
    EXPECT_EQ(SkillDraws(), (std::vector<std::string>{"draw 101 at 114,100", "draw 101 at 214,100"}));
    EXPECT_EQ(own.x, 50);
    EXPECT_EQ(bullet.x, 100);
    EXPECT_EQ(ShotCursor, ShotPoolSize);
}

// A skill waiting for its shots keeps its slot until the last is gone, then
// ends the frame after.
TEST_F(AttackShots, TheWaitStepEndsTheFrameAfterTheLastShotLeaves) {
    struct Case {
        const char* name;
        int fairy, skill;
        SkillOperation run;
        int x, y, dx, dy;
        int lastShotFrame;   // the shot leaves in this frame
    };
    const Case cases[] = {
        {"rising shots", FairyRuby, 2, RunRubyRisingShots, 300, -20, 0, 0, 3},
        {"amethyst volley", FairyAmethyst, 0, RunAmethystVolley, 600, 100, 0, 0, 3},
        {"peridot volley", FairyPeridot, 1, RunPeridotVolley, 600, 100, 0, 0, 3},
        {"peridot shots", FairyPeridot, 3, RunPeridotShots, 600, 100, 16, 0, 3},
        {"homing shots", FairyPeridot, 2, RunPeridotHomingShots, 700, 100, 0, 0, 1},
        {"rings", FairyAmethyst, 3, RunAmethystRings, 600, 100, 6, 0, 7},
        {"bursts", FairyAmethyst, 2, RunAmethystBursts, 100, 100, 0, 0, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSkillState();
        Waiting(c.fairy, c.skill);
        const Shell& shot = PlaceSkillShot(c.x, c.y, c.dx, c.dy);
        int calls = 0, leftAt = 0;
        while (SkillActive && calls < 100) {
            Call(c.run);
            ++calls;
            if (!leftAt && !shot.active) leftAt = calls;
            if (SkillActive) {
                EXPECT_EQ(SelectedSkillSlot, 1);
            }
        }
        EXPECT_EQ(leftAt, c.lastShotFrame);
        EXPECT_EQ(calls, c.lastShotFrame + 2);
        EXPECT_EQ(Heroine.casting, 0);
        EXPECT_EQ(SelectedSkillSlot, 0);
        EXPECT_EQ(SkillPhase, 0);
    }
}

// Homing shots chase the first enemy in the pool that may be hit: not a dying
// one, not boss 2 while it swings, is away or shakes (phases 2, 3, 6).
TEST_F(AttackShots, HomingShotsChaseOnlyAnEnemyTheyMayHit) {
    struct Case {
        const char* name;
        int type, phase;
        bool dying, chased;
    };
    const Case cases[] = {
        {"small enemy", 0, 0, false, true},   {"dying enemy", 0, 0, true, false},
        {"boss 2 swinging", 11, 2, false, false}, {"boss 2 away", 11, 3, false, false},
        {"boss 2 shaking", 11, 6, false, false},  {"boss 2 hanging", 11, 1, false, true},
        {"boss 2 returning", 11, 4, false, true}, {"boss 2 dropping", 11, 5, false, true},
        {"boss 2 teleporting", 11, 7, false, true}, {"boss 1 in its phase 2", 10, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSkillState();
        Enemy& enemy = PlaceEnemy(3, 400, 100, 20, 20, 1000, c.type);
        enemy.phase = c.phase;
        enemy.dying = c.dying ? 1 : 0;
        Shell shot{};
        shot.x = 300;
        shot.y = 200;
        TracedDraws.clear();
        RandomNumberTrace = TraceDraw;
        SteerShotToEnemy(shot);
        RandomNumberTrace = nullptr;
        if (c.chased) {
            // Two draws, x first, and the heading turned 8 degrees up toward it.
            EXPECT_EQ(BoundsOf(0), (std::vector<int>{30, 30}));
            EXPECT_DOUBLE_EQ(shot.heading, -SteerTurn);
            EXPECT_EQ(shot.x, 307);
            EXPECT_EQ(shot.y, 199);
        } else {
            EXPECT_TRUE(TracedDraws.empty());
            EXPECT_EQ(shot.x, 300);
            EXPECT_EQ(shot.y, 200);
            EXPECT_EQ(shot.heading, 0.0);
        }
    }

    // Pool order: boss 2 away below comes first but is passed over.
    ClearSkillState();
    PlaceEnemy(0, 400, 400, 20, 20, 1000, 11).phase = 3;
    PlaceEnemy(1, 400, 10);
    Shell shot{};
    shot.x = 300;
    shot.y = 200;
    SteerShotToEnemy(shot);
    EXPECT_LT(shot.heading, 0.0) << "turned up toward the second enemy";
}

// With only boss 2 out of reach the shots hover and the skill keeps its slot
// until the boss comes back; then they fly at it and the skill ends.
TEST_F(AttackShots, HomingShotsHoverWhileOnlyAnUnreachableBoss2IsThere) {
    Enemy& boss = PlaceEnemy(0, 500, 150, 60, 60, 5000, 11);
    boss.phase = 3;
    Waiting(FairyPeridot, 2);
    const Shell& shot = PlaceSkillShot(300, 200);
    for (int i = 0; i < 300; ++i) Call(RunPeridotHomingShots);
    EXPECT_EQ(shot.active, 1);
    EXPECT_EQ(shot.x, 300);
    EXPECT_EQ(shot.y, 200);
    EXPECT_EQ(SkillActive, 1);
    EXPECT_EQ(SelectedSkillSlot, 1);
    EXPECT_EQ(boss.hitPoints, 5000);

    boss.phase = 4;
    const int calls = RunToEnd(RunPeridotHomingShots, 200);
    EXPECT_EQ(SkillActive, 0);
    EXPECT_LT(calls, 200);
    EXPECT_EQ(boss.hitPoints, 5000 - 10);
}

// Each burst box shrinks 3 px a frame each way, passes zero size between its
// 16th and 17th frame, opens mirrored and ends after its 26th, hurting 18 a
// frame wherever it stands.
TEST_F(AttackShots, ABurstShrinksThroughZeroAndEndsAfterTwentySixFrames) {
    Waiting(FairyAmethyst, 2);
    Shell& shot = PlaceSkillShot(100, 100);
    shot.param = 5;
    const Enemy& enemy = PlaceEnemy(0, 100, 100, 30, 30, 1000);
    struct Frame {
        int frame;
        const char* draw;
        bool active;
    };
    const Frame frames[] = {
        {1, "stretch 105 101,101-148,148", true},
        {16, "stretch 105 116,116-118,118", true},
        {17, "stretch 105 117,117-116,116", true},
        {25, "stretch 105 125,125-100,100", true},
        {26, "stretch 105 126,126-98,98", false},
    };
    int call = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.frame);
        while (call < f.frame) {
            ClearHeadlessLog();
            Call(RunAmethystBursts);
            ++call;
        }
        EXPECT_EQ(SkillDraws(), std::vector<std::string>{f.draw});
        EXPECT_EQ(shot.active != 0, f.active);
        EXPECT_EQ(shot.x, 100) << "a burst never moves";
    }
    EXPECT_EQ(enemy.maxHitPoints - enemy.hitPoints, 26 * 18);
    EXPECT_EQ(BurstBoxes[5].leftShift, 26);
    EXPECT_EQ(BurstBoxes[4].leftShift, 0) << "other boxes untouched";

    // A shot without a box of its own is dropped untouched.
    ClearSkillState();
    Waiting(FairyAmethyst, 2);
    Shell& stray = PlaceSkillShot(100, 100);
    stray.param = BurstBoxCount;
    ClearHeadlessLog();
    Call(RunAmethystBursts);
    EXPECT_EQ(stray.active, 0);
    EXPECT_TRUE(SkillDraws().empty());
}

TEST_F(AttackShots, TheBurstsStartWithEveryBoxZeroed) {
    for (BurstBox& box : BurstBoxes) box = BurstBox{9, 9, 9, 9, 9, 9, 9, 9};
    FillShotPool();
    Select(FairyAmethyst, 2);
    Call(RunAmethystBursts);
    for (const BurstBox& box : BurstBoxes) {
        EXPECT_EQ(box.leftShift, 0);
        EXPECT_EQ(box.bottom, 0);
    }
}

// Sparks of both beams: three draws (width, height, life) for the first free
// record, none when all 20 live; add 0 (as a byte) empties the pool.
TEST_F(AttackShots, BeamSparksFillTheFirstFreeRecord) {
    SeedRandomNumbers(5);
    RandomNumberTrace = TraceDraw;
    BeamParticlePool[0].active = 1;
    BeamParticlePool[1].frame = 2;
    BeamParticlePool[1].frameTimer = 3;
    SpawnBeamParticles(200, 50, 40, 58, 1);
    EXPECT_EQ(BoundsOf(0), (std::vector<int>{40, 58, 36}));
    const BeamParticle& made = BeamParticlePool[1];
    EXPECT_EQ(made.active, 1);
    EXPECT_GE(made.x, 210);
    EXPECT_LE(made.x, 250);
    EXPECT_GE(made.y, 50);
    EXPECT_LE(made.y, 108);
    EXPECT_GE(made.life, 12);
    EXPECT_LE(made.life, 48);
    EXPECT_EQ(made.frame, 2) << "kept from the record's last use";
    EXPECT_EQ(made.frameTimer, 3);

    for (BeamParticle& particle : BeamParticlePool) particle.active = 1;
    TracedDraws.clear();
    SpawnBeamParticles(200, 50, 40, 58, 1);
    EXPECT_TRUE(TracedDraws.empty());
    SpawnBeamParticles(0, 0, 0, 0, 256);   // 0 as a byte
    RandomNumberTrace = nullptr;
    EXPECT_TRUE(TracedDraws.empty());
    for (const BeamParticle& particle : BeamParticlePool) EXPECT_EQ(particle.active, 0);
}

// A spark stands still, steps its picture every 6 frames (0, 1, 2, 0) and is
// drawn once more in the frame its life runs out; a stale picture number
// from an earlier use never reaches past the three pictures.
TEST_F(AttackShots, BeamSparksStepTheirPicturesAndEndAfterTheirLife) {
    struct Case {
        const char* name;
        int frame, life, frameTimer;
        std::vector<std::string> draws;   // one per call
    };
    const Case cases[] = {
        {"short life", 0, 1, 0, {"draw 301 at 50,60", "draw 302 at 50,60", "draw 302 at 50,60", ""}},
        {"picture cycle", 2, 20, -1,
         {"draw 301 at 50,60", "draw 301 at 50,60", "draw 301 at 50,60", "draw 301 at 50,60", "draw 301 at 50,60",
          "draw 301 at 50,60", "draw 302 at 50,60"}},
        {"stale picture", 9, 20, 1, {"", "", "draw 301 at 50,60"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSkillState();
        BeamParticlePool[0] = BeamParticle{1, 50, 60, c.frame, c.life, c.frameTimer};
        // The beam narrowing: it draws its band and updates the sparks.
        Select(FairyRuby, 0);
        SkillActive = 1;
        SkillPhase = 2;
        RubyBeam.topOffset = -100;
        for (size_t i = 0; i < c.draws.size(); ++i) {
            SCOPED_TRACE(i);
            ClearHeadlessLog();
            Call(RunRubyBeam);
            std::vector<std::string> sparks;
            for (const std::string& line : Lines("draw ")) sparks.push_back(line);
            if (c.draws[i].empty()) {
                for (const std::string& line : sparks) EXPECT_EQ(line.find("draw 30"), std::string::npos) << line;
            } else {
                EXPECT_EQ(sparks, std::vector<std::string>{c.draws[i]});
            }
        }
    }
}

// A picture number left out of range never draws past its pictures; the
// cycle starts again from the first.
TEST_F(AttackShots, StalePictureNumbersNeverReachPastTheirPictures) {
    struct Case {
        const char* name;
        int fairy, skill;
        SkillOperation run;
        PictureCycle* cycle;
        int phase;
        int firstPicture;   // drawn once the cycle has stepped
    };
    const Case cases[] = {
        {"wave", FairyRuby, 4, RunRubyWave, &RubyWave.picture, 1, kPictureA},
        {"bar", FairyAmethyst, 1, RunAmethystBar, &AmethystBar.picture, 1, kPictureB},
        {"homing shots", FairyPeridot, 2, RunPeridotHomingShots, &PeridotHomingShots.picture, 2, kPictureA + 4},
        {"storm", FairyAmethyst, 4, RunAmethystStorm, &AmethystStorm.picture, 2, kPictureA + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSkillState();
        Select(c.fairy, c.skill);
        SkillActive = 1;
        SkillPhase = c.phase;
        AmethystBar.x = 300;
        PlaceSkillShot(300, 200);
        StormPool[0] = StormPiece{1, 100, 100};
        *c.cycle = PictureCycle{9, 0};
        ClearHeadlessLog();
        Call(c.run);
        EXPECT_TRUE(SkillDraws().empty()) << SkillDraws().front();
        ClearHeadlessLog();
        Call(c.run);
        const std::vector<std::string> draws = SkillDraws();
        ASSERT_FALSE(draws.empty());
        EXPECT_NE(draws[0].find(" " + std::to_string(c.firstPicture) + " "), std::string::npos) << draws[0];
        EXPECT_EQ(c.cycle->frame, 0);
    }
}

// Both beams add one spark per full frame from the second, over the band the
// last call drew, while the pool has room; the end empties it.
TEST_F(AttackShots, TheBeamsDrawTheirSparksInOrder) {
    struct Case {
        const char* name;
        int skill;
        SkillOperation run;
        const RubyBeamState* beam;
        int height;   // bottom offset + 26 (beam) or + 29 (sweeping beam)
        int fullCalls;
    };
    const Case cases[] = {
        {"beam", 0, RunRubyBeam, &RubyBeam, 32 + 26, 152},
        {"sweeping beam", 3, RunRubySweepBeam, &RubySweepBeam, 42 + 29, 302},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSkillState();
        TracedDraws.clear();
        SeedRandomNumbers(11);
        RandomNumberTrace = TraceDraw;
        Select(FairyRuby, c.skill);
        int calls = 0, sparks = 0;
        while ((calls == 0 || SkillActive) && calls < 1000) {
            const int length = c.beam->length;
            int room = 0;
            for (const BeamParticle& particle : BeamParticlePool) room += particle.active ? 0 : 1;
            Call(c.run);
            ++calls;
            std::vector<int> expected;
            if (calls >= 2 && calls <= c.fullCalls && room > 0) expected = {length, c.height, 36};
            EXPECT_EQ(BoundsOf(calls), expected) << "frame " << calls;
            sparks += expected.empty() ? 0 : 1;
        }
        RandomNumberTrace = nullptr;
        EXPECT_GT(sparks, 20);
        for (const BeamParticle& particle : BeamParticlePool) EXPECT_EQ(particle.active, 0);
    }
}

// Rising shots draw the spawn countdown, then the column's offset, 27 times;
// the shot lock goes with the 27th. A full pool keeps the columns away, so
// only the step draws remain.
TEST_F(AttackShots, RisingShotsDrawTheirCountdownThenTheirPlace) {
    FillShotPool();
    SeedRandomNumbers(21);
    RandomNumberTrace = TraceDraw;
    Select(FairyRuby, 2);
    int calls = 0, made = 0, lastMadeAt = 0, nextDue = 2;
    while ((calls == 0 || SkillActive) && calls < 1000) {
        Call(RunRubyRisingShots);
        ++calls;
        const std::vector<int> bounds = BoundsOf(calls);
        if (calls == nextDue && made < 27) {
            ASSERT_EQ(bounds, (std::vector<int>{7, 110})) << "frame " << calls;
            ++made;
            lastMadeAt = calls;
            nextDue = calls + RubyRisingShots.countdown + 2;   // 2 to 9 frames on
            EXPECT_LE(RubyRisingShots.countdown, 7);
            EXPECT_EQ(Heroine.stats.shotLocked, made < 27 ? 1 : 0);
        } else {
            EXPECT_TRUE(bounds.empty()) << "frame " << calls;
        }
    }
    RandomNumberTrace = nullptr;
    EXPECT_EQ(made, 27);
    EXPECT_EQ(calls, lastMadeAt + 2);
}

// Bursts: the countdown, then y, then x, for each of 30.
TEST_F(AttackShots, BurstsDrawTheirCountdownThenYThenX) {
    FillShotPool();
    SeedRandomNumbers(22);
    RandomNumberTrace = TraceDraw;
    Select(FairyAmethyst, 2);
    int calls = 0, made = 0, nextDue = 2;
    while ((calls == 0 || SkillActive) && calls < 1000) {
        Call(RunAmethystBursts);
        ++calls;
        const std::vector<int> bounds = BoundsOf(calls);
        if (calls == nextDue && made < 30) {
            ASSERT_EQ(bounds, (std::vector<int>{2, 385, 555})) << "frame " << calls;
            ++made;
            nextDue = calls + AmethystBursts.countdown + 2;   // 2 to 4 frames on
        } else {
            EXPECT_TRUE(bounds.empty()) << "frame " << calls;
        }
    }
    RandomNumberTrace = nullptr;
    EXPECT_EQ(made, 30);
    EXPECT_EQ(Heroine.stats.shotLocked, 0);
}

// In the walk a rising column draws its sparkle countdown, then its sparkle;
// a homing shot its sparkle countdown and sparkle, then its two steering
// draws: shot by shot in pool order.
TEST_F(AttackShots, TheShotWalksDrawShotByShotInPoolOrder) {
    struct Case {
        const char* name;
        int skill;
        SkillOperation run;
        int timerBound, sparkleKind;
        bool steers;
    };
    const Case cases[] = {
        {"rising columns", 2, RunRubyRisingShots, 10, 3, false},
        {"homing shots", 2, RunPeridotHomingShots, 6, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSkillState();
        TracedDraws.clear();
        SeedRandomNumbers(31);
        Waiting(c.steers ? FairyPeridot : FairyRuby, c.skill);
        // Far from the enemy, so nothing is spent over the frames watched.
        PlaceSkillShot(100, 300).timer = 0;
        PlaceSkillShot(200, 300).timer = 3;
        PlaceEnemy(0, 620, 290, 10, 10);
        RandomNumberTrace = TraceDraw;
        for (int frame = 1; frame <= 25; ++frame) {
            SCOPED_TRACE(frame);
            std::vector<int> expected;
            std::vector<int> timersBefore;
            for (const Shell& shot : ShotPool)
                if (shot.active && shot.skillMade) timersBefore.push_back(shot.timer);
            ASSERT_EQ(timersBefore.size(), 2u);
            for (const int timer : timersBefore) {
                if (timer < 0) {
                    expected.push_back(c.timerBound);
                    Append(expected, SparkleBounds(c.sparkleKind));
                }
                if (c.steers) Append(expected, {30, 30});
            }
            Call(c.run);
            EXPECT_EQ(BoundsOf(frame), expected);
            for (const Shell& shot : ShotPool) {
                if (!shot.skillMade) continue;
                EXPECT_GE(shot.timer, -1);
                EXPECT_LE(shot.timer, c.timerBound + 2);
            }
        }
        RandomNumberTrace = nullptr;
    }
}

// ---- With the fairy's SpawnSkillShot in place ----

// Columns come up from the bottom edge ahead of her; one placed past x 585
// is put back at 470-580 with one more draw, so the last columns stay on
// the screen.
TEST_F(AttackShots, RisingColumnsPastX585ComeBackOnTheScreen) {
    Heroine.hitX = 500;   // the range 525-635 runs past 585
    SeedRandomNumbers(41);
    RandomNumberTrace = TraceDraw;
    Select(FairyRuby, 2);
    int made = 0, moved = 0, kept = 0, calls = 0;
    while ((calls == 0 || SkillActive) && calls < 1000) {
        Call(RunRubyRisingShots);
        ++calls;
        for (const Shell& shot : ShotPool) {
            // Made at the bottom edge and moved once in the frame it is made.
            if (!shot.active || shot.y != 480 - 14) continue;
            ++made;
            EXPECT_GE(shot.x, 470);
            EXPECT_LE(shot.x, 585);
            const std::vector<int> bounds = BoundsOf(calls);
            ASSERT_GE(bounds.size(), 2u);
            EXPECT_EQ(bounds[0], 7);
            EXPECT_EQ(bounds[1], 110);
            if (bounds.size() > 2 && bounds[2] == 110) {
                ++moved;
            } else {
                ++kept;
                EXPECT_GE(shot.x, 525);
            }
        }
    }
    RandomNumberTrace = nullptr;
    EXPECT_EQ(made, 27);
    EXPECT_GT(moved, 0);
    EXPECT_GT(kept, 0);
}

// The 30 bursts of one cast each get their own box.
TEST_F(AttackShots, ThirtyBurstsUseThirtyDistinctBoxes) {
    BurstCounter = 17;   // kept from earlier casts
    Select(FairyAmethyst, 2);
    std::set<int> params;
    int calls = 0;
    while ((calls == 0 || SkillActive) && calls < 1000) {
        Call(RunAmethystBursts);
        ++calls;
        for (const Shell& shot : ShotPool)
            if (shot.active && shot.skillMade) params.insert(shot.param);
    }
    EXPECT_EQ(params.size(), 30u);
    EXPECT_EQ(*params.begin(), 0);
    EXPECT_EQ(*params.rbegin(), 29);
}

// Volleys, shots, rings and homing shots come from their places by the
// heroine's hit box (120, 225).
TEST_F(AttackShots, EachSkillMakesItsShotsWhereItSays) {
    struct Made {
        int x, y, dx, dy;
    };
    struct Case {
        const char* name;
        int fairy, skill;
        SkillOperation run;
        std::vector<Made> shots;   // as made, before their first step
        int stepX;                 // the walk's x step in the same frame
    };
    const Case cases[] = {
        {"amethyst volley", FairyAmethyst, 0, RunAmethystVolley,
         {{130, 195, 0, 0}, {130, 170, 0, 0}, {130, 275, 0, 0}, {130, 300, 0, 0}}, 14},
        {"peridot volley", FairyPeridot, 1, RunPeridotVolley, {{130, 190, 0, 0}, {130, 280, 0, 0}}, 16},
        {"peridot shots", FairyPeridot, 3, RunPeridotShots,
         {{130, 190, 16, 0}, {130, 280, 16, 0}, {137, 242, 15, -4}, {137, 242, 14, -6}, {137, 242, 15, 4},
          {137, 242, 14, 6}},
         0},
        {"homing shots", FairyPeridot, 2, RunPeridotHomingShots, {{160, 230, 0, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSkillState();
        Select(c.fairy, c.skill);
        Call(c.run);
        Call(c.run);   // the first volley comes in the second frame
        ASSERT_EQ(ActiveSkillShots(), static_cast<int>(c.shots.size()));
        for (size_t i = 0; i < c.shots.size(); ++i) {
            SCOPED_TRACE(i);
            const Shell& shot = ShotPool[i];
            const Made& m = c.shots[i];
            EXPECT_EQ(shot.dx, m.dx);
            EXPECT_EQ(shot.dy, m.dy);
            EXPECT_EQ(shot.x, m.x + (c.stepX ? c.stepX : m.dx));
            if (c.stepX || m.dx) {
                EXPECT_EQ(shot.y, m.y + m.dy);
            }
        }
    }

    // A ring: 16 shots from (137, 242), the first pointing from the screen's
    // top-left corner through her, each axis of 6 px truncated.
    ClearSkillState();
    Select(FairyAmethyst, 3);
    Call(RunAmethystRings);
    Call(RunAmethystRings);
    ASSERT_EQ(ActiveSkillShots(), 16);
    const double a0 = std::atan2(-225.0, -120.0) - 3.141592;
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        const double a = a0 + k * 0.392699;
        const int dx = static_cast<int>(6 * std::cos(a));
        const int dy = static_cast<int>(6 * std::sin(a));
        EXPECT_EQ(ShotPool[k].dx, dx);
        EXPECT_EQ(ShotPool[k].dy, dy);
        EXPECT_EQ(ShotPool[k].x, 137 + dx);
        EXPECT_EQ(ShotPool[k].y, 242 + dy);
    }
    EXPECT_GT(ShotPool[0].dx, 0) << "away from the top-left corner";
    EXPECT_GT(ShotPool[0].dy, 0);
}

}  // namespace
