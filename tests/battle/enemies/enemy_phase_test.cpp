/*
 * Exercises the enemy phase on top of the enemy kit. It covers waves placing enemies into the
 * pool, bosses taking a record, firing countdowns and patterns, the death squeeze and its score,
 * hit flashes, pausing, boss drawing and enemy bullets leaving the screen. Most tests build
 * enemies with SpawnWave or Standing, run one UpdateEnemies through Phase, and then read the pool
 * records and the headless draw log. The fixture gives flashes, bullets and enemy frames distinct
 * picture numbers, so a prefix count finds each kind of draw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_setup.h"
#include "battle/enemies/bosses.h"
#include "battle/enemies/enemy_kit.h"
#include "battle/enemies/enemy_waves.h"
#include "battle/pickups.h"
#include "battle/stages/stage_loaders.h"
#include "battle/status_display.h"

namespace {

class EnemyPhase : public EnemyKit {
protected:
    EnemyPhase() {
        // Flash pieces use pictures 601 to 605, so a logged number minus 601 gives the piece index
        // read in the flash test.
        for (int k = 0; k < 5; ++k) HitFlashPictures[k] = 601 + k;
        // Distinct bullet pictures 501 to 504 let the pattern test tell which bullet type each
        // kind fires.
        PelletBulletPicture = 501, SmallBulletPicture = 502, PointedBulletPicture = 503, BossBulletPicture = 504;
        for (PickupObject& p : PickupPool) p = PickupObject{};
        Heroine.stats.score = 0;
        Heroine.stats.invincibleFrames = 0;
        Heroine.stats.evasion = -1;   // no dodges
    }

    // A small enemy of `kind` standing still at (x, y) (a pattern no family
    // knows), set up by its wave so it has a slot and its kind's numbers.
    static Enemy& Standing(int kind, int x, int y) {
        // Wave type 2 with one member and pattern 99 places the enemy in the first free record,
        // which is then read through EnemyCursor.
        SpawnWave(2, 1, kind, 0, 99);
        Enemy& e = EnemyPool[EnemyCursor];
        e.x = x, e.y = y;
        // Moves the hit box by the kind's offsets to match the new position; otherwise contact
        // checks would still use the spawn place.
        e.hitX = x + e.hitOffsetX, e.hitY = y + e.hitOffsetY;
        // Not firing unless a test turns it back on, so stray volleys cannot change bullet counts.
        e.canFire = 0;
        // Frames 700 to 709 make this enemy's animation draws countable as lines starting with
        // "draw 70".
        for (int k = 0; k < 10; ++k) e.pictures[k] = 700 + k;
        return e;
    }

    // A fresh 10 x 10 enemy shell with 20 damage in a chosen slot; picture 550 + slot lets each
    // bullet's draw be told apart in the log.
    static Shell& Bullet(int slot, int x, int y, int dx, int dy) {
        Shell& b = EnemyBulletPool[slot];
        b = Shell{};
        b.active = 1, b.kind = ShellKindEnemy;
        b.x = x, b.y = y, b.dx = dx, b.dy = dy;
        b.width = b.height = 10;
        b.picture = 550 + slot;
        b.damage = 20;
        return b;
    }

    static int CountLines(const std::vector<std::string>& lines, const std::string& prefix) {
        int n = 0;
        // rfind(prefix, 0) == 0 is a starts-with test.
        for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

// ---- waves ------------------------------------------------------------------

TEST_F(EnemyPhase, WaveTakesTheFirstFreeRecordsAndNumbersItsMembers) {
    // Records 0, 2 and 5 are taken, so the four members land in records 1, 3, 4 and 6, each 60 px
    // further right starting from 640.
    for (int used : {0, 2, 5}) EnemyPool[used].active = 1;
    SpawnWave(0, 4, 360, 100, 0);
    const int placed[] = {1, 3, 4, 6};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(EnemyPool[placed[i]].kindId, 360);
        EXPECT_EQ(EnemyPool[placed[i]].x, 640 + 60 * i);
    }
    EXPECT_EQ(EnemyPool[7].active, 0);
    EXPECT_EQ(EnemyPool[2].kindId, 0);   // the used records are left alone
    EXPECT_EQ(WaveIndex, 0);
}

// 48 taken records leave two free, so only the first two members are placed (at 640 and 700) and
// the rest are dropped. The next wave's first member again sits at 640, so member numbering starts
// from zero.
TEST_F(EnemyPhase, FullPoolCutsTheWaveAndTheNextWaveCountsFromZero) {
    for (int k = 0; k < 48; ++k) EnemyPool[k].active = 1;
    SpawnWave(0, 4, 360, 100, 0);
    EXPECT_EQ(CountActiveEnemies(), 50);
    EXPECT_EQ(EnemyPool[48].x, 640);
    EXPECT_EQ(EnemyPool[49].x, 700);
    EXPECT_EQ(WaveIndex, 0);

    EnemyPool[10].active = 0;
    SpawnWave(0, 3, 360, 100, 0);
    EXPECT_EQ(EnemyPool[10].x, 640);
    EXPECT_EQ(WaveIndex, 0);
}

// One enemy respawned 53 times into record 0, starting from the kit's counter of 350: the first
// takes slot 351 and the 51st takes 401, then the count wraps to 350 and then 351.
TEST_F(EnemyPhase, SlotsRunFrom351To401ThenWrapTo350) {
    std::vector<int> slots;
    for (int n = 0; n < 53; ++n) {
        SpawnWave(2, 1, 361, 0, 0);
        slots.push_back(EnemyPool[0].animSlot);
        EnemyPool[0].active = 0;
    }
    EXPECT_EQ(slots[0], 351);
    EXPECT_EQ(slots[50], 401);
    EXPECT_EQ(slots[51], 350);
    EXPECT_EQ(slots[52], 351);
}

TEST_F(EnemyPhase, UnknownWaveTypePlacesNothing) {
    // Types -1, 3, 9 and 15 place no enemy and draw no random number.
    for (int type : {-1, 3, 9, 15}) SpawnWave(type, 3, 360, 100, 0);
    EXPECT_EQ(CountActiveEnemies(), 0);
    EXPECT_TRUE(TracedBounds.empty());
    EXPECT_EQ(WaveIndex, 0);
}

// For each boss type from 10 to 14, record 1 last held a firing kind-364 enemy. The boss that
// takes it must clear kindId and ignore the leftover firing state and the death drop.
TEST_F(EnemyPhase, BossTakesTheFirstFreeRecordAndNoneOfItsLastOwnersRules) {
    for (int type = 10; type <= 14; ++type) {
        for (Enemy& e : EnemyPool) e = Enemy{};
        EnemyPool[0].active = 1;
        // The record's last owner was a kind-364 enemy that fired.
        Enemy& last = EnemyPool[1];
        last.kindId = 364, last.params[2] = 1, last.canFire = 1, last.fireInterval = 0;
        SpawnWave(type, 1, 364, 3, 2);
        ASSERT_EQ(last.active, 1);
        EXPECT_EQ(last.type, type);
        EXPECT_EQ(last.kindId, 0);
        EXPECT_EQ(CountActiveEnemies(), 2);

        // A boss never fires by the small enemies' countdown (which would
        // take this one below zero after the boss's own step).
        last.canFire = 1, last.fireCountdown = 1;
        ActEnemy(last);
        EXPECT_EQ(LiveBullets(), 0);
        // Nor drops a pick-up when its squeeze ends.
        last.dying = 1;
        // A narrow width lets the squeeze finish within the three draws below.
        last.hitWidth = 6;
        for (int f = 0; f < 3 && last.active; ++f) DrawEnemy(last);
        EXPECT_EQ(last.active, 0);
        EXPECT_EQ(PickupPool[0].active, 0) << type;
    }
}

// ---- the phase --------------------------------------------------------------

TEST_F(EnemyPhase, TimelineWavesActInTheFrameTheyCome) {
    // Clearing TutorialPending lets the stage script run. At frame 400 stage 1 places four enemies
    // and moves them in the same call: each sits 3 px short of the 640 + 60 i a wave places, with
    // hitX 3 to the right of x.
    TutorialPending = 0;
    StageIndex = StageSetIndex = 0;
    StageFrame = 400;   // stage 1 sends its first row of four
    UpdateEnemies();
    ASSERT_EQ(CountActiveEnemies(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(EnemyPool[i].x, 637 + 60 * i);
        EXPECT_EQ(EnemyPool[i].hitX, EnemyPool[i].x + 3);
    }

    // Under the pause menu the frame's events do not fire.
    for (Enemy& e : EnemyPool) e = Enemy{};
    // Paused, the same frame's script spawns nothing.
    Paused = 1;
    UpdateEnemies();
    EXPECT_EQ(CountActiveEnemies(), 0);
}

// The countdown is 150 at spawn, so the first volley comes at frame 150 and the next ones at 301
// and 452. Firing happens on the call after the countdown reaches zero and then reloads the full
// interval, so each gap is interval + 1.
TEST_F(EnemyPhase, FirstVolleyComesIntervalFramesAfterTheSpawnThenEveryIntervalPlusOne) {
    SpawnWave(0, 1, 363, 100, 99);
    Enemy& e = EnemyPool[0];
    e.fireInterval = e.fireCountdown = 150;
    std::vector<int> volleys;
    for (int frame = 0; frame <= 500; ++frame) {   // frame 0 is the spawn frame
        const int before = LiveBullets();
        ActEnemy(e);
        if (LiveBullets() > before) volleys.push_back(frame);
    }
    EXPECT_EQ(volleys, (std::vector<int>{150, 301, 452}));
}

// Each kind fires on the call after its countdown reaches zero. The cases give the bullet count
// and picture for each kind, with kind 366's shells marked cancellable and kind 379's carrying
// param 1000; kinds 372 and 0 give a single pellet, as 363 does.
TEST_F(EnemyPhase, EachKindFiresItsPatternWithItsPicture) {
    const struct {
        int kindId;
        int picture;
        int bullets;
    } cases[] = {
        {366, 502, 1},    // pattern 3, cancellable
        {370, 501, 3},    // pattern 2, the spread
        {376, 501, 12},   // pattern 8, the ring
        {379, 504, 1},    // pattern 10, a timed bullet
        {381, 503, 2},    // pattern 9
        {363, 501, 1},    // pattern 0, aimed
        {372, 501, 1},
        {0, 501, 1},
    };
    for (const auto& c : cases) {
        for (Shell& s : EnemyBulletPool) s = Shell{};
        Enemy e{};
        e.active = 1, e.type = 2, e.phase = 99, e.kindId = c.kindId;
        e.x = 300, e.y = 200, e.contactDamage = 10;
        e.canFire = 1, e.fireInterval = 5, e.fireCountdown = 1;
        ActEnemy(e);   // 1 -> 0: not yet
        EXPECT_EQ(LiveBullets(), 0) << c.kindId;
        ActEnemy(e);
        if (c.kindId != 366) {   // a burst shortens its own countdown
            EXPECT_EQ(e.fireCountdown, 5);
        }
        EXPECT_EQ(LiveBullets(), c.bullets) << c.kindId;
        for (const Shell& s : EnemyBulletPool) {
            if (!s.active) continue;
            EXPECT_EQ(s.picture, c.picture) << c.kindId;
            if (c.kindId == 366) {
                EXPECT_EQ(s.cancellable, 1);
            }
            if (c.kindId == 379) {
                EXPECT_EQ(s.param, 1000);
            }
        }
    }
}

// The bullets come after the enemies: a volley fired in this frame has
// already flown its first step when it is drawn, over the enemies.
TEST_F(EnemyPhase, AVolleyOfThisFrameFliesAndShowsAfterTheEnemies) {
    Enemy& e = Standing(363, 300, 200);
    e.canFire = 1, e.fireInterval = 100, e.fireCountdown = 0;
    ParkHeroine(0, 204);   // aimed at (32, 220): straight left at speed 5
    // The bullet is made at (295, 220) and moved 5 left in the same phase, so the log must show
    // the enemy's frame before the bullet at (290, 220).
    const std::vector<std::string> log = Phase();
    ASSERT_EQ(LiveBullets(), 1);
    EXPECT_EQ(EnemyBulletPool[0].x, 290);   // made at (295, 220)
    EXPECT_EQ(EnemyBulletPool[0].y, 220);
    int enemyAt = -1, bulletAt = -1;
    for (int i = 0; i < static_cast<int>(log.size()); ++i) {
        if (enemyAt < 0 && log[i].rfind("draw 70", 0) == 0) enemyAt = i;
        if (log[i] == DrawAt(501, 290, 220)) bulletAt = i;
    }
    ASSERT_GE(enemyAt, 0);
    ASSERT_GE(bulletAt, 0);
    EXPECT_LT(enemyAt, bulletAt);
}

// Kind 360 is 38 wide and squeezes for seven phases, each drawing one stretch of picture 700 and
// no animation frame. It then frees its record, pays the kind's score of 10 and zeroes its slot's
// squeeze counters.
TEST_F(EnemyPhase, ShotDownEnemySqueezesForSevenFramesThenPays) {
    Enemy& e = Standing(360, 300, 200);
    // j indexes the per-slot squeeze arrays, which start at slot 350.
    const int j = e.animSlot - 350;
    e.dying = 1;
    ParkHeroine(e.hitX, e.hitY);   // no body contact while dying
    std::vector<std::string> stretches;
    for (int f = 1; f <= 7; ++f) {
        ASSERT_EQ(e.active, 1) << f;
        const std::vector<std::string> log = Phase();
        EXPECT_EQ(CountLines(log, "draw 70"), 0);   // no animation while dying
        for (const std::string& l : log)
            if (l.rfind("stretch", 0) == 0) stretches.push_back(l);
    }
    ASSERT_EQ(stretches.size(), 7u);
    EXPECT_EQ(stretches[0], StretchOf(700, 303, 197, 335, 241));
    // Example: frame 1 spans x 303 to 335 and frame 6 spans 318 to 320, narrowing toward x 319
    // while growing taller (197-241 to 182-256).
    EXPECT_EQ(stretches[5], StretchOf(700, 318, 182, 320, 256));
    // The last frame draws it mirrored, 4 px wide.
    EXPECT_EQ(stretches[6], StretchOf(700, 321, 179, 317, 259));
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(Heroine.stats.score, 10);
    EXPECT_EQ(DeathSqueezeX[j], 0);
    EXPECT_EQ(DeathSqueezeY[j], 0);
    EXPECT_EQ(Heroine.stats.hitPoints, 100);
}

TEST_F(EnemyPhase, Kind364DropsItsPickUpWhereItsSqueezeEnds) {
    // Drop 3 makes a gauge pick-up at the enemy's own position; the row's width of 25 means the
    // squeeze ends after four phases.
    SpawnWave(2, 1, 364, 3, 99);
    Enemy& e = EnemyPool[0];
    e.x = 400, e.y = 120, e.dying = 1;
    for (int f = 0; f < 4; ++f) UpdateEnemies();   // 25 wide: 4 frames
    EXPECT_EQ(e.active, 0);
    ASSERT_EQ(PickupPool[0].active, 1);
    EXPECT_EQ(PickupPool[0].x, 400);
    EXPECT_EQ(PickupPool[0].y, 120);
    EXPECT_EQ(PickupPool[0].givesGauge, 1);

    // A drop the pick-ups do not know is lost quietly.
    SpawnWave(2, 1, 364, 9, 99);
    EnemyPool[0].dying = 1;
    for (int f = 0; f < 4; ++f) UpdateEnemies();
    EXPECT_EQ(EnemyPool[0].active, 0);
    EXPECT_EQ(PickupPool[1].active, 0);
}

TEST_F(EnemyPhase, DyingEnemyFreedByItsMovePaysNothingAndLeavesItsSqueeze) {
    SpawnWave(0, 1, 360, 100, 0);
    Enemy& e = EnemyPool[0];
    const int j = e.animSlot - 350;
    // At x -48 its move takes it off the left edge and frees it in the same phase, so the squeeze
    // is drawn once and pays nothing.
    e.x = -48, e.dying = 1;
    const std::vector<std::string> log = Phase();
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(CountLines(log, "stretch"), 1);   // still drawn this frame
    EXPECT_EQ(Heroine.stats.score, 0);
    EXPECT_EQ(DeathSqueezeX[j], 3);   // left for the slot's next owner
    EXPECT_EQ(CountLines(Phase(), "stretch"), 0);
}

// On a fresh slot the flash shows pieces 1,1,2,2,3,3,4,4 and then 0; on a used slot it shows
// 0,1,1,... for ten phases. A second hit during a running flash carries on from the current piece.
TEST_F(EnemyPhase, HitFlashShowsNineFramesOnAFreshSlotAndTenAfter) {
    Enemy& e = Standing(360, 300, 200);
    auto flash = [&]() {
        std::vector<int> pieces;
        e.hitFlash = 1;
        while (e.hitFlash != 0 && pieces.size() < 20) {
            for (const std::string& l : Phase())
                if (l.rfind("draw 60", 0) == 0) {
                    // Every piece is drawn at the hit box (303, 206), not at the enemy's x, y.
                    EXPECT_NE(l.find(" at 303,206"), std::string::npos) << l;   // at the hit box
                    pieces.push_back(std::stoi(l.substr(5)) - 601);
                }
        }
        return pieces;
    };
    EXPECT_EQ(flash(), (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4, 0}));
    e.x = 300;   // it stands; the hit box stays
    EXPECT_EQ(flash(), (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 0}));

    // A hit during a running flash does not restart it.
    e.hitFlash = 1;
    Phase();
    Phase();
    Phase();
    e.hitFlash = 1;
    std::vector<int> rest;
    while (e.hitFlash != 0 && rest.size() < 20) {
        for (const std::string& l : Phase())
            if (l.rfind("draw 60", 0) == 0) rest.push_back(std::stoi(l.substr(5)) - 601);
    }
    EXPECT_EQ(rest, (std::vector<int>{2, 2, 3, 3, 4, 4, 0}));
}

// While paused, the mover neither moves nor counts down, its animation time holds, and bullets
// neither move nor draw. The dying enemy's squeeze and the flash still advance. After unpausing,
// the mover steps 2 px left and the bullet draws again.
TEST_F(EnemyPhase, PausedEnemiesStandDrawnWhileSqueezesAndFlashesRunOn) {
    SpawnWave(0, 1, 363, 100, 0);   // moves, fires and animates
    Enemy& mover = EnemyPool[0];
    mover.fireCountdown = 0;
    for (int k = 0; k < 10; ++k) mover.pictures[k] = 300 + k;
    Enemy& dying = Standing(360, 300, 300);
    dying.dying = 1;
    Enemy& flashing = Standing(360, 100, 100);
    flashing.hitFlash = 1;
    Bullet(0, 200, 200, -3, 0);
    const int framesLeft = AnimationSlots.slotFramesLeft[mover.animSlot];

    Paused = 1;
    const std::vector<std::string> log = Phase();
    EXPECT_EQ(mover.x, 640);
    EXPECT_EQ(mover.fireCountdown, 0);
    EXPECT_EQ(LiveBullets(), 1);
    EXPECT_EQ(AnimationSlots.slotFramesLeft[mover.animSlot], framesLeft);
    EXPECT_EQ(CountLines(log, "draw 300 at 640,100"), 1);
    // 3 is the squeeze's value after one phase, so the squeeze advanced even while paused.
    EXPECT_EQ(DeathSqueezeX[dying.animSlot - 350], 3);
    EXPECT_EQ(CountLines(log, "draw 602"), 1);   // the flash's first piece
    EXPECT_EQ(EnemyBulletPool[0].x, 200);
    EXPECT_EQ(CountLines(log, "draw 550"), 0);   // bullets neither move nor show

    Paused = 0;
    const std::vector<std::string> after = Phase();
    EXPECT_EQ(mover.x, 638);
    EXPECT_EQ(CountLines(after, "draw 550"), 1);
}

// Freed by its move, the enemy is still drawn at its final place (-51, 100) and its body still
// hits her: 100 minus kind 360's 15 contact damage leaves 85, with 60 frames of invincibility.
TEST_F(EnemyPhase, EnemyFreedByItsMoveIsStillDrawnAndTouchesTheHeroine) {
    SpawnWave(0, 1, 360, 100, 0);
    Enemy& e = EnemyPool[0];
    for (int k = 0; k < 10; ++k) e.pictures[k] = 700 + k;
    e.x = -48;
    ParkHeroine(-51 + 3 + 10, 106 + 10);   // inside the hit box where its move ends
    const std::vector<std::string> log = Phase();
    EXPECT_EQ(e.active, 0);
    EXPECT_TRUE(Has(log, DrawAt(700, -51, 100)));
    EXPECT_EQ(Heroine.stats.hitPoints, 85);
    EXPECT_EQ(Heroine.stats.invincibleFrames, 60);
}

// With exitFlag and modeFlag set, the boss's frames 81x are skipped, picture 801 is drawn at its
// position and there is no contact. With both cleared, frame 811 is drawn, 801 is not, and she is
// hurt.
TEST_F(EnemyPhase, StageFourBossAwayIsNotDrawnAndItsArmedLookGoesOnTop) {
    Boss4Pictures[0] = 801;
    SpawnWave(13, 1, 0, 0, 0);
    Enemy& boss = EnemyPool[0];
    boss.x = 300, boss.y = 100, boss.hitWidth = boss.hitHeight = 60;
    for (int k = 0; k < 10; ++k) boss.pictures[k] = 810 + k;
    AnimationSlots.slotSet[boss.animSlot] = 353;
    AnimationSlots.slotSequence[boss.animSlot] = 0;
    AnimationSlots.slotFrameCount[boss.animSlot] = 1;
    ParkHeroine(310, 110);
    boss.hitX = 300, boss.hitY = 100;

    boss.exitFlag = 1, boss.modeFlag = 1;
    std::vector<std::string> log = Phase();
    EXPECT_EQ(CountLines(log, "draw 81"), 0);
    EXPECT_TRUE(Has(log, DrawAt(801, 300, 100)));
    EXPECT_EQ(Heroine.stats.hitPoints, 100);   // away: no body

    boss.exitFlag = 0, boss.modeFlag = 0;
    log = Phase();
    EXPECT_TRUE(Has(log, DrawAt(811, 300, 100)));
    EXPECT_FALSE(Has(log, DrawAt(801, 300, 100)));
    EXPECT_LT(Heroine.stats.hitPoints, 100);
}

// DrawEnemy draws none of the boss's frames 90x in phases 0 and 5 but does from phase 6, while its
// contact damage applies in every phase.
TEST_F(EnemyPhase, StageTwoBossDrawsItselfInItsEarlyPhasesButStillTouches) {
    SpawnWave(11, 1, 0, 0, 0);
    Enemy& boss = EnemyPool[0];
    boss.x = boss.hitX = 300, boss.y = boss.hitY = 100, boss.hitWidth = boss.hitHeight = 40;
    for (int k = 0; k < 10; ++k) boss.pictures[k] = 900 + k;
    AnimationSlots.slotSet[boss.animSlot] = 351;
    AnimationSlots.slotSequence[boss.animSlot] = 0;
    ParkHeroine(310, 110);
    for (int phase : {0, 5, 6}) {
        boss.phase = phase;
        Heroine.stats.invincibleFrames = 0;
        Heroine.stats.hitPoints = 100;
        // The draw alone: the boss's own step would move its body.
        ClearHeadlessLog();
        DrawEnemy(boss);
        const std::vector<std::string> log = HeadlessLog();
        EXPECT_EQ(CountLines(log, "draw 90") > 0, phase >= 6) << phase;
        EXPECT_LT(Heroine.stats.hitPoints, 100) << phase;
    }
}

// While paused, the boss's squeeze keeps running. BossHold stays 1 for every phase the record is
// live, and it drops to 0 together with BossBarShown once the record is freed.
TEST_F(EnemyPhase, BossSqueezedAwayUnderThePauseMenuReleasesTheHold) {
    SpawnWave(10, 1, 0, 0, 0);
    BossHold = 1;
    BossBarShown = 1;
    EnemyPool[0].dying = 1;
    Paused = 1;
    for (int f = 0; f < 30 && EnemyPool[0].active; ++f) {
        UpdateEnemies();
        if (EnemyPool[0].active) {
            EXPECT_EQ(BossHold, 1) << "held while the record lives";
        }
    }
    EXPECT_EQ(EnemyPool[0].active, 0);
    EXPECT_EQ(BossHold, 0);
    EXPECT_EQ(BossBarShown, 0);
}

// Slots outside 350 to 401 (0, 349, 402, -5) leave the per-slot arrays untouched: no flash is
// drawn, the squeeze ends within one phase, and the score of 5 is still paid, 20 over the four
// slots.
TEST_F(EnemyPhase, RecordWithoutAnEnemySlotNeverIndexesPastTheSlotState) {
    for (int slot : {0, 349, 402, -5}) {
        Enemy& e = EnemyPool[0];
        e = Enemy{};
        e.active = 1, e.type = 2, e.phase = 99, e.animSlot = slot, e.hitWidth = 30, e.scoreValue = 5;
        e.hitFlash = 1;
        const std::vector<std::string> log = Phase();
        EXPECT_EQ(CountLines(log, "draw 60"), 0);
        e.dying = 1;
        Phase();
        EXPECT_EQ(e.active, 0);
    }
    EXPECT_EQ(Heroine.stats.score, 20);
}

// ---- enemy bullets ------------------------------------------------------------

TEST_F(EnemyPhase, BulletsLeaveAtTheirBoundsAndShowInTheirLastFrame) {
    const struct {
        const char* what;
        int x, y, dx, dy, param, timer;
        int endsIn;   // the update that removes it
    } cases[] = {
        {"up, as soon as y < 0", 300, 5, 0, -3, 0, 0, 2},
        {"left, only wholly past the edge", -5, 300, -3, 0, 0, 0, 2},
        {"left, half past the edge stays", 3, 300, -3, 0, 0, 0, 5},
        {"right", 635, 300, 3, 0, 0, 0, 2},
        {"down", 300, 465, 0, 3, 0, 0, 2},
        {"timed 300", 300, 300, 0, 0, 1000, 300, 302},
        {"timed 0", 300, 300, 0, 0, 1000, 0, 2},
    };
    for (const auto& c : cases) {
        Shell& b = Bullet(0, c.x, c.y, c.dx, c.dy);
        b.param = c.param, b.timer = c.timer;
        int draws = 0, endedIn = 0;
        for (int n = 1; n <= 400 && endedIn == 0; ++n) {
            ClearHeadlessLog();
            UpdateEnemyBullets();
            draws += CountLines(HeadlessLog(), "draw 550");
            if (!b.active) endedIn = n;
        }
        EXPECT_EQ(endedIn, c.endsIn) << c.what;
        EXPECT_EQ(draws, c.endsIn) << c.what;
    }
}

// Heroine shells, skill-made shells and inactive shells share the pool, and none of them moves or
// is drawn by the enemy phase.
TEST_F(EnemyPhase, OnlyLiveEnemyBulletsAreUpdated) {
    Shell& heroineShell = Bullet(0, 300, 300, -3, 0);
    heroineShell.kind = ShellKindHeroine;
    Shell& skillShell = Bullet(1, 300, 300, -3, 0);
    skillShell.skillMade = 1;
    Shell& freed = Bullet(2, 300, 300, -3, 0);
    freed.active = 0;
    const std::vector<std::string> log = Phase();
    EXPECT_EQ(heroineShell.x, 300);
    EXPECT_EQ(skillShell.x, 300);
    EXPECT_EQ(freed.x, 300);
    EXPECT_EQ(CountLines(log, "draw 55"), 0);
}

TEST_F(EnemyPhase, CancelledOrEndingBulletStillHitsAndShowsThatFrame) {
    // A cancellable bullet meets a heroine shot: both go, it is still drawn.
    Shell& cancellable = Bullet(0, 300, 300, -3, 0);
    cancellable.cancellable = 1;
    Shell& shot = ShotPool[0];
    shot = Shell{};
    shot.active = 1, shot.kind = ShellKindHeroine, shot.x = 295, shot.y = 300, shot.width = shot.height = 10;
    std::vector<std::string> log = Phase();
    EXPECT_EQ(cancellable.active, 0);
    EXPECT_EQ(shot.active, 0);
    EXPECT_EQ(CountLines(log, "draw 550"), 1);

    // A timed bullet in its last update still hurts her.
    Shell& timed = Bullet(1, 100, 100, 0, 0);
    // Timer -1 makes this its last update, yet it still deals its 20 damage (100 -> 80) and is
    // drawn.
    timed.param = 1000, timed.timer = -1;
    ParkHeroine(95, 95);
    log = Phase();
    EXPECT_EQ(Heroine.stats.hitPoints, 80);
    EXPECT_EQ(CountLines(log, "draw 551"), 1);
}

}  // namespace
