/*
 * Builds and moves the three small-enemy families. A set-up takes an animation slot, fills the
 * kind's table numbers through SetUpCommon and copies the kind's picture sheet when the family
 * lists that kind. It then adjusts position, params, timer and firing per kind and pattern before
 * FinishSetUp arms the fire countdown and starts the animation. Each move runs one frame of the
 * pattern stored in phase, using modeFlag, exitFlag, timer and params as that pattern's own state,
 * and frees the record once it passes an edge.
 */
#include "battle/enemies/small_enemies.h"

#include <cstring>

#include "battle/animation.h"
#include "battle/enemies/enemy_kinds.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/heroine/heroine.h"
#include "battle/steering.h"
#include "frame/random.h"

namespace {

namespace Col = EnemyKindColumn;

// Kinds each family knows: only these get their sheet and their animation.
constexpr int kRowKinds[] = {EnemySaucer, EnemyEye, EnemyJelly, EnemySpikeball, EnemyCrab,
                             EnemyGear, EnemyKnight, EnemyOwl, 377};
constexpr int kColumnKinds[] = {EnemySaucer, EnemyEye, EnemyCrab};
constexpr int kScatteredKinds[] = {EnemyBat, EnemyWasp, EnemyEye, EnemyChest, EnemySquid, EnemyGhost, EnemyStar,
                                   EnemyImp, EnemyCannon, EnemyShip, EnemyBeetle, EnemyManta, EnemyTower, EnemySkull};

// Linear search of a short list; a kind missing from its family's list keeps the pictures its
// record last held and gets no new animation.
template <std::size_t N>
bool Knows(const int (&kinds)[N], int kind) {
    for (int k : kinds)
        if (k == kind) return true;
    return false;
}

// Reads one column of the kind's row in the kind table, whose rows start at 0, so kind 360 is row
// 0.
int32_t T(int kind, int column) { return GetEnemyKindValue(kind - EnemyKindFirst, column); }

// Scattered pattern 5 keeps its heading as one double in params[3..4].
static_assert(sizeof(double) == 2 * sizeof(int32_t));
// Copies bytes rather than casting, so the two int32 fields are read as one double without
// reinterpreting the int array through a double pointer.
double LoadHeading(const Enemy& e) {
    double heading;
    std::memcpy(&heading, &e.params[3], sizeof heading);
    return heading;
}
void StoreHeading(Enemy& e, double heading) { std::memcpy(&e.params[3], &heading, sizeof heading); }

// Runs first in every set-up, so the slot is in hand before FinishSetUp starts the animation on
// it.
void TakeSlot(Enemy& e) {
    e.active = 1;
    e.animSlot = TakeEnemySlot();
}

// The numbers and switches every family sets the same way.
void SetUpCommon(Enemy& e, int kind, int type, int d, bool clearTimer2) {
    // Fields left out here (position, velocity, hit box position, pictures, fireCountdown,
    // maxHitPoints and, when clearTimer2 is false, timer2) keep whatever the record's last owner
    // left until the caller sets them.
    e.kindId = T(kind, Col::kindId);
    e.hitPoints = T(kind, Col::hitPoints);
    e.contactDamage = T(kind, Col::contactDamage);
    e.speed = T(kind, Col::speed);
    e.scoreValue = T(kind, Col::scoreValue);
    e.hitWidth = T(kind, Col::hitWidth);
    e.hitHeight = T(kind, Col::hitHeight);
    e.hitOffsetX = T(kind, Col::hitOffsetX);
    e.hitOffsetY = T(kind, Col::hitOffsetY);
    e.hitFlash = 0;
    e.dying = 0;
    e.modeFlag = 0;
    e.exitFlag = 0;
    e.timer = 0;
    // This also clears the heading that pattern 5 keeps in params[3..4], so each new record starts
    // its homing from a cleared heading.
    for (int32_t& p : e.params) p = 0;
    // Column set-ups pass false, so their timer2 carries over from the record's previous owner.
    if (clearTimer2) e.timer2 = 0;
    e.type = type;
    // phase holds the wave's d, the movement pattern each family's move switches on.
    e.phase = d;
    // Firing is off by default; only kinds that a set-up switches on get canFire or a non-zero
    // interval.
    e.canFire = 0;
    e.fireInterval = 0;
}

void CopySheet(Enemy& e, int kind) {
    const int row = kind - EnemyKindFirst;
    // Kinds outside 360-385 leave pictures untouched instead of reading past EnemySheets.
    if (row < 0 || row >= EnemySheetKinds) return;
    std::memcpy(e.pictures, EnemySheets[row], sizeof e.pictures);
}

// The last steps of every set-up: the fire countdown and the kind's own animation.
template <std::size_t N>
void FinishSetUp(Enemy& e, const int (&known)[N], int kind) {
    // The first shot comes one full interval after the set-up; kinds left at fireInterval 0 start
    // with a countdown of 0.
    e.fireCountdown = e.fireInterval;
    // For kind 366 this passes 6 and 366.
    if (Knows(known, kind)) StartAnimation(e.animSlot, e.kindId - EnemyKindFirst, e.kindId);
}

}  // namespace

