// A whole stage's battle frames, headless without drawing: the timeline's
// waves and pick-ups, the background, the enemies and their bullets, from
// frame 0 to the clear, with the heroine kept out of harm and each boss
// beaten once the counter holds. vantrel-sim --no-draw must play a stage at
// over 20,000 passes a second: under 50 microseconds a frame here.
#include <benchmark/benchmark.h>

#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/heroine/heroine.h"
#include "battle/hit_tests.h"
#include "battle/stages/stage_loaders.h"
#include "frame/demo.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "platform/headless.h"
#include "platform/kit.h"

static void BM_WholeStageNoDraw(benchmark::State& state) {
    if (!IsHeadless()) EnableHeadless(HeadlessConfig{});
    StartUpKit();   // nothing more when another benchmark started it already
    const HeadlessConfig saved = HeadlessSettings();
    HeadlessSettings().draw = false;
    HeadlessSettings().log = false;
    const int stage = static_cast<int>(state.range(0));
    long frames = 0;
    for (auto _ : state) {
        StageIndex = StageSetIndex = stage;
        TutorialPending = 0;
        DemoActive = 0;
        Paused = 0;
        Difficulty = 1;
        FairyId = 4;
        EquippedItem = 7;
        Heroine.heroine = HeroineTukino;
        SetUpHeroine();
        SetUpBattle();
        StageLoaderTable[stage]();
        BattleState = BattlePlay;
        while (BattleState == BattlePlay && StageFrame < 20000) {
            NoHits = 1;
            if (TalkRequest == 0 && BossHold == 0) StageFrame += 1;
            if (BossHold != 0) {
                for (Enemy& e : EnemyPool)
                    if (e.active && e.type >= 10) e.dying = 1;
            }
            RunBattleFrame();
            ++frames;
        }
    }
    state.SetItemsProcessed(frames);
    HeadlessSettings() = saved;
}
BENCHMARK(BM_WholeStageNoDraw)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);
