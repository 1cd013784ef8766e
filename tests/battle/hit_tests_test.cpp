/*
 * Checks the collision rules of the battle code by driving its contact functions directly and
 * reading back the shared globals. Each test arranges the heroine, the enemy pool, the shot pools
 * and switches such as Paused or NoHits, calls one check, and then compares hit points, active
 * flags, gauges and the headless log of played sounds. The HitTests fixture puts her in a fixed
 * 34-by-34 box with 100 hit points, so every expected value follows from that box and those
 * points. PickupContact reuses the same setup, with her at half health and item sounds loaded, to
 * test pickups.
 */
#include "battle/hit_tests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_kit.h"
#include "battle/battle_setup.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/shots.h"
#include "battle/pickups.h"
#include "battle/status_display.h"
#include "frame/random.h"
#include "frame/scene.h"

namespace {

// RecordBound captures nothing, so it logs each draw bound into this namespace-level vector, which
// the fixture and RollsStopAfterADodgeOrAHit clear before use.
std::vector<int> drawBounds;
void RecordBound(int max) { drawBounds.push_back(max); }

struct Rect {
    int x, y, w, h;
};

// Each test starts from a fixed heroine state. Tests that need an enemy, shell or pickup build it
// with the helpers below, so no case depends on what an earlier case left behind.
class HitTests : public BattleKit {
protected:
    // Sets the globals the checks read: her hit box, 100 of 100 hit points, no defence and an
    // evasion that no roll can beat. It also sets HpBarScale, so a test can check HpBarLost
    // against HpLost / 2.
    HitTests() {
        drawBounds.clear();
        // The heroine's hit box at (50, 165, 34, 34).
        HeroineId = HeroineTukino;
        Heroine.hitX = 50;
        Heroine.hitY = 165;
        Heroine.hitWidth = 34;
        Heroine.hitHeight = 34;
        Heroine.stats.hitPoints = 100;
        Heroine.stats.maxHitPoints = 100;
        Heroine.stats.defence = 0;
        Heroine.stats.evasion = -1;   // no roll dodges
        HpBarScale = 2.0;
        // A fixed seed makes every roll repeat from run to run. The evasion tests reseed on their
        // own when they need a known draw.
        SeedRandomNumbers(11);
    }
    // Clears the trace hook so RecordBound, installed by RollsStopAfterADodgeOrAHit, does not keep
    // logging draws in later tests.
    ~HitTests() override { RandomNumberTrace = nullptr; }

    // A sound whose plays show in the log.
    static int Tone() {
        WriteTone("tone.mp3");
        return LoadSoundFile("tone.mp3", 3, -1);
    }

    // Overwrites the pool slot with a blank Enemy before filling it in. This means dying, type or
    // hitFlash flags from an earlier test or case never carry over. Every placed enemy deals 20
    // contact damage unless the test changes it.
    static Enemy& PlaceEnemy(int index, Rect box, int hitPoints = 10) {
        Enemy& e = EnemyPool[index];
        e = Enemy{};
        e.active = 1;
        e.hitX = box.x;
        e.hitY = box.y;
        e.hitWidth = box.w;
        e.hitHeight = box.h;
        e.hitPoints = hitPoints;
        e.contactDamage = 20;
        return e;
    }

    // Builds a live shell of the given kind, box and damage with every other field zeroed. Callers
    // either keep it local or copy it into ShotPool or EnemyBulletPool.
    static Shell MakeShell(int kind, Rect box, int damage = 20) {
        Shell s{};
        s.active = 1;
        s.kind = kind;
        s.x = box.x;
        s.y = box.y;
        s.width = box.w;
        s.height = box.h;
        s.damage = damage;
        return s;
    }

    // Undoes what a hit leaves behind (lost points, invincibility frames, a shown dodge), so the
    // next check in the same case is not gated by the last one.
    static void Reset() {
        Heroine.stats.hitPoints = 100;
        Heroine.stats.invincibleFrames = 0;
        HpLost = 0;
        EvasionShown = 0;
    }

    // Reset always restores 100 hit points, so any other value means the check did damage.
    static bool Hurt() { return Heroine.stats.hitPoints != 100; }

