// A drawn battle frame with every pool of the fairy and her skills full: 50
// enemies, 160 sparkles, 90 skill shots, 60 storm pieces and 20 beam sparks,
// on stage 1 with the generated data set. No real frame draws all of them at
// once (one skill runs at a time), so this is the worst case: the battle
// frame, then the storm, the rings' shot walk and the beam narrowing over its
// sparks. Target: under 2 ms a frame.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/enemies/enemy_waves.h"
#include "battle/fairies/attack_skills.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/hit_tests.h"
#include "battle/shells.h"
#include "battle/stages/stage_loaders.h"
#include "battle/stages/stage_table.h"
#include "frame/demo.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "menus/select.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

// The data set, made once per run by vantrel-assets from beside this
// program, and removed at exit.
struct DataSet {
    std::filesystem::path dir;
    bool ready = false;
    DataSet() {
        dir = std::filesystem::temp_directory_path() / ("vantrel-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        std::error_code error;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error) return;
        const std::string tool = (self.parent_path() / "vantrel-assets").string();
        const pid_t child = fork();
        if (child == 0) {
            execl(tool.c_str(), tool.c_str(), dir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        ready = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    ~DataSet() {
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }
};

Enemy savedEnemies[EnemyPoolSize];
Shell savedShots[ShotPoolSize];
Sparkle savedSparkles[SparkleKinds][SparklesPerKind];
StormPiece savedStorm[StormPieceCount];
BeamParticle savedSparks[BeamParticleCount];

void FillPools() {
    for (Enemy& e : EnemyPool) e = Enemy{};
    SpawnWave(2, EnemyPoolSize, 363, 0, 4);
    for (int i = 0; i < EnemyPoolSize; ++i) {
        EnemyPool[i].x = 200 + (i % 10) * 42;
        EnemyPool[i].y = 20 + (i / 10) * 90;
    }
    for (int i = 0; i < ShotPoolSize; ++i) {
        Shell& s = ShotPool[i];
        s = Shell{};
        s.active = 1, s.kind = ShellKindHeroine, s.skillMade = 1;
        s.x = 60 + (i % 15) * 36, s.y = 40 + (i / 15) * 70;
        s.dx = 1, s.dy = 0;
    }
    for (const int kind : {0, 3, 4, 5})
        for (int i = 0; i < SparklesPerKind; ++i) {
            Sparkle& s = SparklePool[kind][i];
            s = Sparkle{1, 22 + i, 40 + i * 14, 60 + kind * 70, 0, 0, 250, i % 4};
        }
    for (int i = 0; i < StormPieceCount; ++i) StormPool[i] = StormPiece{1, -400 + i * 15, -20 + (i % 10) * 40};
    for (int i = 0; i < BeamParticleCount; ++i)
        BeamParticlePool[i] = BeamParticle{1, 180 + i * 22, 200 + (i % 3) * 10, i % 3, 40, 3};
    std::memcpy(savedEnemies, EnemyPool, sizeof EnemyPool);
    std::memcpy(savedShots, ShotPool, sizeof ShotPool);
    std::memcpy(savedSparkles, SparklePool, sizeof SparklePool);
    std::memcpy(savedStorm, StormPool, sizeof StormPool);
    std::memcpy(savedSparks, BeamParticlePool, sizeof BeamParticlePool);
}

void RestorePools() {
    std::memcpy(EnemyPool, savedEnemies, sizeof EnemyPool);
    std::memcpy(ShotPool, savedShots, sizeof ShotPool);
    std::memcpy(SparklePool, savedSparkles, sizeof SparklePool);
    std::memcpy(StormPool, savedStorm, sizeof StormPool);
    std::memcpy(BeamParticlePool, savedSparks, sizeof BeamParticlePool);
}

// One skill call in a step that never ends.
void CallSkill(SkillOperation skill, int phase) {
    SkillActive = 1;
    SkillPhase = phase;
    skill();
}

}  // namespace

static void BM_FairySkillsFullFrame(benchmark::State& state) {
    static const DataSet data;
    if (!data.ready) {
        state.SkipWithError("vantrel-assets did not run");
        return;
    }
    const std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::current_path(data.dir);
    if (!IsHeadless()) EnableHeadless(HeadlessConfig{});
    StartUpKit();
    SeedRandomNumbers(StartSeed());   // as the program's start-up does
    const HeadlessConfig saved = HeadlessSettings();
    HeadlessSettings().draw = true;
    HeadlessSettings().log = false;
    SelectDrawTarget(-2);

    TutorialPending = 0, DemoActive = 0, Paused = 0, Difficulty = 1;
    StageIndex = StageSetIndex = 0;
    HeroineId = HeroineTukino;
    FairyId = FairyAmethyst;
    SkillSlots[0] = 4, SkillSlots[1] = 3, SkillSlots[2] = 2;
    EquippedItem = 7;
    SetUpHeroine();
    SetUpBattle();
    StageTable[0].loader();
    BattleState = BattlePlay;
    StageFrame = 1;   // a frame of the script without events
    // The skills' own pictures, as the fairies' loaders load them.
    LoadDividedImageFile("img\\shell\\fairy3_01.bmp", 8, 4, 2, 25, 25, SkillShotOrWavePictures);
    LoadDividedImageFile("img\\shell\\fairy2_001.png", 3, 3, 1, 26, 26, SkillSparkleOrShieldPictures);
    SkillBeamOrRingPicture = LoadImageFile("img\\shell\\fairy2_01.png");
    FillPools();
    auto frame = [] {
        RestorePools();
        NoHits = 1;
        SkillActive = 0;   // the fairy flies and sparkles; the skills come below
        Heroine.casting = 0;
        SelectedSkillSlot = 0;
        ClearDrawTarget();
        RunBattleFrame();
        AmethystStorm.duration = 1000;
        CallSkill(RunAmethystStorm, 1);
        CallSkill(RunAmethystRings, 2);
        // A full beam just starting to narrow.
        RubyBeam.left = Heroine.x + 67;
        RubyBeam.length = 640 - Heroine.x;
        RubyBeam.topOffset = 2;
        RubyBeam.bottomOffset = 32;
        CallSkill(RunRubyBeam, 2);
    };
    // How many pictures one frame draws, for the report.
    HeadlessSettings().log = true;
    ClearHeadlessLog();
    frame();
    int draws = 0;
    for (const std::string& line : HeadlessLog()) draws += line.rfind("draw", 0) == 0 || line.rfind("stretch", 0) == 0;
    HeadlessSettings().log = false;
    ClearHeadlessLog();
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(StormPool[0].x);
    }
    state.counters["draws"] = draws;
    HeadlessSettings() = saved;
    SkillActive = 0;
    SkillPhase = 0;
    std::filesystem::current_path(start);
}
BENCHMARK(BM_FairySkillsFullFrame)->Unit(benchmark::kMicrosecond);
