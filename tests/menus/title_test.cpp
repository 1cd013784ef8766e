#include "menus/title.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/main_loop.h"
#include "frame/demo.h"
#include "frame/fades.h"
#include "frame/menu_sounds.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "menus/free_mode.h"
#include "menus/menu_fixture.h"
#include "menus/options.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

class Title : public MenuScene {
protected:
    void SetUp() override {
        MenuScene::SetUp();
        scene_ = [] { RunTitleScene(); };
        DemoMode = 1;   // playback, as at program start
        TopScene = SceneTitle;
        TitleCountdown = TitleCountdownStart;
    }

    // Enters the load step and runs it plus the fade-in, up to the first menu pass.
    void OpenMenu() {
        TitleState = TitleStateLoad;
        while (TitleState != TitleStateMenu) Pass();
        Pass();   // the first poll sees every button up
    }

    void WriteTitleFiles() {
        WriteImage("img/title/title.png", 378, 150);
        WriteImage("img/title/star.png", 640, 480);
        WriteImage("img/title/menu.png", 114, 100);
        WriteSound("music/se/cursor.mp3");
        WriteSound("music/se/decide1.mp3");
        WriteSound("music/se/cancel1.mp3");
    }
};

TEST_F(Title, LogoStatesTakeTheirPassesThenTheLoadStep) {
    // state -> passes spent in it: white, fade-in by 9, hold, fade-out by 6, dark
    std::vector<std::pair<int, int>> spans;
    int musicPass = 0;
    for (int pass = 1; TitleState == TitleStateLogo && pass < 1000; ++pass) {
        const int state = LogoState;
        ClearHeadlessLog();
        Pass();
        if (spans.empty() || spans.back().first != state) spans.push_back({state, 0});
        ++spans.back().second;
        if (!LinesStartingWith("music music\\bgm\\title.mp3").empty()) musicPass = pass;
    }
    EXPECT_EQ(spans, (std::vector<std::pair<int, int>>{{0, 51}, {1, 29}, {2, 151}, {3, 43}, {4, 51}}));
    EXPECT_EQ(musicPass, 51 + 29 + 151);   // the music starts as the logo begins to fade out
    EXPECT_EQ(TitleState, TitleStateLoad);
    EXPECT_EQ(LogoState, 0);
    EXPECT_EQ(LogoTimer, 0);
}

TEST_F(Title, LogoDrawsOnWhiteAndGoesDark) {
    WriteImage("img/rogo.bmp", 268, 140);
    Passes(51);   // white
    ASSERT_EQ(LogoState, 1);
    ASSERT_GT(LogoPicture, 0);
    Passes(29);
    ClearHeadlessLog();
    Pass();   // hold
    EXPECT_EQ(DrawLines(), (std::vector<std::string>{"blend 0 0", "rect 0,0-640,480 colour ffffff",
                                                     "draw " + std::to_string(LogoPicture) + " at 186,170"}));
    Passes(150 + 43);
    ClearHeadlessLog();
    Pass();   // dark: the finished fade-out left the tint at 0
    EXPECT_EQ(LogoState, 4);
    EXPECT_EQ(DrawLines(), (std::vector<std::string>{"blend 0 0", "rect 0,0-640,480 colour ffffff"}));
    SetDrawTint(255, 255, 255);
}

TEST_F(Title, LoadStepLoadsPreparesTheDemoAndFadesInWithTheMenuRunning) {
    WriteTitleFiles();
    TitleState = TitleStateLoad;
    const uint64_t words = RandomWordsUsed();
    ClearHeadlessLog();
    Pass();
    EXPECT_EQ(RandomWordsUsed(), words + 1);   // the attract demo's record is picked here
    EXPECT_EQ(TitleState, TitleStateFadeIn);
    EXPECT_GT(TitlePicture, 0);
    EXPECT_GT(TitleBackdrop, 0);
    EXPECT_GT(TitleMenuWords[4], 0);
    EXPECT_GT(CursorSound, 0);
    EXPECT_GT(DecideSound, 0);
    EXPECT_GT(CancelSound, 0);
    EXPECT_TRUE(Logged("music music\\bgm\\title.mp3 -> -1"));   // nothing played: it is started
    EXPECT_EQ(TitleCountdown, TitleCountdownStart - 1);        // the countdown runs from the load pass
    // FadeInScreen(6) ends on its 43rd call; the load pass was the first.
    int passes = 1;
    while (TitleState == TitleStateFadeIn && passes < 100) {
        Pass(passes == 5 ? kDown : 0);
        ++passes;
    }
    EXPECT_EQ(passes, 43);
    EXPECT_EQ(TitleMenuCursor, TitleItemFreeMode);   // the menu took input during the fade-in
}

TEST_F(Title, LoadStepKeepsMusicThatAlreadyPlays) {
    WriteMusic("music/bgm/title.mp3");
    PlayMusicFile("music\\bgm\\title.mp3", 3);
    ASSERT_EQ(IsMusicPlaying(), 1);
    ClearHeadlessLog();
    TitleState = TitleStateLoad;
    Pass();
    EXPECT_TRUE(LinesStartingWith("music").empty());
}

