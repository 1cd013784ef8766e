#include "menus/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/heroine/heroine.h"
#include "frame/menu_sounds.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "menus/menu_fixture.h"
#include "menus/title.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

// Pad bits of the keyboard's S, D, Q and W.
constexpr uint32_t kS = 0x100, kD = 0x200, kQ = 0x400, kW = 0x800, kC = 0x40, kA = 0x80;

class Options : public MenuScene {
protected:
    void SetUp() override {
        MenuScene::SetUp();
        scene_ = [] { RunOptions(); };
        TopScene = SceneTitle;
        TitleState = TitleStateOptions;
        WriteSound("music/se/cursor.mp3");
        WriteSound("music/se/decide1.mp3");
        WriteSound("music/se/cancel1.mp3");
        CursorSound = LoadSoundFile("music\\se\\cursor.mp3", 3, -1);
        DecideSound = LoadSoundFile("music\\se\\decide1.mp3", 3, -1);
        CancelSound = LoadSoundFile("music\\se\\cancel1.mp3", 3, -1);
        WriteImage("img/option/difficulty.png", 68, 80);
        WriteImage("img/option/key_con.png", 134, 260);
        WriteImage("img/option/menu.bmp", 132, 144);
        WriteImage("img/option/screen_size.png", 118, 60);
        WriteImage("img/option/voic.png", 52, 60);
        WriteImage("img/option/score_rank.png", 20, 70);
        WriteImage("img/option/score_fairy.bmp", 85, 16);
        WriteImage("img/option/score_num.png", 110, 15);
        WriteImage("img/option/score_diff.png", 52, 48);
        for (const char* name : {"back", "score", "credit"})
            WriteImage(std::string("img/option/") + name + ".bmp", 640, 480);
    }

    // The loading frame, then one pass in which every button is seen up.
    void Open() {
        Pass();
        ASSERT_EQ(OptionsLoaded, 1);
        Pass();
    }
    void OpenPage() {
        Open();
        Tap(kDecide);
        ASSERT_EQ(SettingsPageActive, 1);
    }
    void GoToRow(int row) {
        // Bounded: a page that does not move (an assignment left running) must fail, not loop.
        for (int taps = 0; taps < 4 && SettingsRow != row; ++taps) Tap(kDown);
        ASSERT_EQ(SettingsRow, row);
    }

    static std::string At(int picture, int x, int y) {
        return "draw " + std::to_string(picture) + " at " + std::to_string(x) + "," + std::to_string(y);
    }
    static int* Masks() { return KeyMasks; }
};

TEST_F(Options, FirstFrameLoadsThenTheTabsTakeLeftRightAndCancel) {
    ClearHeadlessLog();
    Pass(kRight);   // the loading frame takes no input
    EXPECT_EQ(OptionsLoaded, 1);
    EXPECT_EQ(OptionTab, OptionTabSettings);
    EXPECT_GT(CreditsPicture, 0);
    EXPECT_GT(KeyPictures[12], 0);
    EXPECT_GT(ScoreDigits[10], 0);
    Pass();

    const struct {
        uint32_t key;
        int tab;
    } steps[] = {{kLeft, 2}, {kLeft, 1}, {kLeft, 0}, {kRight, 1}, {kRight, 2}, {kRight, 0}};
    for (const auto& s : steps) {
        ClearHeadlessLog();
        Tap(s.key);
        EXPECT_EQ(OptionTab, s.tab);
        EXPECT_EQ(Played(CursorSound), 1);
    }
    Tap(kRight);
    Tap(kDecide);   // decide opens the settings page only
    EXPECT_EQ(SettingsPageActive, 0);
    ClearHeadlessLog();
    Pass(kCancel);
    EXPECT_EQ(Played(CancelSound), 1);
    EXPECT_EQ(TitleState, TitleStateMenu);
    EXPECT_EQ(OptionTab, OptionTabSettings);
    EXPECT_EQ(OptionsLoaded, 1);   // kept for the next visit

    TitleState = TitleStateOptions;
    ClearHeadlessLog();
    Pass();
    EXPECT_TRUE(LinesStartingWith("load ").empty());
}

