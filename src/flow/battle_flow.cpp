/*
 * Runs the battle scene as a state machine on BattleState, taking one step per frame through
 * UpdateBattleScene. The steps load and run the select screen (or set the tutorial's fixed loadout
 * after its fade-in), load the stage, and play frames. After a stage they show the clear banner,
 * fade out and apply the clear, then run the continue screen and the run's end. A clear raises the
 * fairy's level, moves the stage indices on and saves settings. It then returns to selection, or
 * ends the run after the last stage set or in free mode.
 */
#include "flow/battle_flow.h"

#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/items.h"
#include "battle/score_entry.h"
#include "battle/stages/stage_loaders.h"
#include "battle/stages/stage_table.h"
#include "battle/stages/tutorial.h"
#include "battle/voices.h"
#include "flow/ending.h"
#include "flow/main_loop.h"
#include "flow/pause_menu.h"
#include "frame/counters.h"
#include "frame/demo.h"
#include "frame/fades.h"
#include "frame/input.h"
#include "frame/menu_sounds.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "frame/title_return.h"
#include "menus/select.h"
#include "platform/kit.h"
#include "talk/talk.h"

int StageClearCountdown;
int ContinueCursor;

namespace {

constexpr int kClearBannerCountdown = 180;   // counted down to -1: the banner stands 181 passes alone
constexpr int kTutorialFadeStep = 12;
constexpr int kClearFadeStep = 8;
constexpr int kFairyLevelMax = 3;

struct PlacedPicture {
    const char* file;
    int x, y;
};

// The heroine's picture on the loading screen, by heroine.
constexpr PlacedPicture kLoadingPictures[4] = {
    {"img\\load\\load_tuki.png", 390, 200},
    {"img\\load\\load_miko.png", 350, 200},
    {"img\\load\\load_sayo.png", 360, 200},
    {"img\\load\\load_hika.png", 390, 215},
};

constexpr int kBackdropR = 58, kBackdropG = 63, kBackdropB = 75;

// An out-of-range id falls back to heroine 0, so the picture table is read only at indices 0..3.
int CurrentHeroine() {
    return HeroineId >= 0 && HeroineId < HeroineCount ? HeroineId : 0;
}

void FillBackdrop() { DrawRectangle(0, 0, 640, 480, PackColour(kBackdropR, kBackdropG, kBackdropB), 1); }

void SetTutorialLoadout() {
    HeroineId = HeroineTukino;
    FairyId = FairyRuby;
    SkillSlots[0] = 0;
    SkillSlots[1] = 3;
    SkillSlots[2] = 2;
    EquippedItem = ItemNone;
}

// In the tutorial the select screen never runs; each pass waits for the fade-in, then sets the
// fixed loadout and moves on to loading.
void UpdateSelect() {
    if (TutorialRuns()) {
        if (FadeInScreen(kTutorialFadeStep)) {
            SetTutorialLoadout();
            BattleState = BattleStageLoad;
        }
        return;
    }
    RunSelectScreen();
}

// The loading screen goes up, with its two-second wait, before every image and sound is deleted.
// Heroine, voices and stage resources load only after that, so they get fresh handles. An
// out-of-range stage set loads no stage resources.
void LoadStage() {
    StopMusicPlayback();
    ShowLoadingScreen();
    DeleteAllImages(0);
    DeleteAllSounds(0);
    SetUpHeroine();
    LoadVoiceSet();
    SetUpBattle();
    if (TutorialRuns()) {
        LoadTutorialResources();
    } else if (StageSetIndex >= 0 && StageSetIndex < StageCount) {
        StageTable[StageSetIndex].loader();
    }
    PrepareTalk();
    BattleState = BattlePlay;
}

void ApplyClear() {
    StageClearShown = 0;
    BattleState = BattleSelectStart;
    if (IsFairy(FairyId) && FairyLevel[FairyId] < kFairyLevelMax) {
        FairyLevel[FairyId] += 1;
    }
    StageIndex += 1;
    if (StageIndex > BestStage) BestStage = StageIndex;
    StageSetIndex += 1;
    SaveSettings();
    // Settings were saved just above, so the raised level and best stage are kept even when the
    // run ends here; a free-mode run always ends after one clear.
    if (StageSetIndex >= StageCount || FreeMode != 0) BattleState = BattleRunEnd;
}

void Play() {
    // The stage clock stops while paused, during a talk and during a boss hold, but the battle
    // frame runs on every pass.
    if (Paused == 0 && TalkRequest == 0 && BossHold == 0) StageFrame += 1;
    RunBattleFrame();
    if (StageClearShown == 0) return;
    DrawImageAtPoint(198, 200, EndPictures[0], 1);
    const int old = StageClearCountdown;
    StageClearCountdown = old - 1;
    // Once the banner's time is up, each pass steps the fade, and the clear is applied on the pass
    // where FadeOutScreen reports it has finished.
    if (old >= 0) return;
    if (FadeOutScreen(kClearFadeStep)) ApplyClear();
}

// The pause menu may be open when play leaves for the select screen, the
// continue screen or the run's end; it must not stand over them.
void LeavePlay() {
    if (BattleState != BattlePlay && BattleState != BattleStageClear) ClosePauseMenu();
}

}  // namespace