    // Makes the barrier active. FairyId is 8, and SelectedSkillSlot 2 picks SkillSlots[1], which
    // holds skill 3. BarrierNeedsLarimaeAndHerBarrierInTheChosenSlot shows that changing any one
    // of these three values turns the barrier off.
    void EnableBarrier() {
        FairyId = 8;
        SkillSlots[0] = 1;
        SkillSlots[1] = 3;
        SelectedSkillSlot = 2;
    }
};

// Rectangles against the heroine's box (50, 165, 34, 34): half-open for bodies,
// strict for bullets and attack rectangles.
TEST_F(HitTests, SpanRulesAgainstTheHeroine) {
    // On each axis, a case passes when one box's start lies inside the other's span. Bodies use
    // the span [start, end) and bullets and areas use the open span (start, end), so equal starts
    // count only for bodies. For example, x 50 against her span 50..84 is in [50, 84) but not in
    // (50, 84).
    const struct {
        Rect r;
        bool halfOpen, strict;
        const char* what;
    } cases[] = {
        {{84, 170, 10, 10}, false, false, "starts at her right edge"},
        {{83, 170, 10, 10}, true, true, "one pixel inside her right edge"},
        {{50, 170, 10, 10}, true, false, "same left edge"},
        {{50, 170, 200, 10}, true, false, "same left edge, wide"},
        {{40, 170, 10, 10}, false, false, "ends at her left edge"},
        {{41, 170, 10, 10}, true, true, "overlaps her left edge by one"},
        {{60, 165, 10, 10}, true, false, "same top edge"},
        {{60, 155, 10, 10}, false, false, "ends at her top edge"},
        {{60, 170, 0, 0}, true, true, "zero size inside"},
        {{50, 165, 0, 0}, true, false, "zero size at her corner"},
        {{60, 170, -20, -20}, true, true, "reversed, start inside"},
        {{30, 170, -5, 10}, false, false, "reversed, start outside"},
        {{0, 0, 640, 480}, true, true, "whole screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Enemy& e = PlaceEnemy(0, c.r);
        CheckEnemyContact(e);
        EXPECT_EQ(Hurt(), c.halfOpen) << "body";

        Reset();
        Shell bullet = MakeShell(ShellKindEnemy, c.r);
        CheckEnemyBulletContact(bullet);
        EXPECT_EQ(Hurt(), c.strict) << "bullet";
        // A bullet is spent only when it does damage. A bullet that misses stays active.
        EXPECT_EQ(bullet.active, c.strict ? 0 : 1);

        Reset();
        EXPECT_EQ(CheckAreaContact(c.r.x, c.r.y, c.r.w, c.r.h, 20), c.strict ? 1 : 0) << "area";
        EXPECT_EQ(Hurt(), c.strict) << "area";
    }
}

// Each case gives the expected loss. With no barrier, a bullet takes damage minus defence, and the
// loss is never below 1: 20 - 10 = 10, while 20 - 25 and 20 - 20 give 1. The barrier stops a
// bullet, cuts a body hit from 20 to 15, and cuts an area hit from 15 to 10 when metamorphosis is
// on. Metamorphosis costs 3 gauge on bullet and area hits but not on body contact.
TEST_F(HitTests, DamageToTheHeroine) {
    enum Test { Body, Bullet, Area };
    const struct {
        Test test;
        int damage, defence;
        bool barrier, metamorphosis;
        int taken, gaugeLoss;
    } cases[] = {
        {Bullet, 20, 10, false, false, 10, 0},
        {Bullet, 20, 25, false, false, 1, 0},
        {Bullet, 20, 20, false, false, 1, 0},
        {Bullet, 20, 10, true, false, 0, 0},
        {Bullet, 20, 10, true, true, 0, 3},
        {Bullet, 20, 10, false, true, 10, 3},
        {Body, 30, 10, false, false, 20, 0},
        {Body, 30, 10, true, false, 15, 0},
        {Body, 0, 0, false, false, 1, 0},
        {Body, 0, 0, true, false, 1, 0},
        {Body, 30, 10, false, true, 20, 0},
        {Area, 25, 10, false, false, 15, 0},
        {Area, 25, 10, true, true, 10, 3},
        {Area, 12, 10, true, false, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "test " << c.test << " damage " << c.damage << " defence " << c.defence
                                        << " barrier " << c.barrier << " metamorphosis " << c.metamorphosis);
        Reset();
        FairyId = 4;
        SelectedSkillSlot = 0;
        if (c.barrier) EnableBarrier();
        Heroine.stats.defence = c.defence;
        Heroine.stats.metamorphosisActive = c.metamorphosis ? 1 : 0;
        // The nonzero starting HpLost shows that a hit adds to the running total rather than
        // replacing it.
        HpLost = 6;
        SpGauge = 50;
        const Rect over{60, 170, 10, 10};
        if (c.test == Body) {
            Enemy& e = PlaceEnemy(0, over);
            e.contactDamage = c.damage;
            CheckEnemyContact(e);
            EXPECT_EQ(e.active, 1);   // a body that hits stays
        } else if (c.test == Bullet) {
            Shell bullet = MakeShell(ShellKindEnemy, over, c.damage);
            CheckEnemyBulletContact(bullet);
        } else {
            EXPECT_EQ(CheckAreaContact(over.x, over.y, over.w, over.h, c.damage), 1);
        }
        EXPECT_EQ(Heroine.stats.hitPoints, 100 - c.taken);
        EXPECT_EQ(HpLost, 6 + c.taken);
        // HpBarLost tracks HpLost scaled by HpBarScale. For example, 6 + 10 lost gives 16 / 2.0 =
        // 8.
        EXPECT_EQ(HpBarLost, (6 + c.taken) / 2.0);
        // The heroine gets 60 invincibility frames even when the barrier brings the loss to 0.
        EXPECT_EQ(Heroine.stats.invincibleFrames, 60);
        EXPECT_EQ(SpGauge, 50 - c.gaugeLoss);
    }
}

// Only the first case, fairy 8 with slot 2 pointing at skill 3, blocks the 20-point bullet. Every
// other case takes the full hit, because defence is 0.
TEST_F(HitTests, BarrierNeedsLarimaeAndHerBarrierInTheChosenSlot) {
    const struct {
        int fairy, slot, skillInSlot;
        int taken;
    } cases[] = {
        {8, 2, 3, 0},    // the barrier
        {8, 1, 3, 20},   // slot 1 holds skill 1 (slot 2 has the barrier)
        {8, 0, 3, 20},   // no slot chosen
        {7, 2, 3, 20},   // peridot's skill 3 is no barrier
        {8, 3, 4, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fairy " << c.fairy << " slot " << c.slot);
        Reset();
        FairyId = c.fairy;
        SkillSlots[0] = 1;
        SkillSlots[1] = 3;
        SkillSlots[2] = 4;
        // SelectedSkillSlot counts from 1 and reads SkillSlots[slot - 1], while 0 means no slot is
        // chosen. So slot 3 finds skill 4 here.
        SelectedSkillSlot = c.slot;
        Shell bullet = MakeShell(ShellKindEnemy, {60, 170, 10, 10}, 20);
        CheckEnemyBulletContact(bullet);
        EXPECT_EQ(100 - Heroine.stats.hitPoints, c.taken);
    }
}

// Each row turns on one switch. NoHits, Paused and invincibility block all three kinds of contact,
// while a shown dodge blocks bullets only.
TEST_F(HitTests, GatesOfTheTestsAgainstTheHeroine) {
    const struct {
        uint8_t noHits, paused, evasionShown;
        int invincible;
        bool body, bullet, area;
    } cases[] = {
        {0, 0, 0, 0, true, true, true},
        {1, 0, 0, 0, false, false, false},
        {0, 1, 0, 0, false, false, false},
        {0, 0, 0, 1, false, false, false},
        {0, 0, 1, 0, true, false, true},   // a dodge shields from bullets only
    };
    const Rect over{60, 170, 10, 10};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "noHits " << +c.noHits << " paused " << +c.paused << " evasion "
                                        << +c.evasionShown << " invincible " << c.invincible);
        auto arm = [&] {
            Reset();
            NoHits = c.noHits;
            Paused = c.paused;
            EvasionShown = c.evasionShown;
            Heroine.stats.invincibleFrames = c.invincible;
        };
        arm();
        CheckEnemyContact(PlaceEnemy(0, over));
        EXPECT_EQ(Hurt(), c.body);
        arm();
        // RandomWordsUsed counts draws. A bullet that gets past the gates makes exactly one
        // evasion roll before it can hit, and a gated one makes none.
        const uint64_t words = RandomWordsUsed();
        Shell bullet = MakeShell(ShellKindEnemy, over);
        CheckEnemyBulletContact(bullet);
        EXPECT_EQ(Hurt(), c.bullet);
        EXPECT_EQ(RandomWordsUsed() - words, c.bullet ? 1u : 0u);   // a gated bullet makes no roll
        arm();
        EXPECT_EQ(CheckAreaContact(over.x, over.y, over.w, over.h, 20), c.area ? 1 : 0);
        EXPECT_EQ(Hurt(), c.area);
    }
}

// The roll is PickRandomNumber(1000) / 10, compared with evasion.
TEST_F(HitTests, EvasionRollDodgesWithoutHarm) {
    // With evasion 8, a draw of 0 to 89 gives a roll of 0 to 8 and a dodge, while a draw of 90
    // gives a roll of 9 and a hit. Across seeds 1 to 300, both outcomes must appear.
    Heroine.stats.evasion = 8;
    int dodges = 0, hits = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        Reset();
        SeedRandomNumbers(seed);
        // The roll is taken first under the same seed, then the seed is reset, so
        // CheckEnemyBulletContact makes that same draw.
        const int roll = PickRandomNumber(1000) / 10;
        SeedRandomNumbers(seed);
        Shell bullet = MakeShell(ShellKindEnemy, {60, 170, 10, 10});
        CheckEnemyBulletContact(bullet);
        if (roll <= 8) {
            ++dodges;
            EXPECT_EQ(EvasionShown, 1);
            EXPECT_EQ(bullet.active, 1);   // it flies on
            EXPECT_EQ(Heroine.stats.invincibleFrames, 0);
            EXPECT_FALSE(Hurt());
        } else {
            ++hits;
            EXPECT_EQ(EvasionShown, 0);
            EXPECT_EQ(bullet.active, 0);
            EXPECT_TRUE(Hurt());
        }
    }
    EXPECT_GT(dodges, 0);
    EXPECT_GT(hits, 0);
}

