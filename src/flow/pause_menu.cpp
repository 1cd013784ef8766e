/*
 * Draws and drives the pause menu over a battle in play, sharing Paused and PauseCursor with the
 * battle flow. While closed, each pass only watches for a pause press during play outside a demo
 * and dims drawing when it opens. While open, each pass draws the frame and three items, moves the
 * cursor with wrap-around, and acts on the first key mask or closes on pause or the second mask.
 * Decide carries out a choice and then always closes through Close.
 */
#include "flow/pause_menu.h"

#include "battle/battle_setup.h"
#include "battle/heroine/heroine.h"
#include "battle/score_entry.h"
#include "battle/stages/tutorial.h"
#include "flow/main_loop.h"
#include "frame/demo.h"
#include "frame/input.h"
#include "frame/menu_sounds.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "frame/title_return.h"
#include "platform/kit.h"

// Stays within 0..kItemCount - 1: Up from 0 wraps to 2 and Down from 2 wraps to 0.
int PauseCursor;

namespace {

constexpr int kResume = 0;
constexpr int kBackToTitle = 1;
constexpr int kQuit = 2;
constexpr int kItemCount = 3;

// Full tint first, so nothing after the menu is drawn at the dimmed or item tint.
void Close() {
    SetDrawTint(255, 255, 255);
    ClosePauseMenu();
}

void Decide() {
    switch (PauseCursor) {
        case kResume:
            PlaySoundHandle(CancelSound, 1, 1);
            break;
        case kBackToTitle:
            // BattleLeft is set before the score entry and the title return; the tutorial skips
            // the score entry, and free mode passes 1 to it.
            BattleLeft = 1;
            if (!TutorialRuns()) EnterScore(FreeMode != 0 ? 1 : 0);
            ReturnToTitle();
            break;
        case kQuit:
            TopScene = SceneQuit;   // the next pass's quit step saves and ends the program
            break;
        default:
            break;
    }
    Close();
}

}  // namespace

void ClosePauseMenu() {
    Paused = 0;
    PauseCursor = 0;
}

void UpdatePauseMenu() {
    if (Paused == 0) {
        // The edge is used up in every scene, so a press outside play does nothing later.
        if (PollButtonPress(PadKeyboardAndFirst, PadPause) == 1 && DemoActive == 0 &&
            BattleState == BattlePlay) {
            // The 200 tint dims the battle drawn behind the menu while it stands.
            SetDrawTint(200, 200, 200);
            Paused = 1;
        }
        return;
    }
    SetBlendMode(1, 255);
    SetDrawTint(255, 255, 255);
    DrawImageFileOnce(229, 174, "img\\menu_waku.bmp", 1);
    if (PollButtonPress(PadKeyboardAndFirst, PadUp) == 1) {
        PlaySoundHandle(CursorSound, 1, 1);
        PauseCursor -= 1;
        if (PauseCursor < 0) PauseCursor = kItemCount - 1;
    }
    if (PollButtonPress(PadKeyboardAndFirst, PadDown) == 1) {
        PlaySoundHandle(CursorSound, 1, 1);
        PauseCursor += 1;
        if (PauseCursor > kItemCount - 1) PauseCursor = 0;
    }
    // Items stand 30 apart from y 210, the chosen one at 255 and the rest at 150: with the cursor
    // on 1, item 1 is drawn at y 240 at full brightness.
    for (int i = 0; i < kItemCount; ++i) {
        const int v = PauseCursor == i ? 255 : 150;
        SetDrawTint(v, v, v);
        DrawImageAtPoint(266, 210 + 30 * i, PauseMenuPictures[i], 1);
    }
    SetDrawTint(150, 150, 150);
    // A decision closes the menu, but pause and cancel are still polled in the same pass; a second
    // Close only sets the same values again.
    if (PollButtonPress(PadKeyboardAndFirst, KeyMasks[0]) == 1) Decide();
    // Both are polled before the test so both edges are used up each pass; a short-circuit would
    // leave a cancel press armed behind a pause press.
    const bool pause = PollButtonPress(PadKeyboardAndFirst, PadPause) == 1;
    const bool cancel = PollButtonPress(PadKeyboardAndFirst, KeyMasks[1]) == 1;
    if (pause || cancel) {
        PlaySoundHandle(CancelSound, 1, 1);
        Close();
    }
}
