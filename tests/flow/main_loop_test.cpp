#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/heroine/heroine.h"
#include "flow/main_loop.h"
#include "frame/demo.h"
#include "frame/input.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "frame/title_return.h"
#include "menus/options.h"
#include "menus/title.h"
#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/kit.h"
#include "support/program_start.h"
#include "support/temp_dir.h"

namespace {

TEST(FrameWait, SignedDifferenceAcrossTheClockWrap) {
    const struct {
        uint32_t start, now;
        bool elapsed;
    } cases[] = {
        {1000, 1000, false},
        {1000, 1016, false},
        {1000, 1017, true},
        {1000, 5000, true},
        {0xfffffff0u, 0xfffffffeu, false},   // 14 ms, just before the wrap
        {0xfffffff0u, 0x00000000u, false},   // 16 ms, at the wrap
        {0xfffffff0u, 0x00000001u, true},    // 17 ms across it
        {0xfffffff0u, 0x00000100u, true},
        {0x7ffffff8u, 0x80000009u, true},    // across the sign change of a signed reading
        {0x7ffffff8u, 0x80000008u, false},
        {1000, 990, false},                  // a clock that stepped back waits on
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FramePeriodElapsed(c.start, c.now), c.elapsed) << std::hex << c.start << " -> " << c.now;
    }
}

// The scene globals as a program start finds them, whatever earlier tests in
// this process left behind.
void SceneStateAsAtStart() {
    TopScene = SceneNewRun;
    TitleState = TitleStateLogo;
    BattleState = BattleSelectStart;
    BattleLeft = FreeMode = Paused = 0;
    DemoActive = 0;
    OptionsLoaded = OptionTab = SettingsRow = KeyAssignStep = 0;
    SettingsPageActive = 0;
}

// The real clock under the kit replaced by one whose reads cost 3 us and
// whose sleeps end 150 us late, as on a busy machine.
class FakeRealClock : public ::testing::Test {
protected:
    static inline uint64_t now = 0;
    static inline uint64_t reads = 0, sleeps = 0, slept = 0, lastWake = 0;

    static uint64_t Micros() {
        ++reads;
        return now += 3;
    }
    static void Sleep(uint64_t micros) {
        ++sleeps;
        slept += micros;
        lastWake = now += micros + 150;
    }

    void SetUp() override {
        saved_ = kit::clockSource;
        wasHeadless_ = kit::S().headless;
        kit::clockSource = {Micros, Sleep};
        kit::S().headless = false;
        now = reads = sleeps = slept = lastWake = 0;
    }
    void TearDown() override {
        kit::clockSource = saved_;
        kit::S().headless = wasHeadless_;
    }

private:
    kit::ClockSource saved_{};
    bool wasHeadless_ = false;
};

TEST_F(FakeRealClock, PassesStartEverySeventeenMillisecondsAndSleepThroughTheWait) {
    now = (0xFFFFFFF0ull * 1000) + 421;   // the 32-bit millisecond clock wraps on the way
    const struct {
        uint64_t work;                     // microseconds the pass takes before its wait
        uint32_t length;                   // milliseconds from its start to the next one's
    } passes[] = {
        {0, 17}, {1200, 17}, {9000, 17}, {15000, 17}, {16400, 17},   // sleeps, then polls
        {16800, 17},                       // too close to the deadline to sleep
        {17000, 17}, {23500, 23},          // a slow pass is not stretched further...
        {2000, 17},                        // ...and not made up by the next one
    };
    for (const auto& p : passes) {
        sleeps = slept = 0;
        const uint64_t startMicros = now;
        const uint32_t start = static_cast<uint32_t>(GetCurrentTimeMs(0));
        const uint64_t deadline = (startMicros / 1000 + 17) * 1000;   // when the clock first reads start + 17
        now += p.work;
        const uint64_t waitFrom = now;
        WaitForFramePeriod(start);
        const uint32_t next = static_cast<uint32_t>(GetCurrentTimeMs(0));
        EXPECT_EQ(next - start, p.length) << "work " << p.work;
        if (p.work + 1000 < 17000) {
            EXPECT_EQ(sleeps, 1u) << "work " << p.work;
            EXPECT_LT(lastWake, deadline) << "work " << p.work << ": slept past the pass's end";
            EXPECT_LT(now - waitFrom - slept, 1000u) << "work " << p.work << ": polled for a millisecond or more";
        }
        if (p.work >= 17000) {
            EXPECT_EQ(sleeps, 0u) << "work " << p.work;
        }
    }
    EXPECT_LT(static_cast<uint32_t>(GetCurrentTimeMs(0)), 1000u);   // wrapped
}

