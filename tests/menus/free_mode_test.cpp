/*
 * Drives the free-mode stage picker pass by pass in a headless kit, and checks the globals it
 * changes, the sounds it plays and the draw lines it logs. The fixture writes placeholder sheets,
 * sounds and the title backdrop into its working directory. It loads the cursor and cancel sounds
 * and the backdrop itself, and leaves the other pictures and the decide sound to the scene's
 * loading frame. Each visit needs that loading frame first, and a later Tap must come after a pass
 * with every button up, which is what Open gives. The grid has three rows and two columns: cell
 * (row, column) is stage 2*row+column, and 0 is the tutorial.
 */
#include "menus/free_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/menu_sounds.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "menus/menu_fixture.h"
#include "menus/title.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

class FreeModeScreen : public MenuScene {
protected:
    void SetUp() override {
        MenuScene::SetUp();
        scene_ = [] { RunFreeMode(); };
        TopScene = SceneTitle;
        TitleState = TitleStateFreeMode;
        WriteSound("music/se/cursor.mp3");
        WriteSound("music/se/decide1.mp3");
        WriteSound("music/se/cancel1.mp3");
        CursorSound = LoadSoundFile("music\\se\\cursor.mp3", 3, -1);
        CancelSound = LoadSoundFile("music\\se\\cancel1.mp3", 3, -1);
        // Sheets at the size their pieces fill, so each piece has a handle.
        WriteImage("img/free/st_char.bmp", 100, 25);
        WriteImage("img/free/st_fairy.bmp", 90, 25);
        WriteImage("img/free/st_moji.png", 100, 120);
        WriteImage("img/free/st_num.png", 110, 15);
        WriteImage("img/free/st_rank2.png", 20, 70);
        for (const char* name : {"back", "waku", "tutorial", "st0", "st1", "st2", "st3", "st4", "st5"})
            WriteImage(std::string("img/free/") + name + ".bmp", 130, 130);
        WriteImage("img/free/st_select.png", 200, 20);
        WriteImage("img/free/st_rank1.png", 200, 20);
        WriteImage("img/title/star.png", 640, 480);
        // The backdrop handle is kept so draws of it at 0,0 can be matched, and so it can be
        // checked again after everything is released.
        TitleBackdrop = LoadImageFile("img\\title\\star.png");
    }

    // The loading frame, then one pass in which every button is seen up.
    void Open() {
        Pass();
        // The first pass only loads; it ignores the pad and puts the cursor back on the tutorial
        // cell.
        ASSERT_EQ(FreeModeLoaded, 1);
        Pass();
    }

    static std::string At(int picture, int x, int y) {
        return "draw " + std::to_string(picture) + " at " + std::to_string(x) + "," + std::to_string(y);
    }
};

TEST_F(FreeModeScreen, FirstFrameLoadsOnlyThenTheCursorStartsOnTheTutorial) {
    FreeRow = 2;
    FreeColumn = 1;
    ClearHeadlessLog();
    Pass(kDown | kDecide);   // held on the loading frame: not taken
    EXPECT_EQ(FreeModeLoaded, 1);
    EXPECT_EQ(FreeMode, 1);
    // The row and column preset to 2,1 come back as 0,0, so the loading frame resets the cursor.
    EXPECT_EQ(FreeRow, 0);
    EXPECT_EQ(FreeColumn, 0);
    EXPECT_EQ(TitleState, TitleStateFreeMode);
    // The loading frame draws only the fill and the backdrop, none of the screen's own pictures.
    EXPECT_EQ(DrawLines(), (std::vector<std::string>{"rect 0,0-640,480 colour 222635", At(TitleBackdrop, 0, 0)}));
    // The fixture never loads DecideSound, so a live handle here comes from the scene's loading
    // frame.
    EXPECT_GT(DecideSound, 0);
    EXPECT_NE(IsSoundPlaying(DecideSound), -1);
    for (int picture : {FreeBack, FreeCursorFrame, LockedThumbnail, FreeTitle, FreeRankingTitle, StageNames[5],
                        StageThumbnails[0], StageThumbnails[5], FreeDigits[10], FreeHeroineIcons[3],
                        FreeFairyIcons[4], FreeRankLabels[4]})
        EXPECT_GT(picture, 0);
}

