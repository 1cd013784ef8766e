// The boss of stage 4: appears, attacks, hides and comes back elsewhere, and
// fills the screen with beams, launchers and seekers as it loses hit points.
#include <algorithm>
#include <cmath>

#include "battle/animation.h"
#include "battle/enemies/bosses.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/enemy_bullets.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/hit_tests.h"
#include "battle/pickups.h"
#include "battle/shells.h"
#include "battle/stages/stage_loaders.h"
#include "battle/status_display.h"
#include "battle/steering.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "platform/kit.h"

// The summon pool is shared by beams, launchers and seekers.
Boss4StateRecord Boss4State;
Boss4Summon Boss4SummonPool[Boss4SummonPoolSize];

namespace {

// Animation set ids, passed as StartAnimation's third argument.
constexpr int Boss4Set = 353;
constexpr int BeamSet = 70;

constexpr int PhaseStart = 0;
constexpr int PhaseAppearing = 1;
constexpr int PhaseHiding = 2;
constexpr int PhaseHidden = 3;
constexpr int PhaseAttacking = 4;
constexpr int PhaseDying = 10;

// Returns the first inactive slot, or null when all are in use; since the kinds share the pool, a
// pool full of one kind blocks the others.
Boss4Summon* FirstFreeSummon() {
    for (Boss4Summon& s : Boss4SummonPool)
        if (s.active == 0) return &s;
    return nullptr;
}

// Mode 1 fires an aimed shot from the boss's offset point each time the countdown runs out. Mode 0
// fires pattern 11 every 8 frames on its own timer. Seekers join once 3000 hit points are lost, in
// either mode.
void Attack(Enemy& boss) {
    if (Boss4State.attackMode == 1) {
        if (TimerActsAfter(boss.fireCountdown)) {
            boss.fireCountdown = boss.fireInterval;
            FireAimedBullet(boss.x + 100, boss.y + 20);
        }
        // Deeper in, the ring shares the aimed shot's countdown.
        if (boss.hitPoints < boss.maxHitPoints - 2000 && TimerActsAfter(boss.fireCountdown)) {
            boss.fireCountdown = 60;
            FireBulletPattern(boss, PointedBulletPicture, 12);
        }
    } else {
        if (TimerActsAfter(Boss4State.volleyTimer)) {
            Boss4State.volleyTimer = 8;
            FireBulletPattern(boss, PointedBulletPicture, 11);
        }
    }
    if (boss.hitPoints < boss.maxHitPoints - 3000 && TimerActsAfter(Boss4State.seekerTimer)) {
        // Example with 4500 hit points: seekers start below 1500 and, below 500, come every 150
        // frames instead of 180.
        Boss4State.seekerTimer = boss.hitPoints < boss.maxHitPoints - 4000 ? 150 : 180;
        if (Boss4Summon* s = FirstFreeSummon()) SpawnSeeker(*s);
    }
}

// Start sets the timers and falls into Appearing (138 frames, shots ignored). Appearing leads to
// Attacking (240 frames plus a multiple of 60), then Hiding (58), then Hidden (60 or more,
// exitFlag set), which moves the boss to a random point and appears again. The dying phase only
// keeps the boss bar cleared.
void RunPhase(Enemy& boss) {
    if (boss.phase == PhaseStart) {
        Boss4State.phaseTimer = 138;
        Boss4State.volleyTimer = 60;
        Boss4State.pickupTimer = 1000;
        Boss4State.attackMode = 1;
        ShotsIgnored = 1;
        boss.phase = PhaseAppearing;
    }
    switch (boss.phase) {
        case PhaseAppearing:
            if (TimerActsBefore(Boss4State.phaseTimer)) {
                Boss4State.phaseTimer = PickRandomNumber(5) * 60 + 240;
                StartAnimation(boss.animSlot, 0, Boss4Set);
                // modeFlag is raised only for mode 1 and dropped in the hiding phase once its
                // timer is below 45.
                if (Boss4State.attackMode == 1) boss.modeFlag = 1;
                ShotsIgnored = 0;
                boss.phase = PhaseAttacking;
            }
            break;
        case PhaseAttacking: {
            // The boss still attacks on the frame it starts to hide.
            const bool leaving = TimerActsBefore(Boss4State.phaseTimer);
            if (leaving) {
                Boss4State.phaseTimer = 58;
                StartAnimation(boss.animSlot, 2, Boss4Set);
                ShotsIgnored = 1;
                boss.phase = PhaseHiding;
            }
            Attack(boss);
            break;
        }
        case PhaseHiding:
            if (TimerActsBefore(Boss4State.phaseTimer)) {
                Boss4State.phaseTimer = PickRandomNumber(2) * 60 + 60;
                boss.exitFlag = 1;
                boss.phase = PhaseHidden;
            }
            if (Boss4State.phaseTimer < 45) boss.modeFlag = 0;
            break;
        case PhaseHidden:
            if (TimerActsBefore(Boss4State.phaseTimer)) {
                boss.x = PickRandomNumber(70) + 370;
                boss.y = PickRandomNumber(300) + 90;
                Boss4State.phaseTimer = 138;
                StartAnimation(boss.animSlot, 1, Boss4Set);
                boss.exitFlag = 0;
                // Each new appearance picks its attack mode at random.
                Boss4State.attackMode = PickRandomNumber(1);
                boss.phase = PhaseAppearing;
            }
            break;
        case PhaseDying:
            BossBarShown = 0;
            BossHold = 0;
            break;
        default:
            break;
    }
}

// No beams until 500 hit points are lost. After that the spawn interval shortens as damage grows:
// with 4500 hit points and 1000 left (3500 lost), 30 frames plus a random count. The timer is
// reloaded even when the pool is full, so a full pool skips a spawn instead of delaying it.
void RunBeams(const Enemy& boss) {
    if (boss.hitPoints >= boss.maxHitPoints - 500) return;
    if (!TimerActsBefore(Boss4State.beamTimer)) return;
    if (boss.hitPoints < boss.maxHitPoints - 4000)
        Boss4State.beamTimer = PickRandomNumber(60) + 10;
    else if (boss.hitPoints < boss.maxHitPoints - 2500)
        Boss4State.beamTimer = PickRandomNumber(60) + 30;
    else
        Boss4State.beamTimer = 90;
    Boss4Summon* s = FirstFreeSummon();
    if (s == nullptr) return;
    // Early on only launchers come.
    const int kind = boss.hitPoints < boss.maxHitPoints - 1500 ? PickRandomNumber(1) : Boss4SummonLauncher;
    const int y = PickRandomNumber(380) + 20;
    // Beams start near the left side, with x from 10, and reach 270 pixels across.
    const int x = PickRandomNumber(300) + 10;
    SpawnBeam(*s, x, y, kind);
}

}  // namespace

