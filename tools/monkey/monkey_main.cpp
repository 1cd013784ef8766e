// vantrel-monkey: plays the real game headless from a seed with random input
// that looks at the game state (menus, options, free mode, stages, pause,
// continue; never the quit entries), stops a run whose scene cannot be left,
// and writes what it pressed as a vantrel-sim input script, headed by the
// command line that replays it, so any failure replays.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "command_line.h"
#include "flow/data_set.h"
#include "flow/main_loop.h"
#include "frame/printable.h"
#include "key_script.h"
#include "monkey_policy.h"
#include "output_file.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "state_json.h"

namespace {

constexpr const char* kUsage =
    "usage: vantrel-monkey --dir DIR --seed N --script FILE [--passes N] [--seconds S] [--state FILE.json] "
    "[--no-draw] [--help]";

// --help: the usage line, then each option with what it does.
void PrintHelp() {
    std::printf(
        "%s\n"
        "Plays the game headless in DIR with random input that follows the scenes (menus, options, free mode,\n"
        "stages, pause, continue; never the quit entries) and fails when a scene cannot be left. What it\n"
        "pressed is a vantrel-sim input script; its head is the command line that replays the run, to be run\n"
        "as printed from the folder the monkey was started in.\n"
        "  --dir DIR           run in DIR, which holds the data set (made by vantrel-assets DIR)\n"
        "  --seed N            the seed of the game and of the random input\n"
        "  --script FILE       write what was pressed here, as it goes, with DIR's init.dat beside it\n"
        "                      (FILE.init.dat), as the replay starts from it\n"
        "  --passes N          stop after N main-loop passes (default: no limit)\n"
        "  --seconds S         stop after S seconds of real time (default: 60)\n"
        "  --state FILE.json   write the game state at the end as JSON, as vantrel-sim --state does\n"
        "  --no-draw           skip drawing, for speed\n"
        "  --help, -h          print this and run nothing\n"
        "Exit status: 0; 1 when a scene could not be left, when an output file cannot be written, when DIR\n"
        "holds no data set, or when a signal cut the run short (a crash or a sanitizer report ends it with\n"
        "the signal's own status); 2 on bad arguments.\n",
        kUsage);
}

int BadArguments(const std::string& why) {
    std::fprintf(stderr, "vantrel-monkey: %s. %s\n", why.c_str(), kUsage);
    return 2;
}

// The vantrel-sim beside this program, for the replay line; without one, the
// line names it bare, as the shell would find it on PATH.
std::string SimBesideThisProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path sim = self.parent_path() / "vantrel-sim";
    const std::string path = sim.string();
    if (!error && path.find('\n') == std::string::npos && std::filesystem::is_regular_file(sim, error) &&
        ::access(path.c_str(), X_OK) == 0)
        return path;
    std::fprintf(stderr, "vantrel-monkey: no vantrel-sim beside this program%s%s: the replay line runs vantrel-sim "
                         "from PATH\n",
                 self.empty() ? "" : " in ", Printable(self.parent_path().string()).c_str());
    return "vantrel-sim";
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
        if (option == "--help" || option == "-h") {
            PrintHelp();
            return 0;
        }
        if (option == "--no-draw") {
            draw = false;
            continue;
        }
        const bool takesValue = option == "--dir" || option == "--script" || option == "--state" ||
                                option == "--seed" || option == "--passes" || option == "--seconds";
        if (!takesValue) return BadArguments("unknown option '" + Printable(option) + "'");
        if (i + 1 >= argc) return BadArguments(option + " needs a value");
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
        }
        if (!good) return BadArguments("bad " + option + " '" + Printable(value) + "'");
    }
    if (dir.empty() || scriptPath.empty() || !seedSet) return BadArguments("--dir, --seed and --script are needed");
    // The replay is a line of the script, to be pasted.
    for (const auto& [option, path] : {std::pair{"--dir", dir}, std::pair{"--script", scriptPath}}) {
        if (path.find('\n') != std::string::npos)
            return BadArguments(std::string(option) + " '" + Printable(path) + "' breaks the replay line");
    }
    // Found out now, not after a run of many minutes.
    if (!OutputsCanBeWritten("vantrel-monkey", {{"--script", scriptPath}, {"--state", statePath}})) return 1;
    if (::chdir(dir.c_str()) != 0) return BadArguments("cannot enter --dir '" + Printable(dir) + "'");
    // A folder without the data set would run on nothing and leave an init.dat behind.
    if (!DataSetHere("vantrel-monkey")) return 1;
    MessagePrefix = "vantrel-monkey";

    const std::string sim = SimBesideThisProgram();
    KeyScript script;
    if (!script.Open(scriptPath, {sim, dir, seed, draw})) {
        std::fprintf(stderr, "vantrel-monkey: cannot write --script %s: %s\n", Printable(scriptPath).c_str(),
                     std::strerror(errno));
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
    const std::string scriptLost = script.Close(ran);

    std::printf("vantrel-monkey: seed %u, %ld passes, %s\n", seed, ran, monkey.Summary().c_str());
    // Ended as a window close ends the game: the script and state are kept, but the run was cut short.
    const char* signal = EndingSignalName();
    if (signal) std::fprintf(stderr, "vantrel-monkey: ended by %s\n", signal);
    if (!scriptLost.empty()) {
        std::fprintf(stderr, "vantrel-monkey: cannot write --script %s: %s\n", Printable(scriptPath).c_str(),
                     scriptLost.c_str());
        return 1;
    }
    if (const std::string why = statePath.empty() ? "" : WriteStateJson(statePath, endState); !why.empty()) {
        std::fprintf(stderr, "vantrel-monkey: cannot write --state %s: %s\n", Printable(statePath).c_str(),
                     why.c_str());
        return 1;
    }
    if (signal) return 1;
    if (!stuck.empty()) {
        std::fprintf(stderr, "vantrel-monkey: seed %u: %s\n  replay: %s\n", seed, stuck.c_str(),
                     script.ReplayLine(ran).c_str());
        return 1;
    }
    return 0;
}
