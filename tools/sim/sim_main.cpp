// vantrel-sim: runs the game headless from WinMain for a number of passes,
// with scripted keys, frame shots and an end-of-run state file.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "command_line.h"
#include "frame/main_loop.h"
#include "input_script.h"
#include "platform/headless.h"
#include "shot_checks.h"
#include "state_json.h"

namespace {

constexpr const char* kUsage =
    "usage: vantrel-sim [--dir DIR] [--frames N] [--input FILE] [--seed N] "
    "[--shot PASS:FILE.png]... [--state FILE.json] [--no-draw]";

int BadArguments(const std::string& why) {
    std::fprintf(stderr, "vantrel-sim: %s. %s\n", why.c_str(), kUsage);
    return 2;
}

// Paths on the command line are taken from where the sim was started, not from DIR.
std::string FromStartDirectory(const std::string& path) {
    return std::filesystem::absolute(path).string();
}

}  // namespace

int main(int argc, char** argv) {
    HeadlessConfig config;
    config.log = false;   // nothing reads it here, and a long run would pile it up
    std::string dir;
    std::string statePath;
    auto script = std::make_shared<InputScript>();
    bool scripted = false;

    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--no-draw") {
            config.draw = false;
            continue;
        }
        const bool takesValue = option == "--dir" || option == "--frames" || option == "--input" ||
                                option == "--seed" || option == "--shot" || option == "--state";
        if (!takesValue) return BadArguments("unknown option '" + Printable(option) + "'");
        if (i + 1 >= argc) return BadArguments(option + " needs a value");
        const std::string value = argv[++i];
        if (option == "--dir") {
            dir = value;
        } else if (option == "--frames") {
            if (!ParseNumber(value, config.maxPasses)) return BadArguments("bad --frames '" + Printable(value) + "'");
        } else if (option == "--seed") {
            if (!ParseNumber(value, config.seed)) return BadArguments("bad --seed '" + Printable(value) + "'");
            config.seedSet = true;
        } else if (option == "--input") {
            std::string error;
            if (!script->Load(value, error)) return BadArguments("bad --input: " + error);
            scripted = true;
        } else if (option == "--shot") {
            const size_t colon = value.find(':');
            long pass = 0;
            if (colon == std::string::npos || !ParseNumber(value.substr(0, colon), pass) || pass < 1 ||
                colon + 1 == value.size()) {
                return BadArguments("bad --shot '" + Printable(value) + "'");
            }
            config.shots.emplace_back(pass, FromStartDirectory(value.substr(colon + 1)));
        } else {
            statePath = FromStartDirectory(value);
        }
    }
    if (const std::string wrong = ShotOutsideTheRun(config); !wrong.empty()) return BadArguments(wrong);
    if (!dir.empty() && ::chdir(dir.c_str()) != 0) {
        return BadArguments("cannot enter --dir '" + Printable(dir) + "'");
    }
    if (scripted) {
        config.input = [script](long pass, HeadlessInput& input) { script->Fill(pass, input); };
    }

    EnableHeadless(config);
    const auto start = std::chrono::steady_clock::now();
    const int result = WinMain(nullptr, nullptr, nullptr, 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long passes = HeadlessPass();

    std::printf("%ld passes in %.3f s (%.0f passes per second)\n", passes, seconds,
                seconds > 0 ? passes / seconds : 0.0);
    if (result == -1) {
        std::fprintf(stderr, "vantrel-sim: the kit could not start\n");
        return 1;
    }
    if (!statePath.empty() && !WriteStateJson(statePath, passes)) {
        std::fprintf(stderr, "vantrel-sim: cannot write %s\n", Printable(statePath).c_str());
        return 1;
    }
    return ReportMissingShots(config, passes) ? 0 : 1;
}
