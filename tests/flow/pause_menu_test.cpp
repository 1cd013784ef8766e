/*
 * Tests the pause menu by driving it one pass at a time through the BattleKit headless harness.
 * Each pass sets the held keys, clears the headless log, pumps messages and runs UpdatePauseMenu
 * once, so the log holds only that pass's draws, tints and sounds. The menu reacts only to a fresh
 * press, so every press in these tests follows a pass with nothing held. The tests cover which
 * battle states may open the menu, how the cursor moves, each way of closing it, and what
 * back-to-title and quit leave in the score tables and in "init.dat".
 */
#include "flow/pause_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_kit.h"
#include "battle/battle_setup.h"
#include "battle/heroine/heroine.h"
#include "frame/demo.h"
#include "frame/menu_sounds.h"
#include "frame/scene.h"
#include "frame/settings.h"

namespace {

// The constructor leaves the game where a press can open the menu: battle scene, play state, Sayo
// as heroine.
class PauseMenu : public BattleKit {
protected:
    PauseMenu() {
        LoadSettings();
        LoadMenuSounds();
        // The three item pictures get handles 701 to 703, so the draw log names each item; the
        // items sit 30 pixels apart, at y 210, 240 and 270.
        for (int i = 0; i < 3; ++i) PauseMenuPictures[i] = 701 + i;
        TopScene = SceneBattle;
        BattleState = BattlePlay;
        HeroineId = HeroineSayo;
    }

    // One pass of the menu alone, with `key` held (0: none).
    void MenuPass(int key = 0) {
        HoldKeys([key](long, HeadlessInput& in) {
            if (key != 0) in.keys[key] = true;
        });
        // The log is cleared before the pass runs, so Logged and HeadlessLog refer to this pass
        // alone.
        ClearHeadlessLog();
        ProcessMessage();
        UpdatePauseMenu();
    }