// The dodge test is roll <= evasion, so a draw under 10 gives a roll of 0, which still dodges at
// evasion 0. Only a negative evasion, such as the fixture's -1, rules out every dodge.
TEST_F(HitTests, ARollOfZeroDodgesEvenWithoutEvasion) {
    Heroine.stats.evasion = 0;
    uint32_t seed = 1;
    for (;; ++seed) {
        SeedRandomNumbers(seed);
        // Searches for the first seed whose first draw is below 10, then replays that seed for the
        // bullet.
        if (PickRandomNumber(1000) < 10) break;
    }
    SeedRandomNumbers(seed);
    Shell bullet = MakeShell(ShellKindEnemy, {60, 170, 10, 10});
    CheckEnemyBulletContact(bullet);
    EXPECT_EQ(EvasionShown, 1);
    EXPECT_FALSE(Hurt());
}

// Three overlapping bullets are checked in turn. After the first one, either EvasionShown or the
// new invincibility frames gate the others, so only one draw of bound 1000 is ever made, and
// bullets 1 and 2 stay active.
TEST_F(HitTests, RollsStopAfterADodgeOrAHit) {
    for (int evasion : {100, -1}) {   // every roll dodges / none does
        SCOPED_TRACE(evasion);
        Reset();
        Heroine.stats.evasion = evasion;
        drawBounds.clear();
        RandomNumberTrace = RecordBound;
        Shell bullets[3] = {MakeShell(ShellKindEnemy, {60, 170, 10, 10}), MakeShell(ShellKindEnemy, {62, 170, 10, 10}),
                            MakeShell(ShellKindEnemy, {64, 170, 10, 10})};
        for (Shell& b : bullets) CheckEnemyBulletContact(b);
        EXPECT_EQ(drawBounds, std::vector<int>{1000});
        EXPECT_EQ(bullets[1].active, 1);
        EXPECT_EQ(bullets[2].active, 1);
    }
}