void SetUpBoss4(Enemy& record) {
    SetUpBossRecord(record, {13, 420, 170, Boss4Pictures, 8, {4500, 4800, 5300}, {500, 1000, 1300}, {20, 20, 25},
                             60, 34, 34, 11, 11, 1, Boss4Set});
}

// RunPhase runs first, so a death is set after that frame's phase step. Beams and summons keep
// running in the dying phase, since RunBeams checks only hit points.
void UpdateBoss4(Enemy& record) {
    RunPhase(record);
    if (record.dying != 0) {
        record.phase = PhaseDying;
        // Seen wherever it hid, so its death squeeze shows.
        record.exitFlag = 0;
    }
    RunBeams(record);
    for (Boss4Summon& s : Boss4SummonPool) {
        if (s.active == 0) continue;
        if (s.kind == Boss4SummonSeeker)
            UpdateSeeker(s);
        else if (s.kind == Boss4SummonBeam || s.kind == Boss4SummonLauncher)
            UpdateBeam(s);
    }
    RunBossPickupTimer(Boss4State.pickupTimer, 2000);
}

// Each beam or launcher takes its own animation slot; its kind picks the first or second animation
// of the beam set.
void SpawnBeam(Boss4Summon& record, int x, int y, int kind) {
    record.active = 1;
    record.animSlot = TakeBeamSlot();
    record.kind = kind;
    record.age = 0;
    record.x = x;
    record.y = y;
    record.pictures[0] = BeamPictures[3];
    record.pictures[1] = BeamPictures[2];
    StartAnimation(record.animSlot, kind == Boss4SummonBeam ? 0 : 1, BeamSet);
}

