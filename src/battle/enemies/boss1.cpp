// Boss of stage 1: wanders, rests, and below half its hit points raises a
// homing orb. Also the steps every boss of stages 1-3 shares.
#include <cmath>

#include "battle/animation.h"
#include "battle/enemies/bosses.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/enemy_bullets.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/hit_tests.h"
#include "battle/pickups.h"
#include "battle/stages/stage_loaders.h"
#include "battle/status_display.h"
#include "battle/steering.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "platform/kit.h"

// These records outlive a single fight; SetUpBoss1 clears only the rest, raise and orb-timer
// fields, so targets, the orb's flight and orbActive carry over.
Boss1StateRecord Boss1State;
HomingOrbRecord HomingOrb;

namespace {

// About pi/2 radians, which points along +y; the orb starts heading down the screen.
constexpr double kStraightDown = 1.570796;

}  // namespace

// Moves the boss by its speed on each axis every call; when it passes its target on an axis it
// picks a new target there and points itself toward it. Example: moving left at speed 2 from x 251
// with target 252, x becomes 249, passes the target, a new target of 400 is drawn and movingLeft
// becomes 0, so the next call moves right. Bosses 1 and 3 both use it.
void WanderBoss(Enemy& boss, int32_t& targetX, int32_t& targetY, uint8_t& movingLeft, uint8_t& movingUp) {
    if (movingLeft != 0) {
        boss.x -= boss.speed;
        if (boss.x < targetX) {
            targetX = PickRandomNumber(320) + 250;
            movingLeft = boss.x > targetX ? 1 : 0;
        }
    } else {
        boss.x += boss.speed;
        if (boss.x > targetX) {
            targetX = PickRandomNumber(320) + 250;
            movingLeft = boss.x > targetX ? 1 : 0;
        }
    }
    if (movingUp != 0) {
        boss.y -= boss.speed;
        if (boss.y < targetY) {
            targetY = PickRandomNumber(380) + 20;
            movingUp = boss.y > targetY ? 1 : 0;
        }
    } else {
        boss.y += boss.speed;
        if (boss.y > targetY) {
            targetY = PickRandomNumber(380) + 20;
            movingUp = boss.y > targetY ? 1 : 0;
        }
    }
}

void SetUpBoss1(Enemy& record) {
    // A fight ended mid-rest or mid-raise must not leave the next boss 1
    // frozen or silent; a flying orb still carries over.
    Boss1State.resting = 0;
    Boss1State.raisingOrb = 0;
    Boss1State.orbTimer = 0;
    SetUpBossRecord(record, {10, 550, 170, Boss1Pictures, 8, {2900, 3200, 3700}, {100, 600, 900}, {20, 20, 25},
                             10, 34, 34, 11, 11, 0, 350});
}

// State 0 launches the orb at (x, y) with 600 of life heading down, then falls through to state 1
// in the same call. State 1 steers toward the heroine's hit point at 2.5 per step, draws the orb
// and returns false. Any other state resets to 0 and returns true, so the call after the orb ends
// is the one that reports it.
bool UpdateHomingOrb(int x, int y) {
    HomingOrbRecord& orb = HomingOrb;
    if (orb.state == 0) {
        orb.x = x;
        orb.y = y;
        orb.life = 600;
        orb.heading = kStraightDown;
        orb.state = 1;
    }
    if (orb.state == 1) {
        const int32_t old = orb.life--;
        // Post-decrement: from 600 the old value reaches -1 only on the 602nd flying step, and the
        // orb still steers and draws on that step.
        if (old < 0) orb.state = 2;
        SteerToward(&orb.x, &orb.y, &orb.heading, 2.5, Heroine.hitX, Heroine.hitY);
        DrawImageAtPoint(orb.x, orb.y, OrbBulletPicture, 1);
        // While LarimaeProtectionRuns the orb cannot touch the heroine and flies on until its life
        // runs out.
        if (!LarimaeProtectionRuns() && CheckAreaContact(orb.x, orb.y, 50, 50, 20) != 0) orb.state = 2;
        return false;
    }
    // Over (or a state no step makes): start afresh next time.
    orb.state = 0;
    return true;
}

