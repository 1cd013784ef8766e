/*
 * Tests the per-frame battle step by hooking `BattleFrameTrace` to `Record`, which logs the name
 * of each part the frame runs, and comparing those name lists across stage sets and the tutorial,
 * demo, special and pause flags. The fixture clears the shared `Calls` list and gives every test
 * the same heroine stats, key masks and fairy id. `Frame()` samples input, runs one battle frame
 * and returns only that frame's names. Other tests read draw lines from the headless log through
 * the `BattleKit` helpers, to check the conversation hold and how long the evasion mark shows.
 */
#include "battle/battle_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/battle_kit.h"
#include "battle/battle_setup.h"
#include "battle/heroine/heroine.h"
#include "battle/stages/backgrounds.h"
#include "battle/stages/stage_table.h"
#include "battle/status_display.h"
#include "frame/demo.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "talk/talk.h"

namespace {

// Shared by `Record` and `Frame`. It is cleared in the fixture constructor and again at the start
// of every `Frame`, so each returned list holds exactly one frame's parts.
std::vector<std::string> Calls;

// The trace callback the frame code calls with the name of each part it runs, in the order it runs
// them.
void Record(const char* part) { Calls.emplace_back(part); }

class BattleFrame : public BattleKit {
protected:
    // Sets one baseline for every test, so table rows and tests differ only in the flags they set
    // themselves.
    BattleFrame() {
        Calls.clear();
        BattleFrameTrace = Record;
        Heroine.stats.hitPoints = 100;
        Heroine.stats.speed = 5;
        KeyMasks[0] = 0x10, KeyMasks[1] = 0x20;
        KeyMasks[2] = 0x40, KeyMasks[3] = 0x80;
        FairyId = 5;
    }
    // Unhooks the trace so frames run by later fixtures cannot keep appending to `Calls` through a
    // callback from this one.
    ~BattleFrame() override { BattleFrameTrace = nullptr; }