TEST_F(Options, PageRowsWrapAndCancelReturnsToTheTabs) {
    OpenPage();
    Tap(kLeft);   // the tabs no longer take it
    EXPECT_EQ(OptionTab, OptionTabSettings);
    const struct {
        uint32_t key;
        int row;
    } steps[] = {{kUp, 3}, {kUp, 2}, {kDown, 3}, {kDown, 0}, {kDown, 1}};
    for (const auto& s : steps) {
        Tap(s.key);
        EXPECT_EQ(SettingsRow, s.row);
    }
    Tap(kCancel);
    EXPECT_EQ(SettingsPageActive, 0);
    EXPECT_EQ(SettingsRow, SettingsRowKeys);
    EXPECT_EQ(TitleState, TitleStateOptions);   // the page's cancel does not leave the scene
    Tap(kCancel);
    EXPECT_EQ(TitleState, TitleStateMenu);
}

TEST_F(Options, ValueRowsChangeTheLiveSettings) {
    OpenPage();
    ASSERT_EQ(Difficulty, 1);
    GoToRow(SettingsRowDifficulty);
    const int difficulties[] = {0, 2, 1};   // left three times: wraps 0 -> 2
    for (int d : difficulties) {
        Tap(kLeft);
        EXPECT_EQ(Difficulty, d);
        EXPECT_EQ(DifficultyChoice, d);
    }
    Tap(kRight);
    EXPECT_EQ(Difficulty, 2);
    Tap(kRight);
    EXPECT_EQ(Difficulty, 0);

    // Voice and screen mode flip on either key.
    GoToRow(SettingsRowVoice);
    Tap(kLeft);
    EXPECT_EQ(VoiceOn, 0);
    Tap(kLeft);
    EXPECT_EQ(VoiceOn, 1);
    Tap(kRight);
    EXPECT_EQ(VoiceOn, 0);
    GoToRow(SettingsRowScreenMode);
    Tap(kRight);
    EXPECT_EQ(WindowMode, 0);
    Tap(kLeft);
    EXPECT_EQ(WindowMode, 1);
    EXPECT_EQ(VoiceOn, 0);
    EXPECT_EQ(Difficulty, 0);
}

TEST_F(Options, WorkingCopiesAreTakenOnlyTheFirstTime) {
    Difficulty = 2;
    VoiceOn = 0;
    Open();
    EXPECT_EQ(DifficultyChoice, 2);
    EXPECT_EQ(VoiceChoice, 0);
    Difficulty = 0;   // changed behind the page's back
    Pass();
    EXPECT_EQ(DifficultyChoice, 2);
    ClearHeadlessLog();
    Pass();
    // The current value lit, the others dimmed.
    const std::vector<std::string> lines = DrawLines();
    const auto litBefore = [&](const std::string& draw) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == draw) {
                for (size_t j = i; j-- > 0;)
                    if (lines[j].rfind("tint ", 0) == 0) return lines[j] == "tint 255,255,255";
            }
        return false;
    };
    EXPECT_TRUE(litBefore(At(DifficultyPictures[3], 265, 240)));
    EXPECT_FALSE(litBefore(At(DifficultyPictures[1], 100, 240)));
    EXPECT_TRUE(litBefore(At(VoicePictures[2], 155, 310)));
    EXPECT_FALSE(litBefore(At(VoicePictures[1], 100, 310)));
    EXPECT_TRUE(litBefore(At(ScreenModePictures[1], 100, 380)));
}