TEST_F(Title, LoadStepReloadsOnlyWhatAReleaseTookAway) {
    WriteTitleFiles();
    OpenMenu();
    const int decide = DecideSound;
    // Another scene put its own sound in the shared handle; free mode's cancel
    // then returns to the load step without any release.
    DecideSound = 99999;
    ClearHeadlessLog();
    TitleState = TitleStateLoad;
    Pass();
    EXPECT_TRUE(LinesStartingWith("load").empty());
    EXPECT_EQ(DecideSound, decide);
    // After a release-all everything is loaded again.
    DeleteAllImages(0);
    DeleteAllSounds(0);
    ClearHeadlessLog();
    TitleState = TitleStateLoad;
    Pass();
    EXPECT_EQ(LinesStartingWith("load image").size(), 2u);
    EXPECT_EQ(LinesStartingWith("load divided img\\title\\menu.png").size(), 1u);
    EXPECT_EQ(LinesStartingWith("load sound").size(), 3u);
    EXPECT_GT(DecideSound, decide);
}

TEST_F(Title, MenuDrawsBackdropItemsAndTitle) {
    WriteTitleFiles();
    OpenMenu();
    TitleMenuCursor = TitleItemOptions;
    ClearHeadlessLog();
    Pass();
    auto draw = [](int picture, const char* at) { return "draw " + std::to_string(picture) + " at " + at; };
    const std::vector<std::string> want = {
        "rect 0,0-640,480 colour 222635", draw(TitleBackdrop, "0,0"),
        "tint 150,150,150", draw(TitleMenuWords[0], "263,275"),
        "tint 150,150,150", draw(TitleMenuWords[1], "263,310"),
        "tint 255,255,255", draw(TitleMenuWords[2], "263,345"),
        "tint 150,150,150", draw(TitleMenuWords[4], "263,380"),
        "tint 255,255,255", draw(TitlePicture, "131,65"),
    };
    EXPECT_EQ(DrawLines(), want);
}

TEST_F(Title, CursorWrapsWithTheCursorSound) {
    WriteTitleFiles();
    OpenMenu();
    const struct {
        uint32_t pad;
        int want;
    } steps[] = {{kUp, 3}, {kUp, 2}, {kDown, 3}, {kDown, 0}, {kDown, 1}};
    for (const auto& step : steps) {
        ClearHeadlessLog();
        Tap(step.pad);
        EXPECT_EQ(TitleMenuCursor, step.want);
        EXPECT_EQ(Played(CursorSound), 1);
    }
}

TEST_F(Title, DecideFadesOutBeforeTheChoiceIsApplied) {
    WriteTitleFiles();
    const struct {
        int item;
        int wantState;
        int wantCursor;
    } cases[] = {
        {TitleItemStart, TitleStateStart, TitleItemStart},
        {TitleItemFreeMode, TitleStateFreeMode, TitleItemFreeMode},
        {TitleItemOptions, TitleStateOptions, TitleItemOptions},
        {TitleItemQuit, TitleStateQuit, TitleItemQuit},
    };
    for (const auto& c : cases) {
        OpenMenu();
        TitleMenuCursor = c.item;
        ClearHeadlessLog();
        Pass(kDecide);
        EXPECT_EQ(Played(DecideSound), 1);
        EXPECT_EQ(TitleMenuFading, 1);
        // From the next pass the screen fades, 43 passes of FadeOutScreen(6),
        // and no input is read meanwhile.
        for (int i = 1; i <= 42; ++i) {
            Pass(i % 2 == 0 ? kDown : 0);
            ASSERT_EQ(TitleState, TitleStateMenu) << c.item << " pass " << i;
        }
        EXPECT_EQ(TitleMenuCursor, c.item);
        Pass();
        EXPECT_EQ(TitleState, c.wantState) << c.item;
        EXPECT_EQ(TitleMenuCursor, c.wantCursor) << c.item;
        EXPECT_EQ(TitleMenuFading, 0);
    }
}

TEST_F(Title, StartFadesOutWithNothingDrawnThenEntersTheBattle) {
    TitleState = TitleStateStart;
    FreeModeLoaded = 1;
    OptionsLoaded = 1;
    BattleState = BattleSelectStart;
    for (int i = 1; i <= 31; ++i) {
        ClearHeadlessLog();
        Pass();
        ASSERT_EQ(TopScene, SceneTitle) << i;
        EXPECT_TRUE(LinesStartingWith("draw").empty());
        EXPECT_TRUE(LinesStartingWith("rect").empty());
    }
    Pass();   // FadeOutScreen(8) ends on its 32nd call
    EXPECT_EQ(TopScene, SceneBattle);
    EXPECT_EQ(BattleState, BattleSelectStart);
    EXPECT_EQ(TitleState, TitleStateLogo);
    EXPECT_EQ(FreeModeLoaded, 0);
    EXPECT_EQ(OptionsLoaded, 0);
    EXPECT_EQ(DemoActive, 0);
}

