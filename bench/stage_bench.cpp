// Whole stages through the battle scene as the main loop runs them, on the
// generated data set: the load pass (loading screen, every picture and sound),
// the timeline's waves, the conversations (a decide press every few passes,
// as a player reads), the boss (beaten once the counter holds) and the
// heroine kept out of harm. Headless without drawing the whole stage must run
// at over 250,000 passes a second, load pass included; with drawing, every
// frame must stay well inside the 17 ms period: the frame times by kind
// (p50, p99, max in ms) show a regression as a number.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_frame.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/heroine/heroine.h"
#include "battle/hit_tests.h"
#include "flow/battle_flow.h"
#include "flow/main_loop.h"
#include "frame/demo.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "memory.h"
#include "pilot.h"
#include "support/story_run_driver.h"

namespace {

// The data set, generated once into a scratch folder that becomes the
// working directory (the game loads its files relative to it).
bool EnterDataSet() {
    static const bool ready = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-bench-data-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return false;
        const std::string command = "'" + std::string(VANTREL_ASSETS_PATH) + "' '" + pattern + "' > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
        std::filesystem::current_path(pattern);
        std::atexit([] {
            const std::filesystem::path here = std::filesystem::current_path();
            std::error_code ignored;
            std::filesystem::current_path(here.parent_path(), ignored);
            std::filesystem::remove_all(here, ignored);
        });
        return true;
    }();
    return ready;
}

enum FrameKind { kLoad, kPlay, kTalk, kBoss, kKinds };
const char* const kKindNames[kKinds] = {"load", "play", "talk", "boss"};

struct StageTimes {
    std::vector<double> ms[kKinds];
    double firstTalkMs = 0;   // the slowest first frame of a conversation
};

// One stage from its load to its clear; `times` null: nothing measured per pass.
void PlayStage(int stage, StageTimes* times) {
    StageIndex = StageSetIndex = stage;
    TopScene = SceneBattle;
    TutorialPending = 0;
    FreeMode = 0;
    DemoActive = 0;
    Paused = 0;
    Difficulty = 1;
    FairyId = 4;
    EquippedItem = 7;
    HeroineId = HeroineTukino;
    TalkIndex = 3 * stage;
    BattleState = BattleStageLoad;
    HeadlessSettings().input = [](long pass, HeadlessInput& in) {
        in = HeadlessInput{};
        if (TalkRequest != 0 && pass % 4 == 0) in.keys[KIT_KEY_Z] = true;
    };
    bool talking = false;
    while (BattleState == BattleStageLoad || BattleState == BattlePlay) {
        ProcessMessage();
        NoHits = 1;
        if (BossHold != 0)
            for (Enemy& e : EnemyPool)
                if (e.active && e.type >= 10) e.dying = 1;
        const FrameKind kind = BattleState == BattleStageLoad ? kLoad
                               : TalkRequest != 0             ? kTalk
                               : BossHold != 0                ? kBoss
                                                              : kPlay;
        const auto start = std::chrono::steady_clock::now();
        ClearDrawTarget();
        UpdateBattleScene();
        PresentFrame();
        if (times) {
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            // A conversation is asked for in a play frame and opens in the next.
            times->ms[kind].push_back(ms);
            if (kind == kTalk && !talking) times->firstTalkMs = std::max(times->firstTalkMs, ms);
        }
        talking = kind == kTalk;
    }
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// The kit started headless, drawing or not, on the data set.
bool Prepare(benchmark::State& state, bool draw) {
    if (!EnterDataSet()) {
        state.SkipWithError("the data set could not be generated");
        return false;
    }
    static const bool settingsRead = (LoadSettings(), true);   // the default key assignment: no file here
    (void)settingsRead;
    if (!IsHeadless()) EnableHeadless(HeadlessConfig{});
    StartUpKit();   // nothing more when another benchmark started it already
    HeadlessSettings().draw = draw;
    HeadlessSettings().log = false;
    HeadlessSettings().shots.clear();
    HeadlessSettings().maxPasses = -1;
    return true;
}

}  // namespace

static void BM_WholeStageNoDraw(benchmark::State& state) {
    const HeadlessConfig saved = IsHeadless() ? HeadlessSettings() : HeadlessConfig{};
    if (!Prepare(state, false)) return;
    const int stage = static_cast<int>(state.range(0));
    long passes = 0;
    for (auto _ : state) {
        const long before = HeadlessPass();
        PlayStage(stage, nullptr);
        passes += HeadlessPass() - before;
    }
    state.SetItemsProcessed(passes);
    HeadlessSettings() = saved;
}
BENCHMARK(BM_WholeStageNoDraw)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_WholeStageDrawn(benchmark::State& state) {
    const HeadlessConfig saved = IsHeadless() ? HeadlessSettings() : HeadlessConfig{};
    if (!Prepare(state, true)) return;
    const int stage = static_cast<int>(state.range(0));
    StageTimes times;
    for (auto _ : state) PlayStage(stage, &times);
    state.SetItemsProcessed(static_cast<int64_t>(times.ms[kLoad].size() + times.ms[kPlay].size() +
                                                 times.ms[kTalk].size() + times.ms[kBoss].size()));
    for (int k = 0; k < kKinds; ++k) {
        const std::string name = kKindNames[k];
        if (k != kLoad) {
            state.counters[name + "_p50"] = Percentile(times.ms[k], 0.5);
            state.counters[name + "_p99"] = Percentile(times.ms[k], 0.99);
        }
        state.counters[name + "_max"] = Percentile(times.ms[k], 1.0);
    }
    state.counters["talk_first_max"] = times.firstTalkMs;
    state.counters["peak_rss_mb"] = PeakResidentMb();
    HeadlessSettings() = saved;
}
BENCHMARK(BM_WholeStageDrawn)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);

