// The attack skills cast from a fresh state, their locks, and the skills that
// hurt through areas: both beams, the wave, the bars and the storm.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/fairies/attack_skills_kit.h"

namespace {

constexpr int kEnd = -1;     // at the skill's end call
constexpr int kDrawn = -2;   // depends on the skill's random draws: checked apart

class AttackSkills : public AttackSkillKit {
protected:
    // The frames (calls) in which `enemy` lost hit points, and how much.
    struct Hits {
        std::vector<int> frames;
        std::vector<int> amounts;
    };
    static Hits RunRecordingHits(SkillOperation skill, const Enemy& enemy, int limit = 5000) {
        Hits hits;
        int calls = 0;
        do {
            const int before = enemy.hitPoints;
            Call(skill);
            ++calls;
            if (enemy.hitPoints != before) {
                hits.frames.push_back(calls);
                hits.amounts.push_back(before - enemy.hitPoints);
            }
        } while (SkillActive && calls < limit);
        return hits;
    }

    static void ExpectEvery(const Hits& hits, int first, int spacing, int count, int amount) {
        ASSERT_EQ(hits.frames.size(), static_cast<size_t>(count));
        for (size_t i = 0; i < hits.frames.size(); ++i) {
            EXPECT_EQ(hits.frames[i], first + static_cast<int>(i) * spacing) << "hit " << i;
            EXPECT_EQ(hits.amounts[i], amount) << "hit " << i;
        }
    }
};

// Each skill from a fresh state with a full shot pool (so none of its shots is
// made and every wait step ends at once): what it costs, the locks it takes
// and when it frees them, how many frames it runs, and its first drawing.
TEST_F(AttackSkills, EachSkillCastFromAFreshStatePaysItsCostAndRunsItsFrames) {
    struct Case {
        const char* name;
        int fairy, skill;
        SkillOperation run;
        int costPixels;
        bool move, shot;            // held after the start call
        int moveFreeAt, shotFreeAt; // first call after which the lock is free
        int calls;                  // until SkillActive clears
        const char* firstDraw;      // start call's only skill drawing ("" none)
    };
    // The heroine at (100, 200), hit box (120, 225) 10 x 10.
    const Case cases[] = {
        {"ruby beam", FairyRuby, 0, RunRubyBeam, 18, true, true, 152, 152, 169, "stretch 401 167,227-207,257"},
        {"ruby rising shots", FairyRuby, 2, RunRubyRisingShots, 54, false, true, 1, kDrawn, kDrawn, ""},
        {"ruby sweeping beam", FairyRuby, 3, RunRubySweepBeam, 72, false, true, 1, kEnd, 329,
         "stretch 501 172,217-212,267"},
        // 35 frames a crossing (the wave starts at x 163), 5 crossings.
        {"ruby wave", FairyRuby, 4, RunRubyWave, 108, true, true, kEnd, kEnd, 185, "stretch 101 177,213-221,271"},
        {"amethyst volley", FairyAmethyst, 0, RunAmethystVolley, 54, false, false, 1, 1, 466, ""},
        // 640 - (120 + 57) + 1 frames and the end.
        {"amethyst bar", FairyAmethyst, 1, RunAmethystBar, 54, false, false, 1, 1, 465, "draw 201 at 178,209"},
        {"amethyst bursts", FairyAmethyst, 2, RunAmethystBursts, 72, false, true, 1, kEnd, kDrawn, ""},
        {"amethyst rings", FairyAmethyst, 3, RunAmethystRings, 72, true, true, 355, 355, 356, ""},
        {"amethyst storm", FairyAmethyst, 4, RunAmethystStorm, 108, true, true, 213, 213, kDrawn, "draw 105 at "},
        {"peridot volley", FairyPeridot, 1, RunPeridotVolley, 18, false, false, 1, 1, 466, ""},
        {"peridot homing shots", FairyPeridot, 2, RunPeridotHomingShots, 36, false, false, 1, 1, 174, ""},
        {"peridot shots", FairyPeridot, 3, RunPeridotShots, 54, false, false, 1, 1, 466, ""},
        {"larimae bar", FairyLarimae, 0, RunLarimaeBar, 36, false, false, 1, 1, 465, "draw 201 at 178,209"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSkillState();
        FillShotPool();
        SpGauge = SpGaugeMax;
        Heroine.stats.evasion = Heroine.stats.baseEvasion;
        Select(c.fairy, c.skill);
        // The table the cast driver reads holds the same operation and cost.
        EXPECT_EQ(FairySkillTable[c.fairy - FairyCitrine].skills[c.skill], c.run);
        EXPECT_EQ(FairySkillTable[c.fairy - FairyCitrine].costs[c.skill] * SpUnitPixels, c.costPixels);
        ClearHeadlessLog();

        Call(c.run);
        EXPECT_EQ(SpGauge, SpGaugeMax - c.costPixels);
        EXPECT_EQ(SkillActive, 1);
        EXPECT_EQ(SkillPhase, 1);
        EXPECT_EQ(Heroine.stats.moveLocked != 0, c.move);
        EXPECT_EQ(Heroine.stats.shotLocked != 0, c.shot);
        const std::vector<std::string> draws = SkillDraws();
        if (*c.firstDraw == '\0') {
            EXPECT_TRUE(draws.empty()) << draws.front();
        } else {
            ASSERT_EQ(draws.size(), 1u);
            EXPECT_EQ(draws[0].rfind(c.firstDraw, 0), 0u) << draws[0];
        }

        int calls = 1, moveFree = Heroine.stats.moveLocked ? 0 : 1, shotFree = Heroine.stats.shotLocked ? 0 : 1;
        while (SkillActive && calls < 5000) {
            Call(c.run);
            ++calls;
            if (!moveFree && !Heroine.stats.moveLocked) moveFree = calls;
            if (!shotFree && !Heroine.stats.shotLocked) shotFree = calls;
        }
        ASSERT_LT(calls, 5000);
        if (c.calls != kDrawn) {
            EXPECT_EQ(calls, c.calls);
        }
        if (c.moveFreeAt != kDrawn) {
            EXPECT_EQ(moveFree, c.moveFreeAt == kEnd ? calls : c.moveFreeAt);
        }
        if (c.shotFreeAt != kDrawn) {
            EXPECT_EQ(shotFree, c.shotFreeAt == kEnd ? calls : c.shotFreeAt);
        }
        EXPECT_EQ(SpGauge, SpGaugeMax - c.costPixels) << "paid once";
        EXPECT_EQ(SkillPhase, 0);
        EXPECT_EQ(Heroine.casting, 0);
        EXPECT_EQ(SelectedSkillSlot, 0);
        EXPECT_EQ(Heroine.stats.moveLocked, 0);
        EXPECT_EQ(Heroine.stats.shotLocked, 0);
        EXPECT_EQ(Heroine.stats.evasion, Heroine.stats.baseEvasion);
    }
}

TEST_F(AttackSkills, TheGaugeMayFallBelowZeroWhenPaidFromAnOutdatedCount) {
    SpGauge = 20;
    Select(FairyRuby, 4);
    Call(RunRubyWave);
    EXPECT_EQ(SpGauge, 20 - 108);
}

// A skill's release must not free the heroine while her bomb still holds her.
TEST_F(AttackSkills, ALockReleaseLeavesTheLocksOfAnotherHolder) {
    HoldLocks(LockByBomb, LockMove | LockShot);
    Select(FairyRuby, 0);
    RunToEnd(RunRubyBeam);
    EXPECT_EQ(Heroine.stats.moveLocked, 1);
    EXPECT_EQ(Heroine.stats.shotLocked, 1);
    ReleaseLocks(LockByBomb, LockMove | LockShot);
    EXPECT_EQ(Heroine.stats.moveLocked, 0);
}

TEST_F(AttackSkills, TheBeamsEvasionBonusEndsByTheMetamorphosisRule) {
    struct Case {
        bool metamorphosis;
        int endEvasion;
    };
    for (const Case& c : {Case{false, 10}, Case{true, 15}}) {
        SCOPED_TRACE(c.metamorphosis);
        ClearSkillState();
        Heroine.stats.baseEvasion = 10;
        Heroine.stats.evasion = 15;
        Heroine.stats.metamorphosisActive = c.metamorphosis ? 1 : 0;
        Select(FairyRuby, 0);
        Call(RunRubyBeam);
        EXPECT_EQ(Heroine.stats.evasion, 45);
        RunToEnd(RunRubyBeam);
        EXPECT_EQ(Heroine.stats.evasion, c.endEvasion);
    }
}

// The beam runs 67 px past her to x 707, so an enemy still entering is hit:
// 6 every 7 frames once the band is long enough, unless shots are ignored;
// enemy bullets in the band go either way.
TEST_F(AttackSkills, TheBeamHitsEnemiesEnteringFromTheRightEverySevenFrames) {
    for (const uint8_t ignored : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(ignored));
        ClearSkillState();
        ShotsIgnored = ignored;
        const Enemy& entering = PlaceEnemy(0, 690, 230);
        const Enemy& beyond = PlaceEnemy(1, 707, 230);
        const Shell& bullet = PlaceEnemyBullet(0, 650, 235);
        Select(FairyRuby, 0);
        const Hits hits = RunRecordingHits(RunRubyBeam, entering);
        // The band reaches 707 from the 15th call; damage falls every 7th call
        // from the 2nd with the rectangle the call before left.
        if (ignored) {
            EXPECT_TRUE(hits.frames.empty());
        } else {
            ExpectEvery(hits, 16, 7, 20, 6);
        }
        EXPECT_EQ(beyond.hitPoints, beyond.maxHitPoints);
        EXPECT_EQ(bullet.active, 0);
    }
}

// Damage countdowns of the beams, the wave and the storm carry over, and the
// first damage uses the rectangle the last use left.
TEST_F(AttackSkills, DamageCountdownsAndRectanglesCarryOverBetweenUses) {
    struct Case {
        const char* name;
        int fairy, skill;
        SkillOperation run;
        int enemyX, enemyY;
        int freshFirstHit, againFirstHit;
    };
    const Case cases[] = {
        // Countdown reloads 5, 6, 2 and 3: the second cast waits out what the
        // first left after its last damage.
        {"beam", FairyRuby, 0, RunRubyBeam, 200, 230, 2, 4},
        {"sweeping beam", FairyRuby, 3, RunRubySweepBeam, 200, 230, 2, 4},
        {"wave", FairyRuby, 4, RunRubyWave, 170, 232, 2, 3},
        {"storm", FairyAmethyst, 4, RunAmethystStorm, 300, 300, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame of the cast's first hit on an enemy in its way.
        auto firstHit = [&c] {
            const Enemy& enemy = PlaceEnemy(0, c.enemyX, c.enemyY, 100, 20);
            Select(c.fairy, c.skill);
            const Hits hits = RunRecordingHits(c.run, enemy);
            return hits.frames.empty() ? 0 : hits.frames[0];
        };
        ClearSkillState();
        EXPECT_EQ(firstHit(), c.freshFirstHit);
        EXPECT_EQ(firstHit(), c.againFirstHit);
    }

    // A countdown left due hits in the start call, where the last use's band was.
    ClearSkillState();
    RubyBeam.area = SkillArea{600, 20, 700, 60};
    RubyBeam.damageCountdown = -1;
    const Enemy& old = PlaceEnemy(0, 650, 30);
    const Shell& bullet = PlaceEnemyBullet(0, 650, 30);
    Select(FairyRuby, 0);
    Call(RunRubyBeam);
    EXPECT_EQ(old.hitPoints, old.maxHitPoints - 6);
    EXPECT_EQ(bullet.active, 0);
}

// The sweeping beam starts 72 px right of her and follows her; it reaches x 712.
TEST_F(AttackSkills, TheSweepingBeamFollowsHerAndHitsEveryEightFrames) {
    const Enemy& enemy = PlaceEnemy(0, 705, 240);
    Select(FairyRuby, 3);
    Hits hits;
    int calls = 0;
    while ((calls == 0 || SkillActive) && calls < 1000) {
        if (calls == 100) Heroine.x = 140;   // she moves; the band's right end stays at 712
        if (calls == 100) ClearHeadlessLog();
        const int before = enemy.hitPoints;
        Call(RunRubySweepBeam);
        ++calls;
        if (calls == 101) {
            const std::vector<std::string> draws = SkillDraws();
            ASSERT_FALSE(draws.empty());
            EXPECT_EQ(draws[0], "stretch 501 212,217-712,267");
        }
        if (enemy.hitPoints != before) {
            hits.frames.push_back(calls);
            hits.amounts.push_back(before - enemy.hitPoints);
        }
    }
    EXPECT_EQ(calls, 329);
    ExpectEvery(hits, 18, 8, 36, 8);
}

// The wave: 16 damage every 4 frames, bullets removed, five crossings, each
// starting again just ahead of where she is then.
TEST_F(AttackSkills, TheWaveCrossesFiveTimesFromWhereSheIs) {
    const Enemy& enemy = PlaceEnemy(0, 400, 232);
    const Shell& bullet = PlaceEnemyBullet(0, 500, 232);
    Select(FairyRuby, 4);
    std::vector<std::string> crossingStarts;
    int calls = 0, workCalls = 0;
    Hits hits;   // by working (step 1) call: the countdown counts only there
    while ((calls == 0 || SkillActive) && calls < 1000) {
        ClearHeadlessLog();
        const int phase = SkillPhase;
        const int before = enemy.hitPoints;
        Call(RunRubyWave);
        ++calls;
        if (phase <= 1) ++workCalls;
        if (phase == 2) Heroine.hitY += 30;   // where she is when the next crossing starts
        if (RubyWave.travel == 14) {
            const std::vector<std::string> draws = SkillDraws();
            ASSERT_EQ(draws.size(), 1u);
            crossingStarts.push_back(draws[0]);
        }
        if (enemy.hitPoints != before) {
            hits.frames.push_back(workCalls);
            hits.amounts.push_back(before - enemy.hitPoints);
        }
    }
    EXPECT_EQ(calls, 185);
    // Origin (163, hitY + 2); one step of travel 14 grows it to the right.
    ASSERT_EQ(crossingStarts.size(), 5u);
    EXPECT_EQ(crossingStarts[0], "stretch 101 177,213-221,271");
    EXPECT_NE(crossingStarts[1].find(" 177,243-221,301"), std::string::npos) << crossingStarts[1];
    EXPECT_NE(crossingStarts[4].find(" 177,333-221,391"), std::string::npos) << crossingStarts[4];
    ASSERT_FALSE(hits.frames.empty());
    for (size_t i = 0; i < hits.frames.size(); ++i) {
        EXPECT_EQ(hits.amounts[i], 16);
        if (i > 0) {
            EXPECT_EQ((hits.frames[i] - hits.frames[i - 1]) % 4, 0);
        }
    }
    EXPECT_EQ(bullet.active, 0);
    EXPECT_EQ(Heroine.stats.moveLocked, 0);
}

// Both bars move 1 px a frame at the height they started, 2 damage a frame;
// larimae's also removes enemy bullets.
TEST_F(AttackSkills, TheBarsHurtAlongTheirWayAndLarimaesClearsBullets) {
    struct Case {
        const char* name;
        int fairy, skill;
        SkillOperation run;
        bool clears;
    };
    const Case cases[] = {
        {"amethyst", FairyAmethyst, 1, RunAmethystBar, false},
        {"larimae", FairyLarimae, 0, RunLarimaeBar, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSkillState();
        Heroine.hitY = 225;
        const Enemy& enemy = PlaceEnemy(0, 300, 220);
        const Shell& bullet = PlaceEnemyBullet(0, 400, 230);
        Select(c.fairy, c.skill);
        Call(c.run);
        Heroine.hitY = 400;   // the bar keeps its height
        const int calls = 1 + RunToEnd(c.run);
        EXPECT_EQ(calls, 465);
        // Touching while its left edge runs from 221 to 309.
        EXPECT_EQ(enemy.maxHitPoints - enemy.hitPoints, 89 * 2);
        EXPECT_EQ(bullet.active, c.clears ? 0 : 1);
        EXPECT_EQ(AmethystBar.y + LarimaeBar.y, 209);
    }
}

// The storm hurts every enemy touching the screen, bosses included, 4 every
// 5 frames while it lasts, unless shots are ignored.
TEST_F(AttackSkills, TheStormHurtsEveryEnemyOnTheScreenEveryFiveFrames) {
    struct Case {
        const char* name;
        int hitX, type;
        uint8_t ignored;
        int hits;
    };
    const Case cases[] = {
        {"small enemy", 300, 0, 0, 43},
        {"boss 3", 300, 12, 0, 43},
        {"touching the right edge", 635, 0, 0, 43},
        {"off the right edge", 641, 0, 0, 0},
        {"shots ignored", 300, 11, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSkillState();
        BossDamageTotal = 0;
        ShotsIgnored = c.ignored;
        const Enemy& enemy = PlaceEnemy(0, c.hitX, 300, 20, 20, 100000, c.type);
        Select(FairyAmethyst, 4);
        const Hits hits = RunRecordingHits(RunAmethystStorm, enemy);
        if (c.hits == 0) {
            EXPECT_TRUE(hits.frames.empty());
        } else {
            ExpectEvery(hits, 2, 5, c.hits, 4);
        }
        EXPECT_EQ(BossDamageTotal, c.type >= 10 ? 4 * c.hits : 0);
    }
}

// One piece a frame while the storm lasts (one draw, none when the pool is
// full); pieces fall 10 px down-right and the storm waits for the last.
TEST_F(AttackSkills, StormPiecesFallAndTheStormWaitsForTheLast) {
    SeedRandomNumbers(99);
    RandomNumberTrace = TraceDraw;
    Select(FairyAmethyst, 4);
    int calls = 0;
    int lastPieceFrame = 0;
    while ((calls == 0 || SkillActive) && calls < 1000) {
        const int phase = SkillPhase;
        int freeBefore = 0;
        for (const StormPiece& piece : StormPool) freeBefore += piece.active ? 0 : 1;
        Call(RunAmethystStorm);
        ++calls;
        const std::vector<int> bounds = BoundsOf(calls);
        if (phase <= 1 && freeBefore > 0) {
            EXPECT_EQ(bounds, std::vector<int>{1035}) << "frame " << calls;
        } else {
            EXPECT_TRUE(bounds.empty()) << "frame " << calls;
        }
        for (const StormPiece& piece : StormPool) {
            if (!piece.active) continue;
            EXPECT_GE(piece.x, -440);
            EXPECT_LE(piece.x, 640);
            EXPECT_EQ((piece.y + 30) % 10, 0);
            lastPieceFrame = calls;
        }
    }
    RandomNumberTrace = nullptr;
    EXPECT_GT(calls, 213);
    // The last piece leaves in the next frame, the wait sees none in the one
    // after, then the end.
    EXPECT_EQ(calls, lastPieceFrame + 3);
    for (const StormPiece& piece : StormPool) EXPECT_EQ(piece.active, 0);

    // A full pool takes no piece and draws nothing.
    ClearSkillState();
    for (StormPiece& piece : StormPool) piece = StormPiece{1, 0, 0};
    TracedDraws.clear();
    RandomNumberTrace = TraceDraw;
    Select(FairyAmethyst, 4);
    Call(RunAmethystStorm);
    RandomNumberTrace = nullptr;
    EXPECT_TRUE(TracedDraws.empty());
}

TEST_F(AttackSkills, ResetPutsEveryAttackSkillStateBackToProgramStart) {
    for (BeamParticle& particle : BeamParticlePool) particle = BeamParticle{1, 5, 6, 2, 7, 3};
    for (StormPiece& piece : StormPool) piece = StormPiece{1, 5, 6};
    for (BurstBox& box : BurstBoxes) box = BurstBox{1, 2, 3, 4, 5, 6, 7, 8};
    RubyBeam.damageCountdown = 3;
    RubySweepBeam.area.right = 700;
    RubyWave.damageCountdown = 1;
    RubyWave.picture = PictureCycle{1, 2};
    AmethystStorm.damageCountdown = 2;
    PeridotHomingShots.picture.frame = 3;
    LarimaeBar.x = 400;

    ResetAttackSkillsToStart();

    for (const BeamParticle& particle : BeamParticlePool) {
        EXPECT_EQ(particle.active, 0);
        EXPECT_EQ(particle.frame, 0);
        EXPECT_EQ(particle.frameTimer, 0);
    }
    for (const StormPiece& piece : StormPool) EXPECT_EQ(piece.active, 0);
    for (const BurstBox& box : BurstBoxes) EXPECT_EQ(box.leftShift + box.bottom, 0);
    EXPECT_EQ(RubyBeam.damageCountdown, 0);
    EXPECT_EQ(RubySweepBeam.area.right, 0);
    EXPECT_EQ(RubyWave.damageCountdown, 0);
    EXPECT_EQ(RubyWave.picture.frame + RubyWave.picture.countdown, 0);
    EXPECT_EQ(AmethystStorm.damageCountdown, 0);
    EXPECT_EQ(PeridotHomingShots.picture.frame, 0);
    EXPECT_EQ(LarimaeBar.x, 0);
}

}  // namespace
