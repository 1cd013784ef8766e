#include "battle/stages/tutorial.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_kit.h"
#include "battle/battle_setup.h"
#include "battle/heroine/heroine.h"
#include "battle/pickups.h"
#include "battle/stages/backgrounds.h"
#include "battle/stages/stage_loaders.h"
#include "frame/demo.h"
#include "frame/fades.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "frame/settings.h"

namespace {

// Pretend handles, so the log tells the pictures apart.
constexpr int kBack = 701, kStars = 702, kFrame = 801, kBanner = 777;
int Panel(int i) { return 810 + i; }
int Cloud(int n) { return 1000 + n; }

std::vector<int> bounds;
void RecordBound(int max) { bounds.push_back(max); }

// Frames as StageFrame counts them, from the tutorial's load.
constexpr int kFadeInStart = 150;
constexpr int kFirstPanel = 214;
constexpr int kPanelStarts[TutorialPanelCount] = {214, 816, 1418, 2200, 3282, 4364, 5746, 6228, 7010, 7792, 8574, 9356};
constexpr int kLastPanelFrame = 10137;
constexpr int kFadeOutEnd = 10180;
constexpr int kBannerStart = 10363;
constexpr int kEnd = 10544;

class Tutorial : public BattleKit {
protected:
    Tutorial() {
        bounds.clear();
        LoadSettings();   // defaults and the tutorial: no "init.dat" here
        DemoActive = 0;
        FreeMode = 0;
        Paused = 0;
        TopScene = SceneBattle;
        BattleState = BattlePlay;
        StageFrame = 0;
        RandomNumberTrace = nullptr;
        Heroine.hitX = 0;   // bottom left, where no pick-up passes
        Heroine.hitY = 450;
        Heroine.hitWidth = Heroine.hitHeight = 20;
    }
    ~Tutorial() override { RandomNumberTrace = nullptr; }

    // The tutorial's own pictures in place of loaded ones.
    static void PretendPictures() {
        BackPicture = kBack;
        StarPicture = kStars;
        for (int n = 1; n <= 3; ++n) CloudPictures[n - 1] = Cloud(n);
        TutorialFramePicture = kFrame;
        for (int i = 0; i < TutorialPanelCount; ++i) TutorialPanelPictures[i] = Panel(i);
        EndPictures[0] = kBanner;
    }

    // One tutorial frame as the battle frame runs its background step; the
    // log holds that frame alone.
    void Frame(bool space = false) {
        space_ = space;
        ProcessMessage();
        ClearHeadlessLog();
        if (Paused == 0) StageFrame += 1;
        DrawTutorialBackground();
        RunTutorialScript();
        PresentFrame();
    }

    void FramesUntil(int stageFrame) {
        while (StageFrame < stageFrame) Frame();
    }

    void UseSpaceKey() {
        HoldKeys([this](long, HeadlessInput& in) { in.keys[KIT_KEY_SPACE] = space_; });
    }

    static bool Drew(int picture, int x, int y) {
        return Logged("draw " + std::to_string(picture) + " at " + std::to_string(x) + "," + std::to_string(y));
    }

    // The panel drawn plainly at its place this frame, -1 for none.
    static int PanelShown() {
        for (int i = 0; i < TutorialPanelCount; ++i)
            if (Drew(Panel(i), 90, 70)) return i;
        return -1;
    }

    static int ActivePickups(int kind) {
        int n = 0;
        for (const PickupObject& p : PickupPool) {
            if (p.active == 0) continue;
            if ((kind == PickupPowerUp && p.givesPowerUp) || (kind == PickupGauge && p.givesGauge)) ++n;
        }
        return n;
    }

