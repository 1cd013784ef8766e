// A whole story run through the real program, headless: from the first title
// pass straight into the battle scene (no tutorial), deciding in the select
// screen with short presses, until the run leaves the battle scene. Shared by
// the tests and the benchmarks, so it asserts nothing itself.
#pragma once

#include <cstdint>
#include <functional>

#include "flow/main_loop.h"
#include "frame/scene.h"
#include "platform/headless.h"
#include "platform/kit.h"

struct StoryRunHooks {
    std::function<void(long pass, HeadlessInput& in)> inBattle;   // every battle pass, after the driver
    std::function<void()> atEnd;                                   // the pass the run left the battle
    std::function<void(long pass)> everyPass;                      // first thing in every pass
    bool draw = false;                                             // rasterise the frames
    bool window = false;                                           // and show them in a real window
};

struct StoryRunResult {
    bool ended;      // the run left the battle within `maxPasses`
    int exitCode;    // what WinMain returned
};

inline StoryRunResult DriveStoryRun(uint32_t seed, long maxPasses, const StoryRunHooks& hooks) {
    bool started = false, ended = false;
    long decidePass = 0;
    HeadlessConfig config;
    config.draw = hooks.draw;
    config.window = hooks.window;
    config.log = false;
    config.seedSet = true;
    config.seed = seed;
    config.maxPasses = maxPasses;
    config.input = [&](long pass, HeadlessInput& in) {
        in = HeadlessInput{};
        if (hooks.everyPass) hooks.everyPass(pass);
        if (ended) return;
        if (!started) {
            if (TopScene != SceneTitle) return;   // the first reset is done: into battle
            TutorialPending = 0;
            TopScene = SceneBattle;
            BattleState = BattleSelectStart;
            started = true;
            return;
        }
        if (TopScene != SceneBattle) {
            ended = true;
            if (hooks.atEnd) hooks.atEnd();
            RequestWindowClose();
            return;
        }
        if (BattleState == BattleSelect && pass - decidePass >= 6) {
            in.keys[KIT_KEY_Z] = true;
            decidePass = pass;
        }
        if (hooks.inBattle) hooks.inBattle(pass, in);
    };
    EnableHeadless(config);
    const int exitCode = WinMain(nullptr, nullptr, nullptr, 0);
    return {ended, exitCode};
}