// The shot must skip the inactive enemy and the dying one, then stop at the first live enemy in
// pool order. Index 2 wins over index 3 even though both overlap the shot.
TEST_F(HitTests, AShotHitsOnlyTheFirstLiveEnemyItTouches) {
    EnemyHitSound = Tone();
    EnemyDieSound = Tone();
    Enemy& gone = PlaceEnemy(0, {100, 100, 20, 20});
    gone.active = 0;
    Enemy& dying = PlaceEnemy(1, {100, 100, 20, 20});
    dying.dying = 1;
    Enemy& first = PlaceEnemy(2, {105, 105, 20, 20}, 30);
    Enemy& second = PlaceEnemy(3, {100, 100, 20, 20}, 30);
    ClearHeadlessLog();

    ShotPool[4] = MakeShell(ShellKindHeroine, {110, 110, 10, 4}, 12);
    // ShotCursor is set to the shot's own pool index before each direct CheckShotContact call.
    ShotCursor = 4;
    CheckShotContact(ShotPool[4]);
    EXPECT_EQ(ShotPool[4].active, 0);
    // 30 - 12 = 18 leaves the enemy alive, so it flashes and only the hit sound plays. The next
    // shot of 18 brings it to exactly 0, which counts as a kill.
    EXPECT_EQ(first.hitPoints, 18);
    EXPECT_EQ(first.hitFlash, 1);
    EXPECT_EQ(first.dying, 0);
    EXPECT_EQ(second.hitPoints, 30);
    EXPECT_EQ(dying.hitPoints, 10);
    EXPECT_EQ(gone.hitPoints, 10);
    EXPECT_EQ(Lines("play sound"), std::vector<std::string>{Played(EnemyHitSound)});

    // A killing shot plays the death sound instead and marks the enemy dying.
    ClearHeadlessLog();
    ShotPool[4] = MakeShell(ShellKindHeroine, {110, 110, 10, 4}, 18);
    CheckShotContact(ShotPool[4]);
    EXPECT_EQ(first.hitPoints, 0);
    EXPECT_EQ(first.dying, 1);
    EXPECT_EQ(Lines("play sound"), std::vector<std::string>{Played(EnemyDieSound)});

    // Now the second one is the first that can be hit.
    ShotPool[4] = MakeShell(ShellKindHeroine, {110, 110, 10, 4}, 5);
    CheckShotContact(ShotPool[4]);
    EXPECT_EQ(second.hitPoints, 25);
}

