#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/heroine/heroine.h"
#include "frame/demo.h"
#include "frame/input.h"
#include "frame/main_loop.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "support/temp_dir.h"
#include "platform/headless.h"
#include "platform/kit.h"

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
        config.seed = 1;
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

    TempWorkingDirectory dir_;
};

TEST_F(Program, StartsWithDefaultsAndResetsBeforeTheTitle) {
    EXPECT_EQ(Run(1), 0);
    EXPECT_EQ(HeadlessPass(), 1);
    // No "init.dat": the defaults, and the tutorial comes first.
    EXPECT_EQ(TutorialPending, 1);
    EXPECT_EQ(Heroine.stats.KeyMasks[0], 0x10);
    // The first pass resets the run: the title opens at its logo with a full countdown.
    EXPECT_EQ(TopScene, SceneTitle);
    EXPECT_EQ(TitleState, 0);
    EXPECT_EQ(TitleCountdown, 1920);
    EXPECT_EQ(DemoMode, 1);
    EXPECT_EQ(DemoActive, 0);
    // Closing ends the program without writing "init.dat".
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

TEST_F(Program, ClosingTheWindowWritesNothing) {
    Run(100, [](long pass) {
        if (pass == 3) {
            TopScene = SceneBattle;
            BattleState = BattlePlay;
            TutorialPending = 0;   // a stage, not the tutorial, whose end saves
        }
        if (pass == 8) RequestWindowClose();
    });
    EXPECT_LE(HeadlessPass(), 8);
    EXPECT_FALSE(std::filesystem::exists("init.dat"));
    EXPECT_FALSE(std::filesystem::exists("data01.dat"));
}

TEST_F(Program, StepTopSceneRunsTheSceneOfTopScene) {
    EXPECT_EQ(Run(1), 0);
    ClearHeadlessLog();
    struct Case {
        int scene;
        int wantResult;
        int wantScene;
    };
    const Case cases[] = {
        {SceneNewRun, 1, SceneTitle},
        {SceneTitle, 1, SceneTitle},
        {SceneBattle, 1, SceneBattle},
        {99, 1, 99},   // an unknown scene does nothing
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
    ButtonArmed[0][kPauseSlot] = 0;
    EXPECT_EQ(StepTopScene(), 0);
    EXPECT_TRUE(std::filesystem::exists("init.dat"));
    EXPECT_EQ(ButtonArmed[0][kPauseSlot], 0) << "no pause menu after the quit step";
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
        TitleState = 3;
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
    const uint64_t words = RandomWordsUsed();
    ReturnToTitle();
    EXPECT_EQ(TopScene, SceneNewRun);
    EXPECT_EQ(BattleState, BattlePlay);   // the reset comes with the next pass
    EXPECT_EQ(RandomWordsUsed(), words);  // no demo ran: no new record is drawn
    EXPECT_EQ(ReadWholeFile("init.dat").size(), 714u);
    const std::vector<std::string> order = LogLinesStartingWith({"stop music", "delete all images", "delete all sounds"});
    EXPECT_EQ(order, (std::vector<std::string>{"stop music", "delete all images", "delete all sounds"}));
}

TEST_F(Program, ReturnToTitleAfterADemoPreparesTheNextRecord) {
    EXPECT_EQ(Run(1), 0);
    DemoActive = 1;
    DemoMode = 1;
    const uint64_t words = RandomWordsUsed();
    ReturnToTitle();
    EXPECT_EQ(RandomWordsUsed(), words + 1);   // the record is picked at random
    EXPECT_GE(DemoId, 1);
    EXPECT_LE(DemoId, 8);
    EXPECT_EQ(DemoActive, 0);
}

TEST_F(Program, StartUpPicksADemoRecord) {
    EXPECT_EQ(Run(1), 0);
    EXPECT_EQ(RandomWordsUsed(), 1u);
    EXPECT_GE(DemoId, 1);
    EXPECT_LE(DemoId, 8);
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