// A whole story run through WinMain with drawing: title, select, the five
// stages with their conversations and bosses, the clears. Its peak resident
// memory must stay under 120 MB, in a window too. The peak is the process's:
// run one of these cases alone for a figure of its own.
static void PlayWholeStoryRun(benchmark::State& state, bool window) {
    const HeadlessConfig saved = IsHeadless() ? HeadlessSettings() : HeadlessConfig{};
    if (!Prepare(state, true)) return;
    ShutDownKit();   // WinMain starts the kit itself
    long passes = 0;
    std::string renderer;
    for (auto _ : state) {
        std::remove("init.dat");
        TopScene = SceneNewRun;
        StoryRunHooks hooks;
        hooks.draw = true;
        hooks.window = window;
        // Untouchable, conversations read by presses, each boss beaten once
        // the stage holds for it: every part of every stage is drawn.
        hooks.inBattle = [](long pass, HeadlessInput& in) {
            if (BattleState != BattlePlay) return;
            NoHits = 1;
            if (TalkRequest != 0 && pass % 4 == 0) in.keys[KIT_KEY_Z] = true;
            if (BossHold != 0)
                for (Enemy& e : EnemyPool)
                    if (e.active && e.type >= 10) e.dying = 1;
        };
        hooks.atEnd = [&renderer] { renderer = WindowRendererName(); };
        const StoryRunResult result = DriveStoryRun(5, -1, hooks);
        passes += HeadlessPass();
        if (result.exitCode != 0) state.SkipWithError("the game could not start (see its message above)");
        else if (!result.ended) state.SkipWithError("the story run did not end");
    }
    state.SetItemsProcessed(passes);
    state.counters["peak_rss_mb"] = PeakResidentMb();
    if (window) state.SetLabel("window renderer: " + renderer);
    EnableHeadless(saved);
}

static void BM_WholeStoryRunDrawn(benchmark::State& state) { PlayWholeStoryRun(state, false); }
BENCHMARK(BM_WholeStoryRunDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);

// A whole story run flown by vantrel-sim's pilot, nothing drawn: what the
// won-run tests cost. The pilot's look-ahead is most of the time; the run
// must keep above 40,000 passes a second.
static void BM_PilotedWholeStoryRun(benchmark::State& state) {
    const HeadlessConfig saved = IsHeadless() ? HeadlessSettings() : HeadlessConfig{};
    if (!Prepare(state, false)) return;
    ShutDownKit();
    long passes = 0;
    bool won = true;
    for (auto _ : state) {
        std::remove("init.dat");
        TopScene = SceneNewRun;
        Pilot pilot(11);
        StoryRunHooks hooks;
        hooks.inBattle = [&pilot](long, HeadlessInput& in) { pilot.FillRun(in); };
        // The title forgets the run's continues: watched while it lasts.
        bool ending = false;
        int continues = 0;
        hooks.everyPass = [&](long) {
            if (TopScene != SceneBattle) return;
            ending = ending || BattleState == BattleRunEnd;
            continues = std::max(continues, ContinueCount);
        };
        hooks.atEnd = [&] { won = won && ending && continues == 0; };
        const long before = HeadlessPass();
        const StoryRunResult result = DriveStoryRun(11, 400000, hooks);
        passes += HeadlessPass() - before;
        if (result.exitCode != 0) state.SkipWithError("the game could not start (see its message above)");
        else if (!result.ended) state.SkipWithError("the story run did not end");
    }
    state.SetItemsProcessed(passes);
    state.SetLabel(won ? "won without a continue" : "not won without a continue");
    EnableHeadless(saved);
}
BENCHMARK(BM_PilotedWholeStoryRun)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same run shown in a real window, the way the game picks its renderer
// (SDL_RENDER_DRIVER=software for SDL's own). Needs a display, e.g.
// xvfb-run -a -s "-screen 0 1280x1024x24" env SDL_VIDEODRIVER=x11.
static void BM_WholeStoryRunInWindow(benchmark::State& state) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run it under xvfb-run -a -s \"-screen 0 1280x1024x24\"");
        return;
    }
    if (driver && (strcasecmp(driver, "offscreen") == 0 || strcasecmp(driver, "dummy") == 0)) {
        state.SkipWithError("SDL_VIDEODRIVER shows no window: unset it or name x11 or wayland");
        return;
    }
    // A graphics driver would hold every frame to the display's refresh.
    setenv("SDL_RENDER_VSYNC", "0", 0);
    PlayWholeStoryRun(state, true);
}
BENCHMARK(BM_WholeStoryRunInWindow)->Unit(benchmark::kMillisecond)->Iterations(1);