// Through the heroine's own shot loop: a shot that leaves the screen in this
// frame is still tested, and spends itself on the enemy it reaches.
TEST_F(HitTests, HeroineShotLeavingTheScreenStillHits) {
    // The shot starts at x 630 and moves 12 to x 642, which is inside the enemy's box from 640 to
    // 660. UpdateHeroineShots still tests it there and spends it, so the enemy goes from 30 to 21.
    Enemy& e = PlaceEnemy(5, {640, 100, 20, 20}, 30);
    ShotPool[3] = MakeShell(ShellKindHeroine, {630, 105, 10, 4}, 9);
    ShotPool[3].dx = 12;
    UpdateHeroineShots();
    EXPECT_EQ(ShotPool[3].active, 0);
    EXPECT_EQ(e.hitPoints, 21);
    EXPECT_EQ(e.hitFlash, 1);
}

TEST_F(HitTests, ShotMissesAtTheHalfOpenEdgeAndTouchesOnEqualStarts) {
    const struct {
        Rect shot;
        bool hit;
    } cases[] = {
        {{120, 105, 10, 4}, false},   // starts at the enemy's right edge
        {{119, 105, 10, 4}, true},
        {{100, 100, 10, 4}, true},    // same corner
        {{90, 105, 10, 4}, false},    // ends at the enemy's left edge
        {{105, 120, 10, 4}, false},
        {{105, 96, 10, 4}, false},
        {{105, 97, 10, 4}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shot.x << "," << c.shot.y);
        Enemy& e = PlaceEnemy(0, {100, 100, 20, 20}, 50);
        ShotPool[0] = MakeShell(ShellKindHeroine, c.shot, 1);
        ShotCursor = 0;
        CheckShotContact(ShotPool[0]);
        EXPECT_EQ(e.hitPoints == 49, c.hit);
        EXPECT_EQ(ShotPool[0].active, c.hit ? 0 : 1);
    }
}

