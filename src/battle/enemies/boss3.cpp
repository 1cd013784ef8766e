// Boss of stage 3: wanders like boss 1, raises homing minions once it has
// lost a third of its hit points, and near its end holds still for a flash
// and a long barrage.
#include <cmath>

#include "battle/animation.h"
#include "battle/battle_setup.h"
#include "battle/enemies/bosses.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/enemy_bullets.h"
#include "battle/hit_tests.h"
#include "battle/stages/stage_loaders.h"
#include "battle/status_display.h"
#include "battle/steering.h"
#include "frame/random.h"
#include "frame/settings.h"
#include "platform/kit.h"

// These records outlive a single fight; SetUpBoss3 clears only the raise, barrage and hold flags,
// the minion timer and the barrage record, so active minions and wander targets carry over.
Boss3StateRecord Boss3State;
Minion MinionPool[MinionPoolSize];
FlashBarrageRecord FlashBarrage;

void SetUpBoss3(Enemy& record) {
    // A fight ended mid-barrage or mid-raise must not leave the next boss 3
    // standing still or silent; live minions still carry over.
    Boss3State.raisingMinion = 0;
    Boss3State.barrageOn = 0;
    Boss3State.holdStill = 0;
    Boss3State.minionTimer = 0;
    // Resetting the whole record puts the barrage back at stage 0, so the next barrage starts with
    // its flash.
    FlashBarrage = FlashBarrageRecord{};
    SetUpBossRecord(record, {12, 550, 170, Boss3Pictures, 8, {3300, 3600, 4100}, {300, 800, 1000}, {20, 20, 25},
                             10, 34, 34, 11, 11, 0, 352});
}

// Places a minion at the raise point with a random target on a 640 x 480 area, a life of 900
// frames plus a multiple of 60, and a downward heading. Example: PickRandomNumber(10) returning 3
// gives a life of 1080.
void SpawnMinion(Minion& m, int x, int y) {
    m.active = 1;
    m.x = x;
    m.y = y;
    m.targetX = PickRandomNumber(640);
    m.targetY = PickRandomNumber(480);
    m.life = PickRandomNumber(10) * 60 + 900;
    m.retargetTimer = 120;
    m.heading = 1.570796;
}

void UpdateMinion(Minion& m) {
    if (TimerActsBefore(m.life)) m.active = 0;   // still moves and strikes this once
    // A new target is picked every 120 frames plus a random count, so minions drift rather than
    // chase the heroine.
    if (TimerActsBefore(m.retargetTimer)) {
        m.retargetTimer = PickRandomNumber(120) + 120;
        m.targetX = PickRandomNumber(640);
        m.targetY = PickRandomNumber(480);
    }
    SteerToward(&m.x, &m.y, &m.heading, 2.5, m.targetX, m.targetY);
    DrawImageAtPoint(m.x, m.y, MinionPicture, 1);
    // Touching the heroine ends the minion; while LarimaeProtectionRuns minions pass through her
    // and last until their life ends.
    if (!LarimaeProtectionRuns() && CheckAreaContact(m.x, m.y, 50, 50, 20) != 0) m.active = 0;
}

// Stage 0 sets up and falls through to stage 1 in the same call. Stage 1 fades a flash by 12 alpha
// per frame while growing it 40 pixels on each side: from 255 it draws on 21 frames and the 22nd
// frame, at -9, moves to stage 2 without drawing. Stage 2 fires volleys, then reloads the boss's
// barrage timer and moves to stage 3. Any other stage resets to 0, drawing and firing nothing that
// call.
void UpdateFlashBarrage(Enemy& boss) {
    FlashBarrageRecord& f = FlashBarrage;
    switch (f.stage) {
        case 0:
            f.volleyCountdown = 3;
            f.volleyCount = 0;
            f.flashGrowth = 0;
            f.flashAlpha = 255;
            f.stage = 1;
            [[fallthrough]];
        case 1: {
            f.flashAlpha -= 12;
            if (f.flashAlpha < 0) {
                f.stage = 2;
                break;
            }
            f.flashGrowth += 40;
            const int g = f.flashGrowth;
            SetBlendMode(1, f.flashAlpha);
            DrawImageStretched(boss.x - g, boss.y - g, boss.x + boss.hitWidth + g, boss.y + boss.hitHeight + g,
                               FlashPicture, 1);
            // Blending goes back to its default so draws after the flash are not faded.
            SetBlendMode(0, 255);
            break;
        }
        case 2:
            if (TimerActsAfter(f.volleyCountdown)) {
                f.volleyCountdown = 3;
                FireBulletPattern(boss, PelletBulletPicture, 7);
                // Post-increment: volleys fire at counts 0 through 81, so 82 volleys before the
                // barrage timer is reloaded to 420 plus a multiple of 60.
                if (f.volleyCount++ > 80) {
                    Boss3State.barrageTimer = PickRandomNumber(5) * 60 + 420;
                    f.stage = 3;
                }
            }
            break;
        default:
            // Done (or a stage no step makes): the next barrage starts afresh.
            f.stage = 0;
            break;
    }
}