    bool space_ = false;
};

TEST_F(Tutorial, LoadReadsTheNightSkyThePanelsAndTheMusicAndStartsOver) {
    // Left half-way before: the next tutorial still begins with the first panel.
    TutorialState = TutorialPanels;
    TutorialPanel = 7;
    starScroll = -500;
    Stage1Cloud.x = 100;
    TutorialCloudWait = 321;
    LoadTutorialResources();

    std::vector<std::string> expected = {
        "img\\stage\\night\\back.bmp", "img\\stage\\night\\star.png", "img\\stage\\night\\Cloud1.png",
        "img\\stage\\night\\Cloud2.png", "img\\stage\\night\\Cloud3.png", "img\\tutorial\\waku.bmp",
    };
    for (int i = 1; i <= TutorialPanelCount; ++i) expected.push_back("img\\tutorial\\writer" + std::to_string(i) + ".png");
    std::vector<std::string> loads;
    for (const std::string& line : Lines("load image ")) loads.push_back(line.substr(11, line.find(" -> ") - 11));
    EXPECT_EQ(loads, expected);
    EXPECT_EQ(Lines("music music\\bgm\\tutorial.mp3").size(), 1u);
    EXPECT_EQ(starScroll, 0);
    EXPECT_EQ(Stage1Cloud.x, -900);
    EXPECT_EQ(TutorialCloudWait, 321);   // carried from the last tutorial
    EXPECT_EQ(TutorialState, TutorialStart);

    PretendPictures();
    FramesUntil(kFirstPanel);
    EXPECT_EQ(PanelShown(), 0);
}

TEST_F(Tutorial, StarsScrollAndWrapAlsoWhilePaused) {
    PretendPictures();
    Stage1Cloud.x = 300;
    const struct {
        int before, after, drawnAt;
    } cases[] = {
        {0, -1, 0},
        {-10, -11, -3},   // truncated toward zero
        {-2386, -2387, -795},
        {-2387, 0, 0},
    };
    for (uint8_t paused : {0, 1}) {
        Paused = paused;
        for (const auto& c : cases) {
            starScroll = c.before;
            ClearHeadlessLog();
            DrawTutorialBackground();
            EXPECT_EQ(starScroll, c.after) << c.before;
            EXPECT_TRUE(Drew(kStars, c.drawnAt, 0)) << c.before;
            EXPECT_TRUE(Drew(kBack, 0, 0));
        }
    }
}

TEST_F(Tutorial, CloudWaitsThenDrawsItsWaitAndItsPicture) {
    PretendPictures();
    RandomNumberTrace = RecordBound;
    // While the wait runs nothing is drawn and nothing is drawn from the generator.
    Stage1Cloud.x = -900;
    TutorialCloudWait = 2;
    DrawTutorialBackground();
    EXPECT_EQ(TutorialCloudWait, 1);
    EXPECT_TRUE(bounds.empty());

    // Seeds whose second draw picks each outcome.
    int seedFor[4] = {-1, -1, -1, -1};
    for (uint32_t seed = 1; seed < 200; ++seed) {
        SeedRandomNumbers(seed);
        PickRandomNumber(600);
        const int choice = PickRandomNumber(3);
        if (seedFor[choice] < 0) seedFor[choice] = static_cast<int>(seed);
    }
    for (int choice = 0; choice < 4; ++choice) {
        ASSERT_GE(seedFor[choice], 0);
        SeedRandomNumbers(static_cast<uint32_t>(seedFor[choice]));
        const int wait = PickRandomNumber(600);
        SeedRandomNumbers(static_cast<uint32_t>(seedFor[choice]));
        bounds.clear();
        Stage1Cloud.x = -800;
        TutorialCloudWait = -1;
        TutorialCloudPicture = 0;
        ClearHeadlessLog();
        DrawTutorialBackground();
        EXPECT_EQ(bounds, (std::vector<int>{600, 3})) << choice;
        EXPECT_EQ(TutorialCloudWait, wait + 60) << choice;
        EXPECT_EQ(Stage1Cloud.x, choice == 3 ? -900 : 650) << choice;
        EXPECT_EQ(TutorialCloudPicture, choice == 3 ? 0 : Cloud(choice + 1)) << choice;
        EXPECT_TRUE(Lines("draw 100").empty()) << "no cloud drawn in the frame of the choice";
    }
}

TEST_F(Tutorial, CloudCrossesFrom649ToMinus800) {
    PretendPictures();
    Stage1Cloud.x = 650;
    TutorialCloudPicture = Cloud(2);
    TutorialCloudWait = 5;
    std::vector<int> xs;
    for (int frame = 0; frame < 1451; ++frame) {
        ClearHeadlessLog();
        DrawTutorialBackground();
        for (const std::string& line : Lines("draw " + std::to_string(Cloud(2)) + " at ")) {
            int x = 0, y = 0;
            std::sscanf(line.c_str(), "draw %*d at %d,%d", &x, &y);
            EXPECT_EQ(y, 0);
            xs.push_back(x);
        }
    }
    ASSERT_EQ(xs.size(), 1450u);
    EXPECT_EQ(xs.front(), 649);
    EXPECT_EQ(xs.back(), -800);
    EXPECT_EQ(TutorialCloudWait, 4);   // gone in the last frame: the wait counts
}

// The whole tutorial without a pause: the wait, the fade-in, each panel for
// its time, the frame's fade-out, the empty wait, the banner and the end.
TEST_F(Tutorial, PanelsFollowTheirTimesToTheEndBanner) {
    PretendPictures();
    FramesUntil(kFadeInStart - 1);
    EXPECT_EQ(TutorialState, TutorialFadeIn);
    EXPECT_TRUE(Lines("draw 8").empty()) << "nothing shows before frame 150";

    Frame();   // 150: both pictures step the one shared level
    const std::vector<std::string> fadeIn = Lines("blend 1 ");
    ASSERT_GE(fadeIn.size(), 2u);
    EXPECT_EQ(fadeIn[0], "blend 1 2");
    EXPECT_EQ(fadeIn[1], "blend 1 4");
    EXPECT_TRUE(Drew(kFrame, 90, 70));
    EXPECT_TRUE(Drew(Panel(0), 90, 70));
    FramesUntil(kFirstPanel - 1);
    EXPECT_EQ(TutorialState, TutorialPanels) << "the panel's fade ends on its 64th frame";
    EXPECT_EQ(PictureFadeInAlpha, 0);

    int shown = -1;
    int starts[TutorialPanelCount] = {};
    while (StageFrame < kLastPanelFrame) {
        Frame();
        const int now = PanelShown();
        ASSERT_GE(now, 0) << StageFrame;
        EXPECT_TRUE(Drew(kFrame, 90, 70));
        if (now != shown) {
            ASSERT_EQ(now, shown + 1) << StageFrame;
            starts[now] = StageFrame;
            shown = now;
        }
    }
    for (int i = 0; i < TutorialPanelCount; ++i) EXPECT_EQ(starts[i], kPanelStarts[i]) << "panel " << i;
    EXPECT_EQ(TutorialPanel, 12);
    EXPECT_EQ(TutorialState, TutorialFrameFadeOut);

    Frame();   // the frame fades alone
    EXPECT_EQ(PanelShown(), -1);
    ASSERT_FALSE(Lines("blend 1 ").empty());
    EXPECT_EQ(Lines("blend 1 ")[0], "blend 1 249");
    FramesUntil(kFadeOutEnd);
    EXPECT_EQ(TutorialState, TutorialWait);
    while (StageFrame < kBannerStart - 1) {
        Frame();
        EXPECT_FALSE(Drew(kFrame, 90, 70)) << StageFrame;
        EXPECT_EQ(PanelShown(), -1) << StageFrame;
        EXPECT_FALSE(Drew(kBanner, 198, 200)) << StageFrame;
    }
    while (StageFrame < kEnd - 1) {
        Frame();
        EXPECT_TRUE(Drew(kBanner, 198, 200)) << StageFrame;
    }
    EXPECT_EQ(TutorialPending, 1);
    EXPECT_FALSE(std::filesystem::exists("init.dat"));
    Frame();   // the banner's last frame ends it
    EXPECT_TRUE(Drew(kBanner, 198, 200));
    EXPECT_EQ(TutorialPending, 0);
    EXPECT_EQ(TutorialState, TutorialStart);
    EXPECT_EQ(BattleState, BattleSelectStart);
    EXPECT_TRUE(std::filesystem::exists("init.dat"));
}

// A tutorial skipped half-way through its fade-in leaves the shared level
// behind; the next one still fades its first panel in over 64 frames.
TEST_F(Tutorial, ATutorialStartedAgainFadesFromTheStart) {
    UseSpaceKey();
    LoadTutorialResources();
    PretendPictures();
    FramesUntil(180);
    Frame(true);
    ASSERT_EQ(TutorialPending, 0);
    EXPECT_NE(PictureFadeInAlpha, 0);   // left where the skip found it
    PictureFadeOutAlpha = 90;            // and a picture fade-out abandoned elsewhere

    TutorialPending = 1;
    BattleState = BattlePlay;
    StageFrame = 0;
    LoadTutorialResources();
    PretendPictures();
    Frame();
    EXPECT_EQ(PictureFadeOutAlpha, 255);
    int panelsFrom = 0;
    while (StageFrame < kFirstPanel) {
        Frame();
        if (panelsFrom == 0 && TutorialState == TutorialPanels) panelsFrom = StageFrame;
    }
    EXPECT_EQ(panelsFrom, kFirstPanel - 1);
}

// The panels and their timers run on under the pause menu; the counter stands.
TEST_F(Tutorial, PanelsChangeWhilePaused) {
    PretendPictures();
    FramesUntil(kPanelStarts[1] - 2);
    Paused = 1;
    Frame();   // panel 0's last frame
    EXPECT_EQ(PanelShown(), 0);
    Frame();
    EXPECT_EQ(PanelShown(), 1);
    EXPECT_EQ(StageFrame, kPanelStarts[1] - 2);
}

TEST_F(Tutorial, SpaceEndsItInAnyState) {
    const struct {
        const char* what;
        int state, stageFrame;
        uint8_t paused;
    } cases[] = {
        {"before the fade-in", TutorialFadeIn, 10, 0},
        {"during the fade-in", TutorialFadeIn, 170, 0},
        {"on a panel", TutorialPanels, 3000, 0},
        {"on a panel under the pause menu", TutorialPanels, 3000, 1},
        {"during the frame's fade-out", TutorialFrameFadeOut, 10150, 0},
        {"in the empty wait", TutorialWait, 10200, 0},
        {"on the end banner", TutorialEndBanner, 10400, 0},
    };
    PretendPictures();
    UseSpaceKey();
    for (const auto& c : cases) {
        for (uint8_t freeMode : {0, 1}) {
            std::filesystem::remove("init.dat");
            TutorialPending = 1;
            FreeMode = freeMode;
            TopScene = SceneBattle;
            BattleState = BattlePlay;
            Paused = c.paused;
            StageFrame = c.stageFrame;
            TutorialState = c.state;
            TutorialTimer = 100;
            TutorialPanel = 4;
            PickupPool[0] = PickupObject{};
            SpawnPickup(300, 300, PickupGauge);
            Frame();   // nothing held: a later press is reported
            ASSERT_EQ(TutorialPending, 1) << c.what;
            Frame(true);
            EXPECT_EQ(TutorialPending, 0) << c.what << freeMode;
            EXPECT_EQ(TutorialState, TutorialStart) << c.what;
            EXPECT_TRUE(std::filesystem::exists("init.dat")) << c.what << freeMode;
            EXPECT_EQ(BattleState, BattleSelectStart) << c.what << freeMode;
            EXPECT_EQ(TopScene, freeMode ? SceneNewRun : SceneBattle) << c.what;
            EXPECT_EQ(PickupPool[0].x, 298) << c.what << ": the pick-ups run on in that frame";
        }
    }
}

TEST_F(Tutorial, PickupsComeAtTheirFramesInOrder) {
    PretendPictures();
    for (PickupObject& p : PickupPool) p = PickupObject{};
    FramesUntil(2199);
    EXPECT_EQ(ActivePickups(PickupPowerUp) + ActivePickups(PickupGauge), 0);
    Frame();   // 2200
    ASSERT_EQ(PickupPool[0].active, 1);
    EXPECT_EQ(PickupPool[0].givesPowerUp, 1);
    EXPECT_EQ(PickupPool[0].x, 640) << "spawned after the frame's update";
    EXPECT_EQ(PickupPool[0].y, 350);

    FramesUntil(4000);
    // The pick-ups of one frame take the records in the listed order.
    EXPECT_EQ(ActivePickups(PickupGauge), 2);
    for (const PickupObject& p : PickupPool) {
        if (p.active && p.givesGauge) {
            EXPECT_EQ(p.x, 640);
        }
    }
    int ys[2], n = 0;
    for (const PickupObject& p : PickupPool)
        if (p.active && p.givesGauge && n < 2) ys[n++] = p.y;
    EXPECT_EQ(ys[0], 350);
    EXPECT_EQ(ys[1], 150);

    // After 7100 the eight of 7050 and 7100 are on the screen, the rest gone.
    FramesUntil(7101);
    EXPECT_EQ(ActivePickups(PickupGauge), 8);
    EXPECT_EQ(ActivePickups(PickupPowerUp), 0);
}

TEST_F(Tutorial, PickupsOfAFrameComeOnceWhenPausedThere) {
    PretendPictures();
    for (PickupObject& p : PickupPool) p = PickupObject{};
    FramesUntil(4000);
    EXPECT_EQ(ActivePickups(PickupGauge), 2);
    Paused = 1;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(ActivePickups(PickupGauge), 2);
    for (const PickupObject& p : PickupPool)
        if (p.active) {
            EXPECT_EQ(p.x, 635) << "they drift on under the pause menu";
        }
}

// Through the battle scene: a tutorial played to its end in a story run goes
// to the select screen in the banner's last frame, and the first stage starts
// without the points its pick-ups gave; in free mode it goes to the title,
// without the run's end and its score.
TEST_F(Tutorial, PlayedToItsEndThroughTheBattleScene) {
    for (uint8_t freeMode : {0, 1}) {
        SCOPED_TRACE(freeMode ? "free mode" : "story");
        std::filesystem::remove("init.dat");
        TutorialPending = 1;
        FreeMode = freeMode;
        TopScene = SceneBattle;
        BattleState = BattleStageLoad;
        StageIndex = StageSetIndex = 0;
        Heroine.stats.score = 0;
        Pass();
        ASSERT_EQ(BattleState, BattlePlay);
        int32_t scores[5];
        for (int rank = 0; rank < 5; ++rank) scores[rank] = FreeScores[0][rank];
        PretendPictures();
        int practicePoints = 0;   // she stands where the pick-ups pass
        while (TutorialPending == 1 && StageFrame < kEnd + 5) {
            practicePoints = Heroine.stats.score;
            Pass();
        }
        ASSERT_GT(practicePoints, 0);
        EXPECT_EQ(StageFrame, kEnd);
        EXPECT_TRUE(std::filesystem::exists("init.dat"));
        if (freeMode) {
            EXPECT_EQ(TopScene, SceneNewRun);
            EXPECT_EQ(BattleState, BattleRunEnd);
            for (int rank = 0; rank < 5; ++rank) EXPECT_EQ(FreeScores[0][rank], scores[rank]);
            EXPECT_EQ(Heroine.stats.score, practicePoints) << "left to the title's new run";
        } else {
            EXPECT_EQ(TopScene, SceneBattle);
            EXPECT_EQ(BattleState, BattleSelectStart);
            EXPECT_EQ(Heroine.stats.score, 0);
            // The select screen's choices made, stage 1 loads and plays from 0.
            Pass();
            BattleState = BattleStageLoad;
            Pass();
            Pass();
            EXPECT_EQ(BattleState, BattlePlay);
            EXPECT_EQ(StageSetIndex, 0);
            EXPECT_EQ(TutorialPending, 0);
            EXPECT_EQ(Heroine.stats.score, 0);
        }
    }
}

}  // namespace
