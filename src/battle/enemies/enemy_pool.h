// The enemy pool: every enemy of a stage, small ones and the boss alike, and
// the enemy phase of the battle frame.
#pragma once

#include <cstdint>

struct Enemy {
    uint8_t active;
    int32_t animSlot;          // 350-401
    int32_t kindId;            // 360-385; also the enemy's animation set
    int32_t x, y;              // sprite top-left
    int32_t hitOffsetX, hitOffsetY;
    int32_t hitX, hitY;        // hit box top-left, refreshed after every move
    int32_t vx, vy;
    int32_t hitWidth, hitHeight;
    int32_t pictures[10];      // by the animation's picture index
    int32_t timer;
    int32_t timer2;
    uint8_t canFire;
    int32_t fireInterval;
    int32_t fireCountdown;
    int32_t hitPoints;
    int32_t contactDamage;     // also the base damage of the enemy's bullets
    int32_t speed;
    int32_t scoreValue;
    int32_t maxHitPoints;      // bosses only
    int32_t type;              // 0 row, 1 column, 2 scattered, 10-14 bosses of stages 1-5
    int32_t phase;
    int32_t hitFlash;
    int32_t params[5];         // [3] and [4] together hold one double heading
    uint8_t dying;
    uint8_t modeFlag;
    uint8_t exitFlag;
};

constexpr int EnemyPoolSize = 50;

extern Enemy EnemyPool[EnemyPoolSize];
extern int EnemyCursor;        // the record being worked on; callees read it

// Picture handles of each small-enemy kind's frames, by kind - 360; filled by
// the stage loaders, copied into a record by its set-up.
constexpr int EnemyKindFirst = 360;
constexpr int EnemySheetKinds = 26;
constexpr int EnemySheetPictures = 10;
extern int EnemySheets[EnemySheetKinds][EnemySheetPictures];

// State kept per enemy animation slot (by animSlot - 350), not per record: a
// new owner of a slot inherits what the last one left.
constexpr int EnemySlotFirst = 350;
constexpr int EnemySlotCount = 52;
extern int32_t DeathSqueezeX[EnemySlotCount];
extern int32_t DeathSqueezeY[EnemySlotCount];
extern int32_t HitFlashTimer[EnemySlotCount];
extern int32_t HitFlashFrame[EnemySlotCount];

// The enemy phase: timeline, enemies, then the enemy bullets.
void UpdateEnemies();

// One enemy's turn, by the record at EnemyCursor's place.
void ActEnemy(Enemy& record);    // move (or boss step), hit box, fire countdown
void DrawEnemy(Enemy& record);   // contact, draw, death squeeze, hit flash
void FreeEnemy(Enemy& record);   // active = 0, nothing else

// Enemy bullets: move, cull, time out, cancel, hit-test and draw.
void UpdateEnemyBullets();

// Records in use, for tools and tests.
int CountActiveEnemies();

// The pool with every field of every record, the cursor and the per-slot
// squeeze and flash state as at program start.
void ResetEnemyPoolToStart();