TEST_F(FakeRealClock, HeadlessNeverSleepsNorReadsTheRealClock) {
    TempWorkingDirectory dir;
    HeadlessConfig config;
    config.draw = false;
    config.maxPasses = 120;
    config.clockStart = 5000;
    EnableHeadless(config);
    SceneStateAsAtStart();
    ASSERT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(HeadlessPass(), 120);
    EXPECT_EQ(sleeps, 0u);
    EXPECT_EQ(reads, 0u);
    // 30 blank presents at start-up, then one present per pass.
    EXPECT_EQ(static_cast<uint32_t>(GetCurrentTimeMs(0)), 5000u + 17u * (30 + 120));
}

// Runs the whole program headless in a fresh directory; `atPass` is called at
// the start of every pass (before the scene step), 1-based.
class Program : public ::testing::Test {
protected:
    // `padAt` gives the pad word held in each pass.
    int Run(long passes, std::function<void(long)> atPass = nullptr, uint32_t clockStart = 0,
            std::function<uint32_t(long)> padAt = nullptr) {
        HeadlessConfig config;
        config.draw = false;
        config.maxPasses = passes;
        config.seedSet = true;
        config.seed = seed_;
        config.clockStart = clockStart;
        config.input = [atPass, padAt](long pass, HeadlessInput& input) {
            if (atPass) atPass(pass);
            if (padAt) input.pad = padAt(pass);
        };
        EnableHeadless(config);
        return WinMain(nullptr, nullptr, nullptr, 0);
    }

    // The log lines that start with one of the prefixes, in order.
    static std::vector<std::string> LogLinesStartingWith(const std::vector<std::string>& prefixes) {
        std::vector<std::string> lines;
        for (const std::string& line : HeadlessLog()) {
            for (const std::string& p : prefixes) {
                if (line.rfind(p, 0) == 0) lines.push_back(p);
            }
        }
        return lines;
    }

    uint32_t seed_ = 1;   // the generator's seed at start-up
    TempWorkingDirectory dir_;
};

TEST_F(Program, StartsWithDefaultsAndResetsBeforeTheTitle) {
    EXPECT_EQ(Run(1), 0);
    EXPECT_EQ(HeadlessPass(), 1);
    // No "init.dat": the defaults, and the tutorial comes first.
    EXPECT_EQ(TutorialPending, 1);
    EXPECT_EQ(KeyMasks[0], 0x10);
    // The first pass resets the run: the title opens at its logo with a full countdown.
    EXPECT_EQ(TopScene, SceneTitle);
    EXPECT_EQ(TitleState, 0);
    EXPECT_EQ(TitleCountdown, 1920);
    EXPECT_EQ(DemoMode, 1);
    EXPECT_EQ(DemoActive, 0);
    // The pass limit of a headless run is no close: nothing is written.
    EXPECT_FALSE(std::filesystem::exists("init.dat"));
}

TEST_F(Program, ReadsInitDatBeforeTheKitStarts) {
    LoadSettings();
    WindowMode = 0;
    Difficulty = 2;
    SaveSettings();
    WindowMode = 1;
    Difficulty = 0;
    TutorialPending = 0;
    EXPECT_EQ(Run(1), 0);
    EXPECT_EQ(WindowMode, 0);
    EXPECT_EQ(Difficulty, 2);
    EXPECT_EQ(TutorialPending, 0);
}

TEST_F(Program, PassesLastAFrameAcrossTheClockWrap) {
    const uint32_t start = 0xffffff00u;
    uint32_t previous = 0;
    std::vector<uint32_t> lengths;
    Run(40, [&](long pass) {
        const uint32_t now = static_cast<uint32_t>(GetCurrentTimeMs(0));
        if (pass > 1) lengths.push_back(now - previous);
        previous = now;
    }, start);
    EXPECT_EQ(HeadlessPass(), 40);
    ASSERT_EQ(lengths.size(), 39u);
    for (uint32_t ms : lengths) EXPECT_GE(ms, 17u);
    EXPECT_LT(previous, start);   // the clock did wrap on the way
}

TEST_F(Program, QuitSavesShutsDownAndEndsAtTheNextPass) {
    const int result = Run(100, [](long pass) {
        if (pass == 5) {
            TopScene = SceneQuit;
            Difficulty = 0;
        }
    });
    EXPECT_EQ(result, 0);   // WinMain's second shutdown is harmless
    EXPECT_EQ(HeadlessPass(), 5);
    const std::vector<unsigned char> saved = ReadWholeFile("init.dat");
    ASSERT_EQ(saved.size(), 714u);
    EXPECT_EQ(Int32At(saved, 44), 0);
    EXPECT_EQ(ProcessMessage() != 0, true);
    const std::vector<std::string> order = LogLinesStartingWith({"delete all images", "delete all sounds"});
    EXPECT_EQ(order, (std::vector<std::string>{"delete all images", "delete all sounds"}));
}