// Members line up off the right edge at 640 plus i times the kind's xSpacing; e.g. a spacing of 40
// puts member 2 at 720, so they enter one after another along row c.
void SetUpRowEnemy(Enemy& e, int kind, int i, int c, int d) {
    TakeSlot(e);
    e.x = 640 + i * T(kind, Col::xSpacing);
    e.y = c;
    SetUpCommon(e, kind, 0, d, true);
    if (Knows(kRowKinds, kind)) CopySheet(e, kind);

    e.params[0] = PickRandomNumber(240) + 100;   // where patterns 1-5 turn
    if (kind == EnemyJelly) {
        // Its rows rise from below the screen.
        e.x = PickRandomNumber(350) + 500;
        e.y = 500 + i * T(kind, Col::ySpacing);
        e.params[0] = 20;
    }
    if (kind == EnemyGear) {
        // Gears start their timer at the same 30 their patterns reload from, so the first leg of
        // their zig-zag or sway is as long as the later ones.
        e.params[0] = 30;
        e.timer = 30;
        e.modeFlag = (i % 2 != 0) ? 1 : 0;   // neighbours start their wave in turn
    }
    if (kind == EnemyKnight || kind == EnemyOwl) {
        // Knights and owls start level with the heroine's hit box, offset by PickRandomNumber(10)
        // * 10 - 50 and clamped to 40-420; pattern 8 then bobs between that y (params[0]) and 60
        // above it (params[1]).
        e.y = Heroine.hitY + PickRandomNumber(10) * 10 - 50;
        if (e.y < 40) e.y = 40;
        if (e.y > 420) e.y = 420;
        e.params[0] = e.y;
        e.params[1] = e.y - 60;
    }

    // Only eyes, spikeballs, crabs and gears fire in rows; the random intervals give each eye and
    // spikeball its own rhythm.
    if (kind == EnemyEye) {
        e.canFire = 1;
        e.fireInterval = PickRandomNumber(120) + 120;
    } else if (kind == EnemySpikeball) {
        e.canFire = 1;
        e.fireInterval = PickRandomNumber(30) + 75;
    } else if (kind == EnemyCrab) {
        e.canFire = 1;
        e.fireInterval = 120;
    } else if (kind == EnemyGear) {
        e.canFire = 1;
        e.fireInterval = 90;
    }
    FinishSetUp(e, kRowKinds, kind);
}

// Columns all enter at x 640, stacked downward from c by the kind's ySpacing; e.g. c 100 and
// spacing 50 put member 3 at y 250.
void SetUpColumnEnemy(Enemy& e, int kind, int i, int c, int d) {
    TakeSlot(e);
    e.x = 640;
    e.y = c + i * T(kind, Col::ySpacing);
    SetUpCommon(e, kind, 1, d, false);
    if (Knows(kColumnKinds, kind)) CopySheet(e, kind);
    if (kind == EnemyEye) {
        e.canFire = 1;
        e.fireInterval = PickRandomNumber(90) + 60;
    } else if (kind == EnemyCrab) {
        e.canFire = 1;
        e.fireInterval = 120;
    }
    FinishSetUp(e, kColumnKinds, kind);
}