void UpdateBattleScene() {
    switch (BattleState) {
        case BattleSelectStart:
            DeleteAllImages(0);
            LoadSelectScreen();
            BattleState = BattleSelect;
            break;
        case BattleSelect:
            UpdateSelect();
            break;
        case BattleStageLoad:
            LoadStage();
            break;
        case BattlePlay:
            Play();
            LeavePlay();
            break;
        case BattleStageClear:
            // Only the first pass sets the banner and counts the clear; the state goes straight
            // back to play, so later passes run through the play case.
            if (StageClearShown == 0) {
                StageClearShown = 1;
                StageClearCountdown = kClearBannerCountdown;
                AddCapped(ClearCount, 1);
                BattleState = BattlePlay;
            }
            Play();
            LeavePlay();
            break;
        case BattleContinue:
            UpdateContinueScreen();
            break;
        case BattleRunEnd:
            EndRun();
            break;
        default:
            break;
    }
}

void ShowLoadingScreen() {
    FillBackdrop();
    DrawImageFileOnce(100, 400, "img\\load\\load.png", 1);
    const PlacedPicture& p = kLoadingPictures[CurrentHeroine()];
    DrawImageFileOnce(p.x, p.y, p.file, 1);
    PresentFrame();
    // The whole program stands still for two seconds with the picture shown.
    WaitMilliseconds(2000);
}

void UpdateContinueScreen() {
    SetDrawTint(255, 255, 255);
    FillBackdrop();
    DrawImageFileOnce(370, 200, kLoadingPictures[CurrentHeroine()].file, 1);
    if (PollButtonPress(PadKeyboardAndFirst, PadUp) == 1) {
        PlaySoundHandle(CursorSound, 1, 1);
        ContinueCursor -= 1;
        // The two options wrap around: up from 0 goes to 1, and down from 1 goes back to 0.
        if (ContinueCursor < 0) ContinueCursor = 1;
    }
    if (PollButtonPress(PadKeyboardAndFirst, PadDown) == 1) {
        PlaySoundHandle(CursorSound, 1, 1);
        ContinueCursor += 1;
        if (ContinueCursor > 1) ContinueCursor = 0;
    }
    for (int i = 0; i < 2; ++i) {
        const int v = ContinueCursor == i ? 255 : 150;
        SetDrawTint(v, v, v);
        DrawImageAtPoint(130, 190 + 35 * i, ContinuePictures[i], 1);
    }
    if (PollButtonPress(PadKeyboardAndFirst, KeyMasks[0]) == 1) {
        if (ContinueCursor == 0) {
            // Continuing sets the talk index to three times the stage set (set 2 gives 6), clears
            // the score and returns to selection for the same set.
            TalkIndex = 3 * StageSetIndex;
            Heroine.stats.score = 0;
            AddCapped(ContinueCount, 1);
            BattleState = BattleSelectStart;
        } else {
            ReturnToTitle();
        }
        PlaySoundHandle(DecideSound, 1, 1);
        ContinueCursor = 0;
    }
}

// A free-mode run enters its stage's score; a story run shows its ending,
// which enters the run's score. A demo enters nothing.
void EndRun() {
    if (FreeMode != 0) {
        EnterScore(1);
        ReturnToTitle();
    } else if (DemoActive != 0) {
        ReturnToTitle();
    } else {
        RunEnding();
    }
}