// BossBarLost is BossDamageTotal divided by BossBarScale. The shot adds its full 20 to the total
// even though the boss had only 5 hit points left, so the total goes from 10 to 30 and 30 / 4
// gives 7.5.
TEST_F(HitTests, BossDamageCountsWholeShotsAndAreas) {
    BossBarScale = 4.0;
    BossDamageTotal = 10;
    Enemy& boss = PlaceEnemy(0, {100, 100, 60, 60}, 5);
    boss.type = 11;
    ShotPool[0] = MakeShell(ShellKindHeroine, {110, 110, 10, 4}, 20);
    ShotCursor = 0;
    CheckShotContact(ShotPool[0]);
    EXPECT_EQ(BossDamageTotal, 30);   // 20, though only 5 hit points were left
    EXPECT_EQ(BossBarLost, 7.5);
    EXPECT_EQ(boss.dying, 1);

    Enemy& small = PlaceEnemy(1, {300, 100, 20, 20}, 50);
    small.type = 2;
    Enemy& boss2 = PlaceEnemy(2, {300, 100, 20, 20}, 500);
    boss2.type = 10;
    // The area deals 6 to both overlapping enemies, and returns 1 because it hit at least one.
    // Only the type 10 enemy adds to the boss total, so it goes from 30 to 36 and the bar from 7.5
    // to 9.0. Type 2 adds nothing.
    EXPECT_EQ(DamageEnemiesInArea(300, 100, 310, 110, 6), 1);
    EXPECT_EQ(small.hitPoints, 44);
    EXPECT_EQ(BossDamageTotal, 36);
    EXPECT_EQ(BossBarLost, 9.0);
}

// liveSubShots drops from 3 to 2 only when the heroine is Sayo and the shot is marked as a sub
// shot. Mikoto's marked shot and Sayo's plain shot leave it at 3.
TEST_F(HitTests, SayoSubShotIsCountedOffWhenItHits) {
    const struct {
        int heroine;
        uint8_t subShot;
        int left;
    } cases[] = {{HeroineSayo, 1, 2}, {HeroineSayo, 0, 3}, {HeroineMikoto, 1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "heroine " << c.heroine << " sub " << +c.subShot);
        HeroineId = c.heroine;
        Heroine.liveSubShots = 3;
        PlaceEnemy(0, {100, 100, 20, 20}, 50);
        ShotPool[7] = MakeShell(ShellKindHeroine, {105, 105, 8, 8}, 1);
        ShotPool[7].subShot = c.subShot;
        ShotCursor = 7;
        CheckShotContact(ShotPool[7]);
        EXPECT_EQ(Heroine.liveSubShots, c.left);
    }
}

// ShotsIgnored and Paused each make both a shot and an area pass through the enemy. The shot stays
// active, the area returns 0, and the enemy neither loses points nor flashes.
TEST_F(HitTests, IgnoredOrPausedShotsPassThroughAndStay) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "ShotsIgnored" : "Paused");
        ShotsIgnored = which == 0;
        Paused = which == 1;
        Enemy& e = PlaceEnemy(0, {100, 100, 20, 20}, 50);
        ShotPool[0] = MakeShell(ShellKindHeroine, {105, 105, 8, 8}, 10);
        ShotCursor = 0;
        CheckShotContact(ShotPool[0]);
        EXPECT_EQ(ShotPool[0].active, 1);
        EXPECT_EQ(DamageEnemiesInArea(0, 0, 640, 480, 10), 0);
        EXPECT_EQ(e.hitPoints, 50);
        EXPECT_EQ(e.hitFlash, 0);
    }
}