// Members spread right of 640 by i times a fresh random spread times 10, at a random height offset
// by ySpacing; many kinds below replace x, y and params with their own.
void SetUpScatteredEnemy(Enemy& e, int kind, int i, int c, int d) {
    TakeSlot(e);
    SetUpCommon(e, kind, 2, d, true);
    if (Knows(kScatteredKinds, kind)) CopySheet(e, kind);
    const int spread = PickRandomNumber(7);
    e.x = 640 + i * spread * 10;
    e.y = PickRandomNumber(380) + T(kind, Col::ySpacing);
    // Defaults for patterns 1 and 2: stop once x drops below 550, then stand until timer passes
    // 120.
    e.params[0] = 550;
    e.params[1] = 120;

    // Pattern 3 is the only scattered pattern that moves by vx and vy; they are set once here at
    // speed 5 and never re-aimed.
    if (d == 3) {
        // Aimed at her sprite's corner, not her hit box.
        AimVelocity(&e.vx, &e.vy, 5.0, e.x, e.y, Heroine.x, Heroine.y);
    }
    // Eyes in pattern 2 stop further left, at 400 plus a random amount, instead of at 550.
    if (d == 2 && kind == EnemyEye) e.params[0] = PickRandomNumber(100) + 400;
    if (kind == EnemyChest) e.params[2] = c;   // the pick-up it drops
    if (kind == EnemySquid) {
        e.params[0] = 440;
        e.params[1] = 420;
    }
    if (kind == EnemyGhost) {
        // c picks the ghost's side for pattern 6: 1 enters from above, 2 from below; with any
        // other c params[0] stays 0 and pattern 6 only drifts it left by 2 a frame.
        if (c == 1) {
            e.params[0] = 1;
            e.y = -70;
        } else if (c == 2) {
            e.params[0] = 2;
            e.y = 485;
        }
        e.x = 590;
        e.params[1] = 240;
    }
    // In pattern 9 this is the wait before the fall: 390 plus a random multiple of 60 frames.
    if (kind == EnemyStar) e.timer = PickRandomNumber(4) * 60 + 390;
    if (kind == EnemyImp) e.params[1] = 120;
    // Cannons drop in from above at x 350; pattern 7 reads params[0] as how long they hover.
    if (kind == EnemyCannon) {
        e.x = 350;
        e.y = -70;
        e.params[0] = 300;
    }
    // Ships start off the left edge, so they need a rightward pattern such as 8, which frees them
    // past 640.
    if (kind == EnemyShip) {
        e.x = -185;
        e.y = PickRandomNumber(320) + 60;
    }
    if (kind == EnemyBeetle) {
        // params[0] and [1] start as the pattern 11 velocity, -speed and 0, so the beetle drifts
        // left until its timer of 40 runs out and it first re-aims.
        e.params[0] = -e.speed;
        e.params[1] = 0;
        e.timer = 40;
    }
    // Mantas drop in from just above the top at a random x; in pattern 9 the timer of 90 is the
    // wait before the fall.
    if (kind == EnemyManta) {
        e.x = PickRandomNumber(500) + 40;
        e.y = -35;
        e.timer = 90;
    }
    // Towers rise from the bottom edge; pattern 10 climbs until y passes params[0] and burns
    // params[1] down by speed each frame to decide when firing starts.
    if (kind == EnemyTower) {
        e.x = PickRandomNumber(300) + 270;
        e.y = 480;
        e.params[0] = PickRandomNumber(100) + 260;
        e.params[1] = 318;
        e.timer = 120;
    }

    // Ghosts, cannons and towers get an interval but no canFire; patterns 6, 7 and 10 switch
    // firing on themselves once the record reaches its spot.
    switch (kind) {
        case EnemyEye:
            e.canFire = 1;
            e.fireInterval = PickRandomNumber(120) + 120;
            break;
        case EnemySquid:
            e.canFire = 1;
            e.fireInterval = 180;
            // Matches the 78 that pattern 2 reloads after each firing pose.
            e.timer2 = 78;
            break;
        case EnemyGhost: e.fireInterval = 60; break;   // fires once in place
        case EnemyImp:
            e.canFire = 1;
            e.fireInterval = 40;
            break;
        case EnemyCannon: e.fireInterval = 40; break;   // fires once in place
        case EnemyBeetle:
            e.canFire = 1;
            e.fireInterval = 80;
            break;
        case EnemyTower: e.fireInterval = 10; break;   // fires once in place
        default: break;
    }
    FinishSetUp(e, kScatteredKinds, kind);
}

