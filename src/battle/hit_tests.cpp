/*
 * Tests the heroine, enemy bodies, enemy bullets, heroine shots, attack areas and pick-ups against
 * each other, one axis at a time, and applies what a hit costs. Damage to the heroine is the raw
 * damage minus defence, reduced further by Larimae's barrier where used, with a floor of one,
 * followed by invincible frames. Damage to enemies lowers their hit points, marks them dying and
 * feeds the boss bar. The loops move the shared cursors ShotCursor, EnemyCursor and
 * EnemyBulletCursor, so a caller's own walk over the same pool with that cursor would lose its
 * place.
 */
#include "battle/hit_tests.h"

#include "battle/battle_setup.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/shots.h"
#include "battle/pickups.h"
#include "battle/shells.h"
#include "battle/status_display.h"
#include "frame/counters.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "platform/kit.h"

uint8_t NoHits;
uint8_t ShotsIgnored;

namespace {

// Set on every hit that lands, including a bullet whose damage the barrier swallows; a dodge sets
// none.
constexpr int kInvincibleFrames = 60;
// Skill index passed to FairySkillSelected for Larimae.
constexpr int kBarrierSkill = 3;
// Taken off body and area damage before the floor of one; bullets lose all their damage to the
// barrier instead.
constexpr int kBarrierShield = 5;
// Taken from SpGauge on bullet and area hits during a metamorphosis, not on body contact.
constexpr int kGaugeLossPerHit = 3;
// Enemies of this type or above add their damage to the boss bar.
constexpr int kFirstBossType = 10;

// [a, a + w) against [b, b + v): either start lies in the other span.
bool HalfOpen(int a, int w, int b, int v) {
    // Spans that only meet end to start do not touch: a = 0, w = 10 against b = 10 fails both
    // tests. A zero-width span still touches when its start lies in the other.
    return (b <= a && a < b + v) || (a <= b && b < a + w);
}

// Either start lies strictly inside the other span: equal starts never touch.
bool Strict(int a, int w, int b, int v) {
    // A start equal to the other's end misses too: a = 5 against b = 0, v = 5 fails.
    return (b < a && a < b + v) || (a < b && b < a + w);
}

// An area by corners: its start x1 against [b, b + v), and b against [x1, x2).
bool HalfOpenCorners(int x1, int x2, int b, int v) {
    return (b <= x1 && x1 < b + v) || (x1 <= b && b < x2);
}

// Bullets, attack areas and pick-ups use this strict test; enemy bodies and shots use the
// half-open one.
bool TouchesHeroineStrict(int x, int y, int width, int height) {
    return Strict(x, width, Heroine.hitX, Heroine.hitWidth) &&
           Strict(y, height, Heroine.hitY, Heroine.hitHeight);
}

bool AreaTouchesEnemy(int x1, int y1, int x2, int y2, const Enemy& enemy) {
    return HalfOpenCorners(x1, x2, enemy.hitX, enemy.hitWidth) &&
           HalfOpenCorners(y1, y2, enemy.hitY, enemy.hitHeight);
}

// Larimae's barrier counts from the moment its slot is chosen.
bool BarrierUp() { return FairySkillSelected(FairyLarimae, kBarrierSkill); }

// Paused counts, so nothing hurts the heroine during a pause.
bool HeroineUntouchable() {
    return NoHits || Paused || Heroine.stats.invincibleFrames > 0;
}

// The bar is recomputed from the running total by integer division; hit points get no floor here.
void DamageHeroine(int d) {
    Heroine.stats.hitPoints -= d;
    HpLost += d;
    HpBarLost = HpLost / HpBarScale;
}

// Every hit that lands costs at least one point: damage 3 against defence 8 gives 1.
int AtLeastOne(int d) { return d <= 0 ? 1 : d; }

// The hit's consequences for one enemy, shared by shots and skill areas.
void HurtEnemy(Enemy& enemy, int damage) {
    // Dying enemies are skipped by the shot and area tests, so a killed enemy takes no further
    // hits.
    enemy.hitFlash = 1;
    enemy.hitPoints -= damage;
    if (enemy.hitPoints <= 0) {
        PlaySoundHandle(EnemyDieSound, 1, 1);
        enemy.dying = 1;
    } else {
        PlaySoundHandle(EnemyHitSound, 1, 1);
    }
    if (enemy.type >= kFirstBossType) {
        // The full damage counts, even past the enemy's remaining hit points.
        BossDamageTotal += damage;
        BossBarLost = BossDamageTotal / BossBarScale;
    }
}

}  // namespace

void CheckEnemyContact(Enemy& enemy) {
    if (HeroineUntouchable()) return;
    if (!HalfOpen(enemy.hitX, enemy.hitWidth, Heroine.hitX, Heroine.hitWidth) ||
        !HalfOpen(enemy.hitY, enemy.hitHeight, Heroine.hitY, Heroine.hitHeight))
        return;
    Heroine.stats.invincibleFrames = kInvincibleFrames;
    int d = enemy.contactDamage - Heroine.stats.defence;
    if (BarrierUp()) d -= kBarrierShield;
    // Contact damage 12, defence 4 and the barrier give 12 - 4 - 5 = 3; without the barrier 8.
    DamageHeroine(AtLeastOne(d));
}