TEST_F(Options, KeyAssignmentTakesFourDifferentButtons) {
    OpenPage();
    ClearHeadlessLog();
    Pass(kRight);   // starts it; the right press itself is below any button
    EXPECT_EQ(KeyAssignStep, 1);
    EXPECT_EQ(Played(CursorSound), 1);
    Pass();
    for (uint32_t button : {kS, kD, kQ, kW}) Tap(button);
    EXPECT_EQ(KeyAssignStep, 0);
    EXPECT_EQ(Masks()[0], 0x100);
    EXPECT_EQ(Masks()[1], 0x200);
    EXPECT_EQ(Masks()[2], 0x400);
    EXPECT_EQ(Masks()[3], 0x800);
    EXPECT_EQ(KeyNumbers[2], 9);
    EXPECT_EQ(KeyNumbers[3], 10);
    EXPECT_EQ(KeyNumbers[4], 11);
    EXPECT_EQ(KeyNumbers[5], 12);
    ClearHeadlessLog();
    Pass();
    EXPECT_TRUE(Logged(At(KeyPictures[12], 485, 165)));
    EXPECT_TRUE(Logged(At(KeyPictures[9], 235, 130)));

    // The new cancel acts at once, the old one no longer.
    Tap(kCancel);
    EXPECT_EQ(SettingsPageActive, 1);
    Tap(kD);
    EXPECT_EQ(SettingsPageActive, 0);
}

TEST_F(Options, KeyAssignmentCanOnlyBeLeftByCompletingIt) {
    OpenPage();
    Tap(kRight);
    Tap(kS);
    ASSERT_EQ(KeyAssignStep, 2);
    for (uint32_t key : {kUp, kDown, kLeft, kRight, kCancel}) {
        ClearHeadlessLog();
        Tap(key);
        EXPECT_EQ(KeyAssignStep, key == kCancel ? 3 : 2) << key;   // the cancel button is a button like any other
        EXPECT_EQ(Played(CursorSound) + Played(CancelSound), 0) << key;
        EXPECT_EQ(SettingsPageActive, 1);
        EXPECT_EQ(SettingsRow, SettingsRowKeys);
        EXPECT_EQ(OptionTab, OptionTabSettings);
    }
    Tap(kQ);
    Tap(kW);
    EXPECT_EQ(KeyAssignStep, 0);
    EXPECT_EQ(Masks()[1], 0x20);
}

TEST_F(Options, AButtonHeldPastItsRoleIsRefusedForTheNext) {
    OpenPage();
    Tap(kRight);
    Passes(4, kC);   // taken for shot, then offered to skill every frame
    EXPECT_EQ(KeyAssignStep, 1 + 1);
    EXPECT_EQ(Masks()[0], 0x40);
    EXPECT_EQ(KeyNumbers[2], 7);
    EXPECT_EQ(Masks()[1], 0x40);   // written, then asked again
    EXPECT_EQ(KeyNumbers[3], 7);
    ClearHeadlessLog();
    Pass();
    // Only the shot's button is shown, and the skill is the one lit.
    EXPECT_TRUE(Logged(At(KeyPictures[7], 235, 130)));
    EXPECT_FALSE(Logged(At(KeyPictures[7], 485, 130)));
    Tap(kA);
    Tap(kDecide);
    Tap(kCancel);
    EXPECT_EQ(KeyAssignStep, 0);
    EXPECT_EQ(Masks()[0], 0x40);
    EXPECT_EQ(Masks()[1], 0x80);
    EXPECT_EQ(Masks()[2], 0x10);
    EXPECT_EQ(Masks()[3], 0x20);
}

TEST_F(Options, TwoButtonsTogetherBecomeTheMaskButKeepThePicture) {
    OpenPage();
    Tap(kRight);
    Tap(kDecide | kCancel);   // 0x30
    EXPECT_EQ(KeyAssignStep, 2);
    EXPECT_EQ(Masks()[0], 0x30);
    EXPECT_EQ(KeyNumbers[2], 5);   // as it was
    Tap(kS);
    EXPECT_EQ(KeyAssignStep, 3);
    EXPECT_EQ(Masks()[1], 0x100);
    EXPECT_EQ(KeyNumbers[3], 9);
    Tap(kQ);
    Tap(kW);
    EXPECT_EQ(KeyAssignStep, 0);
    EXPECT_EQ(Masks()[2], 0x400);
    EXPECT_EQ(Masks()[3], 0x800);
}

