/*
 * Common boss plumbing. SetUpBossRecord fills a pool record from a per-boss BossSetUp, taking
 * by-difficulty values with Difficulty clamped to 0-2, and shows the boss bar. Each boss step then
 * uses RunBossPickupTimer with its own timer and TakeBossBullet for its bullets.
 * ResetBossesToStart zeroes every boss's separate state, and ListBossAttacks maps a record's type
 * 10-14 to that boss's reader.
 */
#include "battle/enemies/bosses.h"

#include "battle/animation.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/fairies/fairy.h"
#include "battle/pickups.h"
#include "battle/shells.h"
#include "battle/status_display.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "platform/kit.h"

// The boss pictures, filled by the stage loaders.
int Boss1Pictures[8];
int Boss2Pictures[8];
int Boss3Pictures[8];
int Boss4Pictures[8];
int Boss5Pictures[7];
int BeamPictures[4];
int MinionPicture;

void SetUpBossRecord(Enemy& record, const BossSetUp& setUp) {
    // Out-of-range settings clamp, e.g. 5 → 2 and -1 → 0.
    const int d = Difficulty < 0 ? 0 : (Difficulty > 2 ? 2 : Difficulty);
    record.active = 1;
    record.animSlot = TakeEnemySlot();
    record.x = setUp.x;
    record.y = setUp.y;
    // Ten picture slots are filled, and entries past pictureCount become 0; boss 5 copies 7 and
    // zeroes 3.
    for (int i = 0; i < 10; ++i) record.pictures[i] = i < setUp.pictureCount ? setUp.pictures[i] : 0;
    record.kindId = 0;   // never a small enemy's fire or drop rule
    record.maxHitPoints = setUp.hitPoints[d];
    record.scoreValue = setUp.score[d];
    record.contactDamage = setUp.contactDamage[d];
    record.hitPoints = record.maxHitPoints;
    record.speed = 3;
    record.canFire = 1;
    // ActEnemy never counts fireCountdown down for types 10 and up, so bosses fire only from their
    // own steps.
    record.fireInterval = record.fireCountdown = setUp.fireInterval;
    record.hitWidth = setUp.hitWidth;
    record.hitHeight = setUp.hitHeight;
    record.hitOffsetX = setUp.hitOffsetX;
    record.hitOffsetY = setUp.hitOffsetY;
    record.hitX = record.x + record.hitOffsetX;
    record.hitY = record.y + record.hitOffsetY;
    record.hitFlash = record.timer = record.timer2 = 0;
    for (int32_t& p : record.params) p = 0;
    record.dying = record.modeFlag = record.exitFlag = 0;
    record.type = setUp.type;
    record.phase = 0;
    BossBarShown = 1;
    // This is maximum hit points per one of 144 units; 6100 gives about 42.4.
    BossBarScale = record.maxHitPoints / 144.0;
    BossDamageTotal = 0;
    PickRandomNumber(240);   // drawn and unused; recorded plays expect it
    StartAnimation(record.animSlot, setUp.animationSequence, setUp.animationSet);
}

void RunBossPickupTimer(int32_t& pickupTimer, int base) {
    if (!TimerActsBefore(pickupTimer)) return;
    pickupTimer = PickRandomNumber(800) + base;
    // Kind 2 comes only when the draw is 1, otherwise kind 3. y is 42 plus a draw from
    // PickRandomNumber(380).
    const int kind = PickRandomNumber(1) == 1 ? 2 : 3;
    const int y = PickRandomNumber(380) + 42;
    SpawnPickup(640, y, kind);
}

void EndBossFight() {
    BossBarShown = 0;
    BossHold = 0;
}

bool LarimaeProtectionRuns() {
    constexpr int kProtectionSkill = 4;
    return SkillActive != 0 && FairySkillSelected(FairyLarimae, kProtectionSkill);
}

Shell* TakeBossBullet(int x, int y, int picture, int damageBonus) {
    int scan = 0;   // the pool's own cursor stays where it is
    Shell* taken = TakeEnemyBullet(scan, 0, x, y, damageBonus);
    if (!taken) return nullptr;
    Shell& bullet = *taken;
    bullet.picture = picture;
    // The size drives UpdateEnemyBullets' edge culling, which ends a bullet once x passes -width
    // or y passes 480 - height.
    QueryImageSize(bullet.picture, &bullet.width, &bullet.height);
    return &bullet;
}

void ResetBossesToStart() {
    Boss1State = {};
    HomingOrb = {};
    Boss2State = {};
    Boss3State = {};
    for (Minion& m : MinionPool) m = {};
    FlashBarrage = {};
    Boss4State = {};
    for (Boss4Summon& s : Boss4SummonPool) s = {};
    Boss5State = {};
}

int ListBossAttacks(const Enemy& boss, BossAttack* out, int capacity) {
    using Reader = int (*)(const Enemy&, BossAttack*, int);
    static constexpr Reader kReaders[] = {ListBoss1Attacks, ListBoss2Attacks, ListBoss3Attacks, ListBoss4Attacks,
                                          ListBoss5Attacks};
    // Type 14 gives index 4, ListBoss5Attacks, which reports 0. An inactive record returns 0
    // whatever its type.
    const int i = boss.type - 10;
    if (boss.active == 0 || i < 0 || i >= 5) return 0;
    return kReaders[i](boss, out, capacity);
}