// What a headless run of the program did, for comparing two runs.
struct RunRecord {
    std::vector<std::string> log;   // loads, draws, sounds, music
    std::vector<long long> state;   // passes, random words, scenes, stage frame, heroine
    int windowMode = -1;            // the setting, and the kit's mode, at the end
    int kitWindowed = -1;
    std::vector<unsigned char> saved;   // "init.dat" at the end
};

constexpr const char* kModeKeyRun = "VANTREL_MODE_KEY_RUN";

// Runs the program from a first start, deciding through the menus into play,
// with the full-screen keys pressed now and then when `switching`, and writes
// what it did to "record.txt".
void RecordRun(bool switching) {
    HeadlessConfig config;
    config.draw = false;
    config.maxPasses = 1800;
    config.seedSet = true;
    config.seed = 7;
    config.input = [switching](long pass, HeadlessInput& input) {
        if (pass >= 400 && pass % 40 == 0) input.pad = 0x10;
        if (pass >= 1400) input.pad |= 0x4 | 0x10;   // fly right and fire
        if (!switching) return;
        if (pass == 100 || (pass >= 500 && pass <= 502) || pass == 1000 || pass == 1500) input.keys[0x57] = true;  // F11
        if (pass >= 1200 && pass <= 1203) input.keys[0x38] = input.keys[0x1C] = true;   // Alt+Enter
    };
    EnableHeadless(config);
    WinMain(nullptr, nullptr, nullptr, 0);
    std::ofstream out("record.txt");
    out << HeadlessPass() << ' ' << RandomWordsUsed() << ' ' << TopScene << ' ' << BattleState << ' ' << TitleState
        << ' ' << StageFrame << ' ' << Heroine.x << ' ' << Heroine.y << ' ' << int{WindowMode} << ' '
        << int{kit::S().windowed} << '\n';
    for (const std::string& line : HeadlessLog()) out << line << '\n';
}

