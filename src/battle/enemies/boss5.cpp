// The boss of stage 5: stands still and changes its bullet patterns as it
// takes damage, with spiral bursts in a middle band.
#include <cmath>

#include "battle/animation.h"
#include "battle/enemies/bosses.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/enemy_bullets.h"
#include "battle/pickups.h"
#include "battle/shells.h"
#include "battle/stages/stage_loaders.h"
#include "battle/status_display.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "platform/kit.h"

// Boss 5's timers and burst state live here, not in its record. ResetBossesToStart zeroes it, and
// a fight's first step sets only pattern14Timer and pickupTimer, so the other fields carry over
// from an earlier fight.
Boss5StateRecord Boss5State;

namespace {

// This is the animation set for every StartAnimation call and the set-up's last field. Sequence 1
// runs during a burst, 0 after it, and 2 once hit points fall below max - 4200.
constexpr int Boss5Set = 354;

constexpr int PhaseStart = 0;
constexpr int PhaseFighting = 1;
constexpr int PhaseDying = 10;

// One untimed bullet of the spiral, not cancellable by shots.
void FireSpiralBullet(const Enemy& boss) {
    Shell* bullet = TakeBossBullet(boss.hitX - 9, boss.hitY + 5, BossBulletPicture, 0);
    if (bullet == nullptr) return;
    // The cast truncates toward zero, so each axis stays within 7. For example, heading 0.3 gives
    // cos 6.69 → 6 and sin 2.07 → 2.
    bullet->dx = static_cast<int>(std::cos(Boss5State.burstHeading) * 7);
    bullet->dy = static_cast<int>(std::sin(Boss5State.burstHeading) * 7);
    bullet->damage = boss.contactDamage + bullet->damageBonus;
}

void RunBurst(Enemy& boss) {
    Boss5StateRecord& s = Boss5State;
    // The && stops burstWait counting during a burst. From a zeroed state, burstLeft needs one
    // call to reach -1 and burstWait two more, so the first burst starts on the third call inside
    // the band.
    if (s.burstLeft < 0 && TimerActsBefore(s.burstWait)) {
        s.burstStart = 1;
        s.poseResetPending = 1;
        s.lastPosePending = 1;
        s.burstWait = PickRandomNumber(3) * 60 + 120;
    }
    if (s.burstStart != 0) {
        s.burstStart = 0;
        s.burstLeft = 380;
        StartAnimation(boss.animSlot, 1, Boss5Set);
    }
    const int32_t old = s.burstLeft;
    s.burstLeft = old - 1;
    // old counts 380 down to 1, so a burst lasts 380 frames. With a reload of 2, a shot comes
    // every 4 frames: about 95 shots, turning the heading by 28.5 radians.
    if (old > 0) {
        if (s.burstLeft == 1) StartAnimation(boss.animSlot, 0, Boss5Set);
        if (TimerActsBefore(s.burstShotTimer)) {
            s.burstShotTimer = 2;
            s.burstHeading += 0.3;
            FireSpiralBullet(boss);
        }
    }
}

// Thresholds measure damage taken from max. At a max of 6100: pattern 14 runs above 4800 hp;
// pattern 15 runs from 4800 down to 1401, every 22 frames above 3100 and every 12 below; bursts
// run between 2100 and 3800; pattern 16 runs below 1900; pattern 6 runs below 1100. Pattern 13
// never stops.
void Fight(Enemy& boss) {
    Boss5StateRecord& s = Boss5State;
    const int hp = boss.hitPoints;
    const int max = boss.maxHitPoints;
    if (TimerActsBefore(s.pattern13Timer)) {
        s.pattern13Timer = PickRandomNumber(20) + 40;
        FireBulletPattern(boss, SmallBulletPicture, 13);
    }
    if (hp > max - 1300) {
        if (TimerActsBefore(s.pattern14Timer)) {
            s.pattern14Timer = 130;
            FireBulletPattern(boss, SmallBulletPicture, 14);
        }
    } else if (hp > max - 4700) {
        if (TimerActsBefore(s.pattern15Timer)) {
            s.pattern15Timer = hp > max - 3000 ? 20 : 10;
            FireBulletPattern(boss, PelletBulletPicture, 15);
        }
    }
    if (hp > max - 4000 && hp < max - 2300) {
        RunBurst(boss);
    } else {
        if (s.poseResetPending != 0) {
            s.poseResetPending = 0;
            StartAnimation(boss.animSlot, 0, Boss5Set);
        }
        if (hp < max - 4200) {
            if (s.lastPosePending != 0) {
                s.lastPosePending = 0;
                StartAnimation(boss.animSlot, 2, Boss5Set);
            }
            if (TimerActsBefore(s.pattern16Timer)) {
                s.pattern16Timer = 7;
                FireBulletPattern(boss, BossBulletPicture, 16);
            }
        }
    }
    if (hp < max - 5000 && TimerActsBefore(s.pattern6Timer)) {
        s.pattern6Timer = 80;
        FireBulletPattern(boss, PelletBulletPicture, 6);
    }
}

}  // namespace

void SetUpBoss5(Enemy& record) {
    // The hardest difficulty has fewer hit points than the others.
    SetUpBossRecord(record, {14, 500, 200, Boss5Pictures, 7, {6100, 6100, 5600}, {1000, 1000, 1300}, {20, 20, 25},
                             60, 34, 34, 11, 11, 0, Boss5Set});
}

void UpdateBoss5(Enemy& record) {
    if (record.phase == PhaseStart) {
        Boss5State.pattern14Timer = 60;
        Boss5State.pickupTimer = 1000;
        record.phase = PhaseFighting;
    }
    if (record.phase == PhaseFighting) {
        Fight(record);
    } else if (record.phase == PhaseDying) {
        BossBarShown = 0;
        BossHold = 0;
    }
    // Dying is checked after the step, so the bar is hidden and the hold released on the next
    // update. The pickup timer runs in every phase, first acting after 1002 frames.
    if (record.dying != 0) record.phase = PhaseDying;
    RunBossPickupTimer(Boss5State.pickupTimer, 1900);
}

// Every attack of boss 5 is a bullet of the pool.
int ListBoss5Attacks(const Enemy&, BossAttack*, int) { return 0; }