// Same phase layout as boss 1: phase 0 sets targets and timers and falls through, phase 1 is the
// fight, later phases end it. The pickup timer runs in every phase.
void UpdateBoss3(Enemy& record) {
    Boss3StateRecord& s = Boss3State;
    record.hitX = record.x + record.hitOffsetX;
    record.hitY = record.y + record.hitOffsetY;
    if (record.phase == 0) {
        s.targetX = PickRandomNumber(320) + 250;
        s.targetY = PickRandomNumber(380) + 20;
        s.movingLeft = record.x > s.targetX ? 1 : 0;
        s.movingUp = record.y > s.targetY ? 1 : 0;
        s.barrageTimer = 600;
        s.aimTimer = 60;
        s.pickupTimer = 1000;
        record.phase = 1;
    }
    if (record.phase == 1) {
        if (record.dying != 0) record.phase = 2;

        if (s.raisingMinion == 0 && s.holdStill == 0) {
            WanderBoss(record, s.targetX, s.targetY, s.movingLeft, s.movingUp);
        }

        // Lost a third: with 3300 hit points minions start below 2200.
        if (record.hitPoints < record.maxHitPoints - record.maxHitPoints / 3) {
            if (s.raisingMinion == 0) {
                // The barrage zone: with 3300 hit points, at or below 825 + 500 = 1325.
                if (record.hitPoints <= record.maxHitPoints / 4 + 500) {
                    // Reloaded only by the barrage's end.
                    if (TimerActsBefore(s.barrageTimer)) {
                        s.barrageOn = 1;
                        s.holdStill = 1;
                        UpdateFlashBarrage(record);
                    } else {
                        s.barrageOn = 0;
                        s.holdStill = 0;
                    }
                }
                // The normal volley and the minion raise pause while the barrage is on.
                if (s.barrageOn == 0 && TimerActsAfter(record.fireCountdown)) {
                    record.fireCountdown = PickRandomNumber(30) + 15;
                    FireBulletPattern(record, KiteBulletPicture, 2);
                }
                if (s.barrageOn == 0 && TimerActsBefore(s.minionTimer)) {
                    s.minionTimer = PickRandomNumber(60) + 60;
                    // A coin flip on PickRandomNumber(1); a miss only reloads the timer.
                    if (PickRandomNumber(1) == 1) {
                        s.raisingMinion = 1;
                        s.minionTimer = 110;
                        StartAnimation(record.animSlot, 1, 352);
                    }
                }
            }
            if (s.raisingMinion != 0) {
                // The raise counts from 110, so the minion shows above the boss only once the
                // timer is below 90.
                if (s.minionTimer < 90) DrawImageAtPoint(record.x + 5, record.y - 55, MinionPicture, 1);
                if (TimerActsBefore(s.minionTimer)) {
                    s.raisingMinion = 0;
                    s.minionTimer = PickRandomNumber(30) + 120;
                    // Only the first free minion is spawned; with every minion active the raise
                    // still ends and no minion appears.
                    for (Minion& m : MinionPool) {
                        if (m.active != 0) continue;
                        SpawnMinion(m, record.x + 5, record.y - 55);
                        break;
                    }
                    StartAnimation(record.animSlot, 0, 352);
                }
            }
            // Minions move only while the boss is wounded and in phase 1; after its death they
            // stop, which ListBoss3Attacks matches.
            for (Minion& m : MinionPool) {
                if (m.active != 0) UpdateMinion(m);
            }
        } else {
            if (TimerActsAfter(record.fireCountdown)) {
                record.fireCountdown = PickRandomNumber(30) + 10;
                FireBulletPattern(record, KiteBulletPicture, 1);
            }
        }

        // The aimed pellet runs for all of phase 1, barrage or not.
        if (TimerActsAfter(s.aimTimer)) {
            s.aimTimer = PickRandomNumber(30) + 30;
            FireBulletPattern(record, PelletBulletPicture, 0);
        }
    } else {
        EndBossFight();
    }
    RunBossPickupTimer(s.pickupTimer, 2000);
}

// Reports each active minion while minions are being stepped, in pool order, with a 50 x 50 box
// and a velocity of 2.5 along its heading. Minions past capacity are left out, and nothing is
// reported while LarimaeProtectionRuns.
int ListBoss3Attacks(const Enemy& boss, BossAttack* out, int capacity) {
    // Minions move and strike only while the wounded boss steps them.
    const bool minionsStep = boss.phase == 1 && boss.hitPoints < boss.maxHitPoints - boss.maxHitPoints / 3;
    if (!minionsStep || LarimaeProtectionRuns()) return 0;
    int n = 0;
    for (const Minion& m : MinionPool) {
        if (m.active == 0 || n >= capacity) continue;
        out[n++] = {m.x, m.y, 50, 50, 2.5 * std::cos(m.heading), 2.5 * std::sin(m.heading), 0, 1, "minion"};
    }
    return n;
}
