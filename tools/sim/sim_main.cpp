// vantrel-sim: runs the game headless from WinMain for a number of passes,
// with scripted keys, frame shots and an end-of-run state file.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/heroine/heroine.h"
#include "command_line.h"
#include "demo_watch.h"
#include "flow/data_set.h"
#include "flow/main_loop.h"
#include "frame/demo.h"
#include "frame/regular_file.h"
#include "input_script.h"
#include "output_file.h"
#include "pilot.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "shot_checks.h"
#include "stall_watch.h"
#include "state_json.h"
#include "story_watch.h"

namespace {

// The one usage line, shared by --help and every bad-argument message.
constexpr const char* kUsage =
    "usage: vantrel-sim [--dir DIR] [--frames N] [--input FILE] [--seed N] "
    "[--shot PASS:FILE.png]... [--state FILE.json] [--no-draw] [--keep-alive] "
    "[--record K [--pilot]] [--demo K] [--trace FILE] [--pilot] [--story-log] [--help]";

// --help: the usage line, then each option with what it does.
void PrintHelp() {
    std::printf(
        "%s\n"
        "Runs the game from its start, headless, in DIR, and prints the passes run and passes per second.\n"
        "  --dir DIR             run in DIR, which holds the data set (default: the current directory)\n"
        "  --frames N            stop after N main-loop passes (default: when the program ends)\n"
        "  --input FILE          held keys, lines 'PASSES KEY...': PASSES is N or A-B (1-based, inclusive),\n"
        "                        keys left right up down z x c a s d q w esc space; # starts a comment\n"
        "  --seed N              the seed the start-up gives the generator (default: the clock)\n"
        "  --shot PASS:FILE.png  save the frame presented in pass PASS; may be repeated\n"
        "  --state FILE.json     write the game state at the end as JSON\n"
        "  --no-draw             skip drawing, for speed (shots come out black)\n"
        "  --keep-alive          heal the heroine to full before every pass\n"
        "  --record K            record attract demo K (1-8): the title's countdown starts it with record K's\n"
        "                        loadout, --input passes count from its first pass, the play is left in data01.dat\n"
        "  --demo K              play record K (1-8) whenever the title picks a demo\n"
        "  --trace FILE          write a digest of every demo pass\n"
        "  --pilot               a player that reads the game state: with --record it plays the demo; else it\n"
        "                        flies a whole story run from the --input script's last key (without --input,\n"
        "                        from the start: it chooses START at the title menu), decides the heroine under\n"
        "                        the cursor, and stops back at the title, or when the game stands still for\n"
        "                        three minutes of game time\n"
        "  --story-log           tell a story run on stderr: stage starts, deaths, continues, clears, the ending\n"
        "  --help, -h            print this and run nothing\n"
        "Exit status: 0; 1 when the run could not do what it was asked (an output file that cannot be\n"
        "written, a failed save, no data set in DIR, a run ended by a signal, a piloted run that stood still);\n"
        "2 on bad arguments.\n",
        kUsage);
}

// Exit status 2 marks bad arguments; the reason comes first, then the usage line, both on stderr.
int BadArguments(const std::string& why) {
    std::fprintf(stderr, "vantrel-sim: %s. %s\n", why.c_str(), kUsage);
    return 2;
}

// Paths on the command line are taken from where the sim was started, not from DIR.
std::string FromStartDirectory(const std::string& path) {
    // Resolved against the current directory, so it must run before the chdir into DIR below;
    // after it, a relative path would land inside DIR.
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
    int recordId = 0;
    int demoId = 0;
    bool piloted = false;
    std::string tracePath;
    bool keepAlive = false;
    bool storyLog = false;

    // A repeated --dir, --frames, --seed, --state or --trace keeps its last value; each --shot
    // adds one more shot.
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // --help stops the reading here: options after it are never checked, though a bad one
        // before it has already ended the program with 2.
        if (option == "--help" || option == "-h") {
            PrintHelp();
            return 0;
        }
        if (option == "--no-draw") {
            config.draw = false;
            continue;
        }
        if (option == "--pilot") {
            piloted = true;
            continue;
        }
        if (option == "--keep-alive") {
            keepAlive = true;
            continue;
        }
        if (option == "--story-log") {
            storyLog = true;
            continue;
        }
        const bool takesValue = option == "--dir" || option == "--frames" || option == "--input" ||
                                option == "--seed" || option == "--shot" || option == "--state" ||
                                option == "--record" || option == "--demo" || option == "--trace";
        if (!takesValue) return BadArguments("unknown option '" + Printable(option) + "'");
        if (i + 1 >= argc) return BadArguments(option + " needs a value");
        // The next word is taken as the value even if it starts with --, so '--dir --frames' makes
        // DIR '--frames'.
        const std::string value = argv[++i];
        if (option == "--dir") {
            dir = value;
        } else if (option == "--frames") {
            if (!ParseNumber(value, config.maxPasses)) return BadArguments("bad --frames '" + Printable(value) + "'");
        } else if (option == "--seed") {
            if (!ParseNumber(value, config.seed)) return BadArguments("bad --seed '" + Printable(value) + "'");
            // Marks the seed as given, so the start-up does not take one from the clock.
            config.seedSet = true;
        } else if (option == "--input") {
            std::string error;
            if (!script->Load(value, error)) return BadArguments("bad --input: " + error);
            scripted = true;
        } else if (option == "--shot") {
            const size_t colon = value.find(':');
            long pass = 0;
            // Rejects a missing colon, a pass that does not parse or is below 1, and an empty file
            // name: '120:a.png' is pass 120, while '0:a.png' and '120:' both fail.
            if (colon == std::string::npos || !ParseNumber(value.substr(0, colon), pass) || pass < 1 ||
                colon + 1 == value.size()) {
                return BadArguments("bad --shot '" + Printable(value) + "'");
            }
            // Only the first colon splits, so the file part may hold colons of its own.
            config.shots.emplace_back(pass, FromStartDirectory(value.substr(colon + 1)));
        } else if (option == "--record" || option == "--demo") {
            // One check serves both options and writes into whichever id the option names.
            int& id = option == "--record" ? recordId : demoId;
            if (!ParseNumber(value, id) || id < 1 || id > DemoRecordCount) {
                return BadArguments("bad " + option + " '" + Printable(value) + "' (1-8)");
            }
        } else if (option == "--trace") {
            tracePath = FromStartDirectory(value);
        } else {
            statePath = FromStartDirectory(value);
        }
    }
    // Checked only after every option is read, since --frames may come after --shot.
    if (const std::string wrong = ShotOutsideTheRun(config); !wrong.empty()) return BadArguments(wrong);
    // Found out now, not after a run of many minutes.
    std::vector<std::pair<std::string, std::string>> outputs;
    // Every output path is probed before the run so that a bad one fails at once; the --state and
    // --trace entries are added even when those options were not given.
    for (const auto& shot : config.shots) outputs.emplace_back("--shot", shot.second);
    outputs.emplace_back("--state", statePath);
    outputs.emplace_back("--trace", tracePath);
    if (!OutputsCanBeWritten("vantrel-sim", outputs)) return 1;
    // The chdir comes after the output paths are made absolute and probed, so they still name
    // places in the start directory.
    if (!dir.empty() && ::chdir(dir.c_str()) != 0) {
        return BadArguments("cannot enter --dir '" + Printable(dir) + "'");
    }
    // Healed every pass, a piloted run would prove nothing.
    if (piloted && keepAlive) return BadArguments("--pilot cannot fly with --keep-alive");
    // Runs after the chdir, so it looks for the data set in DIR.
    if (!DataSetHere("vantrel-sim")) return 1;
    MessagePrefix = "vantrel-sim";
    auto watch = std::make_shared<DemoWatch>();
    if (!tracePath.empty() && !watch->OpenTrace(tracePath)) {
        std::fprintf(stderr, "vantrel-sim: cannot write --trace %s: %s\n", Printable(tracePath).c_str(),
                     std::strerror(errno));
        return 1;
    }
    // The seed, given or left at config's default, is the pilot's loadout choice, so one --seed
    // always flies one loadout.
    auto pilot = std::make_shared<Pilot>(config.seed);
    // A whole story run: the script drives the menus, then the pilot joins.
    const bool wholeRun = piloted && recordId == 0;
    // Without --input this is 0, so the pilot takes over from the first pass.
    const long pilotJoins = scripted ? script->LastKeyPass() : 0;
    // The watch asks the pilot what dealt the last blow; the lambda holds the pilot's shared
    // pointer, so the pilot lives as long as the watch does.
    auto story = std::make_shared<StoryWatch>(storyLog, [pilot] { return pilot->LastHitBy(); });
    auto stall = std::make_shared<StallWatch>();
    // Shared, because the per-pass function copies what it captures and could not otherwise set a
    // flag that main reads after the run.
    auto stalled = std::make_shared<bool>(false);
    if (recordId != 0) {
        // Recorded from the title's attract countdown with the record's
        // loadout; the script's passes count from the demo's first pass.
        DemoModeAtStart = 0;
        SetDemoLoadout(recordId);
    }
    // Set even without --demo, in which case it holds 0.
    DemoPickOverride = demoId;
    // Called at the start of each pass with its number; the demo and story watches observe every
    // pass before any keys are filled.
    config.input = [=](long pass, HeadlessInput& input) {
        watch->Observe(pass);
        story->Observe(pass);
        // For looking at the later parts of a stage: the heroine is healed
        // to full before every pass, so only a blow larger than all her
        // hit points ends her flight.
        const HeroineStats& s = Heroine.stats;
        // Only while she is alive and hurt: at 3 of 5 hit points she gets 2 back, at 0 she is left
        // dead.
        if (keepAlive && s.hitPoints > 0 && s.hitPoints < s.maxHitPoints) HealHeroine(s.maxHitPoints - s.hitPoints);
        if (recordId == 0) {
            // On the story path the script fills its keys first, and the pilot's FillRun follows
            // it only once the pass is past pilotJoins.
            if (scripted) script->Fill(pass, input);
            // mayStart stays true only until the story watch sees the run begin, so after the
            // ending the pilot leaves the title menu alone instead of starting a second run.
            if (wholeRun && pass > pilotJoins) pilot->FillRun(input, !story->RunBegan());
            else if (wholeRun) pilot->Look();   // to name what hits her while the script plays
            // Setting maxPasses to this pass makes it the run's last.
            if (wholeRun && story->RunOver()) HeadlessSettings().maxPasses = pass;
            // Flown by the pilot, a game that stands still would spin for ever.
            if (wholeRun && pass > pilotJoins && !*stalled && stall->Observe(pass)) {
                *stalled = true;
                // Once set, the flag keeps the stall watch from being consulted again; main prints
                // its report after WinMain returns.
                HeadlessSettings().maxPasses = pass;
            }
            return;
        }
        // On the demo path the script and the pilot see the demo's own pass count, so a script
        // line '1-10 z' holds z through the demo's first ten passes; passes before the demo's
        // first are left to the game.
        const long demoPass = watch->DemoPass(pass);
        if (demoPass < 1) return;
        if (scripted) script->Fill(demoPass, input);
        if (piloted) pilot->Fill(input);
        // Ends the run on the pass the recording ends.
        if (DemoWatch::RecordingEndsWithThisPass()) HeadlessSettings().maxPasses = pass;
    };