// FreeEnemy only clears active, so the rest of a case still runs on a record freed earlier in the
// same frame.
void MoveRowEnemy(Enemy& e) {
    const int s = e.speed;
    const int p0 = e.params[0];
    switch (e.phase) {
        case 0:   // straight
            e.x -= s;
            if (e.x < -50) FreeEnemy(e);
            break;
        // Both keep moving left and, once x is under params[0], also slide 3 a frame down (1) or
        // up (2).
        case 1:   // drift down once past p0
        case 2:   // drift up
            e.x -= s;
            if (e.x < -50) FreeEnemy(e);
            if (e.x < p0) e.y += (e.phase == 1) ? 3 : -3;
            break;
        // Once x falls below params[0], modeFlag latches and the record keeps going the new way
        // until it leaves; patterns 3, 4 and 5 differ only in that direction and the edge they
        // check.
        case 3:   // turn back
            if (e.x < p0) e.modeFlag = 1;
            if (e.modeFlag != 0) {
                e.x += s;
                if (e.x > 650) FreeEnemy(e);
            } else {
                e.x -= s;
            }
            break;
        case 4:   // turn down
            if (e.x < p0) e.modeFlag = 1;
            if (e.modeFlag != 0) {
                e.y += s;
                if (e.y > 490) FreeEnemy(e);
            } else {
                e.x -= s;
            }
            break;
        case 5:   // turn up
            if (e.x < p0) e.modeFlag = 1;
            if (e.modeFlag != 0) {
                e.y -= s;
                if (e.y < -50) FreeEnemy(e);
            } else {
                e.x -= s;
            }
            break;
        // old = timer-- flips only when old is -1, so with params[0] 30 each leg lasts 32 frames
        // as old runs 30, 29 ... 0, -1.
        case 6: {   // zig-zag up and left across the screen
            const int32_t old = e.timer--;
            if (old < 0) {
                e.timer = p0;
                e.modeFlag = e.modeFlag != 0 ? 0 : 1;
            }
            if (e.modeFlag != 0) {
                e.x -= s;
                e.y -= s;
            } else {
                // The return leg is slower under integer division; e.g. speed 7 gives 2 right and
                // 3 down against 7 up and 7 left, so each cycle nets up and to the left.
                e.x += s / 3;
                e.y += s / 2;
            }
            // It enters from below, so only the left and the top let it go;
            // kept, these would fill the pool and keep the boss out.
            if (e.x < -50 || e.y < -80) FreeEnemy(e);
            break;
        }
        // Sways 2 a frame; the reload to twice params[0] makes each sway 2 * params[0] + 2 frames,
        // e.g. 62 for a gear.
        case 7: {   // wave
            e.x -= s;
            if (e.x < -50) FreeEnemy(e);
            e.y += (e.modeFlag != 0) ? 2 : -2;
            const int32_t old = e.timer--;
            if (old < 0) {
                e.timer = 2 * p0;
                e.modeFlag = e.modeFlag != 0 ? 0 : 1;
            }
            break;
        }
        // modeFlag 0 means rising 1 a frame to params[1]; then it falls 3 a frame back to
        // params[0].
        case 8:   // bob
            e.x -= s;
            if (e.x < -50) FreeEnemy(e);
            if (e.modeFlag != 0) {
                e.y += 3;
                if (e.y >= p0) e.modeFlag = 0;
            } else {
                e.y -= 1;
                if (e.y <= e.params[1]) e.modeFlag = 1;
            }
            break;
        default: break;
    }
}

// Only patterns 0 and 1 move; any other phase leaves the column standing where it is.
void MoveColumnEnemy(Enemy& e) {
    if (e.phase != 0 && e.phase != 1) return;
    e.x -= e.speed;
    if (e.x < -50) FreeEnemy(e);
    if (e.phase != 1) return;
    // From timer 0 and modeFlag 0 the first rise lasts 2 frames; after that each leg runs between
    // timer -1 and 31, 34 frames up and 34 down.
    if (e.modeFlag != 0) {
        e.y += 2;
        const int32_t old = e.timer++;
        if (old > 30) e.modeFlag = 0;
    } else {
        e.y -= 2;
        const int32_t old = e.timer--;
        if (old < 0) e.modeFlag = 1;
    }
}

