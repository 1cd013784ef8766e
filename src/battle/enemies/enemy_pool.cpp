/*
 * Defines the shared enemy pool, the cursor, the per-kind picture sheets and the per-slot squeeze
 * and flash arrays, plus helpers that free a record by clearing its active flag, count live
 * records and zero everything.
 */
#include "battle/enemies/enemy_pool.h"

Enemy EnemyPool[EnemyPoolSize];
int EnemyCursor;
int EnemySheets[EnemySheetKinds][EnemySheetPictures];
int32_t DeathSqueezeX[EnemySlotCount];
int32_t DeathSqueezeY[EnemySlotCount];
int32_t HitFlashTimer[EnemySlotCount];
int32_t HitFlashFrame[EnemySlotCount];

void FreeEnemy(Enemy& record) { record.active = 0; }

int CountActiveEnemies() {
    int n = 0;
    for (const Enemy& e : EnemyPool) n += e.active != 0 ? 1 : 0;
    return n;
}

void ResetEnemyPoolToStart() {
    for (Enemy& e : EnemyPool) e = {};
    EnemyCursor = 0;
    for (int i = 0; i < EnemySlotCount; ++i) {
        DeathSqueezeX[i] = 0;
        DeathSqueezeY[i] = 0;
        HitFlashTimer[i] = 0;
        HitFlashFrame[i] = 0;
    }
}