// RecordRun in a program of its own (this test binary started afresh: the
// game's globals live for the program), in the folder `name`.
RunRecord RunInItsOwnProgram(const std::string& name, bool switching) {
    std::filesystem::create_directory(name);
    const pid_t child = fork();
    if (child == 0) {
        std::filesystem::current_path(name);
        setenv(kModeKeyRun, switching ? "switching" : "plain", 1);
        std::freopen("/dev/null", "w", stdout);
        execl("/proc/self/exe", "vantrel_tests", "--gtest_filter=ScreenModeKey.SwitchesAndKeepsTheModeWithoutTouchingThePlay",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    RunRecord r;
    std::ifstream in(name + "/record.txt");
    r.state.resize(8);
    for (long long& v : r.state) in >> v;
    in >> r.windowMode >> r.kitWindowed;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) r.log.push_back(line);
    r.saved = ReadWholeFile((name + "/init.dat").c_str());
    return r;
}

TEST(ScreenModeKey, SwitchesAndKeepsTheModeWithoutTouchingThePlay) {
    if (const char* run = std::getenv(kModeKeyRun)) {   // one of the two runs below
        RecordRun(std::string(run) == "switching");
        std::fflush(nullptr);
        _exit(0);
    }
    TempWorkingDirectory dir;
    const RunRecord plain = RunInItsOwnProgram("plain", false);
    const RunRecord switched = RunInItsOwnProgram("switched", true);
    // The run got into play, so the comparison covers the battle's draws.
    ASSERT_EQ(plain.state.size(), 8u);
    EXPECT_EQ(plain.state[2], SceneBattle);
    EXPECT_GT(plain.state[1], 0);
    EXPECT_EQ(switched.state, plain.state) << "passes, random words, scenes, stage frame, heroine";
    EXPECT_GT(plain.log.size(), 1000u);
    EXPECT_TRUE(switched.log == plain.log) << "the switch changed what the game loaded, drew or played";

    // Five switches (a held key switches once): full screen, kept for the next start.
    EXPECT_EQ(plain.windowMode, 1);
    EXPECT_EQ(switched.windowMode, 0);
    EXPECT_EQ(switched.kitWindowed, 0);
    ASSERT_EQ(switched.saved.size(), 714u);
    EXPECT_EQ(switched.saved[49], 0);
}

// Straight into the options' settings page, as left by no earlier run.
void IntoTheOptions() {
    TopScene = SceneTitle;
    TitleState = TitleStateOptions;
    OptionsLoaded = 0;
    OptionTab = OptionTabSettings;
    SettingsPageActive = 0;
    SettingsRow = SettingsRowKeys;
    KeyAssignStep = 0;
    DifficultyChoice = Difficulty;
}

TEST_F(Program, ClosingTheWindowInTheOptionsKeepsWhatTheyShow) {
    struct Case {
        const char* name;
        bool ownKeys;   // from a file of the player's own keys, decide on 0x100; else a first start's
        std::vector<std::pair<long, uint32_t>> presses;   // pass -> pad word held for that pass
        long closeAt;
        int32_t difficulty;
        int32_t masks[4];
        int32_t numbers[4];   // picture numbers of the four roles' buttons
    };
    const Case cases[] = {
        {"difficulty changed", false, {{10, 0x10}, {12, 0x1}, {14, 0x4}}, 18, 2, {16, 32, 64, 128}, {5, 6, 7, 8}},
        // One role of four taken: its button is also the special's. The keys
        // before the assignment stand, not a set the loader would refuse.
        {"key assignment half done", true, {{10, 0x100}, {12, 0x4}, {14, 0x400}}, 18, 1,
         {0x100, 0x200, 0x400, 0x800}, {9, 10, 11, 12}},
        {"key assignment done", false,
         {{10, 0x10}, {12, 0x4}, {14, 0x20}, {16, 0x10}, {18, 0x40}, {20, 0x80}},
         24, 1, {32, 16, 64, 128}, {6, 5, 7, 8}},
    };
    for (const Case& c : cases) {
        TempWorkingDirectory caseDir;
        SceneStateAsAtStart();
        if (c.ownKeys) {
            LoadSettings();
            TutorialPending = 0;
            for (int role = 0; role < 4; ++role) {
                KeyMasks[role] = 0x100 << role;
                KeyNumbers[2 + role] = 9 + role;
            }
            ASSERT_EQ(SaveSettings(), 0) << c.name;
        }
        Run(
            100,
            [&c](long pass) {
                if (pass == 1) IntoTheOptions();
                if (pass == c.closeAt) RequestWindowClose();
            },
            0,
            [&c](long pass) {
                for (const auto& [at, pad] : c.presses)
                    if (at == pass) return pad;
                return 0u;
            });
        // What the next start reads.
        ResetGameToProgramStart();
        LoadSettings();
        EXPECT_EQ(Difficulty, c.difficulty) << c.name;
        for (int role = 0; role < 4; ++role) {
            EXPECT_EQ(KeyMasks[role], c.masks[role]) << c.name << " role " << role;
            EXPECT_EQ(KeyNumbers[2 + role], c.numbers[role]) << c.name << " role " << role;
        }
    }
}

// SIGTERM, SIGINT and SIGHUP close the window: the program ends at the same
// pass and keeps the same settings as a close does (here in the options,
// where a close saves what they show), and the kit knows which signal it was.
// Outside the kit's run they are left as they were.
TEST_F(Program, ASignalEndsTheProgramAsClosingTheWindowDoes) {
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &before), 0);
    const auto endBy = [this](int signal) {   // 0: the window's close
        TempWorkingDirectory caseDir;
        SceneStateAsAtStart();
        Run(
            100,
            [signal](long pass) {
                if (pass == 1) IntoTheOptions();
                if (pass == 18) signal != 0 ? static_cast<void>(std::raise(signal)) : RequestWindowClose();
            },
            0, [](long pass) { return pass == 10 ? 0x10u : pass == 12 ? 0x1u : pass == 14 ? 0x4u : 0u; });
        return std::make_pair(HeadlessPass(), ReadWholeFile("init.dat"));
    };
    const auto closed = endBy(0);
    EXPECT_EQ(EndingSignalName(), nullptr);
    ASSERT_EQ(closed.second.size(), 714u);
    EXPECT_EQ(Int32At(closed.second, 44), 2) << "the difficulty shown was not kept";
    const struct {
        int signal;
        const char* name;
    } cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& c : cases) {
        const auto ended = endBy(c.signal);
        EXPECT_EQ(ended.first, closed.first) << c.name;
        EXPECT_EQ(ended.second, closed.second) << c.name;
        ASSERT_NE(EndingSignalName(), nullptr) << c.name;
        EXPECT_STREQ(EndingSignalName(), c.name);
    }
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// A close, or a signal that ends the game as a close does, keeps what QUIT
// keeps: the player's own settings and what was entered since the last save,
// also when it comes after QUIT was chosen but before the quit step ran. A
// start in which the player changed nothing writes no file, however it ends,
// so the next start's START still runs the tutorial. Each case starts the
// program again in its folder, presses START and looks at what that start read.
TEST_F(Program, ACloseKeepsWhatQuitKeeps) {
    enum Setup { kNone, kOptions, kOptionsThenDemo, kStageTwo, kDemoRecords };
    struct Case {
        const char* name;
        Setup setup;
        std::vector<std::pair<long, uint32_t>> presses;   // pass -> pad word held for that pass
        std::function<bool(long pass)> closeNow;            // none: the run ends by QUIT
        int signal;                                         // 0: the window's close
        bool written;
        int32_t difficulty, topScore;                       // what the next start reads
        bool savesThePlayers = false;   // the file holds the player's settings of the last pass, byte for byte
    };
    // Decide on the tabs, down to the difficulty, right to HARD; then cancel twice, back to the title menu.
    const std::vector<std::pair<long, uint32_t>> hard = {{10, 0x10}, {12, 0x1}, {14, 0x4}};
    std::vector<std::pair<long, uint32_t>> hardAndLeave = hard;
    hardAndLeave.insert(hardAndLeave.end(), {{16, 0x20}, {18, 0x20}});
    // Then up from START to QUIT, and decide.
    std::vector<std::pair<long, uint32_t>> hardThenQuit = hardAndLeave;
    hardThenQuit.insert(hardThenQuit.end(), {{30, PadUp}, {32, 0x10}});
    const auto inTheTitleMenu = [](long pass) { return pass >= 24 && TitleState == TitleStateMenu; };
    // The pass whose title step sets the quit step for the next pass.
    const auto quitChosen = [](long) { return TitleState == TitleStateQuit; };
    long demoFrom = 0;
    const auto backFromTheDemo = [&demoFrom](long) {
        return demoFrom > 0 && DemoActive == 0 && TopScene == SceneTitle;
    };
    const Case cases[] = {
        {"inside the options", kOptions, hard,
         [](long pass) { return pass >= 18 && TitleState == TitleStateOptions; }, 0, true, 2, 0},
        {"at the title menu after leaving the options", kOptions, hardAndLeave, inTheTitleMenu, 0, true, 2, 0},
        {"by SIGTERM at the title menu after leaving the options", kOptions, hardAndLeave, inTheTitleMenu, SIGTERM,
         true, 2, 0},
        {"during an attract demo, the player's own settings put back", kOptionsThenDemo, hardAndLeave,
         [&demoFrom](long pass) { return demoFrom > 0 && pass >= demoFrom + 40 && Difficulty == 1; }, 0, true, 2, 0,
         true},
        {"at the continue screen after a score was entered", kStageTwo, {},
         [](long) { return TopScene == SceneBattle && BattleState == BattleContinue; }, 0, true, 1, 4321},
        {"QUIT after leaving the options", kOptions, hardThenQuit, nullptr, 0, true, 2, 0, true},
        {"in the pass after QUIT was chosen, before the quit step", kOptions, hardThenQuit, quitChosen, 0, true, 2, 0,
         true},
        // Saving the defaults would only cost the next start its tutorial.
        {"a first start that changed nothing", kNone, {}, [](long pass) { return pass >= 24; }, 0, false, 1, 0},
        {"QUIT at a first start, once the title menu is in", kNone, {{372, PadUp}, {380, 0x10}}, nullptr, 0, false,
         1, 0},
        {"in the pass after QUIT was chosen at a first start", kNone, {{372, PadUp}, {380, 0x10}}, quitChosen, 0,
         false, 1, 0},
        {"a first start left idle at the title past the end of its first attract demo", kDemoRecords, {},
         backFromTheDemo, 0, false, 1, 0},
    };
    constexpr long kPasses = 4000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempWorkingDirectory caseDir;
        ResetGameToProgramStart();
        if (c.setup == kOptionsThenDemo || c.setup == kDemoRecords) {
            // Records of no input: long enough to outlast the case, or a short
            // one the first demo plays to its end.
            const int length = c.setup == kOptionsThenDemo ? 4800 : 600;
            std::filesystem::create_directory("demo");
            std::vector<unsigned char> record(12 + static_cast<size_t>(length), 0);
            record[8] = static_cast<unsigned char>(length & 0xff);
            record[9] = static_cast<unsigned char>(length >> 8);
            for (int k = 1; k <= 8; ++k)
                std::ofstream("demo/data0" + std::to_string(k) + ".dat", std::ios::binary)
                    .write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
        }
        long closedAt = 0;
        bool diedOnce = false;
        demoFrom = 0;
        unsigned char player[SettingsFileSize] = {};
        Run(
            kPasses,
            [&](long pass) {
                if (DemoActive == 0) {
                    EncodeSettings(player);
                } else if (demoFrom == 0) {
                    demoFrom = pass;
                }
                if (pass == 2 && (c.setup == kOptions || c.setup == kOptionsThenDemo)) IntoTheOptions();
                if (pass == 2 && c.setup == kStageTwo) {
                    TutorialPending = 0;
                    HeroineId = HeroineTukino;
                    FairyId = FairyCitrine;
                    StageIndex = StageSetIndex = 1;
                    TalkIndex = 3;
                    TopScene = SceneBattle;
                    BattleState = BattleStageLoad;
                }
                if (c.setup == kStageTwo && !diedOnce && BattleState == BattlePlay) {
                    diedOnce = true;
                    Heroine.stats.score = 4321;
                    Heroine.stats.hitPoints = 0;
                }
                if (c.setup == kOptionsThenDemo && pass == 20 && TitleState == TitleStateMenu) TitleCountdown = 2;
                if (closedAt == 0 && c.closeNow && c.closeNow(pass)) {
                    closedAt = pass;
                    c.signal != 0 ? static_cast<void>(std::raise(c.signal)) : RequestWindowClose();
                }
            },
            0,
            [&c](long pass) {
                for (const auto& [at, pad] : c.presses)
                    if (at == pass) return pad;
                return 0u;
            });
        if (c.closeNow) {
            ASSERT_GT(closedAt, 0) << "the run never got where it closes";
            EXPECT_EQ(HeadlessPass(), closedAt) << "the close ends the program after the pass it came in";
        } else {
            EXPECT_EQ(TopScene, SceneQuit);
            EXPECT_LT(HeadlessPass(), kPasses) << "QUIT did not end the program";
        }
        if (c.setup == kDemoRecords) {
            EXPECT_GT(demoFrom, 0) << "no attract demo played";
        }
        if (c.signal != 0) {
            EXPECT_STREQ(EndingSignalName(), "SIGTERM");
        }
        EXPECT_EQ(std::filesystem::exists("init.dat"), c.written);
        EXPECT_FALSE(std::filesystem::exists("init.dat.tmp"));
        if (c.savesThePlayers) {
            const std::vector<unsigned char> saved = ReadWholeFile("init.dat");
            EXPECT_TRUE(saved == std::vector<unsigned char>(player, player + SettingsFileSize))
                << "not the player's own settings of the last pass";
        }

        // The next start: what it read, and where START leads (the tutorial
        // loads its stage at once; the select screen waits for choices).
        ResetGameToProgramStart();
        int32_t difficulty = -1, topScore = -1, tutorialPending = -1;
        bool tutorialLoaded = false;
        Run(
            600,
            [&](long pass) {
                if (pass == 1) {
                    difficulty = Difficulty;
                    topScore = StoryScores[0][0];
                    tutorialPending = TutorialPending;
                }
                if (TopScene == SceneBattle && BattleState == BattleStageLoad && TutorialPending != 0)
                    tutorialLoaded = true;
            },
            0, [](long) { return TitleState == TitleStateMenu ? 0x10u : 0u; });
        EXPECT_EQ(difficulty, c.difficulty);
        EXPECT_EQ(topScore, c.topScore);
        EXPECT_EQ(tutorialPending, c.written ? 0 : 1);
        EXPECT_EQ(tutorialLoaded, !c.written) << "START ran the tutorial, or did not";
    }
}

