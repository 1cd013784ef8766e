// Main-loop passes with the title idling, headless without drawing: the frame
// code's cost on top of the kit's (vantrel-sim --no-draw must run well over
// 100,000 passes a second).
#include <benchmark/benchmark.h>

#include "flow/main_loop.h"
#include "frame/scene.h"
#include "platform/headless.h"
#include "platform/kit.h"

static void BM_MainLoopTitleIdle(benchmark::State& state) {
    if (!IsHeadless()) EnableHeadless(HeadlessConfig{});
    StartUpKit();   // nothing more when another benchmark started it already
    const HeadlessConfig saved = HeadlessSettings();
    HeadlessConfig& config = HeadlessSettings();
    config.draw = false;
    config.log = false;
    config.shots.clear();
    config.input = nullptr;
    TopScene = SceneNewRun;
    constexpr long kPassesPerRound = 1000;
    for (auto _ : state) {
        config.maxPasses = HeadlessPass() + kPassesPerRound;
        benchmark::DoNotOptimize(RunMainLoop());
    }
    state.SetItemsProcessed(state.iterations() * kPassesPerRound);
    HeadlessSettings() = saved;
}
BENCHMARK(BM_MainLoopTitleIdle);