// Phase 0 picks the first wander targets and timers and falls through to phase 1 in the same call;
// phase 1 is the whole fight; any later phase ends the fight. The pickup timer runs in every
// phase.
void UpdateBoss1(Enemy& record) {
    Boss1StateRecord& s = Boss1State;
    record.hitX = record.x + record.hitOffsetX;
    record.hitY = record.y + record.hitOffsetY;
    if (record.phase == 0) {
        s.targetX = PickRandomNumber(320) + 250;
        s.targetY = PickRandomNumber(380) + 20;
        s.movingLeft = record.x > s.targetX ? 1 : 0;
        s.movingUp = record.y > s.targetY ? 1 : 0;
        s.restTimer = 300;
        s.pickupTimer = 1000;
        record.phase = 1;
    }
    if (record.phase == 1) {
        // Seeing a death here moves the phase on, yet the rest of this phase 1 step still runs;
        // the fight ends on the next call.
        if (record.dying != 0) record.phase = 2;

        const int32_t oldRest = s.restTimer--;
        // The rest timer acts once its old value is below zero: from 300 that is the 302nd frame.
        // A new wander spell of 300 plus a random count follows, unless PickRandomNumber(30) % 3
        // is 0, which starts a 300-frame rest instead.
        if (oldRest < 0) {
            s.resting = 0;
            s.restTimer = PickRandomNumber(300) + 300;
            if (PickRandomNumber(30) % 3 == 0) {
                s.resting = 1;
                s.restTimer = 300;
            }
        }

        if (s.raisingOrb == 0 && s.resting == 0) {
            WanderBoss(record, s.targetX, s.targetY, s.movingLeft, s.movingUp);
        }

        // Half of the maximum: with 2900 hit points the orb attack starts below 1450.
        if (record.hitPoints < record.maxHitPoints / 2) {
            if (s.raisingOrb != 0) {
                // The raise counts down from 222, so the orb's picture shows above the boss only
                // for the last part of the raise, once the timer is below 180.
                if (s.orbTimer < 180) DrawImageAtPoint(record.x + 5, record.y - 55, OrbBulletPicture, 1);
                const int32_t old = s.orbTimer--;
                if (old < 0) {
                    s.raisingOrb = 0;
                    // Once the raise ends the orb flies, and orbTimer becomes the cooldown that
                    // the idle branch below counts down after the orb is gone.
                    s.orbActive = 1;
                    s.orbTimer = PickRandomNumber(30) + 5;
                    StartAnimation(record.animSlot, 0, 350);
                }
            } else {
                // Pre-decrement, unlike the post-decrement timers around it: the volley fires when
                // the new value is below zero.
                if (--record.fireCountdown < 0) {
                    record.fireCountdown = PickRandomNumber(30) + 15;
                    FireBulletPattern(record, SmallBulletPicture, 2);
                }
                if (s.orbActive == 0) {
                    const int32_t old = s.orbTimer--;
                    if (old < 0) {
                        s.orbTimer = PickRandomNumber(30) + 10;
                        // A coin flip on PickRandomNumber(1); a miss only reloads the cooldown.
                        if (PickRandomNumber(1) == 1) {
                            s.raisingOrb = 1;
                            s.orbTimer = 222;
                            StartAnimation(record.animSlot, 1, 350);
                        }
                    }
                }
            }
            // The raise point is passed every step but is used only when the orb launches from
            // state 0.
            if (s.orbActive != 0 && UpdateHomingOrb(record.x + 5, record.y - 55)) s.orbActive = 0;
        } else {
            if (--record.fireCountdown < 0) {
                record.fireCountdown = PickRandomNumber(30) + 10;
                FireBulletPattern(record, SmallBulletPicture, 1);
            }
        }
    } else {
        EndBossFight();
    }
    RunBossPickupTimer(s.pickupTimer, 2000);
}

// Reports at most one attack, the homing orb, with its 50 x 50 box and a velocity of 2.5 split
// along its heading. It returns 0 when the orb is not being stepped, while LarimaeProtectionRuns,
// or when there is no room in out.
int ListBoss1Attacks(const Enemy& boss, BossAttack* out, int capacity) {
    // The orb flies and strikes only while the wounded boss steps it.
    const bool orbSteps = boss.phase == 1 && boss.hitPoints < boss.maxHitPoints / 2 && Boss1State.orbActive != 0 &&
                          HomingOrb.state == 1;
    if (!orbSteps || LarimaeProtectionRuns() || capacity < 1) return 0;
    const HomingOrbRecord& orb = HomingOrb;
    out[0] = {orb.x, orb.y, 50, 50, 2.5 * std::cos(orb.heading), 2.5 * std::sin(orb.heading), 2.5, 1, "orb"};
    return 1;
}