TEST_F(Program, StepTopSceneRunsTheSceneOfTopScene) {
    EXPECT_EQ(Run(1), 0);
    ClearHeadlessLog();
    struct Case {
        SceneId scene;
        int wantResult;
        SceneId wantScene;
    };
    const Case cases[] = {
        {SceneNewRun, 1, SceneTitle},
        {SceneTitle, 1, SceneTitle},
        {SceneBattle, 1, SceneBattle},
        {static_cast<SceneId>(99), 1, static_cast<SceneId>(99)},   // an unknown scene does nothing
    };
    // The pause menu polls its button after every step but the quit step; a
    // poll with the button up re-arms its slot.
    constexpr int kPauseSlot = 7;
    for (const Case& c : cases) {
        TopScene = c.scene;
        ButtonArmed[0][kPauseSlot] = 0;
        EXPECT_EQ(StepTopScene(), c.wantResult) << c.scene;
        EXPECT_EQ(TopScene, c.wantScene) << c.scene;
        EXPECT_EQ(ButtonArmed[0][kPauseSlot], 1) << c.scene << ": the pause menu ran";
    }
    EXPECT_FALSE(std::filesystem::exists("init.dat"));
    TopScene = SceneQuit;
    Difficulty = 2;   // a setting changed: a first start's defaults would need no file
    ButtonArmed[0][kPauseSlot] = 0;
    EXPECT_EQ(StepTopScene(), 0);
    EXPECT_TRUE(std::filesystem::exists("init.dat"));
    EXPECT_EQ(ButtonArmed[0][kPauseSlot], 0) << "no pause menu after the quit step";
}

