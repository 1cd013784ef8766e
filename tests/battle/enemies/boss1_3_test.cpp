// Bosses of stages 1-3: set-ups, thresholds, the orb, the tall form, the
// minions and the barrage, and the end of each fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "battle/battle_setup.h"
#include "battle/enemies/bosses.h"
#include "battle/enemies/enemy_waves.h"
#include "battle/fairies/fairy.h"
#include "battle/hit_tests.h"
#include "battle/pickups.h"
#include "battle/stages/stage_loaders.h"
#include "battle/status_display.h"
#include "menus/select.h"
#include "enemy_kit.h"

namespace {

// Value-initialises every boss record, both pools and the flash barrage, then sets the boss hold,
// a hidden bar and fairy 4 without a skill. These are globals that persist across tests, so each
// test starts from the same boss state.
class Bosses : public EnemyKit {
protected:
    Bosses() {
        Boss1State = Boss1StateRecord{};
        HomingOrb = HomingOrbRecord{};
        Boss2State = Boss2StateRecord{};
        Boss3State = Boss3StateRecord{};
        for (Minion& m : MinionPool) m = Minion{};
        FlashBarrage = FlashBarrageRecord{};
        for (PickupObject& p : PickupPool) p = PickupObject{};
        BossHold = 1;
        BossBarShown = 0;
        ShotsIgnored = 0;
        FairyId = 4;
        SkillActive = 0;
    }

    // Spawns one enemy of `type` at 0,0 through `SpawnWave` and returns record 0, where the tests
    // expect that wave to land.
    static Enemy& Spawn(int type) {
        SpawnWave(type, 1, 0, 0, 0);
        return EnemyPool[0];
    }

    // `rfind` at position 0 counts only lines that start with `prefix`.
    static int CountPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
        int n = 0;
        for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    // Clearing every bullet between steps makes `LiveBullets` count only what the next step fires.
    static void ClearBullets() {
        for (Shell& s : EnemyBulletPool) s = Shell{};
    }

