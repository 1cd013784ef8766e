/*
 * Drives the battle scene's state machine one Pass at a time and reads the results from
 * BattleKit's headless log. The tests cover the select start, the tutorial's fade and loadout, the
 * stage load order, what holds the stage frame, the clear banner's countdown and what it saves,
 * closing the pause menu on the way out, the continue screen and the run end. The fixture fixes
 * the heroine, the fairy and the banner picture, so log lines such as "draw 777 at 198,200" can be
 * matched exactly. HoldKeys callbacks get the pass number and script the keys for each pass. Cases
 * that write "init.dat" remove it afterwards.
 */
#include "flow/battle_flow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_kit.h"
#include "battle/battle_setup.h"
#include "battle/heroine/heroine.h"
#include "battle/stages/tutorial.h"
#include "flow/pause_menu.h"
#include "frame/demo.h"
#include "frame/fades.h"
#include "frame/menu_sounds.h"
#include "frame/scene.h"
#include "frame/settings.h"

namespace {

// The banner handle is stored in EndPictures[0], so each log line "draw 777 at 198,200" is one
// pass of the clear banner.
constexpr int kBanner = 777;

class BattleFlow : public BattleKit {
protected:
    BattleFlow() {
        // The defaults matter because later tests check values saved to and reloaded from
        // "init.dat".
        LoadSettings();   // defaults: no "init.dat" here
        TutorialPending = 0;
        TopScene = SceneBattle;
        HeroineId = HeroineMikoto;
        Heroine.stats.hitPoints = 100;
        Heroine.stats.speed = 5;
        FairyId = 6;
        EndPictures[0] = kBanner;
    }

    // Passes until BattleState changes (at most `limit`); the passes run.
    int PassesUntilStateChanges(int limit) {
        // The limit keeps the loop from running forever if the state never changes. The count
        // returned includes the pass that changed the state, so 212 means the 212th pass after the
        // call was the first one to leave the state.
        const int from = BattleState;
        int n = 0;
        while (BattleState == from && n < limit) {
            Pass();
            ++n;
        }
        return n;
    }