// The title's countdown starts the demo; play is back at its start before the
// pause menu's step of the same pass looks at it.
TEST_F(Program, TheAttractDemoStartsFromAResetPlayInTheTitlesPass) {
    EXPECT_EQ(Run(1), 0);
    TopScene = SceneTitle;
    TitleState = TitleStateMenu;
    TitleCountdown = -1;
    Paused = 1;
    StageFrame = 300;
    Heroine.x = 123;
    constexpr int kPauseSlot = 7;
    ButtonArmed[0][kPauseSlot] = 0;

    EXPECT_EQ(StepTopScene(), 1);
    EXPECT_EQ(DemoActive, 1);
    EXPECT_EQ(TopScene, SceneBattle);
    EXPECT_EQ(BattleState, BattleStageLoad);
    EXPECT_EQ(DemoPlayResetPending, 0);
    EXPECT_EQ(Paused, 0);
    EXPECT_EQ(StageFrame, 0);
    EXPECT_EQ(Heroine.x, 0);
    EXPECT_EQ(ButtonArmed[0][kPauseSlot], 1) << "the pause menu polled a reset input";
}

TEST_F(Program, ThePauseMenuOpensAfterTheBattlesPass) {
    int frameAfterOpening = -1;
    int pausedAfterOpening = -1;
    Run(8, [&](long pass) {
        if (pass == 5) {
            TutorialPending = 0;
            TopScene = SceneBattle;
            BattleState = BattlePlay;
            StageFrame = 100;
        }
        if (pass == 6) {
            frameAfterOpening = StageFrame;
            pausedAfterOpening = Paused;
        }
    }, 0, [](long pass) { return pass == 5 ? static_cast<uint32_t>(PadPause) : 0u; });
    EXPECT_EQ(pausedAfterOpening, 1);
    EXPECT_EQ(frameAfterOpening, 101);   // the press's own pass still played unpaused
    EXPECT_EQ(StageFrame, 101);          // and the later ones stood still
}