// The age is post-incremented. A beam draws and strikes once its new age reaches 45 and ends when
// the old age passes 105, still drawing on that last step. A launcher fires a single aimed shot at
// age 45 and ends when the old age passes 95.
void UpdateBeam(Boss4Summon& record) {
    DrawAnimation(record.animSlot, record.pictures, record.x, record.y);
    StepAnimation(record.animSlot);
    const int32_t old = record.age;
    record.age = old + 1;
    if (record.kind == Boss4SummonBeam) {
        if (old > 105) record.active = 0;
        if (record.age >= 45) {
            DrawImageAtPoint(record.x, record.y, BeamPictures[0], 1);
            // The contact result is not used; the beam stays after touching the heroine.
            CheckAreaContact(record.x + 10, record.y + 18, 270, 17, 25);
        }
    } else {
        if (old > 95) record.active = 0;
        if (record.age == 45) FireAimedBullet(record.x + 258, record.y + 25);
    }
}

// Takes a boss bullet at (x, y), aims it at the heroine's hit point at speed 7 and sets 20 damage;
// with no free bullet nothing fires.
void FireAimedBullet(int x, int y) {
    Shell* bullet = TakeBossBullet(x, y, PointedBulletPicture, 0);
    if (bullet == nullptr) return;
    AimVelocity(&bullet->dx, &bullet->dy, 7.0, x, y, Heroine.hitX, Heroine.hitY);
    bullet->damage = 20;
}

// Enters from x -50 or 640, at a random height starting from 70 above the top, with a random
// target on a 640 x 480 area and a life of 1200 frames plus a multiple of 60.
void SpawnSeeker(Boss4Summon& record) {
    record.active = 1;
    record.kind = Boss4SummonSeeker;
    record.x = PickRandomNumber(1) == 1 ? -50 : 640;
    record.y = PickRandomNumber(550) - 70;
    record.targetX = PickRandomNumber(640);
    record.targetY = PickRandomNumber(480);
    record.life = PickRandomNumber(13) * 60 + 1200;
    record.retargetTimer = 120;
    record.heading = 1.570796;
}

void UpdateSeeker(Boss4Summon& record) {
    if (TimerActsBefore(record.life)) record.active = 0;
    if (TimerActsBefore(record.retargetTimer)) {
        record.retargetTimer = PickRandomNumber(120) + 120;
        record.targetX = PickRandomNumber(640);
        record.targetY = PickRandomNumber(480);
    }
    // Seekers steer at 4.0 against the minions' 2.5, with the same retargeting every 120 frames
    // plus a random count.
    SteerToward(&record.x, &record.y, &record.heading, 4.0, record.targetX, record.targetY);
    DrawImageAtPoint(record.x, record.y, BossBulletPicture, 1);
    if (!LarimaeProtectionRuns() && CheckAreaContact(record.x, record.y, 44, 44, 20)) record.active = 0;
}

// Lists active beams and seekers up to capacity. Beams are listed from spawn on, with the last
// field counting frames until they strike (age 30 gives 15; age 45 or more gives 1) and no
// movement. Seekers are left out while LarimaeProtectionRuns. Launchers are never listed; their
// shots are ordinary boss bullets.
int ListBoss4Attacks(const Enemy&, BossAttack* out, int capacity) {
    const bool seekersStrike = !LarimaeProtectionRuns();
    int n = 0;
    for (const Boss4Summon& s : Boss4SummonPool) {
        if (s.active == 0 || n >= capacity) continue;
        if (s.kind == Boss4SummonBeam) {
            // Charging until its age reaches 45; it strikes from then on.
            out[n++] = {s.x + 10, s.y + 18, 270, 17, 0, 0, 0, std::max(1, 45 - s.age), "beam"};
        } else if (s.kind == Boss4SummonSeeker && seekersStrike) {
            out[n++] = {s.x, s.y, 44, 44, 4.0 * std::cos(s.heading), 4.0 * std::sin(s.heading), 0, 1, "seeker"};
        }
    }
    return n;
}