void CheckEnemyBulletContact(Shell& bullet) {
    // While EvasionShown is set no bullet can hit, so one dodge covers every bullet until that
    // flag is cleared.
    if (HeroineUntouchable() || EvasionShown) return;
    if (!TouchesHeroineStrict(bullet.x, bullet.y, bullet.width, bullet.height)) return;
    // 0-100; a roll of 0 dodges even with no evasion at all.
    const int roll = PickRandomNumber(1000) / 10;
    // A dodge leaves the bullet active.
    if (roll <= Heroine.stats.evasion) {
        EvasionShown = 1;
        return;
    }
    bullet.active = 0;
    Heroine.stats.invincibleFrames = kInvincibleFrames;
    // The barrier swallows the damage but not the hit itself.
    const int d = BarrierUp() ? 0 : AtLeastOne(bullet.damage - Heroine.stats.defence);
    // With the barrier this still runs with 0, so the hit, its invincible frames and the gauge
    // loss all remain.
    DamageHeroine(d);
    if (Heroine.stats.metamorphosisActive) SpGauge -= kGaugeLossPerHit;
}

uint8_t CheckAreaContact(int x, int y, int width, int height, int damage) {
    if (HeroineUntouchable()) return 0;
    if (!TouchesHeroineStrict(x, y, width, height)) return 0;
    Heroine.stats.invincibleFrames = kInvincibleFrames;
    int d = damage - Heroine.stats.defence;
    if (BarrierUp()) d -= kBarrierShield;
    DamageHeroine(AtLeastOne(d));
    if (Heroine.stats.metamorphosisActive) SpGauge -= kGaugeLossPerHit;
    return 1;
}

void CancelBulletByShots(Shell& bullet) {
    // Every overlapping shot is spent on the one bullet.
    for (ShotCursor = 0; ShotCursor < ShotPoolSize; ++ShotCursor) {
        Shell& shot = ShotPool[ShotCursor];
        if (!shot.active || shot.kind != ShellKindHeroine || shot.skillMade) continue;
        if (!HalfOpen(shot.x, shot.width, bullet.x, bullet.width) ||
            !HalfOpen(shot.y, shot.height, bullet.y, bullet.height))
            continue;
        shot.active = 0;
        bullet.active = 0;
    }
}

void CheckPickupContact(PickupObject& pickup) {
    if (!TouchesHeroineStrict(pickup.x, pickup.y + pickup.hitOffsetY, PickupHitWidth, PickupHitHeight)) return;
    pickup.active = 0;
    AddCapped(Heroine.stats.score, pickup.scoreValue);
    // The three gift flags are checked independently, each cleared before its effect.
    if (pickup.givesPowerUp) {
        PlaySoundHandle(PowerUpItemSound, 1, 1);
        pickup.givesPowerUp = 0;
        ApplyPowerUp(1);
    }
    if (pickup.givesHeal) {
        PlaySoundHandle(HealItemSound, 1, 1);
        pickup.givesHeal = 0;
        HealHeroine(20);
    }
    if (pickup.givesGauge) {
        PlaySoundHandle(GaugeItemSound, 1, 1);
        pickup.givesGauge = 0;
        AddSpGauge(18);
    }
}

void CheckShotContact(Shell& shot) {
    // Pick-ups ignore these switches, shots do not.
    if (ShotsIgnored || Paused) return;
    for (EnemyCursor = 0; EnemyCursor < EnemyPoolSize; ++EnemyCursor) {
        Enemy& enemy = EnemyPool[EnemyCursor];
        if (!enemy.active || enemy.dying) continue;
        if (!HalfOpen(shot.x, shot.width, enemy.hitX, enemy.hitWidth) ||
            !HalfOpen(shot.y, shot.height, enemy.hitY, enemy.hitHeight))
            continue;
        // Only the first enemy in the pool is hit.
        shot.active = 0;
        HurtEnemy(enemy, shot.damage);
        // Only a sayo sub-shot that hits lowers her live count here.
        if (shot.subShot && HeroineId == HeroineSayo) Heroine.liveSubShots -= 1;
        return;
    }
}

uint8_t DamageEnemiesInArea(int x1, int y1, int x2, int y2, int damage) {
    if (ShotsIgnored || Paused) return 0;
    uint8_t hit = 0;
    // Unlike a shot, an area hurts every enemy it touches.
    for (EnemyCursor = 0; EnemyCursor < EnemyPoolSize; ++EnemyCursor) {
        Enemy& enemy = EnemyPool[EnemyCursor];
        if (!enemy.active || enemy.dying) continue;
        if (!AreaTouchesEnemy(x1, y1, x2, y2, enemy)) continue;
        hit = 1;
        HurtEnemy(enemy, damage);
    }
    return hit;
}

void ClearEnemyBulletsInArea(int x1, int y1, int x2, int y2) {
    for (EnemyBulletCursor = 0; EnemyBulletCursor < EnemyBulletPoolSize; ++EnemyBulletCursor) {
        Shell& bullet = EnemyBulletPool[EnemyBulletCursor];
        // Skill-made bullets and shells of other kinds survive; pause and switches are not
        // checked.
        if (!bullet.active || bullet.kind != ShellKindEnemy || bullet.skillMade) continue;
        if (HalfOpenCorners(x1, x2, bullet.x, bullet.width) && HalfOpenCorners(y1, y2, bullet.y, bullet.height))
            bullet.active = 0;
    }
}