    // Sets the fairy, skill slot, selected slot and active flag that the orb test's protection row
    // needs.
    static void RunLarimaeProtection() {
        FairyId = 8;
        SkillSlots[0] = 4;
        SelectedSkillSlot = 1;
        SkillActive = 1;
    }
};

// Record 0 is first dirtied with a dying flag, a kind id and a parameter, and `BossDamageTotal` is
// set to 77, to show that a set-up overwrites all of them. The bar scale is hit points over 144,
// so 2900 gives about 20.14. The single traced bound of 240 shows one random draw, and the
// animation set is 350 plus the type minus 10, so type 12 uses 352.
TEST_F(Bosses, SetUpsFillTheRecordByDifficultyAndShowTheBar) {
    const struct {
        int type, difficulty;
        int x, y, hp, score, contact, fire, hitSize, offX, offY;
    } cases[] = {
        {10, 0, 550, 170, 2900, 100, 20, 10, 34, 11, 11},
        {10, 2, 550, 170, 3700, 900, 25, 10, 34, 11, 11},
        {11, 1, 420, -100, 3400, 800, 20, 40, 26, 1, 7},
        {11, 2, 420, -100, 3900, 1100, 25, 40, 26, 1, 7},
        {12, 0, 550, 170, 3300, 300, 20, 10, 34, 11, 11},
        {12, 1, 550, 170, 3600, 800, 20, 10, 34, 11, 11},
        // A difficulty out of range takes the nearest row.
        {12, 7, 550, 170, 4100, 1000, 25, 10, 34, 11, 11},
    };
    for (const auto& c : cases) {
        for (Enemy& e : EnemyPool) e = Enemy{};
        EnemyPool[0].kindId = 364, EnemyPool[0].params[2] = 3, EnemyPool[0].dying = 1;
        Difficulty = c.difficulty;
        BossDamageTotal = 77;
        BossBarShown = 0;
        TracedBounds.clear();
        const Enemy& e = Spawn(c.type);
        EXPECT_EQ(e.active, 1);
        EXPECT_EQ(e.type, c.type);
        EXPECT_EQ(e.kindId, 0);
        EXPECT_EQ(e.x, c.x);
        EXPECT_EQ(e.y, c.y);
        EXPECT_EQ(e.maxHitPoints, c.hp);
        EXPECT_EQ(e.hitPoints, c.hp);
        EXPECT_EQ(e.scoreValue, c.score);
        EXPECT_EQ(e.contactDamage, c.contact);
        EXPECT_EQ(e.fireInterval, c.fire);
        EXPECT_EQ(e.fireCountdown, c.fire);
        EXPECT_EQ(e.hitWidth, c.hitSize);
        EXPECT_EQ(e.hitOffsetX, c.offX);
        EXPECT_EQ(e.hitOffsetY, c.offY);
        EXPECT_EQ(e.dying, 0);
        EXPECT_EQ(e.params[2], 0);
        EXPECT_EQ(BossBarShown, 1);
        EXPECT_DOUBLE_EQ(BossBarScale, c.hp / 144.0);
        EXPECT_EQ(BossDamageTotal, 0);
        EXPECT_EQ(TracedBounds, std::vector<int>{240}) << c.type;
        EXPECT_EQ(AnimationSlots.slotSet[e.animSlot], 350 + c.type - 10);
    }
}

// ---- boss 1 ----

TEST_F(Bosses, BossOneSwitchesToItsSpreadBelowHalfItsHitPoints) {
    const struct {
        int hitPointsBelowHalf;
        int bullets;
    } cases[] = {{0, 1}, {1, 3}};
    // Hit points of exactly half fire one bullet, and one point less fires three, so the spread
    // starts strictly below half.
    for (const auto& c : cases) {
        for (Enemy& e : EnemyPool) e = Enemy{};
        ClearBullets();
        Enemy& boss = Spawn(10);
        boss.hitPoints = boss.maxHitPoints / 2 - c.hitPointsBelowHalf;
        boss.fireCountdown = 0;
        Boss1State.orbTimer = 50;
        UpdateEnemies();
        EXPECT_EQ(LiveBullets(), c.bullets) << c.hitPointsBelowHalf;
    }
}

// The first step draws two random values with bounds 320 and 380, moves to phase 1 and sets the
// rest and pickup timers, and the boss also moves in that same step.
TEST_F(Bosses, BossOneFirstStepDrawsItsTargetsThenGoesOn) {
    Spawn(10);
    TracedBounds.clear();
    UpdateEnemies();
    ASSERT_GE(TracedBounds.size(), 2u);
    EXPECT_EQ(TracedBounds[0], 320);
    EXPECT_EQ(TracedBounds[1], 380);
    EXPECT_EQ(EnemyPool[0].phase, 1);
    EXPECT_EQ(Boss1State.restTimer, 299);
    EXPECT_EQ(Boss1State.pickupTimer, 999);
    EXPECT_NE(EnemyPool[0].x, 550);   // it wanders in that same step
}

TEST_F(Bosses, OrbThatMissesLivesSixHundredAndTwoFrames) {
    Heroine.stats.invincibleFrames = 100000;   // it chases her down, but no hit lands
    int flying = 0;
    while (!UpdateHomingOrb(100, 100) && flying < 1000) ++flying;
    EXPECT_EQ(flying, 602);
    EXPECT_EQ(HomingOrb.state, 0);
}

// The heroine is parked 10 pixels from the orb in each row. The first call never ends the orb;
// only a hit that lowers her hit points makes the second call return true. Invincibility or the
// protection skill let the orb fly on.
TEST_F(Bosses, OrbThatLandsIsGoneNextFrameButOnlyALandedHitEndsIt) {
    const struct {
        const char* what;
        bool protection;
        int invincible;
        bool endsAtOnce;
    } cases[] = {
        {"a landed hit", false, 0, true},
        {"invincible heroine", false, 5, false},
        {"larimae's protection", true, 0, false},
    };
    for (const auto& c : cases) {
        HomingOrb = HomingOrbRecord{};
        FairyId = 4;
        SkillActive = 0;
        if (c.protection) RunLarimaeProtection();
        Heroine.stats.hitPoints = 100;
        Heroine.stats.invincibleFrames = c.invincible;
        ParkHeroine(310, 310);
        EXPECT_FALSE(UpdateHomingOrb(300, 300)) << c.what;
        EXPECT_EQ(Heroine.stats.hitPoints < 100, c.endsAtOnce) << c.what;
        EXPECT_EQ(UpdateHomingOrb(300, 300), c.endsAtOnce) << c.what;
    }
}

// While raising, the orb is drawn at x+5 and y-55 of the boss. The next step launches it, with an
// orb timer between 5 and 35 and the homing orb in state 1.
TEST_F(Bosses, BossOneRaisesAnOrbAndLaunchesItFromAboveItself) {
    Enemy& boss = Spawn(10);
    UpdateEnemies();
    boss.hitPoints = 100;
    Boss1State.raisingOrb = 1;
    Boss1State.orbTimer = 0;
    Boss1State.resting = 1;
    Boss1State.restTimer = 1000;
    const int x = boss.x, y = boss.y;
    std::vector<std::string> log = Phase();
    EXPECT_TRUE(Has(log, DrawAt(OrbBulletPicture, x + 5, y - 55)));   // still raising
    EXPECT_EQ(Boss1State.orbActive, 0);
    Phase();
    EXPECT_EQ(Boss1State.raisingOrb, 0);
    EXPECT_EQ(Boss1State.orbActive, 1);
    EXPECT_GE(Boss1State.orbTimer, 5);
    EXPECT_LE(Boss1State.orbTimer, 35);
    EXPECT_EQ(HomingOrb.state, 1);
}

// ---- boss 2 ----

TEST_F(Bosses, BossTwoHangsWithItsBodyAtTheBottomOfItsForm) {
    // After the first step the boss is in phase 1, with the hit box at 421,257 and 26 wide.
    Enemy& boss = Spawn(11);
    UpdateEnemies();
    EXPECT_EQ(boss.phase, 1);
    EXPECT_EQ(boss.hitX, 421);
    EXPECT_EQ(boss.hitY, 257);
    EXPECT_EQ(boss.hitWidth, 26);
}

// Hit points start one above the two-thirds mark; with 3900 maximum that is 2601 against 2600.
// Over 4000 steps the phase must stay below 5, `ShotsIgnored` must be set at some point, and at
// least one step must go from phase 4 back to 1.
TEST_F(Bosses, BossTwoDropsOnlyAfterLosingAThirdAndFromWhereItWentAway) {
    Enemy& boss = Spawn(11);
    boss.hitPoints = boss.maxHitPoints - boss.maxHitPoints / 3 + 1;
    bool sawShotsIgnored = false;
    int returns = 0;
    int lastPhase = 0;
    for (int f = 0; f < 4000; ++f) {
        UpdateEnemies();
        ClearBullets();
        EXPECT_LT(boss.phase, 5) << f;
        sawShotsIgnored |= ShotsIgnored != 0;
        if (lastPhase == 4 && boss.phase == 1) ++returns;
        lastPhase = boss.phase;
    }
    EXPECT_TRUE(sawShotsIgnored);
    EXPECT_GE(returns, 1);

    // Lose the third while away: the drop starts from the away position.
    while (boss.phase != 3) {
        UpdateEnemies();
        ClearBullets();
    }
    const int awayX = boss.x;
    boss.hitPoints -= 1;
    Boss2State.awayTimer = 50;
    UpdateEnemies();
    // Reaching the threshold while away starts the drop, phase 5, from above the screen at the
    // same x.
    EXPECT_EQ(boss.phase, 5);
    EXPECT_LT(boss.y, -400);
    EXPECT_EQ(boss.x, awayX);
    int frames = 0;
    while (boss.phase == 5 && frames < 1000) {
        UpdateEnemies();
        ++frames;
    }
    EXPECT_EQ(boss.phase, 6);
    EXPECT_EQ(boss.y, 220);
    EXPECT_EQ(ShotsIgnored, 1);   // still set through the shaking
    // The shaking ends within 90 steps; that clears `ShotsIgnored` and restores the hit box
    // offset.
    for (int f = 0; f < 90 && boss.phase == 6; ++f) UpdateEnemies();
    EXPECT_EQ(boss.phase, 7);
    EXPECT_EQ(ShotsIgnored, 0);
    EXPECT_EQ(boss.hitOffsetY, 7);
}

// From 200,200 with offsets 1 and 7 and heading 0, the bullet starts at 201,207. It has velocity
// `int(cos 0.4 * 7)` = 6 and `int(sin 0.4 * 7)` = 2, is moved once in the same step, and is marked
// not cancellable.
TEST_F(Bosses, BossTwoSpiralBulletFliesFromTheHitBoxAndCannotBeCancelled) {
    Enemy& boss = Spawn(11);
    UpdateEnemies();
    boss.phase = 7;
    boss.hitOffsetY = 7;
    boss.x = 200, boss.y = 200;
    Boss2State.holdTimer = 50;
    Boss2State.riseTimer = 0;
    Boss2State.spiralHeading = 0.0;
    ClearBullets();
    UpdateEnemies();
    ASSERT_EQ(LiveBullets(), 1);
    const Shell& b = EnemyBulletPool[0];
    EXPECT_EQ(b.kind, ShellKindEnemy);
    EXPECT_EQ(b.cancellable, 0);
    EXPECT_EQ(b.damage, 15);
    EXPECT_EQ(b.dx, static_cast<int>(std::cos(0.4) * 7));
    EXPECT_EQ(b.dy, static_cast<int>(std::sin(0.4) * 7));
    EXPECT_EQ(b.x, 201 + b.dx);   // moved once by the same phase
    EXPECT_EQ(b.y, 207 + b.dy);
    EXPECT_EQ(Boss2State.riseTimer, 5);
}

// The first `ActEnemy` after death keeps the hold and the bar; the second clears both. Bosses 10
// and 12 still move in the step that notices the death. The bar is set again at the end so the
// next row starts shown.
TEST_F(Bosses, ADeathInAnyPhaseEndsTheFightOnTheNextStep) {
    const struct {
        int type, phase;
    } cases[] = {{10, 1}, {11, 1}, {11, 2}, {11, 3}, {11, 5}, {11, 7}, {12, 1}};
    for (const auto& c : cases) {
        for (Enemy& e : EnemyPool) e = Enemy{};
        Enemy& boss = Spawn(c.type);
        UpdateEnemies();
        boss.phase = c.phase;
        Boss2State.awayTimer = Boss2State.holdTimer = Boss2State.riseTimer = 100;
        BossHold = 1;
        boss.dying = 1;
        const int x = boss.x;
        ActEnemy(boss);   // notices the death
        EXPECT_EQ(BossHold, 1) << c.type << "/" << c.phase;
        if (c.type != 11) {
            EXPECT_NE(boss.x, x) << c.type << ": still wanders";
        }
        EXPECT_EQ(BossBarShown, 1);
        ActEnemy(boss);
        EXPECT_EQ(BossHold, 0) << c.type << "/" << c.phase;
        EXPECT_EQ(BossBarShown, 0);
        BossBarShown = 1;
    }
}

// With the hold timer at 1, the shaking ends in the same step as the death. The boss goes straight
// to phase 8 and then ends, with no random draw of bound 500 and y still 220.
TEST_F(Bosses, BossTwoKilledAsItsShakingEndsGoesStraightToItsEnd) {
    Enemy& boss = Spawn(11);
    UpdateEnemies();
    boss.phase = 6;
    boss.x = 300, boss.y = 220;
    Boss2State.holdTimer = 1;   // the shaking ends in this step
    boss.dying = 1;
    TracedBounds.clear();
    ActEnemy(boss);
    EXPECT_EQ(boss.phase, 8);
    ActEnemy(boss);
    EXPECT_EQ(BossHold, 0);
    // No teleporting step ran in between.
    EXPECT_EQ(std::count(TracedBounds.begin(), TracedBounds.end(), 500), 0);
    EXPECT_EQ(boss.y, 220);
}

// ---- boss 3 ----

TEST_F(Bosses, MinionSpawnDrawsItsTargetsAndLife) {
    // `DrawsFrom` predicts the values the three bounded draws will return. Life is the third value
    // times 60 plus 900, so a draw of 5 gives 1200.
    const std::vector<int> v = DrawsFrom(11, {640, 480, 10});
    TracedBounds.clear();
    Minion m{};
    SpawnMinion(m, 30, 40);
    EXPECT_EQ(TracedBounds, (std::vector<int>{640, 480, 10}));
    EXPECT_EQ(m.active, 1);
    EXPECT_EQ(m.targetX, v[0]);
    EXPECT_EQ(m.targetY, v[1]);
    EXPECT_EQ(m.life, v[2] * 60 + 900);
    EXPECT_EQ(m.retargetTimer, 120);
}

// A hit that lands ends the minion at once. A minion whose life is below zero ends too, but is
// drawn exactly once more in that call.
TEST_F(Bosses, MinionEndsOnALandedHitOrWhenItsLifeRunsOut) {
    ParkHeroine(310, 310);
    Minion m{};
    m.active = 1, m.x = 300, m.y = 300, m.life = 50, m.retargetTimer = 50, m.heading = 1.570796;
    UpdateMinion(m);
    EXPECT_EQ(m.active, 0);
    EXPECT_LT(Heroine.stats.hitPoints, 100);

    ParkHeroine(-500, -500);
    m.active = 1, m.x = 300, m.y = 300, m.life = -1;
    ClearHeadlessLog();
    UpdateMinion(m);
    EXPECT_EQ(m.active, 0);
    EXPECT_EQ(CountPrefix(HeadlessLog(), "draw " + std::to_string(MinionPicture) + " "), 1);   // shown once more
}

// With every record active, the raise makes no minion and each life only steps from 1000 to 999.
// Freeing record 3 lets the next raise fill it, with life one step below the spawn range.
TEST_F(Bosses, BossThreeRaiseWithAFullPoolMakesNoMinion) {
    Enemy& boss = Spawn(12);
    UpdateEnemies();
    boss.hitPoints = boss.maxHitPoints / 2;
    for (Minion& m : MinionPool) m.active = 1, m.life = 1000, m.retargetTimer = 1000, m.x = m.y = 100;
    Boss3State.raisingMinion = 1;
    Boss3State.minionTimer = -1;
    Phase();
    EXPECT_EQ(Boss3State.raisingMinion, 0);
    for (const Minion& m : MinionPool) EXPECT_EQ(m.life, 999);   // all stepped, none replaced
    MinionPool[3].active = 0;
    Boss3State.raisingMinion = 1;
    Boss3State.minionTimer = -1;
    Phase();
    EXPECT_EQ(MinionPool[3].active, 1);   // the first free record
    EXPECT_GE(MinionPool[3].life, 899);
    EXPECT_LE(MinionPool[3].life, 1499);
}

// Hit points sit exactly at the barrage threshold, a quarter of maximum plus 500, and the minion
// and aim timers are pushed far away. The flash is the hit box stretched 40 pixels on every side,
// from x-40 to x+74. Over 350 steps the boss must not move, with 21 flashes, 82 volleys, and the
// barrage timer reloaded to 420 plus a multiple of 60, up to 720.
TEST_F(Bosses, BossThreeBarrageFlashesThenFiresEightyTwoVolleysStandingStill) {
    Enemy& boss = Spawn(12);
    UpdateEnemies();
    boss.hitPoints = boss.maxHitPoints / 4 + 500;
    Boss3State.barrageTimer = 0;
    Boss3State.minionTimer = 100000;
    Boss3State.aimTimer = 100000;
    FlashBarrage.stage = 0;

    UpdateEnemies();   // the timer reaches -1: no barrage yet
    EXPECT_EQ(Boss3State.barrageOn, 0);
    // It still wanders in the step that starts the barrage, then holds still.
    std::vector<std::string> log = Phase();
    const int x = boss.x, y = boss.y;
    EXPECT_EQ(Boss3State.barrageOn, 1);
    EXPECT_TRUE(Has(log, StretchOf(FlashPicture, x - 40, y - 40, x + 34 + 40, y + 34 + 40)));
    EXPECT_TRUE(Has(log, "blend 1 243"));
    int flashes = 1;
    int frames = 1;
    while (FlashBarrage.stage != 3 && frames < 2000) {
        ClearBullets();
        log = Phase();
        flashes += CountPrefix(log, "stretch " + std::to_string(FlashPicture) + " ");
        ++frames;
        EXPECT_EQ(boss.x, x);
        EXPECT_EQ(boss.y, y);
    }
    EXPECT_EQ(flashes, 21);
    EXPECT_EQ(FlashBarrage.volleyCount, 82);
    EXPECT_EQ((Boss3State.barrageTimer - 420) % 60, 0);
    EXPECT_GE(Boss3State.barrageTimer, 420);
    EXPECT_LE(Boss3State.barrageTimer, 720);
    // 21 flash frames, one to turn to volleys, then one volley every 4th frame.
    EXPECT_EQ(frames, 22 + 82 * 4);
    // One step after the last volley, both the barrage flag and the hold-still flag are cleared.
    UpdateEnemies();
    EXPECT_EQ(Boss3State.barrageOn, 0);
    EXPECT_EQ(Boss3State.holdStill, 0);
}

TEST_F(Bosses, BossThreeBarrageTimerWaitsAboveItsThresholdAndWhileRaising) {
    Enemy& boss = Spawn(12);
    UpdateEnemies();
    const struct {
        const char* what;
        int hitPointsOverThreshold;
        uint8_t raising;
        bool counts;
    } cases[] = {
        {"one point above", 1, 0, false},
        {"at the threshold", 0, 0, true},
        {"raising a minion", 0, 1, false},
    };
    // The timer counts down only at or below the threshold and only while no minion is being
    // raised.
    for (const auto& c : cases) {
        boss.hitPoints = boss.maxHitPoints / 4 + 500 + c.hitPointsOverThreshold;
        Boss3State.barrageTimer = 300;
        Boss3State.raisingMinion = c.raising;
        Boss3State.minionTimer = 100;
        UpdateEnemies();
        EXPECT_EQ(Boss3State.barrageTimer == 299, c.counts) << c.what;
    }
}

// Timer 0 only steps to -1 and drops nothing. At -1 the next call draws bounds 800, 1 and 380,
// reloads the timer to the first value plus 2000, and drops at x 640 a heal when the second value
// is 1 or gauge when it is 0.
TEST_F(Bosses, PickupTimerDropsAHealOrGaugeAtTheRightEdge) {
    int32_t timer = 0;
    RunBossPickupTimer(timer, 2000);
    EXPECT_EQ(timer, -1);
    EXPECT_EQ(PickupPool[0].active, 0);
    const std::vector<int> v = DrawsFrom(5, {800, 1, 380});
    TracedBounds.clear();
    RunBossPickupTimer(timer, 2000);
    EXPECT_EQ(TracedBounds, (std::vector<int>{800, 1, 380}));
    EXPECT_EQ(timer, v[0] + 2000);
    ASSERT_EQ(PickupPool[0].active, 1);
    EXPECT_EQ(PickupPool[0].x, 640);
    EXPECT_EQ(PickupPool[0].givesHeal != 0, v[1] == 1);
    EXPECT_EQ(PickupPool[0].givesGauge != 0, v[1] == 0);
}

// What a fight shows step by step: where the boss stands, the bullets it
// fires and the flashes it draws.
struct FightTrace {
    // Boss position and live bullet count after each step, plus the total number of flash draws
    // over the fight.
    std::vector<int> xs, ys, bullets;
    int flashes = 0;
};

class BossRematch : public Bosses {
protected:
    // Resets every boss record except `Boss2State`, which is left as it is.
    static void ResetBosses() {
        Boss1State = Boss1StateRecord{};
        HomingOrb = HomingOrbRecord{};
        Boss3State = Boss3StateRecord{};
        FlashBarrage = FlashBarrageRecord{};
        for (Minion& m : MinionPool) m = Minion{};
    }

