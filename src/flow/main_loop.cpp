#include "flow/main_loop.h"

#include "battle/heroine/heroine.h"
#include "battle/items.h"
#include "flow/battle_flow.h"
#include "flow/demo_playback.h"
#include "flow/pause_menu.h"
#include "frame/demo.h"
#include "frame/input.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "frame/title_return.h"
#include "menus/options.h"
#include "menus/title.h"
#include "platform/kit.h"

namespace {

constexpr const char* kCaption = "Vantrel ver.3.00";
constexpr int kBlankPresentsAtStart = 30;

// After each pass: a recording keeps the pass's input byte, a playback moves
// on and ends at the end of its log.
void StepDemo() {
    if (DemoActive == 0) return;
    if (DemoMode == 0) {
        if (DemoLength >= 0 && DemoLength < DemoLogCapacity) {
            DemoBuffer[DemoLength] = static_cast<uint8_t>(InputState[0] & 0xff);
            ++DemoLength;
        }
    } else if (DemoMode == 1) {
        ++DemoPosition;
        if (DemoPosition >= DemoLength) ReturnToTitle();
    }
}

// A close keeps what QUIT keeps: the player's own settings, a demo's put back
// and a half-done key assignment undone, are saved.
void KeepWhatQuitKeeps() {
    UndoUnfinishedKeyAssignment();
    RestorePlayerSettings();
    SaveSettings();
}

}  // namespace

bool FramePeriodElapsed(uint32_t start, uint32_t now) {
    return static_cast<int32_t>(now - start) >= FramePeriodMs;
}

int WinMain(void*, void*, char*, int) {
    LoadSettings();   // before the kit starts: the window mode comes from the file
    SetLogFileOutput(0);
    SetArchiveLookup(1);
    ChangeWindowMode(WindowMode);
    SetWindowCaption(kCaption);
    if (StartUpKit() == -1) return -1;
    SeedRandomNumbers(StartSeed());   // the clock at start-up, or a headless run's fixed seed
    SelectDrawTarget(-2);
    for (int i = 0; i < kBlankPresentsAtStart; ++i) PresentFrame();
    DemoActive = 0;
    DemoMode = DemoModeAtStart == 0 ? 0 : 1;
    PrepareDemo();
    ClearDrawTarget();
    RunMainLoop();
    // Also a close before a chosen quit's step ran; after it, the file holds
    // what this would save. A pass limit of a headless run is no close.
    if (WindowClosed() != 0) KeepWhatQuitKeeps();
    if (DemoActive != 0 && DemoMode == 0) WriteRecordedPlay();
    RestorePlayerSettings();
    DemoLength = 0;   // the log is a fixed buffer: releasing it is forgetting it
    ShutDownKit();
    return 0;
}

void WaitForFramePeriod(uint32_t start) {
    // Sleeping through most of the period keeps an idle game off the processor;
    // polling the end keeps every pass start on its millisecond.
    SleepUntilShortlyBefore(static_cast<int>(start + FramePeriodMs));
    while (!FramePeriodElapsed(start, static_cast<uint32_t>(GetCurrentTimeMs(0)))) {
    }
}

int RunMainLoop() {
    int result;
    while ((result = ProcessMessage()) == 0) {
        const uint32_t start = static_cast<uint32_t>(GetCurrentTimeMs(0));
        FollowWindowModeSwitch();
        ClearDrawTarget();
        StepTopScene();
        PresentFrame();
        WaitForFramePeriod(start);
        StepDemo();
    }
    return result;
}

int StepTopScene() {
    switch (TopScene) {
        case SceneNewRun:
            ResetForNewRun();
            break;
        case SceneQuit:
            DeleteAllImages(0);
            DeleteAllSounds(0);
            SaveSettings();
            ShutDownKit();
            return 0;
        case SceneTitle:
            RunTitleScene();
            TakeDemoPlayReset();
            break;
        case SceneBattle:
            UpdateBattleScene();
            break;
        default:
            break;
    }
    UpdatePauseMenu();
    return 1;
}

void ResetForNewRun() {
    UpdateItemUnlocks();
    Paused = 0;
    TitleCountdown = TitleCountdownStart;
    TalkIndex = 0;
    StageIndex = 0;
    StageSetIndex = 0;
    ContinueCount = 0;
    Heroine.stats.score = 0;
    TopScene = SceneTitle;
    BattleState = BattleSelectStart;
    if (BattleLeft != 0 || FreeMode != 0) {
        BattleLeft = 0;
        FreeMode = 0;
        TitleState = TitleStateLoad;
    }
}
