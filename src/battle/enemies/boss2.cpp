// Boss of stage 2: hangs as a tall form, swings up out of sight and comes
// back; once it has lost a third of its hit points it drops, shakes and
// teleports with a spiral stream.
#include <cmath>

#include "battle/animation.h"
#include "battle/enemies/bosses.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/enemy_bullets.h"
#include "battle/hit_tests.h"
#include "battle/shells.h"
#include "battle/stages/stage_loaders.h"
#include "battle/status_display.h"
#include "frame/random.h"
#include "frame/settings.h"
#include "platform/kit.h"

Boss2StateRecord Boss2State;
int Boss2TallPictures[2];

namespace {

constexpr double kTwoDegrees = 0.03490657777777778;

// Boss 2's phases.
constexpr int kStart = 0;
constexpr int kHanging = 1;
constexpr int kSwinging = 2;
constexpr int kAway = 3;
constexpr int kReturning = 4;
constexpr int kDropping = 5;
constexpr int kShaking = 6;
constexpr int kTeleporting = 7;
constexpr int kDying = 8;

// Form P: acts when the value before the decrement was below zero.
// Form N: acts when the value after the decrement is below zero.
// Form L: acts when the value before the decrement is 1 or less.
bool TickL(int32_t& timer) { return timer-- <= 1; }

void FireEvery40(Enemy& boss, int picture, int pattern) {
    if (TimerActsAfter(boss.fireCountdown)) {
        boss.fireCountdown = 40;
        FireBulletPattern(boss, picture, pattern);
    }
}

// Swings between +11 and -16 steps, one step every second frame.
void Swing() {
    Boss2StateRecord& s = Boss2State;
    if (!TimerActsBefore(s.stepTimer)) return;
    s.stepTimer = 0;
    if (s.swingUp != 0) {
        s.swingStep += 1;
        if (s.swingStep > 10) s.swingUp = 0;
    } else {
        s.swingStep -= 1;
        if (s.swingStep < -15) s.swingUp = 1;
    }
}

void Shake(Enemy& boss) {
    Boss2StateRecord& s = Boss2State;
    if (!TimerActsBefore(s.stepTimer)) return;
    s.stepTimer = 2;
    if (s.swingUp != 0) {
        s.swingUp = 0;
        boss.x += 1;
    } else {
        s.swingUp = 1;
        boss.x -= 1;
    }
}

// Flies from the hit box as it stood at the start of the step; shots cannot
// cancel it.
void FireSpiralBullet(Enemy& boss) {
    Boss2StateRecord& s = Boss2State;
    s.spiralHeading += 0.4;
    Shell* b = TakeBossBullet(boss.hitX, boss.hitY, OrbBulletPicture, -5);
    if (b == nullptr) return;
    b->dx = static_cast<int>(std::cos(s.spiralHeading) * 7);
    b->dy = static_cast<int>(std::sin(s.spiralHeading) * 7);
    b->damage = boss.contactDamage + b->damageBonus;
}

}  // namespace

void SetUpBoss2(Enemy& record) {
    SetUpBossRecord(record, {11, 420, -100, Boss2Pictures, 8, {3100, 3400, 3900}, {300, 800, 1100}, {20, 20, 25},
                             40, 26, 26, 1, 7, 0, 351});
}

void UpdateBoss2(Enemy& record) {
    Boss2StateRecord& s = Boss2State;
    record.hitX = record.x + record.hitOffsetX;
    record.hitY = record.y + record.hitOffsetY;

    if (record.phase == kStart) {
        LoadDividedImageFile("img\\enemy\\bos02_.bmp", 2, 2, 1, 40, 390, Boss2TallPictures);
        // The body sits at the bottom of the 390-pixel form.
        record.hitWidth = record.hitHeight = 26;
        record.hitOffsetX = 1;
        record.hitOffsetY = 357;
        s.awayTimer = s.riseTimer = s.holdTimer = 240;
        s.pickupTimer = 1000;
        s.spiralHeading = 0.0;
        record.phase = kHanging;
    }

    // A death in phases 1-6 is seen after that phase's own step, so the step
    // that ends the shaking does not run a teleporting step first.
    const int phase = record.phase;
    switch (phase) {
        case kHanging:
            FireEvery40(record, PointedBulletPicture, 5);
            if (TimerActsBefore(s.holdTimer)) {
                s.holdTimer = PickRandomNumber(180) + 180;
                ShotsIgnored = 1;
                record.phase = kSwinging;
            }
            DrawImageAtPoint(record.x, record.y, Boss2TallPictures[0], 1);
            break;
        case kSwinging:
            FireEvery40(record, OrbBulletPicture, 6);
            // Not reloaded: once it runs out the form rises every frame.
            if (TimerActsBefore(s.riseTimer)) record.y -= 3;
            Swing();
            DrawImageRotatedAboutPoint(record.x, record.y, 20, 0, 1.0, s.swingStep * kTwoDegrees,
                                       Boss2TallPictures[1], 1, 0);
            if (record.y < -400) {
                s.riseTimer = PickRandomNumber(180) + 180;
                record.x = PickRandomNumber(300) + 300;
                s.returnY = -(PickRandomNumber(200) + 50);
                s.swingStep = 0;
                record.phase = kAway;
            }
            break;
        case kAway:
            if (record.hitPoints <= record.maxHitPoints - record.maxHitPoints / 3) record.phase = kDropping;
            if (TimerActsBefore(s.awayTimer)) {
                s.awayTimer = PickRandomNumber(180) + 180;
                ShotsIgnored = 0;
                record.phase = kReturning;
            }
            break;
        case kReturning:
            FireEvery40(record, PointedBulletPicture, 5);
            record.y += 3;
            DrawImageAtPoint(record.x, record.y, Boss2TallPictures[0], 1);
            if (record.y >= s.returnY) {
                record.y = s.returnY;
                record.phase = kHanging;
            }
            break;
        case kDropping:
            record.y += 3;
            DrawImageAtPoint(record.x, record.y, record.pictures[0], 1);
            if (record.y >= 220) {
                record.y = 220;
                s.holdTimer = 90;
                s.stepTimer = 0;
                record.phase = kShaking;
            }
            break;
        case kShaking:
            if (TickL(s.holdTimer)) {
                ShotsIgnored = 0;
                s.holdTimer = 120;
                s.riseTimer = 5;
                record.hitWidth = record.hitHeight = 26;
                record.hitOffsetX = 1;
                record.hitOffsetY = 7;
                StartAnimation(record.animSlot, 1, 351);
                record.phase = kTeleporting;
            }
            Shake(record);
            break;
        case kTeleporting:
            if (record.dying != 0) record.phase = kDying;
            if (TickL(s.holdTimer)) {
                s.holdTimer = 120;
                record.x = PickRandomNumber(500) + 100;
                record.y = PickRandomNumber(350) + 50;
            }
            if (record.hitPoints <= record.maxHitPoints / 2) FireEvery40(record, PointedBulletPicture, 5);
            if (TimerActsAfter(s.riseTimer)) {
                s.riseTimer = 5;
                FireSpiralBullet(record);
            }
            break;
        default:
            EndBossFight();
            break;
    }
    // A death (a bomb, say) before the teleporting ends the fight all the same.
    if (phase >= kHanging && phase <= kShaking && record.dying != 0) record.phase = kDying;

    RunBossPickupTimer(s.pickupTimer, 2000);
}

// Every attack of boss 2 is a bullet of the pool.
int ListBoss2Attacks(const Enemy&, BossAttack*, int) { return 0; }
