#include "battle/stages/tutorial.h"

#include <cstdio>

#include "battle/battle_setup.h"
#include "battle/heroine/heroine.h"
#include "battle/pickups.h"
#include "battle/stages/backgrounds.h"
#include "battle/stages/stage_loaders.h"
#include "frame/demo.h"
#include "frame/fades.h"
#include "frame/input.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "frame/title_return.h"
#include "platform/kit.h"

int TutorialState;
int TutorialTimer;
int TutorialPanel;
int TutorialFramePicture;
int TutorialPanelPictures[TutorialPanelCount];
int TutorialCloudWait;
int TutorialCloudPicture;

namespace {

constexpr int kPanelX = 90, kPanelY = 70;
constexpr int kBannerX = 198, kBannerY = 200;
constexpr int kFadeInFrom = 150;   // StageFrame at which the first panel starts to appear
constexpr int kFadeInStep = 2;
constexpr int kFadeOutStep = 6;
constexpr int kFirstPanelTimer = 600;
constexpr int kClosingTimer = 180;   // the empty wait, then the banner
constexpr int kSpaceKey = 57;

// Frames each panel stands, less the two every countdown adds.
constexpr int kPanelTimers[TutorialPanelCount] = {600, 600, 780, 1080, 1080, 1380, 480, 780, 780, 780, 780, 780};

constexpr int kStarWrap = -2388;
constexpr int kCloudGone = -800;   // no cloud on screen at or left of this
constexpr int kCloudEntryX = 650;
constexpr int kCloudSkipTo = -900;
constexpr int kCloudNone = 3;

struct TutorialPickup {
    int frame, kind, y;
};

// In spawn order within a frame.
constexpr TutorialPickup kPickups[] = {
    {2200, PickupPowerUp, 350}, {2450, PickupPowerUp, 150},
    {4000, PickupGauge, 350},   {4000, PickupGauge, 150},
    {4300, PickupGauge, 200},   {4600, PickupGauge, 300},
    {4900, PickupGauge, 150},   {5200, PickupGauge, 250},
    {6250, PickupGauge, 200},
    {7050, PickupGauge, 150},   {7050, PickupGauge, 200}, {7050, PickupGauge, 250}, {7050, PickupGauge, 300},
    {7100, PickupGauge, 150},   {7100, PickupGauge, 200}, {7100, PickupGauge, 250}, {7100, PickupGauge, 300},
};
constexpr int kPickupX = 640;

// Acts when the value before the step was below 0.
bool TimerRanOut() {
    const int old = TutorialTimer;
    TutorialTimer = old - 1;
    return old < 0;
}

int PanelPicture(int panel) {
    return panel >= 0 && panel < TutorialPanelCount ? TutorialPanelPictures[panel] : -1;
}

void DrawPanel() {
    DrawImageAtPoint(kPanelX, kPanelY, TutorialFramePicture, 1);
    DrawImageAtPoint(kPanelX, kPanelY, PanelPicture(TutorialPanel), 1);
}

// The tutorial leaves no score: in free mode the title follows at once, so
// the run's end is never entered; a story run goes on to its first stage,
// which must not start with the points of the practice.
void EndTutorial(BattleStateId battleState) {
    TutorialState = TutorialStart;
    TutorialPending = 0;
    BattleState = battleState;
    if (FreeMode != 0) {
        ReturnToTitle();
    } else {
        Heroine.stats.score = 0;
    }
    SaveSettings();
}

void RunState() {
    switch (TutorialState) {
        case TutorialStart:
            // Fades abandoned elsewhere (a tutorial skipped half-way) must not
            // bring the panels early against the pick-ups.
            RestartPictureFadeIn();
            RestartPictureFadeOut();
            TutorialTimer = kFirstPanelTimer;
            TutorialPanel = 0;
            TutorialState = TutorialFadeIn;
            [[fallthrough]];
        case TutorialFadeIn:
            if (StageFrame < kFadeInFrom) return;
            // Both share the one fade level; the panel's call decides the end.
            FadeInPicture(TutorialFramePicture, kPanelX, kPanelY, kFadeInStep);
            if (FadeInPicture(PanelPicture(TutorialPanel), kPanelX, kPanelY, kFadeInStep)) {
                TutorialState = TutorialPanels;
            }
            return;
        case TutorialPanels:
            DrawPanel();
            if (!TimerRanOut()) return;
            if (TutorialPanel >= TutorialPanelCount - 1) {
                TutorialPanel = TutorialPanelCount;
                TutorialTimer = kClosingTimer;
                TutorialState = TutorialFrameFadeOut;
                return;
            }
            TutorialPanel += 1;
            TutorialTimer = kPanelTimers[TutorialPanel];
            return;
        case TutorialFrameFadeOut:
            if (FadeOutPicture(TutorialFramePicture, kPanelX, kPanelY, kFadeOutStep)) TutorialState = TutorialWait;
            return;
        case TutorialWait:
            if (!TimerRanOut()) return;
            TutorialTimer = kClosingTimer;
            TutorialState = TutorialEndBanner;
            return;
        case TutorialEndBanner:
            DrawImageAtPoint(kBannerX, kBannerY, EndPictures[0], 1);
            if (TimerRanOut()) EndTutorial(FreeMode != 0 ? BattleRunEnd : BattleSelectStart);
            return;
        case TutorialSkip:
        default:
            EndTutorial(BattleSelectStart);
            return;
    }
}

void SpawnTutorialPickups() {
    for (const TutorialPickup& p : kPickups) {
        if (p.frame == StageFrame) SpawnPickup(kPickupX, p.y, p.kind);
    }
}

}  // namespace

