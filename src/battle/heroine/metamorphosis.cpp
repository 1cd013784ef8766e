/*
 * Runs the heroine's metamorphosis as a start, per-frame update and end. The start raises her
 * stats by fixed boosts, saves her shot power and forces power 3. The update draws the fading
 * flash and the sparkles and heals her slowly. The end takes the boosts back and restores the
 * saved power. Both ends call ApplyPowerUp(0) so the shot pictures match the power just set.
 * HitAllEnemies is the bomb hit, and ResetPowersToStart returns every power's state to its
 * program-start values.
 */
#include "battle/heroine/metamorphosis.h"

#include "battle/animation.h"
#include "battle/battle_setup.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/shots.h"
#include "battle/shells.h"
#include "battle/status_display.h"
#include "frame/input.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "platform/kit.h"

int FlashSize;
int FlashAlpha;
int MetaSparkleTimer;
int MetaHealTimer;

namespace {

constexpr int kFlashFade = 12;
constexpr int kFlashGrowth = 40;
constexpr int kSparkleKind = 4;
constexpr int kHealReload = 50;
constexpr int kAttackBoost = 5, kDefenceBoost = 5, kSpeedBoost = 2, kEvasionBoost = 15;
constexpr int kPoseIdle = 0, kPoseFiring = 2, kMetaPoseIdle = 10, kMetaPoseFiring = 11;
constexpr int kBombDamage = 100;
constexpr int kFirstBossType = 10;
constexpr int kCitrineAttackSkill = 2, kRubyAttackSkill = 1;

// Read live, for the pose only: neither the demo log nor InputState.
bool ShotKeyDownLive() { return (ReadPadState(PadKeyboardAndFirst) & KeyMasks[0]) != 0; }

// The attack buffs add their 5 on their own, so the end takes back only its own.
bool AttackBuffSelected() {
    return FairySkillSelected(FairyCitrine, kCitrineAttackSkill) || FairySkillSelected(FairyRuby, kRubyAttackSkill);
}

}  // namespace

void StartMetamorphosis() {
    HeroineRecord& h = Heroine;
    HeroineStats& s = h.stats;
    s.metamorphosisActive = 1;
    SpChargeCounter = 0;
    FlashSize = 0;
    FlashAlpha = 255;

    StartAnimation(0, HeroineId, ShotKeyDownLive() ? kMetaPoseFiring : kMetaPoseIdle);

    s.attack += kAttackBoost;
    s.defence += kDefenceBoost;
    s.speed += kSpeedBoost;
    s.evasion += kEvasionBoost;

    // While metamorphosisActive is set, ApplyPowerUp raises savedShotPower instead, so a power-up
    // caught now shows once EndMetamorphosis restores it.
    h.savedShotPower = h.ShotPower;
    h.ShotPower = 3;
    h.ShotInterval = 6;
    ApplyPowerUp(0);
}

void UpdateMetamorphosis() {
    HeroineRecord& h = Heroine;
    // FlashAlpha starts at 255 and drops 12 a frame, so the flash is drawn 21 times, alpha 243
    // down to 3, its margin growing 40 a frame up to 840 pixels.
    FlashAlpha -= kFlashFade;
    if (FlashAlpha >= 0) {
        FlashSize += kFlashGrowth;
        SetBlendMode(1, FlashAlpha);
        DrawImageStretched(h.hitX - FlashSize, h.hitY - FlashSize, h.hitX + h.hitWidth + FlashSize,
                           h.hitY + h.hitHeight + FlashSize, FlashPicture, 1);
        SetBlendMode(0, 255);
    }
    // With CountDownActs a reload of T acts on the (T + 2)th call after it, so sparkles come every
    // pick + 4 frames and the heal every 52.
    if (CountDownActs(MetaSparkleTimer)) {
        const int reload = PickRandomNumber(10);
        MetaSparkleTimer = reload + 2;
        SpawnSparkle(kSparkleKind, h.hitX, h.hitY + h.hitHeight + 5);
    }
    if (CountDownActs(MetaHealTimer)) {
        MetaHealTimer = kHealReload;
        HealHeroine(1);
    }
}

void EndMetamorphosis() {
    HeroineRecord& h = Heroine;
    HeroineStats& s = h.stats;
    s.metamorphosisActive = 0;
    SpUnits = 0;

    StartAnimation(0, HeroineId, ShotKeyDownLive() ? kPoseFiring : kPoseIdle);

    // With a skill's attack buff selected, only the metamorphosis's 5 is taken back and the buff's
    // own 5 stays; otherwise attack returns to base, dropping any other change. Evasion always
    // returns to base.
    if (AttackBuffSelected()) {
        s.attack -= kAttackBoost;
    } else {
        s.attack = s.baseAttack;
    }
    s.defence -= kDefenceBoost;
    s.speed -= kSpeedBoost;
    s.evasion = s.baseEvasion;

    h.ShotPower = h.savedShotPower;
    // ApplyPowerUp runs after this, so hikari restored to power 3 ends at interval 6.
    h.ShotInterval = 8;
    ApplyPowerUp(0);
}

// Every active enemy is hit, dying ones too, so one already dying plays the die sound again; boss
// types add the 100 to the boss bar's total. The loops leave EnemyCursor and EnemyBulletCursor at
// their pool sizes.
void HitAllEnemies() {
    for (EnemyCursor = 0; EnemyCursor < EnemyPoolSize; ++EnemyCursor) {
        Enemy& enemy = EnemyPool[EnemyCursor];
        if (!enemy.active) continue;
        enemy.hitFlash = 1;
        enemy.hitPoints -= kBombDamage;
        if (enemy.hitPoints <= 0) {
            PlaySoundHandle(EnemyDieSound, 1, 1);
            enemy.dying = 1;
        }
        if (enemy.type >= kFirstBossType) {
            BossDamageTotal += kBombDamage;
            BossBarLost = BossDamageTotal / BossBarScale;
        }
    }
    for (EnemyBulletCursor = 0; EnemyBulletCursor < EnemyBulletPoolSize; ++EnemyBulletCursor) {
        Shell& bullet = EnemyBulletPool[EnemyBulletCursor];
        if (bullet.active && bullet.kind == ShellKindEnemy) bullet.active = 0;
    }
}

void ResetPowersToStart() {
    FlashSize = 0;
    FlashAlpha = 0;
    MetaSparkleTimer = 0;
    MetaHealTimer = 0;
    SpecialState = 0;
    CutInHalfWidth = 0;
    CutInLeft = 0;
    CutInRight = 0;
    SpecialTimer = 0;
    SpecialHealTimer = 0;
    SpecialSparkleTimer = 0;
    RingSize = 0;
    RingAlpha = 0;
    RingCount = 0;
    StrikePhase = 0;
    StrikeFrame = 0;
    BombHitPending = 0;
    BombAngle = BombStartAngle;
    BombScale = 0;
    BombPhase = 0;
    BombTimerA = 0;
    BombTimerB = 0;
    BombFrame = 0;
    for (Missile& m : MissilePool) m = {};
    MissileCursor = 0;
}