// Areas by corners against the enemy's hit box (100, 100, 20, 20): the area's
// start is tested against the box, the box's start against [x1, x2).
TEST_F(HitTests, AreasByCornersHitEveryTouchingEnemyAndSweepBullets) {
    // Each area does 7 damage, so a touch takes the enemy from 50 to 43. A zero-size or reversed
    // area still touches when its start lies inside the box.
    const struct {
        int x1, y1, x2, y2;
        bool touch;
        const char* what;
    } cases[] = {
        {90, 90, 110, 110, true, "overlapping"},
        {120, 100, 130, 110, false, "starts at the right edge"},
        {119, 100, 130, 110, true, "starts one inside"},
        {80, 80, 100, 100, false, "ends at the box's corner"},
        {80, 80, 101, 101, true, "ends one inside"},
        {100, 100, 100, 100, true, "zero size at the box's corner"},
        {110, 110, 0, 0, true, "reversed, start inside"},
        {130, 110, 0, 0, false, "reversed, start right of the box"},
        {0, 0, 640, 480, true, "whole screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Enemy& e = PlaceEnemy(0, {100, 100, 20, 20}, 50);
        EXPECT_EQ(DamageEnemiesInArea(c.x1, c.y1, c.x2, c.y2, 7), c.touch ? 1 : 0);
        EXPECT_EQ(e.hitPoints, c.touch ? 43 : 50);

        // ClearEnemyBulletsInArea uses the same corner rule as DamageEnemiesInArea, so each case's
        // bullet is swept exactly when the enemy was touched.
        EnemyBulletPool[3] = MakeShell(ShellKindEnemy, {100, 100, 20, 20});
        ClearEnemyBulletsInArea(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(EnemyBulletPool[3].active, c.touch ? 0 : 1);
    }
}

// Every live enemy the area touches takes the 8 damage, and each plays its own sound in pool
// order. The first plays a hit sound, while the second, at 5 hit points, dies and plays the death
// sound. The far enemy and the dying one are skipped.
TEST_F(HitTests, AnAreaHitsAllTouchingEnemiesEachWithItsSound) {
    EnemyHitSound = Tone();
    EnemyDieSound = Tone();
    Enemy& a = PlaceEnemy(0, {100, 100, 20, 20}, 50);
    Enemy& b = PlaceEnemy(1, {110, 110, 20, 20}, 5);
    Enemy& far = PlaceEnemy(2, {400, 100, 20, 20}, 50);
    Enemy& dying = PlaceEnemy(3, {100, 100, 20, 20}, 50);
    dying.dying = 1;
    ClearHeadlessLog();
    EXPECT_EQ(DamageEnemiesInArea(90, 90, 200, 200, 8), 1);
    EXPECT_EQ(a.hitPoints, 42);
    EXPECT_EQ(b.dying, 1);
    EXPECT_EQ(far.hitPoints, 50);
    EXPECT_EQ(dying.hitPoints, 50);
    EXPECT_EQ(a.hitFlash + b.hitFlash, 2);
    EXPECT_EQ(Lines("play sound"), (std::vector<std::string>{Played(EnemyHitSound), Played(EnemyDieSound)}));
}

// The sweep removes only enemy bullets that were not made by a skill, and it runs even while
// Paused is set.
TEST_F(HitTests, SweepLeavesHeroineShotsAndSkillShellsAlone) {
    EnemyBulletPool[0] = MakeShell(ShellKindEnemy, {100, 100, 8, 8});
    EnemyBulletPool[1] = MakeShell(ShellKindHeroine, {100, 100, 8, 8});
    EnemyBulletPool[2] = MakeShell(ShellKindEnemy, {100, 100, 8, 8});
    EnemyBulletPool[2].skillMade = 1;
    EnemyBulletPool[3] = MakeShell(ShellKindEnemy, {100, 100, 8, 8});
    Paused = 1;   // not looked at
    ClearEnemyBulletsInArea(90, 90, 200, 200);
    EXPECT_EQ(EnemyBulletPool[0].active, 0);
    EXPECT_EQ(EnemyBulletPool[1].active, 1);
    EXPECT_EQ(EnemyBulletPool[2].active, 1);
    EXPECT_EQ(EnemyBulletPool[3].active, 0);
}

// Every qualifying shot that overlaps the bullet is spent, not just the first. Overlap here uses
// [start, end) spans, so shot 0 counts with an equal top edge and shot 2 with its corner at 209.
// The skill-made shot and the enemy-kind shot are left alone.
TEST_F(HitTests, EveryOverlappingShotIsSpentOnACancellableBullet) {
    Shell bullet = MakeShell(ShellKindEnemy, {200, 200, 10, 10});
    bullet.cancellable = 1;
    ShotPool[0] = MakeShell(ShellKindHeroine, {195, 200, 10, 4});
    ShotPool[2] = MakeShell(ShellKindHeroine, {209, 209, 10, 4});
    ShotPool[5] = MakeShell(ShellKindHeroine, {200, 200, 10, 4});
    ShotPool[6] = MakeShell(ShellKindHeroine, {210, 200, 10, 4});   // at the bullet's right edge
    ShotPool[7] = MakeShell(ShellKindHeroine, {200, 200, 10, 4});
    ShotPool[7].skillMade = 1;
    ShotPool[8] = MakeShell(ShellKindEnemy, {200, 200, 10, 4});
    Paused = 1;   // not looked at
    CancelBulletByShots(bullet);
    EXPECT_EQ(bullet.active, 0);
    EXPECT_EQ(ShotPool[0].active, 0);
    EXPECT_EQ(ShotPool[2].active, 0);
    EXPECT_EQ(ShotPool[5].active, 0);
    EXPECT_EQ(ShotPool[6].active, 1);
    EXPECT_EQ(ShotPool[7].active, 1);
    EXPECT_EQ(ShotPool[8].active, 1);
}

// Starts the heroine at 50 of 100 hit points with 50 lost and the gauge at 20. This leaves room to
// see a heal and a gauge gain, and the constructor clears the log so only pickup sounds remain.
class PickupContact : public HitTests {
protected:
    PickupContact() {
        PowerUpItemSound = Tone();
        HealItemSound = Tone();
        GaugeItemSound = Tone();
        Heroine.stats.hitPoints = 50;
        HpLost = 50;
        SpGauge = 20;
        ClearHeadlessLog();
    }

    // A pickup worth 50 points with no effect flags set. Its hit box, as the cases show, is 16
    // wide and 24 high, starting at x and at y + hitOffsetY.
    static PickupObject Pickup(int x, int y, int hitOffsetY) {
        PickupObject p{};
        p.active = 1;
        p.x = x;
        p.y = y;
        p.hitOffsetY = hitOffsetY;
        p.scoreValue = 50;
        return p;
    }
};

// The pickup box counts only on open-span overlap. For example, x 40 with width 16 spans (40, 56),
// which contains her start at 50, while x 34 ends exactly at 50 and misses.
TEST_F(PickupContact, StrictBoxBelowItsOffset) {
    const struct {
        int x, y, offset;
        bool taken;
    } cases[] = {
        {40, 160, 4, true},
        {50, 160, 4, false},    // same left edge
        {34, 160, 4, false},    // ends at her left edge
        {35, 160, 4, true},
        {60, 141, 0, false},    // 24 high: ends at her top
        {60, 141, 1, true},     // the offset moves the box down into her
        {60, 199, -1, true},
        {60, 199, 0, false},    // starts at her bottom
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " +" << c.offset);
        PickupObject p = Pickup(c.x, c.y, c.offset);
        CheckPickupContact(p);
        EXPECT_EQ(p.active, c.taken ? 0 : 1);
    }
}

// None of the hit gates apply to pickups. The pickup is still taken, scores 50 and heals 20.
TEST_F(PickupContact, IgnoresEverySwitch) {
    NoHits = 1;
    Paused = 1;
    Heroine.stats.invincibleFrames = 30;
    EvasionShown = 1;
    ShotsIgnored = 1;
    PickupObject p = Pickup(60, 170, 0);
    p.givesHeal = 1;
    CheckPickupContact(p);
    EXPECT_EQ(p.active, 0);
    EXPECT_EQ(Heroine.stats.score, 50);
    EXPECT_EQ(Heroine.stats.hitPoints, 70);
}

// Each set flag acts and is then cleared, and the sounds play in the order power-up, heal, gauge.
// A heal adds 20 hit points and a gauge pickup adds 18 each time, so 20 becomes 38 and then 56.
TEST_F(PickupContact, EveryFlagActsInOrder) {
    PickupObject p = Pickup(60, 170, 0);
    p.givesPowerUp = 1;
    p.givesHeal = 1;
    p.givesGauge = 1;
    CheckPickupContact(p);
    EXPECT_EQ(Heroine.stats.score, 50);
    EXPECT_EQ(Heroine.ShotPower, 1);
    EXPECT_EQ(Heroine.stats.hitPoints, 70);
    EXPECT_EQ(SpGauge, 38);
    EXPECT_EQ(p.givesPowerUp + p.givesHeal + p.givesGauge, 0);
    EXPECT_EQ(Lines("play sound"), (std::vector<std::string>{Played(PowerUpItemSound), Played(HealItemSound),
                                                             Played(GaugeItemSound)}));

    // Only the gauge: one sound, no heal.
    ClearHeadlessLog();
    PickupObject g = Pickup(60, 170, 0);
    g.givesGauge = 1;
    CheckPickupContact(g);
    EXPECT_EQ(Heroine.stats.hitPoints, 70);
    EXPECT_EQ(SpGauge, 56);
    EXPECT_EQ(Lines("play sound"), std::vector<std::string>{Played(GaugeItemSound)});
}

}  // namespace