    // Both stage indices are set and play is entered directly, without the stage load and its
    // loader's log lines.
    void StartPlay(int stage) {
        StageIndex = stage;
        StageSetIndex = stage;
        BattleState = BattlePlay;
    }
};

TEST_F(BattleFlow, SelectStartReleasesThePicturesAndOpensTheSelectScreen) {
    BattleState = BattleSelectStart;
    Pass();
    ASSERT_FALSE(HeadlessLog().empty());
    // The image release must come first in the log: it is checked by position, not just by
    // presence.
    EXPECT_EQ(HeadlessLog()[0], "delete all images");
    EXPECT_TRUE(Logged("delete all sounds"));   // the select screen's own release
    EXPECT_EQ(BattleState, BattleSelect);
}

TEST_F(BattleFlow, FirstStartFadesInThenTakesTheTutorialLoadout) {
    TutorialPending = 1;
    HeroineId = HeroineHikari;
    FairyId = 8;
    SkillSlots[0] = SkillSlots[1] = SkillSlots[2] = 4;
    EquippedItem = 2;
    BattleState = BattleSelect;
    // Passes 1 to 21 are the tutorial's fade-in. The state must stay BattleSelect and nothing may
    // be drawn. Only the 22nd pass moves on and replaces the chosen loadout (heroine Hikari, fairy
    // 8, slots 4/4/4, item 2) with the tutorial's (Tukino, fairy 5, slots 0/3/2, item 7).
    for (int pass = 1; pass <= 21; ++pass) Pass();
    EXPECT_EQ(BattleState, BattleSelect);
    EXPECT_TRUE(Lines("draw").empty());   // nothing is drawn meanwhile
    EXPECT_TRUE(Lines("rect").empty());
    Pass();
    EXPECT_EQ(BattleState, BattleStageLoad);
    EXPECT_EQ(HeroineId, HeroineTukino);
    EXPECT_EQ(FairyId, 5);
    EXPECT_EQ(SkillSlots[0], 0);
    EXPECT_EQ(SkillSlots[1], 3);
    EXPECT_EQ(SkillSlots[2], 2);
    EXPECT_EQ(EquippedItem, 7);
}

// A first start plays the tutorial; skipped with Space, it goes on to the
// select screen (or the title in free mode) and leaves a settings file.
TEST_F(BattleFlow, FirstStartTutorialEndsOnSpaceAndLeadsOn) {
    bool space = false;
    // The callback captures `space` by reference, so the test can press Space at a pass of its
    // choosing by setting the flag between Pass calls.
    HoldKeys([&](long, HeadlessInput& in) { in.keys[KIT_KEY_SPACE] = space; });
    for (int freeMode : {0, 1}) {
        // The file is removed before each mode so that finding it after the skip shows the skip
        // wrote it.
        std::filesystem::remove("init.dat");
        TutorialPending = 1;
        FreeMode = static_cast<uint8_t>(freeMode);
        TopScene = SceneBattle;
        BattleState = BattleStageLoad;
        space = false;
        Pass();   // the load
        for (int frame = 1; frame <= 20; ++frame) Pass();
        EXPECT_EQ(TutorialPending, 1) << freeMode;
        EXPECT_EQ(BattleState, BattlePlay) << freeMode;
        EXPECT_FALSE(std::filesystem::exists("init.dat")) << freeMode;
        // The score stands in for pick-ups collected in practice. In story mode the skip must
        // reset it to 0; in free mode only the scene change is checked.
        Heroine.stats.score = 150;   // pick-ups collected in practice
        space = true;
        Pass();
        EXPECT_EQ(TutorialPending, 0) << freeMode;
        EXPECT_TRUE(std::filesystem::exists("init.dat")) << freeMode;
        if (freeMode) {
            EXPECT_EQ(TopScene, SceneNewRun);
        } else {
            EXPECT_EQ(BattleState, BattleSelectStart);
            EXPECT_EQ(Heroine.stats.score, 0) << "the first stage starts without them";
        }
    }
}

TEST_F(BattleFlow, ADemoSkipsTheTutorialFade) {
    TutorialPending = 1;
    DemoActive = 1;
    FairyId = 8;
    BattleState = BattleSelect;
    // Twenty-two passes would end a normal tutorial fade. FairyId staying 8 shows that no tutorial
    // loadout was applied.
    for (int pass = 1; pass <= 22; ++pass) Pass();
    EXPECT_EQ(BattleState, BattleSelect);   // the select screen waits for its choices
    EXPECT_EQ(FairyId, 8);
}

TEST_F(BattleFlow, StageLoadShowsTheLoadingScreenThenLoadsInOnePass) {
    BattleState = BattleStageLoad;
    StageSetIndex = 1;
    // The clock is read around the single Pass. A gap of at least 2000 ms shows the loading screen
    // is held inside that one pass rather than over later ones.
    const uint32_t before = static_cast<uint32_t>(GetCurrentTimeMs(0));
    Pass();
    const uint32_t after = static_cast<uint32_t>(GetCurrentTimeMs(0));
    EXPECT_EQ(BattleState, BattlePlay);
    EXPECT_GE(after - before, 2000u);

    const char* order[] = {
        "stop music",
        "rect 0,0-640,480 colour 3a3f4b",
        "load image img\\load\\load.png",
        "load image img\\load\\load_miko.png",
        "delete all images",
        "delete all sounds",
        "img\\char_dot\\mikoto.bmp",      // the heroine's set-up
        "img\\stage\\stat_waku.bmp",      // the battle's
    };
    // Each text is searched for from just after the previous match, so the entries must appear in
    // this order. A missing entry fails without moving `at` forward.
    int at = -1;
    for (const char* text : order) {
        const int found = IndexOf(text, at + 1);
        EXPECT_GT(found, at) << text;
        if (found > at) at = found;
    }
    EXPECT_EQ(StageFrame, 0);
}

TEST_F(BattleFlow, StageLoadEndsWithTheStagesLoaderOrTheTutorials) {
    // The music each loader starts: the stages' by StageSetIndex, then the tutorial's.
    constexpr int kTutorial = 5;
    // The index into this table is the loader number: 0 to 4 for the stage sets, 5 for the
    // tutorial.
    const char* musicOf[6] = {
        "music music\\bgm\\stage1.mp3", "music music\\bgm\\stage2.mp3", "music music\\bgm\\stage3.mp3",
        "music music\\bgm\\stage4.mp3", "music music\\bgm\\stage5.mp3", "music music\\bgm\\tutorial.mp3",
    };
    const struct {
        const char* what;
        int stageSet;
        uint8_t tutorial, demo;
        int loaded;   // the loader that runs, -1 for none
    } cases[] = {
        {"stage 1", 0, 0, 0, 0},
        {"stage 3", 2, 0, 0, 2},
        {"stage 5", 4, 0, 0, 4},
        {"the tutorial instead of stage 1", 0, 1, 0, kTutorial},
        {"a demo never plays the tutorial", 0, 1, 1, 0},
        {"no sixth stage", 5, 0, 0, -1},
    };
    for (const auto& c : cases) {
        ClearHeadlessLog();
        TutorialPending = c.tutorial;
        DemoActive = c.demo;
        // Pinning DemoId means the demo case runs the ordinary stage 1 loader, which is what it
        // expects.
        DemoId = 0;   // a demo keeps its stage
        StageIndex = StageSetIndex = c.stageSet;
        BattleState = BattleStageLoad;
        Pass();
        EXPECT_EQ(BattleState, BattlePlay) << c.what;
        // The battle's shared picture marks the end of the common set-up. Any loader's music must
        // come after it.
        const int battleShared = IndexOf("img\\stage\\stat_waku.bmp");
        ASSERT_GE(battleShared, 0) << c.what;
        for (int loader = 0; loader <= kTutorial; ++loader) {
            const int at = IndexOf(musicOf[loader]);
            // The case with stageSet 5 expects none of the six tracks, so all six checks must come
            // out false.
            EXPECT_EQ(at >= 0, loader == c.loaded) << c.what << ": " << musicOf[loader];
            if (at >= 0) {
                EXPECT_GT(at, battleShared) << c.what << ": the loader runs after the battle's set-up";
            }
        }
    }
}

TEST_F(BattleFlow, LoadingPicturesFollowTheHeroine) {
    const struct {
        int heroine;
        const char* file;
    } cases[] = {
        {0, "load image img\\load\\load_tuki.png"},
        {1, "load image img\\load\\load_miko.png"},
        {2, "load image img\\load\\load_sayo.png"},
        {3, "load image img\\load\\load_hika.png"},
        {9, "load image img\\load\\load_tuki.png"},   // an unknown heroine shows the first
    };
    for (const auto& c : cases) {
        ClearHeadlessLog();
        HeroineId = c.heroine;
        ShowLoadingScreen();
        // Each call must load exactly one loading picture. Heroine 9 falls back to Tukino's.
        EXPECT_EQ(Lines("load image img\\load\\load_").size(), 1u);
        EXPECT_EQ(Lines(c.file).size(), 1u) << c.heroine;
    }
}

TEST_F(BattleFlow, StageFrameAdvancesOnlyWhenNothingHoldsIt) {
    const struct {
        uint8_t paused, talk, boss;
        int advance;
    } cases[] = {
        {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 1, 1, 0},
    };
    for (const auto& c : cases) {
        StartPlay(0);
        StageFrame = 500;
        Paused = c.paused;
        TalkRequest = c.talk;
        BossHold = c.boss;
        Pass();
        EXPECT_EQ(StageFrame, 500 + c.advance) << int{c.paused} << int{c.talk} << int{c.boss};
    }
}

TEST_F(BattleFlow, ABannerOf181PassesAFadeOfThirtyTwoThenTheClear) {
    StartPlay(2);
    FairyLevel[6] = 1;
    BestStage = 1;
    ClearCount = 4;
    BattleState = BattleStageClear;
    // The clear pass raises the banner and increases ClearCount at once (4 to 5). The stage, the
    // fairy level and the best stage change only when the countdown runs out.
    Pass();
    EXPECT_EQ(BattleState, BattlePlay);
    EXPECT_EQ(StageClearShown, 1);
    EXPECT_EQ(ClearCount, 5);
    EXPECT_EQ(StageClearCountdown, 179);

    // The count starts at 1 for the banner drawn by the clear pass itself. Passes 2 to 181 add the
    // rest, for 181 in all.
    int banners = 1;
    for (int pass = 2; pass <= 181; ++pass) {
        Pass();
        banners += Logged("draw 777 at 198,200") ? 1 : 0;
        ClearHeadlessLog();
    }
    EXPECT_EQ(banners, 181);
    // A level of 255 here means the fade-out has not begun while the banner is up.
    EXPECT_EQ(ScreenFadeOutLevel, 255);   // no fade yet
    // Passes 182 to 212 run the fade. The state only changes on the 213th pass, so the fade spans
    // 32 passes.
    for (int pass = 182; pass <= 212; ++pass) Pass();
    EXPECT_EQ(BattleState, BattlePlay);
    EXPECT_FALSE(std::filesystem::exists("init.dat"));
    Pass();   // the 213th
    EXPECT_EQ(BattleState, BattleSelectStart);
    EXPECT_EQ(StageClearShown, 0);
    // The delayed changes are applied together: fairy level 1 to 2, stage 2 to 3, and best stage 1
    // to 3 because stage 3 is now the furthest reached.
    EXPECT_EQ(FairyLevel[6], 2);
    EXPECT_EQ(StageIndex, 3);
    EXPECT_EQ(StageSetIndex, 3);
    EXPECT_EQ(BestStage, 3);
    ASSERT_TRUE(std::filesystem::exists("init.dat"));
    // Rereading the file shows that the clear's changes were written out, not just held in memory.
    LoadSettings();
    EXPECT_EQ(BestStage, 3);
    EXPECT_EQ(FairyLevel[6], 2);
    EXPECT_EQ(ClearCount, 5);

    Pass();   // on to the select screen for the next stage
    EXPECT_EQ(BattleState, BattleSelect);
}

TEST_F(BattleFlow, WhatAClearChangesAndWhereItLeads) {
    const struct {
        const char* what;
        int stage;
        uint8_t freeMode;
        int fairyLevel, bestStage;
        int fairyLevelAfter, bestStageAfter, stateAfter;
    } cases[] = {
        {"story stage 1", 0, 0, 0, 0, 1, 1, BattleSelectStart},
        {"story stage 4", 3, 0, 2, 4, 3, 4, BattleSelectStart},
        {"story stage 5", 4, 0, 3, 4, 3, 5, BattleRunEnd},
        {"free stage 2", 1, 1, 3, 4, 3, 4, BattleRunEnd},
    };
    for (const auto& c : cases) {
        StartPlay(c.stage);
        FreeMode = c.freeMode;
        FairyLevel[6] = c.fairyLevel;
        BestStage = c.bestStage;
        BattleState = BattleStageClear;
        Pass();   // the banner goes up and play goes on
        // 212 further passes match the 213-pass timeline of the previous test, counted after the
        // clear pass.
        EXPECT_EQ(PassesUntilStateChanges(300), 212) << c.what;
        EXPECT_EQ(BattleState, c.stateAfter) << c.what;
        EXPECT_EQ(FairyLevel[6], c.fairyLevelAfter) << c.what;
        EXPECT_EQ(BestStage, c.bestStageAfter) << c.what;
        EXPECT_EQ(StageIndex, c.stage + 1) << c.what;
        std::filesystem::remove("init.dat");
    }
}

TEST_F(BattleFlow, PauseDoesNotStopTheBannerAndTheTitleDiscardsTheClear) {
    StartPlay(1);
    BestStage = 1;
    BattleState = BattleStageClear;
    Pass();
    Paused = 1;
    Pass();
    // While paused, the countdown still drops from 179 to 178 and the banner is still drawn.
    EXPECT_EQ(StageClearCountdown, 178);
    EXPECT_TRUE(Logged("draw 777 at 198,200"));

    // Back to the title from the menu before the clear is applied.
    KeyMasks[0] = 0x10;
    // Passes 1 and 2 have already run. Down on pass 3 moves the menu cursor and Z on pass 5
    // chooses the title.
    HoldKeys([](long pass, HeadlessInput& in) {
        if (pass == 3) in.keys[KIT_KEY_DOWN] = true;
        if (pass == 5) in.keys[KIT_KEY_Z] = true;
    });
    for (int pass = 3; pass <= 5; ++pass) Pass();
    EXPECT_EQ(TopScene, SceneNewRun);
    // Leaving for the title before the countdown ends keeps StageIndex and BestStage at 1.
    EXPECT_EQ(StageIndex, 1);
    EXPECT_EQ(BestStage, 1);
    EXPECT_EQ(StageClearShown, 1);   // left up, but the next battle's set-up takes it down
    SetUpBattle();
    EXPECT_EQ(StageClearShown, 0);
}

// A menu left open (its cursor on quit) must not stand over the next screen.
TEST_F(BattleFlow, PlayLeavingTheBattleClosesAnOpenPauseMenu) {
    bool space = false;
    HoldKeys([&](long, HeadlessInput& in) { in.keys[KIT_KEY_SPACE] = space; });
    const struct {
        const char* what;
        int stateAfter;
    } cases[] = {
        {"a story clear", BattleSelectStart},
        {"the tutorial skipped with Space", BattleSelectStart},
        {"the tutorial's end banner", BattleSelectStart},
        {"a death before a continue", BattleContinue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string what = c.what;
        space = false;
        FreeMode = 0;
        TutorialPending = 0;
        TopScene = SceneBattle;
        // rfind with position 0 tests for a prefix, so it matches both tutorial cases.
        if (what.rfind("the tutorial", 0) == 0) {
            TutorialPending = 1;
            BattleState = BattleStageLoad;
            Pass();   // the tutorial's load
            if (what == "the tutorial's end banner") {
                // This jumps the tutorial to its end banner with the timer at 0, so that case
                // leaves through the banner's ending rather than through Space.
                TutorialState = TutorialEndBanner;
                TutorialTimer = 0;
            }
        } else {
            SetUpHeroine();
            StartPlay(1);
        }
        if (what == "a story clear") BattleState = BattleStageClear;
        if (what == "a death before a continue") Heroine.stats.hitPoints = 0;
        Pass();
        Paused = 1;
        // The menu is open with its cursor on item 2 while the battle leaves on its own. Both must
        // be reset when it does.
        PauseCursor = 2;
        space = what == "the tutorial skipped with Space";
        int passes = 0;
        // Passes continue while the state is still play or clear, up to 1000, until the case's
        // exit happens.
        while ((BattleState == BattlePlay || BattleState == BattleStageClear) && passes < 1000) {
            Pass();
            ++passes;
        }
        EXPECT_EQ(BattleState, c.stateAfter);
        EXPECT_EQ(Paused, 0);
        EXPECT_EQ(PauseCursor, 0);
        ClearHeadlessLog();
        Pass();
        // One more pass after leaving must draw no pause menu frame.
        EXPECT_EQ(IndexOf("menu_waku"), -1);
        std::filesystem::remove("init.dat");
    }
}

TEST_F(BattleFlow, ContinueScreenMovesAWrappingCursorAndDecides) {
    LoadMenuSounds();
    // Marker handles for the two options, so the draw lines show which option is lit.
    ContinuePictures[0] = 801, ContinuePictures[1] = 802;
    BattleState = BattleContinue;
    StageIndex = StageSetIndex = 3;
    TalkIndex = 11;
    ContinueCount = 1;
    Heroine.stats.score = 4321;
    KeyMasks[0] = 0x10;
    HoldKeys([](long pass, HeadlessInput& in) {
        if (pass == 2) in.keys[KIT_KEY_UP] = true;     // 0 -> 1
        if (pass == 4) in.keys[KIT_KEY_UP] = true;     // 1 -> 0
        if (pass == 6) in.keys[KIT_KEY_DOWN] = true;   // 0 -> 1
        if (pass == 8) in.keys[KIT_KEY_DOWN] = true;   // 1 -> 0
        if (pass == 10) in.keys[KIT_KEY_Z] = true;
    });
    // Keys are held on even passes. Up from 0 wraps to 1 and Down from 1 wraps to 0, so the cursor
    // only alternates. The cursor sound must play on exactly those passes.
    const int cursorAfter[] = {0, 1, 1, 0, 0, 1, 1, 0, 0};
    for (int pass = 1; pass <= 9; ++pass) {
        ClearHeadlessLog();
        Pass();
        EXPECT_EQ(ContinueCursor, cursorAfter[pass - 1]) << pass;
        EXPECT_EQ(Logged(Played(CursorSound)), pass % 2 == 0) << pass;
        const int lit = ContinueCursor == 0 ? 801 : 802;
        // The lit option's draw must directly follow a full-white tint.
        const int at = IndexOf("draw " + std::to_string(lit) + " at 130,");
        ASSERT_GT(at, 0);
        EXPECT_EQ(HeadlessLog()[at - 1], "tint 255,255,255");
    }
    EXPECT_EQ(HeadlessLog()[0], "tint 255,255,255");
    EXPECT_EQ(HeadlessLog()[1], "rect 0,0-640,480 colour 3a3f4b");
    EXPECT_EQ(Lines("draw 802 at 130,225").size(), 1u);
    // The option that is not lit (802, "give up") is drawn once, after a grey tint of 150.
    EXPECT_EQ(HeadlessLog()[IndexOf("draw 802 at 130,225") - 1], "tint 150,150,150");

    ClearHeadlessLog();
    Pass();   // decide on "continue"
    EXPECT_EQ(BattleState, BattleSelectStart);
    // Continuing turns TalkIndex from 11 to 9, clears the score, increases ContinueCount from 1 to
    // 2 and resets the cursor.
    EXPECT_EQ(TalkIndex, 9);
    EXPECT_EQ(Heroine.stats.score, 0);
    EXPECT_EQ(ContinueCount, 2);
    EXPECT_EQ(ContinueCursor, 0);
    EXPECT_TRUE(Logged(Played(DecideSound)));
    EXPECT_EQ(TopScene, SceneBattle);
}

TEST_F(BattleFlow, GivingUpReturnsToTheTitle) {
    BattleState = BattleContinue;
    ContinueCursor = 1;
    KeyMasks[0] = 0x10;
    Heroine.stats.score = 800;
    HoldKeys([](long pass, HeadlessInput& in) { in.keys[KIT_KEY_Z] = pass == 2; });
    Pass();
    Pass();
    EXPECT_EQ(TopScene, SceneNewRun);
    EXPECT_EQ(ContinueCursor, 0);
    // Giving up keeps the score, here 800, and saves the settings file on the way to the title.
    EXPECT_EQ(Heroine.stats.score, 800);
    EXPECT_TRUE(std::filesystem::exists("init.dat"));
}

TEST_F(BattleFlow, RunEndEntersAFreeModeScoreUnderTheStageJustCleared) {
    LoadSettings();
    TopScene = SceneBattle;
    FreeMode = 1;
    StageIndex = StageSetIndex = 2;   // stage 2 was just cleared
    Heroine.stats.score = 6000;
    BattleState = BattleRunEnd;
    Pass();
    EXPECT_EQ(TopScene, SceneNewRun);
    // Clearing stage 2 with StageIndex 2 files the score in row 1 of FreeScores. The story table
    // for the heroine stays untouched.
    EXPECT_EQ(FreeScores[1][0], 6000);
    EXPECT_EQ(StoryScores[HeroineMikoto][0], 0);
    EXPECT_TRUE(std::filesystem::exists("init.dat"));
}

}  // namespace