TEST(RunReset, ResetsTheRunAndPicksTheTitleEntry) {
    struct Case {
        const char* what;
        uint8_t battleLeft, freeMode;
        int wantTitleState;
    };
    const Case cases[] = {
        {"after a demo or a story end: logo first", 0, 0, 3},
        {"after the pause menu or a death slide", 1, 0, TitleStateLoad},
        {"after free mode", 0, 1, TitleStateLoad},
        {"both", 1, 1, TitleStateLoad},
    };
    for (const Case& c : cases) {
        TopScene = SceneNewRun;
        BattleState = BattleRunEnd;
        TitleState = TitleStateFreeMode;
        Paused = 1;
        TitleCountdown = 5;
        TalkIndex = 7;
        StageIndex = StageSetIndex = 4;
        ContinueCount = 2;
        Heroine.stats.score = 12345;
        BattleLeft = c.battleLeft;
        FreeMode = c.freeMode;
        ResetForNewRun();
        EXPECT_EQ(TopScene, SceneTitle) << c.what;
        EXPECT_EQ(BattleState, BattleSelectStart) << c.what;
        EXPECT_EQ(TitleState, c.wantTitleState) << c.what;
        EXPECT_EQ(Paused, 0) << c.what;
        EXPECT_EQ(TitleCountdown, 1920) << c.what;
        EXPECT_EQ(TalkIndex, 0) << c.what;
        EXPECT_EQ(StageIndex, 0) << c.what;
        EXPECT_EQ(StageSetIndex, 0) << c.what;
        EXPECT_EQ(ContinueCount, 0) << c.what;
        EXPECT_EQ(Heroine.stats.score, 0) << c.what;
        EXPECT_EQ(BattleLeft, 0) << c.what;
        EXPECT_EQ(FreeMode, 0) << c.what;
    }
}

TEST_F(Program, ReturnToTitleStopsReleasesSavesAndResetsNextPass) {
    EXPECT_EQ(Run(1), 0);
    ClearHeadlessLog();
    TopScene = SceneBattle;
    BattleState = BattlePlay;
    Difficulty = 2;   // a setting changed: a first start's defaults would need no file
    const uint64_t words = RandomWordsUsed();
    ReturnToTitle();
    EXPECT_EQ(TopScene, SceneNewRun);
    EXPECT_EQ(BattleState, BattlePlay);   // the reset comes with the next pass
    EXPECT_EQ(RandomWordsUsed(), words);  // no demo ran: no new record is drawn
    EXPECT_EQ(ReadWholeFile("init.dat").size(), 714u);
    const std::vector<std::string> order = LogLinesStartingWith({"stop music", "delete all images", "delete all sounds"});
    EXPECT_EQ(order, (std::vector<std::string>{"stop music", "delete all images", "delete all sounds"}));
}

// The records below are the generator's first and second picks of 0..7, plus
// one, for each seed; the seeds are chosen so both ends of 1..8 come up.
TEST_F(Program, ReturnToTitleAfterADemoPreparesTheNextRecord) {
    const struct {
        uint32_t seed;
        int record;   // from the second word: the first picked the start-up record
    } cases[] = {{1, 8}, {7, 1}, {2, 3}};
    for (const auto& c : cases) {
        seed_ = c.seed;
        EXPECT_EQ(Run(1), 0);
        DemoActive = 1;
        DemoMode = 1;
        DemoId = 0;   // out of range, so only a new pick can put it back
        const uint64_t words = RandomWordsUsed();
        ReturnToTitle();
        EXPECT_EQ(RandomWordsUsed(), words + 1) << "seed " << c.seed;   // the record is picked at random
        EXPECT_EQ(DemoId, c.record) << "seed " << c.seed;
        EXPECT_EQ(DemoActive, 0) << "seed " << c.seed;
    }
}