TEST_F(FreeModeScreen, CursorWrapsRowsAndFlipsColumnsWithASoundEach) {
    Open();
    const struct {
        uint32_t key;
        int row, column;
    } steps[] = {{kUp, 2, 0}, {kUp, 1, 0}, {kDown, 2, 0}, {kDown, 0, 0},
                 {kLeft, 0, 1}, {kLeft, 0, 0}, {kRight, 0, 1}, {kRight, 0, 0}};
    for (const auto& s : steps) {
        ClearHeadlessLog();
        Tap(s.key);
        EXPECT_EQ(FreeRow, s.row);
        EXPECT_EQ(FreeColumn, s.column);
        EXPECT_EQ(Played(CursorSound), 1);
    }
}

TEST_F(FreeModeScreen, DecideStartsAnOpenStageAndIgnoresALockedOne) {
    const struct {
        int row, column, bestStage;
        bool starts;
        int stageIndex, talkIndex;
        uint8_t tutorial;
    } cases[] = {
        {0, 0, 0, true, 4, 9, 1},     // the tutorial, always open; the stage stays as it was
        {0, 1, 0, true, 0, 0, 0},     // stage 1, always open
        {1, 0, 1, false, 4, 9, 0},    // stage 2 with only stage 1 cleared: locked
        {1, 0, 2, true, 1, 3, 0},     // stage 2 once cleared
        {2, 1, 5, true, 4, 12, 0},    // stage 5
        {2, 1, 4, false, 4, 9, 0},
    };
    // A stage is open when its number is at most BestStage, and TalkIndex becomes three times its
    // index: stage 5 gives index 4 and talk 12. A locked decide plays nothing and leaves the
    // preset values.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column << " best " << c.bestStage);
        // Clearing FreeModeLoaded makes Open run a new loading frame, which resets the cursor to
        // 0,0, so the row and column are set only after it.
        FreeModeLoaded = 0;
        TitleState = TitleStateFreeMode;
        BestStage = c.bestStage;
        TutorialPending = 0;
        StageIndex = StageSetIndex = 4;   // stand for "unchanged"
        TalkIndex = 9;
        Open();
        FreeRow = c.row;
        FreeColumn = c.column;
        ClearHeadlessLog();
        Tap(kDecide);
        EXPECT_EQ(Played(DecideSound), c.starts ? 1 : 0);
        EXPECT_EQ(TitleState, c.starts ? TitleStateStart : TitleStateFreeMode);
        EXPECT_EQ(TutorialPending, c.tutorial);
        EXPECT_EQ(StageIndex, c.stageIndex);
        EXPECT_EQ(StageSetIndex, c.stageIndex);
        EXPECT_EQ(TalkIndex, c.talkIndex);
        EXPECT_EQ(FreeMode, 1);
    }
}

TEST_F(FreeModeScreen, CancelLeavesForTheTitleLoadStepAndForgetsAChosenStage) {
    BestStage = 5;
    Open();
    // A stage decided, cancelled in the select screen, and back here.
    FreeRow = 1;
    FreeColumn = 1;
    Tap(kDecide);
    // Row 1, column 1 is stage 3, stored as index 2.
    ASSERT_EQ(StageIndex, 2);
    // Both are set back by hand as if the select screen had returned here, so a loading frame runs
    // again.
    TitleState = TitleStateFreeMode;
    FreeModeLoaded = 0;
    Open();
    ClearHeadlessLog();
    Pass(kCancel);
    EXPECT_EQ(Played(CancelSound), 1);
    EXPECT_EQ(TitleState, TitleStateLoad);
    EXPECT_EQ(FreeMode, 0);
    EXPECT_EQ(FreeModeLoaded, 0);
    EXPECT_EQ(StageIndex, 0);
    EXPECT_EQ(StageSetIndex, 0);
    EXPECT_EQ(TalkIndex, 0);
}

