// The game logic of a crowded battle frame, headless without drawing: the
// enemy phase with 50 enemies moving and firing and 90 enemy bullets, then
// the heroine's 90 shots tested against every enemy. Target: under 50
// microseconds a frame. The pools are put back before every frame, so each
// one starts equally full.
#include <benchmark/benchmark.h>

#include <cstring>

#include "battle/enemies/enemy_pool.h"
#include "battle/enemies/enemy_waves.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/shots.h"
#include "frame/demo.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

Enemy savedEnemies[EnemyPoolSize];
Shell savedBullets[EnemyBulletPoolSize];
Shell savedShots[ShotPoolSize];

void FillPools() {
    for (Enemy& e : EnemyPool) e = Enemy{};
    // Kind 363 moves and stops and fires aimed bullets; spread over the screen.
    SpawnWave(2, EnemyPoolSize, 363, 0, 4);
    for (int i = 0; i < EnemyPoolSize; ++i) {
        Enemy& e = EnemyPool[i];
        e.x = 200 + (i % 10) * 42;
        e.y = 20 + (i / 10) * 90;
        e.fireCountdown = i % 7;
    }
    for (int i = 0; i < EnemyBulletPoolSize; ++i) {
        Shell& b = EnemyBulletPool[i];
        b = Shell{};
        b.active = 1, b.kind = ShellKindEnemy;
        b.x = 100 + (i % 30) * 15, b.y = 60 + (i / 30) * 120;
        b.dx = -2, b.dy = 0, b.width = b.height = 10;
        b.cancellable = (i % 3 == 0) ? 1 : 0;
    }
    for (int i = 0; i < ShotPoolSize; ++i) {
        Shell& s = ShotPool[i];
        s = Shell{};
        s.active = 1, s.kind = ShellKindHeroine;
        s.x = 80 + (i % 15) * 8, s.y = 65 + (i / 15) * 60;
        s.dx = 12, s.width = s.height = 16, s.damage = 1;
        s.animSlot = 201 + i;
    }
    std::memcpy(savedEnemies, EnemyPool, sizeof EnemyPool);
    std::memcpy(savedBullets, EnemyBulletPool, sizeof EnemyBulletPool);
    std::memcpy(savedShots, ShotPool, sizeof ShotPool);
}

}  // namespace

static void BM_CrowdedBattleLogic(benchmark::State& state) {
    if (!IsHeadless()) EnableHeadless(HeadlessConfig{});
    StartUpKit();
    SeedRandomNumbers(StartSeed());   // as the program's start-up does
    const HeadlessConfig saved = HeadlessSettings();
    HeadlessSettings().draw = false;
    HeadlessSettings().log = false;
    TutorialPending = 0, DemoActive = 0, Paused = 0;
    StageIndex = StageSetIndex = 0;
    StageFrame = 1;   // a frame of the script without events
    HeroineId = HeroineTukino;
    Heroine.x = 20, Heroine.y = 420, Heroine.hitX = 33, Heroine.hitY = 433;
    Heroine.hitWidth = Heroine.hitHeight = 34;
    Heroine.stats.hitPoints = 1000000;
    Heroine.ShotInterval = 8;
    FillPools();
    for (auto _ : state) {
        std::memcpy(EnemyPool, savedEnemies, sizeof EnemyPool);
        std::memcpy(EnemyBulletPool, savedBullets, sizeof EnemyBulletPool);
        std::memcpy(ShotPool, savedShots, sizeof ShotPool);
        UpdateEnemies();
        UpdateHeroineShots();
        benchmark::DoNotOptimize(EnemyPool[0].x);
    }
    HeadlessSettings() = saved;
}
BENCHMARK(BM_CrowdedBattleLogic);