TEST_F(Program, StartUpPicksADemoRecord) {
    const struct {
        uint32_t seed;
        int record;
    } cases[] = {{1, 7}, {7, 1}, {16, 8}, {2, 4}};
    for (const auto& c : cases) {
        seed_ = c.seed;
        DemoId = 0;
        const uint64_t before = RandomWordsUsed();
        EXPECT_EQ(Run(1), 0);
        EXPECT_EQ(RandomWordsUsed() - before, 1u) << "seed " << c.seed;
        EXPECT_EQ(DemoId, c.record) << "seed " << c.seed;
    }
}

TEST_F(Program, StartUpTakesTheModeAToolAsksFor) {
    const struct {
        int atStart;
        int mode;
        uint64_t words;   // playback picks a record; recording draws nothing
    } cases[] = {{1, 1, 1}, {0, 0, 0}, {7, 1, 1}};
    for (const auto& c : cases) {
        DemoModeAtStart = c.atStart;
        DemoActive = 0;
        const uint64_t before = RandomWordsUsed();
        EXPECT_EQ(Run(1), 0);
        EXPECT_EQ(DemoMode, c.mode) << c.atStart;
        EXPECT_EQ(RandomWordsUsed() - before, c.words) << c.atStart;
    }
    DemoModeAtStart = 1;
}

TEST_F(Program, PlaybackEndsWhenThePositionReachesTheLength) {
    std::vector<int> topScenes;
    Run(12, [&](long pass) {
        topScenes.push_back(TopScene);
        if (pass == 2) Difficulty = 2;   // a setting of the player's: something for the return to save
        if (pass == 3) {
            // The title starts a demo of a 3-byte log.
            DemoActive = 1;
            DemoLength = 3;
            DemoPosition = 0;
            TopScene = SceneBattle;
            BattleState = BattleStageLoad;
        }
    });
    // Passes 3, 4 and 5 take positions 0, 1, 2; the end of pass 5 returns to
    // the title, pass 6 resets and pass 7 runs the title.
    const std::vector<int> want = {SceneNewRun, SceneTitle, SceneTitle, SceneBattle, SceneBattle,
                                   SceneNewRun, SceneTitle, SceneTitle, SceneTitle, SceneTitle,
                                   SceneTitle, SceneTitle};
    EXPECT_EQ(topScenes, want);
    EXPECT_EQ(DemoActive, 0);
    EXPECT_EQ(ReadWholeFile("init.dat").size(), 714u);
}

TEST_F(Program, PlaybackWithoutALogEndsAfterItsFirstPass) {
    std::vector<int> topScenes;
    Run(5, [&](long pass) {
        topScenes.push_back(TopScene);
        if (pass == 2) {
            DemoActive = 1;
            DemoLength = 0;
            DemoPosition = 0;
            TopScene = SceneBattle;
        }
    });
    EXPECT_EQ(topScenes, (std::vector<int>{SceneNewRun, SceneTitle, SceneNewRun, SceneTitle, SceneTitle}));
}

TEST_F(Program, RecordingKeepsEachPassByteAndIsWrittenAtTheEnd) {
    // The pad state each frame leaves; only its low byte is kept.
    Run(6, [](long pass) {
        if (pass == 2) {
            DemoActive = 1;
            DemoMode = 0;
            DemoLength = 0;
            RandomSeed = -123456;
            SkillSlots[0] = 3;
            TopScene = SceneBattle;
        }
    }, 0, [](long pass) { return 0x1200u + static_cast<uint32_t>(pass); });
    EXPECT_EQ(DemoLength, 0);   // forgotten at the end
    const std::vector<unsigned char> file = ReadWholeFile("data01.dat");
    ASSERT_EQ(file.size(), 12u + 5u);
    EXPECT_EQ(Int32At(file, 0), -123456);
    EXPECT_EQ(Int32At(file, 4), 3);
    EXPECT_EQ(Int32At(file, 8), 5);
    EXPECT_EQ(std::vector<unsigned char>(file.begin() + 12, file.end()),
              (std::vector<unsigned char>{0x02, 0x03, 0x04, 0x05, 0x06}));
}

TEST_F(Program, AFullRecordingTakesNoMore) {
    int lengthAtEnd = 0;
    Run(8, [&](long pass) {
        if (pass == 2) {
            DemoActive = 1;
            DemoMode = 0;
            DemoLength = DemoLogCapacity - 2;
            TopScene = SceneBattle;
        }
        InputState[0] = 0x40;
        lengthAtEnd = DemoLength;
    });
    EXPECT_EQ(lengthAtEnd, DemoLogCapacity);
    EXPECT_EQ(ReadWholeFile("data01.dat").size(), 12u + DemoLogCapacity);
}

}  // namespace