    // Seeds 99 and resets the enemy slot counter, so two fights from the same start draw the same
    // random sequence. Bullets are cleared after each step, so each count covers one step.
    FightTrace Fight(int type, int hitPointsLost, int steps) {
        for (Enemy& e : EnemyPool) e = Enemy{};
        ClearBullets();
        EnemySlotCounter = 350;
        SeedRandomNumbers(99);
        Enemy& boss = Spawn(type);
        boss.hitPoints = boss.maxHitPoints - hitPointsLost;
        FightTrace t;
        for (int i = 0; i < steps; ++i) {
            const std::vector<std::string> log = Phase();
            t.flashes += CountPrefix(log, "stretch " + std::to_string(FlashPicture) + " ");
            t.xs.push_back(boss.x);
            t.ys.push_back(boss.y);
            t.bullets.push_back(LiveBullets());
            ClearBullets();
        }
        return t;
    }

    // A fight won while `leftover` held: the boss dies and its squeeze frees it.
    void WinFightWith(int type, const std::function<void()>& leftover) {
        for (Enemy& e : EnemyPool) e = Enemy{};
        Enemy& boss = Spawn(type);
        UpdateEnemies();
        leftover();
        boss.dying = 1;
        for (int i = 0; i < 20 && boss.active != 0; ++i) UpdateEnemies();
        leftover();   // what the fight left at its last step
    }
};

// A fight after one that ended mid-rest, mid-raise or mid-barrage must match a first fight step by
// step: positions, bullets and flashes.
TEST_F(BossRematch, ASecondFightWandersAndFiresLikeAFirstWhateverTheFirstLeft) {
    const struct {
        const char* what;
        int type, hitPointsLost, steps;
        std::function<void()> leftover;
    } cases[] = {
        {"mid-rest", 10, 0, 400, [] { Boss1State.resting = 1; Boss1State.restTimer = 250; }},
        {"mid-orb-raise at full hit points", 10, 0, 400, [] { Boss1State.raisingOrb = 1; Boss1State.orbTimer = 150; }},
        {"mid-orb-raise below half", 10, 2000, 400, [] { Boss1State.raisingOrb = 1; Boss1State.orbTimer = 150; }},
        {"mid-minion-raise", 12, 1800, 400, [] { Boss3State.raisingMinion = 1; Boss3State.minionTimer = 60; }},
        {"mid-barrage", 12, 2200, 960,
         [] {
             Boss3State.barrageOn = Boss3State.holdStill = 1;
             Boss3State.barrageTimer = -40;
             FlashBarrage.stage = 2;
             FlashBarrage.volleyCount = 40;
             FlashBarrage.volleyCountdown = 2;
         }},
    };
    for (const auto& c : cases) {
        ResetBosses();
        // Each pair of fights starts from `ResetBosses`, so the only difference between them is
        // what `WinFightWith` left behind.
        const FightTrace first = Fight(c.type, c.hitPointsLost, c.steps);
        ResetBosses();
        WinFightWith(c.type, c.leftover);
        const FightTrace second = Fight(c.type, c.hitPointsLost, c.steps);
        EXPECT_EQ(second.xs, first.xs) << c.what;
        EXPECT_EQ(second.ys, first.ys) << c.what;
        EXPECT_EQ(second.bullets, first.bullets) << c.what;
        EXPECT_EQ(second.flashes, first.flashes) << c.what;
    }
}

// A fight won mid-volley leaves a barrage at stage 2. `Fight` with 0 steps only spawns the boss at
// the barrage hit points, so stepping on must show a full barrage of 21 flashes and 82 volleys.
TEST_F(BossRematch, TheFirstBarrageOfARematchFlashesAndFiresInFull) {
    ResetBosses();
    WinFightWith(12, [] {
        Boss3State.barrageOn = Boss3State.holdStill = 1;
        FlashBarrage.stage = 2;
        FlashBarrage.volleyCount = 40;
    });
    Fight(12, 2200, 0);
    int flashes = 0, steps = 0;
    while (FlashBarrage.stage != 3 && steps < 3000) {
        flashes += CountPrefix(Phase(), "stretch " + std::to_string(FlashPicture) + " ");
        ClearBullets();
        ++steps;
    }
    EXPECT_EQ(flashes, 21);
    EXPECT_EQ(FlashBarrage.volleyCount, 82);
}

}  // namespace
