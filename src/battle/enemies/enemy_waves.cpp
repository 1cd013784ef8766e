/*
 * Turns one timeline wave request into set-up calls. SpawnWave walks EnemyPool from record 0,
 * hands each inactive record to the family set-up chosen by the wave type, and stops once count
 * members are placed or the pool runs out. WaveIndex carries each member's index into its set-up
 * and is 0 again whenever SpawnWave returns.
 */
#include "battle/enemies/enemy_waves.h"

#include "battle/enemies/bosses.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/enemies/small_enemies.h"

int32_t WaveIndex;

namespace {

bool KnownType(int type) {
    return type == WaveType::row || type == WaveType::column || type == WaveType::scattered ||
           (type >= WaveType::boss1 && type <= WaveType::boss5);
}

void SetUpMember(Enemy& record, int type, int kind, int c, int d) {
    switch (type) {
        case WaveType::row: SetUpRowEnemy(record, kind, WaveIndex, c, d); break;
        case WaveType::column: SetUpColumnEnemy(record, kind, WaveIndex, c, d); break;
        case WaveType::scattered: SetUpScatteredEnemy(record, kind, WaveIndex, c, d); break;
        case 10: SetUpBoss1(record); break;
        case 11: SetUpBoss2(record); break;
        case 12: SetUpBoss3(record); break;
        case 13: SetUpBoss4(record); break;
        case 14: SetUpBoss5(record); break;
        default: break;
    }
}

}  // namespace

void SpawnWave(int type, int count, int kind, int c, int d) {
    // A type no family knows places nothing rather than half-made records.
    if (!KnownType(type)) {
        WaveIndex = 0;
        return;
    }
    for (EnemyCursor = 0; EnemyCursor < EnemyPoolSize; ++EnemyCursor) {
        Enemy& record = EnemyPool[EnemyCursor];
        if (record.active != 0) continue;
        SetUpMember(record, type, kind, c, d);
        // Post-increment: with count 3 the members get WaveIndex 0, 1 and 2, and the third sees
        // old 2 >= 2 and returns; a count of 0 or 1 stops after the first member.
        const int32_t old = WaveIndex++;
        if (old >= count - 1) {
            WaveIndex = 0;
            return;
        }
    }
    // The pool is full: the rest of the wave is dropped.
    WaveIndex = 0;
}

void ResetWavesToStart() {
    WaveIndex = 0;
}