bool TutorialRuns() { return TutorialPending != 0 && DemoActive == 0; }

void LoadTutorialResources() {
    BackPicture = LoadImageFile("img\\stage\\night\\back.bmp");
    StarPicture = LoadImageFile("img\\stage\\night\\star.png");
    CloudPictures[0] = LoadImageFile("img\\stage\\night\\Cloud1.png");
    CloudPictures[1] = LoadImageFile("img\\stage\\night\\Cloud2.png");
    CloudPictures[2] = LoadImageFile("img\\stage\\night\\Cloud3.png");
    TutorialFramePicture = LoadImageFile("img\\tutorial\\waku.bmp");
    for (int i = 0; i < TutorialPanelCount; ++i) {
        char path[32];
        std::snprintf(path, sizeof path, "img\\tutorial\\writer%d.png", i + 1);
        TutorialPanelPictures[i] = LoadImageFile(path);
    }
    starScroll = 0;
    Stage1Cloud.x = kCloudSkipTo;
    // A tutorial left half-way through the pause menu starts over: resuming
    // its panels would put them out of step with the pick-ups.
    TutorialState = TutorialStart;
    PlayMusicFile("music\\bgm\\tutorial.mp3", 3);
}

void DrawTutorialBackground() {
    DrawImageAtPoint(0, 0, BackPicture, 1);
    starScroll -= 1;
    if (starScroll <= kStarWrap) starScroll = 0;
    DrawImageAtPoint(starScroll / 3, 0, StarPicture, 1);
    if (Stage1Cloud.x <= kCloudGone) {
        const int old = TutorialCloudWait;
        TutorialCloudWait = old - 1;
        if (old >= 0) return;
        TutorialCloudWait = PickRandomNumber(600) + 60;
        Stage1Cloud.x = kCloudEntryX;
        const int choice = PickRandomNumber(kCloudNone);
        if (choice == kCloudNone) {
            Stage1Cloud.x = kCloudSkipTo;
        } else {
            TutorialCloudPicture = CloudPictures[choice];
        }
        return;
    }
    Stage1Cloud.x -= 1;
    DrawImageAtPoint(Stage1Cloud.x, 0, TutorialCloudPicture, 1);
}

void RunTutorialScript() {
    if (PollKeyPress(kSpaceKey) == 1) TutorialState = TutorialSkip;
    RunState();
    UpdatePickups();
    if (Paused == 0) SpawnTutorialPickups();
}