// A role is asked again for a button another role already answers to, by
// its picture or by a bit of a two-button mask.
TEST_F(Options, AButtonAnEarlierRoleTakesIsAskedForAgain) {
    const struct {
        const char* what;
        uint32_t shot, skill;
    } cases[] = {
        {"the same single button", kS, kS},
        {"a button inside the shot's pair", kDecide | kCancel, kCancel},
        {"a pair holding the shot's button", kS, kS | kD},
    };
    OpenPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tap(kRight);
        Tap(c.shot);
        ASSERT_EQ(KeyAssignStep, 2);
        Tap(c.skill);
        EXPECT_EQ(KeyAssignStep, 2);
        Tap(kQ);   // another button goes on to the special
        EXPECT_EQ(KeyAssignStep, 3);
        EXPECT_EQ(Masks()[1], 0x400);
        Tap(kW);
        Tap(kA);
        ASSERT_EQ(KeyAssignStep, 0);
    }
}

// The right press that opens the assignment may still be held as the first
// button comes: the role takes the button alone and shows its picture.
TEST_F(Options, ADirectionHeldWithAButtonStaysOutOfTheMask) {
    OpenPage();
    Pass(kRight);
    ASSERT_EQ(KeyAssignStep, 1);
    Pass(kRight | kS);
    EXPECT_EQ(KeyAssignStep, 2);
    EXPECT_EQ(Masks()[0], 0x100);
    EXPECT_EQ(KeyNumbers[2], 9);
    Pass();
    Tap(kD | kLeft | kUp);
    EXPECT_EQ(Masks()[1], 0x200);
    EXPECT_EQ(KeyNumbers[3], 10);
}

TEST_F(Options, ScoreTablesShowEachHeroinesOwnEntries) {
    StoryScores[2][0] = 7654321;
    StoryFairy[2][0] = 4;
    StoryDifficulty[2][0] = 0;
    StoryDifficulty[0][0] = 2;
    Open();
    Tap(kRight);
    ClearHeadlessLog();
    Pass();
    // sayo's table at (345, 130), rank 1.
    EXPECT_TRUE(Logged(At(ScoreRankLabels[0], 345, 130)));
    EXPECT_TRUE(Logged(At(ScoreFairyIcons[4], 367, 129)));
    EXPECT_TRUE(Logged(At(ScoreDigits[7], 389, 129)));
    EXPECT_TRUE(Logged(At(ScoreDigits[1], 389 + 66, 129)));
    EXPECT_TRUE(Logged(At(ScoreDifficultyPictures[0], 475, 127)));
    // tukino's first entry keeps her own difficulty; an empty entry shows the stored default.
    EXPECT_TRUE(Logged(At(ScoreDifficultyPictures[2], 165, 127)));
    EXPECT_TRUE(Logged(At(ScoreDifficultyPictures[1], 165, 305 - 3 + 100)));
    EXPECT_TRUE(Logged(At(ScoreFairyIcons[0], 57, 304 + 100)));
    const std::vector<std::string> lines = DrawLines();
    // The dimmed labels of the other tabs, then the page at full tint with its own label.
    const std::vector<std::string> head(lines.begin() + 3, lines.begin() + 9);
    EXPECT_EQ(head, (std::vector<std::string>{"tint 150,150,150", At(OptionTabs[0], 30, 5), At(OptionTabs[2], 300, 5),
                                              "tint 255,255,255", At(ScoreBack, 0, 0), At(OptionTabs[1], 165, 5)}));
    Tap(kRight);
    ClearHeadlessLog();
    Pass();
    EXPECT_TRUE(Logged(At(CreditsPicture, 0, 0)));
    EXPECT_TRUE(Logged(At(OptionTabs[2], 300, 5)));
}

}  // namespace
