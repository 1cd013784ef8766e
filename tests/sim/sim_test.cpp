#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace fs = std::filesystem;

namespace {

struct SimRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs vantrel-sim in the current directory; a run that takes the default of
// "until the program ends" must be given --frames by the caller. `shell`
// goes before the command (limits, a timeout).
SimRun RunSim(const std::vector<std::string>& args, const std::string& shell = "") {
    std::string command = shell + ShellWord(VANTREL_SIM_PATH);
    for (const std::string& arg : args) command += " " + ShellWord(arg);
    SimRun run;
    run.status = RunShellLine(command, "sim.out", "sim.err");
    run.out = ReadText("sim.out");
    run.err = ReadText("sim.err");
    return run;
}

// A fresh working directory that the sim takes for a data set.
struct SimFolder : TempWorkingDirectory {
    SimFolder() { MarkDataSet(); }
};

}  // namespace

TEST(Sim, RunsTheAskedPassesAndSaysSo) {
    SimFolder dir;
    for (const bool draw : {true, false}) {
        std::vector<std::string> args = {"--frames", "40", "--seed", "7"};
        if (!draw) args.push_back("--no-draw");
        const SimRun run = RunSim(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("40 passes"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("passes per second"), std::string::npos) << run.out;
    }
}

TEST(Sim, StateFileHasEveryField) {
    SimFolder dir;
    const SimRun run = RunSim({"--frames", "25", "--no-draw", "--state", "state.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string json = ReadText("state.json");
    EXPECT_EQ(JsonNumber(json, "passes"), 25);
    for (const char* key : {"TopScene", "BattleState", "TitleState", "StageIndex", "StageFrame",
                            "TalkIndex", "x", "y", "hitPoints", "score", "enemies", "enemyBullets",
                            "shots", "randomWords", "DemoActive", "DemoId", "DemoPosition", "DemoLength",
                            "ContinueCount", "RunWon"}) {
        EXPECT_GE(JsonNumber(json, key), 0) << key << " in " << json;
    }
    // Still at the title: she has not played yet.
    EXPECT_NE(json.find("\"LowestHitPoints\": -1"), std::string::npos) << json;
    EXPECT_NE(json.find("\"heroine\": {"), std::string::npos) << json;
    for (const char* key : {"SpGauge", "SkillActive", "SelectedSkillSlot"})
        EXPECT_EQ(JsonNumber(json, key), 0) << key << " in " << json;
    EXPECT_NE(json.find("\"fairy\": {\"x\": "), std::string::npos) << json;
}

TEST(Sim, RunsInTheGivenDirectoryWithPathsFromTheStart) {
    SimFolder dir;
    MarkDataSet("game");
    const SimRun run = RunSim({"--dir", "game", "--frames", "3", "--no-draw", "--state", "out/s.json"});
    // The state file is named from where the sim started, so its folder must exist
    // there; a state that cannot be written fails the run, though the arguments were fine.
    EXPECT_EQ(run.status, 1) << run.err;
    fs::create_directory("out");
    const SimRun again = RunSim({"--dir", "game", "--frames", "3", "--no-draw", "--state", "out/s.json"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(fs::exists("out/s.json"));
    EXPECT_FALSE(fs::exists("game/out"));
}

TEST(Sim, ShotWritesTheFrameOfThatPass) {
    SimFolder dir;
    const SimRun run = RunSim({"--frames", "6", "--shot", "2:two.png", "--shot", "5:five.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* file : {"two.png", "five.png"}) {
        const std::string png = ReadText(file);
        ASSERT_GE(png.size(), 24u) << file;
        EXPECT_EQ(png.substr(1, 3), "PNG");
        const auto be32 = [&](size_t at) {
            return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
                   (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
        };
        EXPECT_EQ(be32(16), 640u) << file;
        EXPECT_EQ(be32(20), 480u) << file;
    }
}

TEST(Sim, AcceptsAnInputScript) {
    SimFolder dir;
    std::ofstream("keys.txt") << "# hold right, then fire\n"
                                 "1-30 right   # moving\n"
                                 "\n"
                                 "10 z x\n"
                                 "20-25 up esc space c a s d q w left down\n";
    const SimRun run = RunSim({"--frames", "30", "--no-draw", "--input", "keys.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST(Sim, BadArgumentsPrintUsageAndExitTwo) {
    SimFolder dir;
    std::ofstream("good.txt") << "1 z\n";
    const char* badScripts[] = {
        "x z\n", "0 z\n", "5-3 z\n", "1-x z\n", "-3 z\n", "1 jump\n", "1\n", "1 Z\n", "1,2 z\n",
    };
    std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--frames"},
        {"--frames", "ten"},
        {"--frames", "-5"},
        {"--frames", "12abc"},
        {"--seed", "x"},
        {"--seed", "4294967296"},
        {"--seed"},
        {"--shot", "5"},
        {"--shot", "x:a.png"},
        {"--shot", "0:a.png"},
        {"--shot", "5:"},
        {"--shot", ":a.png"},
        {"--input", "nothere.txt"},
        {"--dir", "nothere"},
        {"--dir", "good.txt"},
        {"--state"},
        {"--frames", "5", "extra"},
        {"--record", "0"},
        {"--record", "9"},
        {"--demo", "x"},
        {"--demo"},
        {"--pilot", "--keep-alive"},   // healed, a flight proves nothing
        {"--record", "2", "--pilot", "--keep-alive"},
        {"--trace"},
    };
    for (size_t i = 0; i < std::size(badScripts); ++i) {
        const std::string name = "bad" + std::to_string(i) + ".txt";
        std::ofstream(name) << "1-3 z\n" << badScripts[i];
        cases.push_back({"--frames", "3", "--input", name});
    }
    for (const auto& args : cases) {
        std::string shown;
        for (const std::string& a : args) shown += a + " ";
        const SimRun run = RunSim(args);
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_NE(run.err.find("usage: vantrel-sim"), std::string::npos) << shown << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << shown << run.err;
        EXPECT_TRUE(run.out.empty()) << shown << "ran anyway: " << run.out;
    }
    EXPECT_EQ(RunSim({"--frames", "3", "--input", "good.txt"}).status, 0);
}

// A run that could not do what it was asked says so and fails.
TEST(Sim, ShotsThatCannotBeWrittenOrReachedFail) {
    SimFolder dir;
    const struct {
        const char* what;
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {"no such folder", {"--frames", "6", "--shot", "5:/nonexistent/dir/x.png"}, 1, "cannot write"},
        {"beyond the asked passes", {"--frames", "10", "--shot", "50:x.png"}, 2, "beyond --frames"},
    };
    for (const auto& c : cases) {
        const SimRun run = RunSim(c.args);
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << ": " << run.err;
    }
    EXPECT_FALSE(fs::exists("x.png"));
}

TEST(Sim, HelpPrintsTheUsageAndRunsNothing) {
    TempWorkingDirectory dir;
    for (const char* option : {"--help", "-h"}) {
        const SimRun run = RunSim({"--frames", "5", option});
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_EQ(run.out.rfind("usage: vantrel-sim", 0), 0u) << option << ": " << run.out;
        EXPECT_EQ(run.out.find("passes in"), std::string::npos) << option << " ran the game";
        EXPECT_TRUE(run.err.empty()) << option << ": " << run.err;
        // Every option of the usage line has a line of its own below it.
        const std::string usage = run.out.substr(0, run.out.find('\n'));
        std::vector<std::string> named;
        for (size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
            named.push_back(usage.substr(at, usage.find_first_of(" ]", at) - at));
        }
        ASSERT_FALSE(named.empty()) << usage;
        for (const std::string& name : named) {
            EXPECT_NE(run.out.find("\n  " + name), std::string::npos) << name << " is not described";
        }
    }
}

// Found before the run, not after it: nothing runs, nothing is left behind.
// A named pipe would hold the run up for ever, a device would swallow it.
TEST(Sim, OutputsThatCannotBeWrittenFailBeforeTheRun) {
    SimFolder dir;
    fs::create_directory("folder");
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--state", "/nonexistent/dir/s.json"}, "cannot write --state /nonexistent/dir/s.json: No such file"},
        {{"--state", "folder"}, "folder: Is a directory"},
        {{"--shot", "2:/nonexistent/dir/x.png"}, "cannot write --shot /nonexistent/dir/x.png"},
        {{"--shot", "2:folder"}, "folder: Is a directory"},
        {{"--shot", "2:fine.png", "--state", "no/such/s.json"}, "cannot write --state"},
        {{"--trace", "/nonexistent/dir/t.txt"}, "cannot write --trace /nonexistent/dir/t.txt"},
        {{"--trace", "folder"}, "folder: Is a directory"},
        {{"--trace", "pipe"}, "pipe: not a regular file"},
        {{"--state", "pipe"}, "pipe: not a regular file"},
        {{"--shot", "2:pipe"}, "pipe: not a regular file"},
        {{"--trace", "/dev/full"}, "cannot write --trace /dev/full: not a regular file"},
        {{"--state", "/dev/full"}, "cannot write --state /dev/full: not a regular file"},
        {{"--shot", "2:/dev/null"}, "cannot write --shot /dev/null: not a regular file"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> all = {"--frames", "5", "--no-draw"};
        all.insert(all.end(), c.args.begin(), c.args.end());
        const SimRun run = RunSim(all, "timeout -s KILL 60 ");
        EXPECT_EQ(run.status, 1) << c.args.back();
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args.back() << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(run.out.empty()) << c.args.back() << " ran anyway: " << run.out;
    }
    EXPECT_FALSE(fs::exists("fine.png"));
    EXPECT_FALSE(fs::exists("t.txt"));
    // A file already there is written over at the end, not touched before.
    std::ofstream("old.json") << "old";
    EXPECT_EQ(RunSim({"--frames", "5", "--no-draw", "--state", "old.json"}).status, 0);
    EXPECT_NE(ReadText("old.json").find("\"passes\": 5"), std::string::npos);
}

// A file that fills up in the run (a full disk; here a file-size limit of a
// few KB) fails the run with one line naming it, after the run.
TEST(Sim, ATraceCutShortInTheRunFailsIt) {
    SimFolder dir;
    // The recording from the title's countdown writes digest lines from about pass 2000.
    const std::vector<std::string> args = {"--record", "1", "--frames", "2400", "--no-draw", "--trace", "trace.txt"};
    const SimRun whole = RunSim(args);
    ASSERT_EQ(whole.status, 0) << whole.err;
    ASSERT_GT(fs::file_size("trace.txt"), 8192u) << "the trace is too short to be cut";
    const SimRun cut = RunSim(args, "trap '' XFSZ; ulimit -f 8; exec ");
    EXPECT_EQ(cut.status, 1);
    // The marked folder has none of the game's files: each is named, under the sim's name.
    EXPECT_NE(cut.err.find("vantrel-sim: cannot use img\\title\\title.png: not a BMP or PNG picture\n"),
              std::string::npos);
    EXPECT_EQ(WithoutNamedFiles(cut.err), "vantrel-sim: cannot write --trace " +
                                              (fs::canonical(dir.path()) / "trace.txt").string() + ": File too large\n");
    EXPECT_NE(cut.out.find("2400 passes"), std::string::npos) << cut.out;
}

// So does a state file that cannot be written at the end, with the reason.
// (A file-size limit of nothing; what the sim says goes through a pipe, which
// no such limit holds up.)
TEST(Sim, AStateFileThatCannotBeWrittenAtTheEndFailsWithTheReason) {
    SimFolder dir;
    const std::string command = "( trap '' XFSZ; ulimit -f 0; " + ShellWord(VANTREL_SIM_PATH) +
                                " --frames 5 --no-draw --state state.json 2>&1 >/dev/null; echo \"status $?\" ) | cat "
                                ">said.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadText("said.txt"), "vantrel-sim: cannot write --state " +
                                        (fs::canonical(dir.path()) / "state.json").string() +
                                        ": File too large\nstatus 1\n");
}

// A digest line names the demo's turn in the process and the record it
// makes or plays: record 3 played first is "demo 1 record 3", not "demo 1".
TEST(Sim, TheTraceNamesTheRecordMadeOrPlayed) {
    SimFolder dir;
    ASSERT_EQ(RunSim({"--record", "3", "--frames", "2400", "--no-draw", "--trace", "made.txt"}).status, 0);
    fs::create_directory("demo");
    fs::copy_file("data01.dat", "demo/data03.dat");
    ASSERT_EQ(RunSim({"--demo", "3", "--frames", "2700", "--no-draw", "--trace", "played.txt"}).status, 0);
    for (const char* trace : {"made.txt", "played.txt"}) {
        std::istringstream lines(ReadText(trace));
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count)
            ASSERT_EQ(line.rfind("demo 1 record 3 pass ", 0), 0u) << trace << ": " << line;
        EXPECT_GT(count, 10) << trace;
    }
}

// The wrong folder is named at once, with how to make a data set; a data set
// from a case-blind system is one too.
TEST(Sim, WithoutADataSetSaysHowToMakeOneAndRunsNothing) {
    TempWorkingDirectory dir;
    fs::create_directories("empty");
    fs::create_directories("other/img/title");
    std::ofstream("other/img/title/star.png");
    fs::create_directories("blind/IMG/Title");
    std::ofstream("blind/IMG/Title/TITLE.PNG");
    const struct {
        std::vector<std::string> args;
        const char* folder;   // where the sim looked; nullptr: it ran
    } cases[] = {
        {{}, ""},
        {{"--dir", "empty"}, "/empty"},
        {{"--dir", "other", "--state", "s.json"}, "/other"},
        {{"--dir", "blind", "--state", "s.json"}, nullptr},
    };
    for (const auto& c : cases) {
        std::vector<std::string> all = c.args;
        all.insert(all.end(), {"--frames", "5", "--no-draw"});
        const SimRun run = RunSim(all);
        if (!c.folder) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_TRUE(fs::exists("s.json"));
            continue;
        }
        EXPECT_EQ(run.status, 1) << c.folder;
        EXPECT_EQ(run.err, "vantrel-sim: no data set in " + fs::canonical(dir.path()).string() + c.folder +
                               " (no img/title/title.png): make one with `vantrel-assets DIR` and start there, "
                               "or start the game with scripts/play\n");
        EXPECT_TRUE(run.out.empty()) << c.folder << " ran anyway: " << run.out;
        EXPECT_FALSE(fs::exists("s.json")) << c.folder;
    }
    EXPECT_FALSE(fs::exists("other/init.dat"));
}

// SIGTERM, SIGINT and SIGHUP end the run as closing the game's window would:
// the state file is still written, the signal named, and the run, cut short, fails.
TEST(Sim, ASignalEndsTheRunWithItsStateAndSaysSo) {
    SimFolder dir;
    const struct {
        int signal;
        const char* name;
    } cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& c : cases) {
        fs::remove("state.json");
        fs::remove("first.png");
        // The first pass's shot says the run is under way: a signal sent before it
        // would end a run with no pass to report.
        const pid_t sim = StartTool({VANTREL_SIM_PATH, "--frames", "100000000", "--no-draw", "--state", "state.json",
                                     "--shot", "1:first.png"},
                                    "sim.out", "sim.err");
        ASSERT_TRUE(WaitUntilCatching(sim, c.signal, 60)) << c.name << ": " << ReadText("sim.err");
        ASSERT_TRUE(WaitUntilWritten(sim, "first.png", 60)) << c.name << ": " << ReadText("sim.err");
        ::kill(sim, c.signal);
        const int status = WaitForEnd(sim, 60);
        ASSERT_TRUE(WIFEXITED(status)) << c.name << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.name;
        EXPECT_EQ(WithoutNamedFiles(ReadText("sim.err")), std::string("vantrel-sim: ended by ") + c.name + "\n");
        EXPECT_NE(ReadText("sim.out").find("passes in"), std::string::npos) << c.name;
        EXPECT_GE(JsonNumber(ReadText("state.json"), "passes"), 1) << c.name;
    }
}

// A save the run made that failed (here the recorded play) fails the run.
TEST(Sim, ARunWhoseSaveFailedExitsOne) {
    SimFolder dir;
    const std::vector<std::string> args = {"--record", "1", "--frames", "2600", "--no-draw"};
    const SimRun saved = RunSim(args);
    EXPECT_EQ(saved.status, 0) << saved.err;
    ASSERT_TRUE(fs::is_regular_file("data01.dat")) << "the run ended before its recording began";
    const std::vector<unsigned char> old = ReadWholeFile("data01.dat");
    fs::create_directory("data01.dat.tmp");
    const SimRun lost = RunSim(args);
    EXPECT_EQ(lost.status, 1);
    EXPECT_NE(lost.err.find("data01.dat not saved"), std::string::npos) << lost.err;
    EXPECT_EQ(lost.err.rfind("vantrel-sim: ", 0), 0u) << "told under another name: " << lost.err;
    EXPECT_EQ(ReadWholeFile("data01.dat"), old);
}

// A settings file the start could not read is kept: QUIT saves nothing over
// it, and the run, whose save was not needed, succeeds, with the one line of
// the start. The same keys where there is no file save HARD.
TEST(Sim, ASettingsFileTheStartCouldNotReadIsKeptAndTheRunSucceeds) {
    SimFolder dir;
    // OPTIONS, HARD, back to the title menu, QUIT.
    std::ofstream("keys.txt") << "372 up\n376 up\n380 z\n440 z\n444 down\n448 right\n452 x\n456 x\n480 down\n484 z\n";
    const std::vector<std::string> args = {"--frames", "2000", "--no-draw", "--input", "keys.txt"};
    const SimRun saved = RunSim(args);
    EXPECT_EQ(saved.status, 0) << saved.err;
    const std::vector<unsigned char> hard = ReadWholeFile("init.dat");
    ASSERT_EQ(hard.size(), 714u) << "the keys did not reach QUIT";
    EXPECT_EQ(hard[44], 2);
    fs::remove("init.dat");
    fs::create_directories("init.dat/x");
    const SimRun kept = RunSim(args);
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.out.substr(0, kept.out.find(' ')), saved.out.substr(0, saved.out.find(' ')))
        << "not ended by the same QUIT: " << kept.out;
    const std::string line =
        "vantrel-sim: init.dat not read: Is a directory; the game starts on the default settings and leaves the "
        "file as it is: nothing this run changes will be saved\n";
    EXPECT_EQ(kept.err.rfind(line, 0), 0u) << kept.err;
    EXPECT_EQ(kept.err.find("init.dat", line.size()), std::string::npos) << "a second line: " << kept.err;
    EXPECT_TRUE(fs::is_directory("init.dat/x"));
    EXPECT_FALSE(fs::exists("init.dat.tmp"));
}

TEST(Sim, AnInputThatIsNoScriptFileIsRefusedAndNeverEchoedRaw) {
    SimFolder dir;
    fs::create_directory("folder");
    std::ofstream("binary.dat", std::ios::binary) << std::string("1 z\n\x7f" "ELF\x1b[2J\x01\xff\xfe zz\n", 20);
    for (const char* input : {"folder", "binary.dat"}) {
        const SimRun run = RunSim({"--frames", "3", "--input", input});
        EXPECT_EQ(run.status, 2) << input;
        EXPECT_NE(run.err.find("usage: vantrel-sim"), std::string::npos) << input << run.err;
        const bool raw = std::any_of(run.err.begin(), run.err.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return (u < 0x20 && c != '\n') || u >= 0x7f;
        });
        EXPECT_FALSE(raw) << input << ": " << run.err;
    }
}

TEST(Sim, AFairySkillCastInStageOneShowsInTheStateFile) {
    SimFolder dir;
    const std::string assets = std::string("'") + VANTREL_ASSETS_PATH + "' game >/dev/null 2>&1";
    ASSERT_EQ(std::system(assets.c_str()), 0);
    // Start from the title, skip the tutorial with Space, decide everything in
    // the select screen (citrine's speed-up in slot 1) and through the first
    // conversation, then fire; X once the gauge holds two units.
    std::ostringstream keys;
    keys << "340 z\n360 z\n700 space\n";
    for (int pass = 760; pass <= 1200; pass += 20) keys << pass << " z\n";
    for (int pass = 1300; pass <= 2200; pass += 10) keys << pass << " z\n";
    keys << "2201-3200 z\n";
    std::ofstream("keys.txt") << keys.str();
    std::ofstream("cast.txt") << keys.str() << "3100 x\n";

    const auto run = [](const char* script) {
        fs::remove("game/init.dat");   // a first start each time
        const SimRun sim = RunSim({"--dir", "game", "--frames", "3200", "--no-draw", "--seed", "3", "--input",
                                   script, "--state", "state.json"});
        EXPECT_EQ(sim.status, 0) << sim.err;
        return ReadText("state.json");
    };
    const std::string idle = run("keys.txt");
    const std::string cast = run("cast.txt");
    EXPECT_EQ(JsonNumber(idle, "StageIndex"), 0);
    EXPECT_EQ(JsonNumber(idle, "BattleState"), 3) << idle;
    EXPECT_EQ(JsonNumber(idle, "TalkIndex"), 1) << idle;
    EXPECT_EQ(JsonNumber(idle, "SkillActive"), 0) << idle;
    EXPECT_EQ(JsonNumber(idle, "SelectedSkillSlot"), 0) << idle;
    EXPECT_GE(JsonNumber(idle, "SpGauge"), 36) << idle;
    EXPECT_EQ(JsonNumber(cast, "SkillActive"), 1) << cast;
    EXPECT_EQ(JsonNumber(cast, "SelectedSkillSlot"), 1) << cast;
    EXPECT_EQ(JsonNumber(idle, "SpGauge") - JsonNumber(cast, "SpGauge"), 36) << cast;
    EXPECT_NE(cast.find("\"fairy\": {\"x\": "), std::string::npos) << cast;
}

// Into stage 1 with decide tapped and the shot fired: the heroine is hit and
// starts the stage again from its select screen, unless --keep-alive heals her.
TEST(Sim, KeepAliveCarriesTheHeroineThroughTheStage) {
    SimFolder dir;
    std::ofstream("init.dat");   // a saved file of defaults: no tutorial
    {
        std::ofstream keys("keys.txt");
        for (int pass = 380; pass <= 9000; pass += 8) keys << pass << " z\n";
        for (int pass = 600; pass <= 3000; pass += 50) keys << pass << " space\n";
    }
    long stageFrame[2] = {0, 0};
    for (int keepAlive = 0; keepAlive < 2; ++keepAlive) {
        std::vector<std::string> args{"--frames", "9000", "--no-draw", "--seed", "1", "--input", "keys.txt",
                                      "--state", "state.json"};
        if (keepAlive) args.push_back("--keep-alive");
        const SimRun run = RunSim(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string json = ReadText("state.json");
        EXPECT_EQ(JsonNumber(json, "StageIndex"), 0) << json;
        stageFrame[keepAlive] = JsonNumber(json, "StageFrame");
    }
    EXPECT_GT(stageFrame[1], 7000) << "the kept heroine flew on through the stage";
    EXPECT_LT(stageFrame[0], stageFrame[1] - 2000) << "without it she falls and the stage starts over";
}