    // Opens the menu with a fresh press of the pause button.
    void Open() {
        // The first empty pass releases every key, so escape counts as a new press; the last one
        // does the same for the test's next key.
        MenuPass();
        MenuPass(KIT_KEY_ESCAPE);
        // An ASSERT inside a helper returns only from Open, and the test goes on.
        ASSERT_EQ(Paused, 1);
        MenuPass();
    }
};

TEST_F(PauseMenu, OpensOnlyInPlayAndNeverInADemo) {
    for (int state = BattleSelectStart; state <= BattleRunEnd; ++state) {
        for (uint8_t demo : {0, 1}) {
            // Paused is reset each round, so a menu opened by one state does not carry into the
            // next.
            Paused = 0;
            BattleState = static_cast<BattleStateId>(state);
            DemoActive = demo;
            MenuPass();
            MenuPass(KIT_KEY_ESCAPE);
            EXPECT_EQ(Paused, state == BattlePlay && demo == 0 ? 1 : 0) << "state " << state << " demo " << int{demo};
            // Opening dims the battle with tint 200,200,200; no such tint is logged when the menu
            // stays shut.
            EXPECT_EQ(Logged("tint 200,200,200"), Paused == 1);
        }
    }
}

// A press made during stage load is used up there: still held when play begins, it does not open
// the menu.
TEST_F(PauseMenu, APressOutsidePlayIsUsedUp) {
    BattleState = BattleStageLoad;
    MenuPass();
    MenuPass(KIT_KEY_ESCAPE);
    BattleState = BattlePlay;
    MenuPass(KIT_KEY_ESCAPE);   // still held: no new press
    EXPECT_EQ(Paused, 0);
}

TEST_F(PauseMenu, HoldingPauseOpensOnceAndASecondPressCloses) {
    MenuPass();
    for (int pass = 0; pass < 10; ++pass) {
        MenuPass(KIT_KEY_ESCAPE);
        EXPECT_EQ(Paused, 1);
        // Holding the key for ten passes keeps the menu open and plays no cancel sound, because
        // none of those passes is a new press.
        EXPECT_FALSE(Logged(Played(CancelSound)));
    }
    MenuPass();
    MenuPass(KIT_KEY_ESCAPE);
    EXPECT_EQ(Paused, 0);
    EXPECT_TRUE(Logged(Played(CancelSound)));
    EXPECT_EQ(HeadlessLog().back(), "tint 255,255,255");
}

TEST_F(PauseMenu, DrawsTheFrameAndItsItemsUnderTheirTints) {
    Open();
    const std::vector<std::string> log = HeadlessLog();
    ASSERT_GE(log.size(), 10u);
    EXPECT_EQ(log[0], "blend 1 255");
    EXPECT_EQ(log[1], "tint 255,255,255");
    // rfind at position 0 checks only that log[2] begins with the frame image's load.
    EXPECT_EQ(log[2].rfind("load image img\\menu_waku.bmp", 0), 0u);
    const std::vector<std::string> items = {
        "tint 255,255,255", "draw 701 at 266,210", "tint 150,150,150", "draw 702 at 266,240",
        "tint 150,150,150", "draw 703 at 266,270", "tint 150,150,150",
    };
    // log[1] already holds a full tint, so the search must find the later one that opens the item
    // entries.
    const int first = IndexOf("tint 255,255,255", 2);
    ASSERT_GT(first, 0);
    // Only the item under the cursor, 0 right after opening, is drawn at full tint; the other two
    // are drawn at gray 150.
    EXPECT_EQ(std::vector<std::string>(log.begin() + first, log.begin() + first + 7), items);
    EXPECT_EQ(log.back(), "tint 150,150,150");   // the next pass draws the battle dimmed
}

TEST_F(PauseMenu, CursorWrapsBothWaysWithTheCursorSound) {
    Open();
    const struct {
        int key;
        int cursor;
    } steps[] = {
        {KIT_KEY_UP, 2}, {0, 2}, {KIT_KEY_UP, 1}, {0, 1}, {KIT_KEY_DOWN, 2}, {0, 2}, {KIT_KEY_DOWN, 0},
    };
    for (const auto& s : steps) {
        MenuPass(s.key);
        EXPECT_EQ(PauseCursor, s.cursor);
        EXPECT_EQ(Logged(Played(CursorSound)), s.key != 0);
    }
    EXPECT_EQ(Paused, 1);
}

TEST_F(PauseMenu, ResumeAndCancelCloseWithTheCancelSoundAndResetTheCursor) {
    for (int key : {KIT_KEY_Z, KIT_KEY_X}) {
        Open();
        MenuPass(KIT_KEY_DOWN);
        MenuPass();
        MenuPass(KIT_KEY_DOWN);
        MenuPass();
        ASSERT_EQ(PauseCursor, 2);
        // X closes from any item, but Z acts on the selected item, so a third down wraps the
        // cursor from 2 to 0.
        if (key == KIT_KEY_Z) {   // decide needs the cursor on "resume"
            MenuPass(KIT_KEY_DOWN);
            MenuPass();
        }
        MenuPass(key);
        EXPECT_EQ(Paused, 0) << key;
        EXPECT_EQ(PauseCursor, 0) << key;
        EXPECT_TRUE(Logged(Played(CancelSound))) << key;
        EXPECT_EQ(TopScene, SceneBattle) << key;
        EXPECT_EQ(HeadlessLog().back(), "tint 255,255,255") << key;
    }
}

// The tutorial records no score, from a first start or from free mode; left
// at a first start (no file here) it saves nothing, so the next start runs it
// again.
TEST_F(PauseMenu, BackToTheTitleEntersTheScoreAndSaves) {
    const struct {
        uint8_t freeMode, tutorial;
        int storyScore, freeScore;
    } cases[] = {{0, 0, 2500, 0}, {1, 0, 0, 2500}, {0, 1, 0, 0}, {1, 1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.freeMode) + " tutorial " + std::to_string(c.tutorial));
        LoadSettings();
        TutorialPending = c.tutorial;
        TopScene = SceneBattle;
        BattleState = BattlePlay;
        FreeMode = c.freeMode;
        StageIndex = 2;
        BattleLeft = 0;
        Heroine.stats.score = 2500;
        Open();
        // One press down from item 0 selects item 1, back to the title.
        MenuPass(KIT_KEY_DOWN);
        MenuPass();
        MenuPass(KIT_KEY_Z);
        EXPECT_EQ(Paused, 0);
        EXPECT_EQ(PauseCursor, 0);
        EXPECT_EQ(BattleLeft, 1);
        EXPECT_EQ(TopScene, SceneNewRun);
        EXPECT_EQ(StoryScores[HeroineSayo][0], c.storyScore);
        EXPECT_EQ(StoryFairy[HeroineSayo][0], 0);
        EXPECT_EQ(FreeScores[2][0], c.freeScore);
        EXPECT_EQ(std::filesystem::exists("init.dat"), c.tutorial == 0);
        // The file is removed after each case, so the next case's LoadSettings again starts with
        // no file.
        std::filesystem::remove("init.dat");
    }
}

TEST_F(PauseMenu, QuitLeavesTheProgramAtTheNextPass) {
    TutorialPending = 0;   // a stage, not a first start's tutorial: there is something to save
    Open();
    // Up from item 0 wraps to item 2, quit.
    MenuPass(KIT_KEY_UP);
    MenuPass();
    MenuPass(KIT_KEY_Z);
    // Choosing quit only changes the scene and closes the menu; the file is written by the quit
    // step that follows.
    EXPECT_EQ(TopScene, SceneQuit);
    EXPECT_EQ(Paused, 0);
    EXPECT_FALSE(std::filesystem::exists("init.dat"));
    EXPECT_EQ(StepTopScene(), 0);   // the quit step saves and shuts the kit down
    EXPECT_TRUE(std::filesystem::exists("init.dat"));
    EXPECT_NE(ProcessMessage(), 0);
}

}  // namespace