TEST_F(Title, QuitEndsTheProgramAtTheNextPass) {
    TitleState = TitleStateQuit;
    Pass();
    EXPECT_EQ(TopScene, SceneQuit);
}

TEST_F(Title, FreeModeAndOptionsComeBackToTheMenuOnTheirItem) {
    WriteTitleFiles();
    // Each scene's cancel: free mode to the load step, the options straight to the menu.
    const struct {
        int item;
        int state;
        TitleStateId cancelTo;
    } cases[] = {{TitleItemFreeMode, TitleStateFreeMode, TitleStateLoad},
                 {TitleItemOptions, TitleStateOptions, TitleStateMenu}};
    for (const auto& c : cases) {
        OpenMenu();
        TitleMenuCursor = c.item;
        Pass(kDecide);
        Passes(43);
        ASSERT_EQ(TitleState, c.state);
        TitleState = c.cancelTo;
        for (int i = 0; i < 100 && TitleState != TitleStateMenu; ++i) Pass();
        Pass();
        EXPECT_EQ(TitleState, TitleStateMenu);
        EXPECT_EQ(TitleMenuCursor, c.item);
    }
}

TEST_F(Title, CountdownRunsOutIntoTheAttractDemo) {
    OpenMenu();
    TitleCountdown = 2;
    FreeModeLoaded = 1;
    OptionsLoaded = 1;
    // Input does not hold the countdown back.
    Tap(kDown);
    Pass(kUp);
    EXPECT_EQ(TopScene, SceneTitle);
    EXPECT_EQ(DemoActive, 0);
    Pass();   // takes the old value -1
    EXPECT_EQ(DemoActive, 1);
    EXPECT_EQ(TopScene, SceneBattle);
    EXPECT_EQ(BattleState, BattleStageLoad);
    EXPECT_EQ(TitleState, TitleStateLogo);
    EXPECT_EQ(FreeModeLoaded, 0);
    EXPECT_EQ(OptionsLoaded, 0);
}

TEST_F(Title, ACountdownEndingDuringTheChoiceFadeKeepsTheChoicePending) {
    WriteTitleFiles();
    OpenMenu();
    TitleMenuCursor = TitleItemOptions;
    TitleCountdown = 10;
    Pass(kDecide);
    for (int i = 0; i < 20 && TopScene == SceneTitle; ++i) Pass();
    EXPECT_EQ(TopScene, SceneBattle);
    EXPECT_EQ(DemoActive, 1);
    EXPECT_EQ(TitleMenuFading, 1);
    // Back in the title after the demo, the pending choice is applied when the menu runs.
    DemoActive = 0;
    TopScene = SceneTitle;
    TitleCountdown = TitleCountdownStart;
    ScreenFadeOutLevel = 6;
    TitleState = TitleStateMenu;
    Pass();
    EXPECT_EQ(TitleState, TitleStateOptions);
    EXPECT_EQ(TitleMenuFading, 0);
}

// The whole program from its start, left alone.
TEST(TitleFromProgramStart, LogoLoadAndTheAttractDemoOnItsPass) {
    TempWorkingDirectory dir;
    std::vector<int> sceneAtStart(1, -1), titleStateAtStart(1, -1);
    HeadlessConfig config;
    config.draw = false;
    config.maxPasses = 2249;
    config.seedSet = true;
    config.seed = 5;
    config.input = [&](long, HeadlessInput&) {
        sceneAtStart.push_back(TopScene);
        titleStateAtStart.push_back(TitleState);
        // A log long enough that the demo outlives its first passes.
        if (DemoActive == 0) {
            DemoLength = 100;
            DemoPosition = 0;
        }
    };
    EnableHeadless(config);
    ASSERT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    // Pass 1 resets the run; the logo runs passes 2-326; pass 327 loads the
    // title; the countdown's old value reaches -1 on the 1922nd pass from there.
    const int loadPass = 1 + 325 + 1;
    const int demoPass = loadPass + 1921;
    // Entries are what stood at the start of each pass, before its scene step.
    EXPECT_EQ(titleStateAtStart[loadPass - 1], TitleStateLogo);
    EXPECT_EQ(titleStateAtStart[loadPass], TitleStateLoad);
    EXPECT_EQ(titleStateAtStart[loadPass + 1], TitleStateFadeIn);
    EXPECT_EQ(sceneAtStart[demoPass], SceneTitle);
    ASSERT_GE(sceneAtStart.size(), static_cast<size_t>(demoPass + 2));
    for (int pass = 1; pass < demoPass; ++pass) ASSERT_NE(sceneAtStart[pass], SceneBattle) << pass;
    EXPECT_EQ(sceneAtStart[demoPass + 1], SceneBattle);
    EXPECT_EQ(DemoActive, 1);
    EXPECT_EQ(TitleState, TitleStateLogo);
}

}  // namespace