    // The state as the last pass left it, before WinMain's own end forgets the log.
    auto endState = std::make_shared<SimState>();
    auto endSeen = std::make_shared<bool>(false);
    // Runs as WinMain ends, while the state is still the one the last pass left.
    config.atEnd = [endState, endSeen, story] {
        *endState = ReadState(HeadlessPass(), *story);
        *endSeen = true;
    };
    EnableHeadless(config);
    const auto start = std::chrono::steady_clock::now();
    const int result = WinMain(nullptr, nullptr, nullptr, 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Read after WinMain returns: the passes actually run, which may be fewer than --frames asked
    // for.
    const long passes = HeadlessPass();

    // The guard keeps a run too short to measure from dividing by zero; it prints 0 instead.
    std::printf("%ld passes in %.3f s (%.0f passes per second)\n", passes, seconds,
                seconds > 0 ? passes / seconds : 0.0);
    // A result of -1 is taken as the kit failing to start; no trace, state or shot check follows.
    if (result == -1) {
        std::fprintf(stderr, "vantrel-sim: the kit could not start\n");
        return 1;
    }
    // Each failure below is printed and clears this, but the outputs after it are still written.
    bool complete = true;
    // Ended as a window close ends the game: what a close saves is saved, but
    // the run was cut short.
    if (const char* signal = EndingSignalName()) {
        std::fprintf(stderr, "vantrel-sim: ended by %s\n", signal);
        complete = false;
    }
    if (const std::string why = watch->CloseTrace(); !why.empty()) {
        std::fprintf(stderr, "vantrel-sim: cannot write --trace %s: %s\n", Printable(tracePath).c_str(), why.c_str());
        complete = false;
    }
    // If the end hook never ran, the state is read here, after WinMain's own end.
    if (!*endSeen) *endState = ReadState(passes, *story);
    if (*stalled) {
        std::fprintf(stderr, "vantrel-sim: %s\n", stall->Report().c_str());
        complete = false;
    }
    // With --state unset nothing is written; a failed write returns 1 at once, before the shots
    // are checked.
    if (const std::string why = statePath.empty() ? "" : WriteStateJson(statePath, *endState); !why.empty()) {
        std::fprintf(stderr, "vantrel-sim: cannot write --state %s: %s\n", Printable(statePath).c_str(), why.c_str());
        return 1;
    }
    // Given the passes actually run, so a shot past the end is reported as never reached.
    const bool shotsWritten = ReportMissingShots(config, passes);
    // A save the run made that failed has said why on stderr.
    return complete && shotsWritten && FailedSaves == 0 ? 0 : 1;
}
