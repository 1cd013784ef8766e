// vantrel-monkey: plays the real game headless from a seed with random input
// that looks at the game state (menus, options, free mode, stages, pause,
// continue; never the quit entries), stops a run whose scene cannot be left,
// and writes what it pressed as a vantrel-sim input script so any failure
// replays:  vantrel-sim --dir DIR --seed N --input SCRIPT --frames PASSES
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "command_line.h"
#include "flow/main_loop.h"
#include "key_script.h"
#include "monkey_policy.h"
#include "output_file.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "state_json.h"

namespace {

constexpr const char* kUsage =
    "usage: vantrel-monkey --dir DIR --seed N --script FILE [--passes N] [--seconds S] [--state FILE.json] "
    "[--no-draw]";

int BadArguments(const std::string& why) {
    std::fprintf(stderr, "vantrel-monkey: %s. %s\n", why.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir, scriptPath, statePath;
    uint32_t seed = 0;
    bool seedSet = false, draw = true;
    long passes = -1;
    double seconds = 60;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--no-draw") {
            draw = false;
            continue;
        }
        if (i + 1 >= argc) return BadArguments("unknown option or missing value '" + option + "'");
        const std::string value = argv[++i];
        bool good = true;
        if (option == "--dir") {
            dir = value;
        } else if (option == "--script") {
            scriptPath = std::filesystem::absolute(value).string();
        } else if (option == "--state") {
            statePath = std::filesystem::absolute(value).string();
        } else if (option == "--seed") {
            good = seedSet = ParseNumber(value, seed);
        } else if (option == "--passes") {
            good = ParseNumber(value, passes);
        } else if (option == "--seconds") {
            // A NaN or infinite limit would never run out.
            good = ParseNumber(value, seconds) && std::isfinite(seconds) && seconds > 0;
        } else {
            return BadArguments("unknown option '" + option + "'");
        }
        if (!good) return BadArguments("bad " + option + " '" + value + "'");
    }
    if (dir.empty() || scriptPath.empty() || !seedSet) return BadArguments("--dir, --seed and --script are needed");
    // Found out now, not after a run of many minutes.
    for (const auto& [option, path] : {std::pair{"--script", scriptPath}, std::pair{"--state", statePath}}) {
        if (path.empty()) continue;
        if (const std::string why = CannotWrite(path); !why.empty()) {
            std::fprintf(stderr, "vantrel-monkey: cannot write %s %s: %s\n", option, path.c_str(), why.c_str());
            return 1;
        }
    }
    if (::chdir(dir.c_str()) != 0) return BadArguments("cannot enter --dir '" + dir + "'");

    KeyScript script;
    if (!script.Open(scriptPath, dir, seed)) {
        std::fprintf(stderr, "vantrel-monkey: cannot write --script %s\n", scriptPath.c_str());
        return 1;
    }
    MonkeyPolicy monkey(seed);
    const auto start = std::chrono::steady_clock::now();
    std::string stuck;

    HeadlessConfig config;
    config.log = false;
    config.draw = draw;
    config.seedSet = true;
    config.seed = seed;
    config.maxPasses = passes;
    // The run's story as vantrel-sim sees it, for the same state file.
    StoryWatch story(false, [] { return std::string(); });
    config.input = [&](long pass, HeadlessInput& input) {
        input = HeadlessInput{};
        story.Observe(pass);
        if (!stuck.empty()) return;
        stuck = monkey.Watchdog(pass);
        const bool outOfTime =
            pass % 1024 == 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds;
        if (!stuck.empty() || outOfTime) {
            RequestWindowClose();
            return;
        }
        const uint16_t keys = monkey.Choose(pass);
        script.Hold(pass, keys);
        for (int k = 0; k < KeyScript::kKeyCount; ++k) input.keys[KeyScript::Code(k)] = (keys >> k) & 1;
    };
    // The state as the last pass left it, read where vantrel-sim reads it.
    SimState endState;
    bool endSeen = false;
    config.atEnd = [&] {
        endState = ReadState(HeadlessPass(), story);
        endSeen = true;
    };
    EnableHeadless(config);
    WinMain(nullptr, nullptr, nullptr, 0);
    const long ran = HeadlessPass();
    if (!endSeen) endState = ReadState(ran, story);
    const std::string scriptLost = script.Close();

    std::printf("vantrel-monkey: seed %u, %ld passes, %s\n", seed, ran, monkey.Summary().c_str());
    // Ended as a window close ends the game: the script and state are kept, but the run was cut short.
    const char* signal = EndingSignalName();
    if (signal) std::fprintf(stderr, "vantrel-monkey: ended by %s\n", signal);
    if (!scriptLost.empty()) {
        std::fprintf(stderr, "vantrel-monkey: cannot write --script %s: %s\n", scriptPath.c_str(), scriptLost.c_str());
        return 1;
    }
    if (!statePath.empty() && !WriteStateJson(statePath, endState)) {
        std::fprintf(stderr, "vantrel-monkey: cannot write --state %s\n", statePath.c_str());
        return 1;
    }
    if (signal) return 1;
    if (!stuck.empty()) {
        std::fprintf(stderr,
                     "vantrel-monkey: seed %u: %s\n  replay: vantrel-sim --dir %s --seed %u --input %s --frames %ld\n",
                     seed, stuck.c_str(), dir.c_str(), seed, scriptPath.c_str(), ran);
        return 1;
    }
    return 0;
}