    // Calls `ProcessMessage` first, as a main-loop pass does, so input is sampled before the frame
    // runs. It returns a copy of `Calls`, taken after the clear, so callers get only this frame's
    // parts.
    static std::vector<std::string> Frame() {
        Calls.clear();
        ProcessMessage();
        RunBattleFrame();
        return Calls;
    }
};

using Parts = std::vector<std::string>;

// Each row gives the exact part list for one combination of stage set, tutorial, demo, special and
// pause. Foreground parts appear only for sets 1 and 2; `UpdateSpecial` appears only when the
// special is active and the game is not paused.
TEST_F(BattleFrame, CallsThePartsInOrderWithTheirGates) {
    const Parts tail = {"UpdateEnemies", "UpdateHeroine", "UpdateFairy", "DrawEvasionMark", "DrawStatusDisplay"};
    const struct {
        const char* what;
        int stage;
        uint8_t tutorial, demo, special, paused;
        Parts parts;
    } cases[] = {
        {"stage 1", 0, 0, 0, 0, 0, {"StageBackground", "UpdateEnemies", "UpdateHeroine", "UpdateFairy",
                                    "DrawEvasionMark", "DrawStatusDisplay"}},
        {"special", 0, 0, 0, 1, 0, {"StageBackground", "UpdateSpecial", "UpdateEnemies", "UpdateHeroine",
                                    "UpdateFairy", "DrawEvasionMark", "DrawStatusDisplay"}},
        {"special paused", 0, 0, 0, 1, 1, {"StageBackground", "UpdateEnemies", "UpdateHeroine", "UpdateFairy",
                                           "DrawEvasionMark", "DrawStatusDisplay"}},
        {"stage 2", 1, 0, 0, 0, 0, {"StageBackground", "UpdateEnemies", "UpdateHeroine", "UpdateFairy",
                                    "DrawStage2Foreground", "DrawEvasionMark", "DrawStatusDisplay"}},
        {"stage 3", 2, 0, 0, 0, 0, {"StageBackground", "UpdateEnemies", "UpdateHeroine", "UpdateFairy",
                                    "DrawStage3Foreground", "DrawEvasionMark", "DrawStatusDisplay"}},
        {"stage 4", 3, 0, 0, 0, 0, {"StageBackground", "UpdateEnemies", "UpdateHeroine", "UpdateFairy",
                                    "DrawEvasionMark", "DrawStatusDisplay"}},
        {"tutorial", 0, 1, 0, 0, 0, {"DrawTutorialBackground", "RunTutorialScript", "UpdateEnemies",
                                     "UpdateHeroine", "UpdateFairy", "DrawEvasionMark", "DrawStatusDisplay"}},
        {"tutorial in a demo", 0, 1, 1, 0, 0, {"StageBackground", "UpdateEnemies", "UpdateHeroine", "UpdateFairy",
                                               "DrawEvasionMark", "DrawStatusDisplay"}},
        // The foreground follows the stage set alone, in the tutorial too.
        {"tutorial on set 2", 1, 1, 0, 0, 0, {"DrawTutorialBackground", "RunTutorialScript", "UpdateEnemies",
                                              "UpdateHeroine", "UpdateFairy", "DrawStage2Foreground",
                                              "DrawEvasionMark", "DrawStatusDisplay"}},
    };
    // The fixture is built once for the whole loop, so flags carry from row to row; every row sets
    // all five, so no row depends on the one before it.
    for (const auto& c : cases) {
        StageSetIndex = c.stage;
        TutorialPending = c.tutorial;
        DemoActive = c.demo;
        Paused = c.paused;
        Heroine.stats.specialActive = c.special;
        EXPECT_EQ(Frame(), c.parts) << c.what;
    }
}

// A dead heroine skips the special for the frame but keeps `specialActive` at 1, so the special
// waits rather than being cancelled.
TEST_F(BattleFrame, TheSpecialWaitsWhileTheHeroineIsDead) {
    Heroine.stats.specialActive = 1;
    Heroine.stats.dead = 1;
    const Parts parts = Frame();
    EXPECT_EQ(std::count(parts.begin(), parts.end(), "UpdateSpecial"), 0);
    EXPECT_EQ(Heroine.stats.specialActive, 1);
}

// While a conversation is requested, the frame draws the stage background and then only runs the
// talk. The draw count is compared with what `StageTable[0].background()` produces when called
// alone.
TEST_F(BattleFrame, AConversationHoldsTheBattleAfterTheBackground) {
    // Only the sky is drawn: as many draws as the background makes alone.
    const auto skyDraws = [] {
        // The lambda runs after the frame's draws were already counted, so clearing the log here
        // loses nothing and leaves only the background's own draws.
        ClearHeadlessLog();
        StageTable[0].background();
        return Lines("draw").size();
    };
    StageSetIndex = 0;
    TalkRequest = 1;
    TalkIndex = 3;
    Paused = 1;
    // Clears the log so the `draw` and `tint` counts below cover only this frame.
    ClearHeadlessLog();
    EXPECT_EQ(Frame(), (Parts{"StageBackground"}));   // paused: the conversation stands still too
    EXPECT_TRUE(Lines("tint").empty());
    size_t drawn = Lines("draw").size();
    EXPECT_EQ(drawn, skyDraws());
    // Pausing freezes the request too: `RunTalk` is not called and the request stays set.
    EXPECT_EQ(TalkRequest, 1);

    Paused = 0;
    ClearHeadlessLog();
    EXPECT_EQ(Frame(), (Parts{"StageBackground", "RunTalk"}));
    EXPECT_TRUE(Lines("tint").empty());
    drawn = Lines("draw").size();
    EXPECT_EQ(drawn, skyDraws());
    // The frame that begins the talk changes neither the request nor the index, so the index still
    // reads 3.
    EXPECT_EQ(TalkRequest, 1);   // the conversation's begin frame draws nothing of it
    EXPECT_EQ(TalkIndex, 3);

    // `TalkEnd` makes the next `RunTalk` finish the talk: the request drops to 0 and the index
    // moves from 3 to 4.
    TalkState = TalkEnd;         // its last step ended it
    EXPECT_EQ(Frame(), (Parts{"StageBackground", "RunTalk"}));
    EXPECT_EQ(TalkRequest, 0);
    EXPECT_EQ(TalkIndex, 4);
    // Six is the length of the plain stage 1 list in the table above, so the full battle is
    // running again.
    EXPECT_EQ(Frame().size(), 6u);   // and the battle goes on
}

// A dead heroine gets the full battle frame even with a talk requested, and the request and index
// are left for later.
TEST_F(BattleFrame, ADeadHeroineDoesNotWaitForAConversation) {
    TalkRequest = 1;
    TalkIndex = 2;
    Heroine.stats.dead = 1;
    const Parts parts = Frame();
    EXPECT_EQ(std::count(parts.begin(), parts.end(), "RunTalk"), 0);
    EXPECT_EQ(parts.back(), "DrawStatusDisplay");
    EXPECT_EQ(TalkRequest, 1);
    EXPECT_EQ(TalkIndex, 2);
}

// `moveLocked` keeps the hit box at 100,200, so the mark's place is fixed: x 100 and y 183, which
// is 17 above `hitY`.
TEST_F(BattleFrame, TheEvasionMarkShowsForTenFrames) {
    EvasionPicture = 980;
    EvasionShown = 1;
    Heroine.stats.moveLocked = 1;   // keep her hit box where it is
    Heroine.hitX = 100;
    Heroine.hitY = 200;
    int shown = 0;
    for (int frame = 0; frame < 15; ++frame) {
        ClearHeadlessLog();
        Frame();
        // The trailing space in the prefix keeps a picture whose number merely starts with 980
        // from matching.
        const std::vector<std::string> marks = Lines("draw 980 ");
        if (!marks.empty()) {
            EXPECT_EQ(marks, std::vector<std::string>{"draw 980 at 100,183"});
            // `shown` equals `frame` only if the mark was drawn on every frame from frame 0 with
            // no gap.
            EXPECT_EQ(shown, frame);   // consecutive frames from the first
            ++shown;
        }
    }
    EXPECT_EQ(shown, 10);
    EXPECT_EQ(EvasionShown, 0);
    // After the ten frames, the shown flag is cleared and the countdown reads 8.
    EXPECT_EQ(EvasionCountdown, 8);

    // The next dodge shows it for ten frames again.
    EvasionShown = 1;
    // Ten frames are enough to clear `EvasionShown` again, so the count restarts for each dodge.
    for (int frame = 0; frame < 10; ++frame) Frame();
    EXPECT_EQ(EvasionShown, 0);
}

}  // namespace