TEST_F(FreeModeScreen, DrawsTheCellUnderTheCursorWithItsRanking) {
    BestStage = 1;
    // Stage 1's table: rank 1 mikoto with ruby at 1234567; the rest never filled.
    FreeScores[0][0] = 1234567;
    // Index 0 picks rank 1's heroine icon and index 5 its fairy icon, as the icons [1] expected
    // below show; ranks never filled use icon 0.
    FreeEntries[0][0] = 1;
    FreeEntries[0][5] = 1;
    Open();
    FreeColumn = 1;   // stage 1
    ClearHeadlessLog();
    Pass();
    std::vector<std::string> expected = {"rect 0,0-640,480 colour 222635", At(TitleBackdrop, 0, 0),
                                         At(FreeBack, 0, 0), At(FreeTitle, 68, 55), At(FreeRankingTitle, 33, 160),
                                         At(StageNames[1], 71, 80)};
    // Ranks step down by 32 pixels. Labels and digits sit at 195+32*i and icons 5 pixels higher,
    // and each score is seven zero-padded digits 11 pixels apart, so rank 1 runs from x=105 to
    // x=171.
    for (int i = 0; i < 5; ++i) {
        expected.push_back(At(FreeRankLabels[i], 33, 195 + 32 * i));
        expected.push_back(At(FreeHeroineIcons[i == 0 ? 1 : 0], 55, 190 + 32 * i));
        expected.push_back(At(FreeFairyIcons[i == 0 ? 1 : 0], 80, 190 + 32 * i));
        const char* digits = i == 0 ? "1234567" : "0000000";
        for (int d = 0; d < 7; ++d) expected.push_back(At(FreeDigits[digits[d] - '0'], 105 + 11 * d, 195 + 32 * i));
    }
    // Stage 2 and later are still locked with only stage 1 cleared.
    expected.push_back(At(StageThumbnails[0], 240, 45));
    expected.push_back(At(StageThumbnails[1], 430, 45));
    expected.push_back(At(LockedThumbnail, 240, 180));
    expected.push_back(At(LockedThumbnail, 430, 180));
    expected.push_back(At(LockedThumbnail, 240, 315));
    expected.push_back(At(LockedThumbnail, 430, 315));
    // The frame sits 5 pixels up and left of its cell's thumbnail: column 1, row 0 gives
    // 235+190=425 and 40.
    expected.push_back(At(FreeCursorFrame, 425, 40));
    EXPECT_EQ(DrawLines(), expected);
}

TEST_F(FreeModeScreen, TutorialShowsItsNameOnlyAndALockedStageNothing) {
    BestStage = 2;
    Open();
    const struct {
        int row, column;
        int name;   // -1: none
        bool ranking;
    } cases[] = {{0, 0, 0, false}, {1, 0, 2, true}, {1, 1, -1, false}, {2, 0, -1, false}};
    for (const auto& c : cases) {
        FreeRow = c.row;
        FreeColumn = c.column;
        ClearHeadlessLog();
        Pass();
        EXPECT_EQ(Logged(At(StageNames[c.name < 0 ? 0 : c.name], 71, 80)), c.name >= 0) << c.row << c.column;
        EXPECT_EQ(Logged(At(FreeRankLabels[0], 33, 195)), c.ranking) << c.row << c.column;
        // The thumbnails are drawn wherever the cursor is: stage 2 open, stage 3 locked.
        EXPECT_EQ(Logged(At(StageThumbnails[2], 240, 180)), true);
        EXPECT_EQ(Logged(At(StageThumbnails[3], 430, 180)), false);
        // Cell (1,0), for example, puts the frame at 235,175.
        EXPECT_EQ(Logged(At(FreeCursorFrame, 235 + 190 * c.column, 40 + 135 * c.row)), true);
    }
}

TEST_F(FreeModeScreen, AnotherVisitReusesWhatIsStillLoadedAndRestoresTheBackdrop) {
    Open();
    const int back = FreeBack, decide = DecideSound;
    // Cancel clears FreeModeLoaded, yet the next visit logs no load, because the handles it kept
    // still hold their images and sounds.
    Pass(kCancel);
    TitleState = TitleStateFreeMode;
    ClearHeadlessLog();
    Pass();
    EXPECT_TRUE(LinesStartingWith("load ").empty());
    EXPECT_EQ(FreeBack, back);
    EXPECT_EQ(DecideSound, decide);

    // Back from the select screen: everything was released, the title's backdrop too.
    DeleteAllImages(0);
    DeleteAllSounds(0);
    FreeModeLoaded = 0;
    Pass();
    EXPECT_NE(FreeBack, back);
    // QueryImageSize answering 0 shows the backdrop handle names a loaded image again after
    // DeleteAllImages.
    EXPECT_EQ(QueryImageSize(TitleBackdrop, nullptr, nullptr), 0);
    EXPECT_NE(IsSoundPlaying(DecideSound), -1);
    ClearHeadlessLog();
    Pass();
    // The pass before this one reloaded everything; this one draws the restored backdrop.
    EXPECT_TRUE(Logged(At(TitleBackdrop, 0, 0)));
}

}  // namespace
