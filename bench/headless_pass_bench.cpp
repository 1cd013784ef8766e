// The kit's own cost per main-loop pass in a headless run without drawing:
// what vantrel-sim pays before any game logic. Target: under 5 us a pass.
#include <benchmark/benchmark.h>

#include "platform/headless.h"
#include "platform/kit.h"

static void BM_HeadlessBarePass(benchmark::State& state) {
    if (!IsHeadless()) {
        HeadlessConfig config;
        EnableHeadless(config);
    }
    StartUpKit();   // nothing more when another benchmark started it already
    const HeadlessConfig saved = HeadlessSettings();
    HeadlessConfig& config = HeadlessSettings();
    config.draw = false;
    config.log = false;
    config.maxPasses = -1;
    config.shots.clear();
    config.input = [](long pass, HeadlessInput& input) { input.keys[KIT_KEY_Z] = (pass & 8) != 0; };
    for (auto _ : state) {
        if (ProcessMessage() != 0) {
            state.SkipWithError("the kit ended the run");
            break;
        }
        ClearDrawTarget();
        PresentFrame();
        benchmark::DoNotOptimize(ReadPadState(0x1001));
    }
    HeadlessSettings() = saved;
}
BENCHMARK(BM_HeadlessBarePass);