namespace {

// Scattered enemies leave at x < -60, 10 further left than rows and columns.
bool PastLeft(const Enemy& e) { return e.x < -60; }

// Flies left until x is below params[0], then stands until timer passes params[1]; from then
// exitFlag keeps it leaving left with firing off. The stop check comes before the step, so it
// takes one more step after crossing.
void MoveStopWaitLeave(Enemy& e) {   // scattered 1
    if (e.modeFlag != 0) {
        const int32_t old = e.timer++;
        if (old > e.params[1]) {
            e.exitFlag = 1;
            e.canFire = 0;
        }
        if (e.exitFlag != 0) {
            e.x -= e.speed;
            if (PastLeft(e)) FreeEnemy(e);
        }
    } else {
        if (e.x < e.params[0]) e.modeFlag = 1;
        e.x -= e.speed;
    }
}

// Like pattern 1 but it leaves to the right; the squid's pose switch below runs in every mode.
void MoveStopWaitTurnBack(Enemy& e) {   // scattered 2
    if (e.modeFlag != 0 && e.exitFlag != 0) {
        e.x += e.speed;
        if (e.x > 640) FreeEnemy(e);
    } else if (e.modeFlag != 0) {
        const int32_t old = e.timer++;
        if (old > e.params[1]) e.exitFlag = 1;
    } else {
        if (e.x < e.params[0]) e.modeFlag = 1;
        e.x -= e.speed;
    }
    if (e.kindId != EnemySquid) return;
    // Its firing pose: raised shortly before each volley, held for the
    // pose's length, then back to its usual flight.
    if (e.params[2] == 0 && e.fireCountdown == 25) {
        StartAnimation(e.animSlot, 7, 366);
        e.params[2] = 1;
    }
    // params[2] is 1 only while the pose is up; timer2 counts it down from 78, so each pose lasts
    // 78 frames.
    if (e.params[2] == 1) {
        e.timer2 -= 1;
        if (e.timer2 <= 0) {
            StartAnimation(e.animSlot, 6, 366);
            e.params[2] = 0;
            e.timer2 = 78;
        }
    }
}

// The edge check runs before the step, so a record is freed on the frame after it crosses.
void MoveStraightLine(Enemy& e) {   // scattered 3
    if (e.x < -60 || e.y > 480 || e.y < -60) FreeEnemy(e);
    e.x += e.vx;
    e.y += e.vy;
}

// Alternates from timer 0: moves left for 92 frames, then stands for params[1] + 2 frames (122
// with the default 120), resetting timer at each switch.
void MoveAndStop(Enemy& e) {   // scattered 4
    if (e.modeFlag != 0) {
        const int32_t old = e.timer++;
        if (old > e.params[1]) {
            e.modeFlag = 0;
            e.timer = 0;
        }
    } else {
        const int32_t old = e.timer++;
        if (old > 90) {
            e.modeFlag = 1;
            e.timer = 0;
        }
        e.x -= e.speed;
    }
    if (PastLeft(e)) FreeEnemy(e);
}

// While timer is above 0, the heading stored in params[3..4] is passed with x and y to SteerToward
// at speed 3.3 toward the heroine's hit box; afterwards it flies straight left. The heading
// survives between frames only because it is stored back each time.
void MoveHoming(Enemy& e) {   // scattered 5
    const int32_t old = e.timer--;
    if (old > 0) {
        double heading = LoadHeading(e);
        SteerToward(&e.x, &e.y, &heading, 3.3, Heroine.hitX, Heroine.hitY);
        StoreHeading(e, heading);
    } else {
        e.x -= e.speed;
        if (PastLeft(e)) FreeEnemy(e);
    }
}

// params[0] picks the side: 1 descends while drifting left by 2 until y passes 65, 2 ascends until
// y drops under 360. There it fires until timer passes params[1], then retreats the way it came,
// drifting right by 2, and is freed past that edge.
void MoveComeInHoverWithdraw(Enemy& e) {   // scattered 6
    const int p0 = e.params[0];
    if (e.modeFlag != 0) {
        const int32_t old = e.timer++;
        if (old > e.params[1]) {
            e.exitFlag = 1;
            e.canFire = 0;
        }
    } else {
        e.x -= 2;
        if (p0 == 1) {
            e.y += e.speed;
            if (e.y > 65) {
                e.modeFlag = 1;
                e.canFire = 1;
            }
        }
        if (p0 == 2) {
            e.y -= e.speed;
            if (e.y < 360) {
                e.modeFlag = 1;
                e.canFire = 1;
            }
        }
    }
    if (e.exitFlag != 0) {
        e.x += 2;
        if (p0 == 1) {
            e.y -= e.speed;
            if (e.y < -70) FreeEnemy(e);
        }
        if (p0 == 2) {
            e.y += e.speed;
            if (e.y > 480) FreeEnemy(e);
        }
    }
}

// Drops until y passes 210, fires there until timer passes params[0], then keeps dropping out of
// the bottom.
void MoveDropHoverDrop(Enemy& e) {   // scattered 7
    if (e.modeFlag != 0) {
        const int32_t old = e.timer++;
        if (old > e.params[0]) {
            e.exitFlag = 1;
            e.canFire = 0;
        }
    } else {
        e.y += e.speed;
        if (e.y > 210) {
            e.modeFlag = 1;
            e.canFire = 1;
        }
    }
    if (e.exitFlag != 0) {
        e.y += e.speed;
        if (e.y > 480) FreeEnemy(e);
    }
}

// Stands still for timer + 2 frames, the last one setting modeFlag, then falls at its speed.
void MoveWaitAndFall(Enemy& e) {   // scattered 9
    if (e.modeFlag != 0) {
        e.y += e.speed;
        if (e.y > 480) FreeEnemy(e);
    } else {
        const int32_t old = e.timer--;
        if (old < 0) e.modeFlag = 1;
    }
}

// Two clocks run at once: the climb, 1 left and speed up each frame until y passes params[0], and
// a fuse in params[1] burned by speed, which turns firing on and sets exitFlag once below 0. Only
// when both have happened does timer count down (120 for towers); then firing stops and it sinks
// out of the bottom.
void MoveRiseFireSink(Enemy& e) {   // scattered 10
    if (e.modeFlag != 0 && e.exitFlag != 0) {
        const int32_t old = e.timer--;
        if (old < 0) {
            e.canFire = 0;
            e.y += e.speed;
            if (e.y > 480) FreeEnemy(e);
        }
    } else if (e.modeFlag == 0) {
        e.x -= 1;
        e.y -= e.speed;
        if (e.y < e.params[0]) e.modeFlag = 1;
    }
    if (e.exitFlag == 0) {
        e.params[1] -= e.speed;
        if (e.params[1] < 0) {
            e.canFire = 1;
            e.exitFlag = 1;
        }
    }
}

// Each time timer runs out it re-aims params[0..1] at a random screen point at its speed and waits
// 90 plus a random multiple of 60 frames; params[2] counts these re-aims, and from the seventh the
// wait becomes 10000.
void MoveWander(Enemy& e) {   // scattered 11
    const int32_t old = e.timer--;
    if (old < 0) {
        e.timer = PickRandomNumber(3) * 60 + 90;
        const int32_t oldTurns = e.params[2]++;
        if (oldTurns > 5) e.timer = 10000;   // the last heading holds until it leaves
        const int ty = PickRandomNumber(480);
        const int tx = PickRandomNumber(640);
        AimVelocity(&e.params[0], &e.params[1], e.speed, e.x, e.y, tx, ty);
    }
    e.x += e.params[0];
    e.y += e.params[1];
    // Edges only free it from its fifth re-aim on, when params[2] reaches 5; before that an early
    // heading may carry it off-screen and back.
    if (e.params[2] > 4 && (e.x < -60 || e.x > 640 || e.y < -60 || e.y > 480)) FreeEnemy(e);
}

}  // namespace

// Patterns 0 and 12 are a plain leftward flight and 8 a plain rightward one; an unknown phase
// leaves the record standing.
void MoveScatteredEnemy(Enemy& e) {
    switch (e.phase) {
        case 0:
        case 12:
            e.x -= e.speed;
            if (PastLeft(e)) FreeEnemy(e);
            break;
        case 1: MoveStopWaitLeave(e); break;
        case 2: MoveStopWaitTurnBack(e); break;
        case 3: MoveStraightLine(e); break;
        case 4: MoveAndStop(e); break;
        case 5: MoveHoming(e); break;
        case 6: MoveComeInHoverWithdraw(e); break;
        case 7: MoveDropHoverDrop(e); break;
        case 8:
            e.x += e.speed;
            if (e.x > 640) FreeEnemy(e);
            break;
        case 9: MoveWaitAndFall(e); break;
        case 10: MoveRiseFireSink(e); break;
        case 11: MoveWander(e); break;
        default: break;
    }
}
