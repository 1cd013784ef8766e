// The hit tests of one crowded frame, with nothing touching so that every walk
// runs to its end: 90 shots against 50 enemies, and 90 cancellable bullets
// each against 90 shots and the heroine. A share of the enemy phase's budget of
// 50 microseconds a frame.
#include <benchmark/benchmark.h>

#include "battle/enemies/enemy_pool.h"
#include "battle/heroine/heroine.h"
#include "battle/hit_tests.h"
#include "battle/shells.h"

static void BM_CrowdedFrameHitTests(benchmark::State& state) {
    Heroine.hitX = 40;
    Heroine.hitY = 400;
    Heroine.hitWidth = 34;
    Heroine.hitHeight = 34;
    for (int i = 0; i < EnemyPoolSize; ++i) {
        Enemy& e = EnemyPool[i];
        e = Enemy{};
        e.active = 1;
        e.hitX = 300 + (i % 10) * 30;
        e.hitY = 20 + (i / 10) * 40;
        e.hitWidth = e.hitHeight = 20;
    }
    for (int i = 0; i < ShotPoolSize; ++i) {
        Shell& s = ShotPool[i];
        s = Shell{};
        s.active = 1;
        s.kind = ShellKindHeroine;
        s.x = 10 + (i % 9) * 25;
        s.y = 10 + (i / 9) * 20;
        s.width = 16;
        s.height = 6;
    }
    for (int i = 0; i < EnemyBulletPoolSize; ++i) {
        Shell& b = EnemyBulletPool[i];
        b = Shell{};
        b.active = 1;
        b.kind = ShellKindEnemy;
        b.cancellable = 1;
        b.x = 300 + (i % 10) * 30;
        b.y = 230 + (i / 10) * 20;
        b.width = b.height = 8;
    }
    for (auto _ : state) {
        for (int i = 0; i < ShotPoolSize; ++i) {
            ShotCursor = i;
            CheckShotContact(ShotPool[i]);
        }
        for (Shell& bullet : EnemyBulletPool) {
            CancelBulletByShots(bullet);
            CheckEnemyBulletContact(bullet);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CrowdedFrameHitTests)->Unit(benchmark::kMicrosecond);
