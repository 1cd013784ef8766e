#include "menus/title.h"

#include "frame/demo.h"
#include "frame/fades.h"
#include "frame/input.h"
#include "frame/menu_sounds.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "menus/free_mode.h"
#include "menus/options.h"
#include "platform/kit.h"

int TitleMenuCursor;
uint8_t TitleMenuFading;
int LogoState;
int LogoTimer;

int LogoPicture;
int TitlePicture;
int TitleBackdrop;
int TitleMenuWords[5];

namespace {

constexpr int kLogoX = 186, kLogoY = 170;
constexpr int kTitleX = 131, kTitleY = 65;
constexpr int kMenuX = 263, kMenuY = 275, kMenuSpacing = 35;
constexpr int kMenuItems = 4;
constexpr int kMenuPieceOfItem[kMenuItems] = {0, 1, 2, 4};   // piece 3 of the sheet is not used

constexpr int kLogoWhitePasses = 49;    // the white and dark steps end when the timer passes this
constexpr int kLogoHoldPasses = 150;
constexpr int kLogoFadeInStep = 9;
constexpr int kLogoFadeOutStep = 6;
constexpr int kTitleFadeInStep = 6;
constexpr int kMenuFadeOutStep = 6;
constexpr int kStartFadeOutStep = 8;

constexpr const char* kTitleMusic = "music\\bgm\\title.mp3";

// The title's own handles of the menu sounds. The load step runs at every
// entry to the menu, also after free mode without anything released in
// between, so it reloads only what a release-all has taken away; reloading
// every time would pile up copies until the next release.
int titleCursorSound;
int titleDecideSound;
int titleCancelSound;

bool PictureLoaded(int picture) { return QueryImageSize(picture, nullptr, nullptr) == 0; }
bool SoundLoaded(int sound) { return IsSoundPlaying(sound) != -1; }

void EnsurePicture(int& picture, const char* file) {
    if (!PictureLoaded(picture)) picture = LoadImageFile(file);
}

void EnsureSound(int& sound, const char* file) {
    if (!SoundLoaded(sound)) sound = LoadSoundFile(file, 3, -1);
}

void FillScreen(int r, int g, int b) { DrawRectangle(0, 0, 640, 480, PackColour(r, g, b), 1); }

void LoadTitle() {
    EnsurePicture(TitlePicture, "img\\title\\title.png");
    EnsurePicture(TitleBackdrop, "img\\title\\star.png");
    bool wordsLoaded = true;
    for (int piece : kMenuPieceOfItem) wordsLoaded = wordsLoaded && PictureLoaded(TitleMenuWords[piece]);
    if (!wordsLoaded) LoadDividedImageFile("img\\title\\menu.png", 5, 1, 5, 114, 20, TitleMenuWords);
    EnsureSound(titleCursorSound, "music\\se\\cursor.mp3");
    EnsureSound(titleDecideSound, "music\\se\\decide1.mp3");
    EnsureSound(titleCancelSound, "music\\se\\cancel1.mp3");
    // Another scene may have put its own sounds in the shared handles.
    CursorSound = titleCursorSound;
    DecideSound = titleDecideSound;
    CancelSound = titleCancelSound;
    if (IsMusicPlaying() != 1) PlayMusicFile(kTitleMusic, 3);
    PrepareDemo();   // the record the attract demo will play
}

// Free mode and the options load their pictures anew at their next entry.
void LeaveForBattle() {
    TopScene = SceneBattle;
    TitleState = TitleStateLogo;
    FreeModeLoaded = 0;
    OptionsLoaded = 0;
}

void RunMenuBody() {
    FillScreen(34, 38, 53);
    DrawImageAtPoint(0, 0, TitleBackdrop, 1);
    RunTitleMenu();
    SetDrawTint(255, 255, 255);
    DrawImageAtPoint(kTitleX, kTitleY, TitlePicture, 1);
    // Counted whatever the player does; only a new run winds it back.
    const int old = TitleCountdown;
    TitleCountdown = old - 1;
    if (old < 0) {
        BeginDemo();
        LeaveForBattle();
        BattleState = BattleStageLoad;   // straight in, with the loadout of the load step's record
    }
}

void ApplyMenuChoice() {
    switch (TitleMenuCursor) {
        case TitleItemStart:
            TitleState = TitleStateStart;
            TitleMenuCursor = TitleItemStart;
            break;
        case TitleItemFreeMode: TitleState = TitleStateFreeMode; break;
        case TitleItemOptions: TitleState = TitleStateOptions; break;
        case TitleItemQuit: TitleState = TitleStateQuit; break;
    }
}

}  // namespace

void RunTitleScene() {
    ClearDrawTarget();
    switch (TitleState) {
        case TitleStateLogo:
            RunLogo();
            break;
        case TitleStateLoad:
            LoadTitle();
            TitleState = TitleStateFadeIn;
            [[fallthrough]];
        case TitleStateFadeIn:
            // The menu already takes input and the countdown runs while the screen fades in.
            if (FadeInScreen(kTitleFadeInStep)) TitleState = TitleStateMenu;
            RunMenuBody();
            break;
        case TitleStateMenu:
            RunMenuBody();
            break;
        case TitleStateStart:
            SetDrawTint(255, 255, 255);
            if (FadeOutScreen(kStartFadeOutStep)) LeaveForBattle();   // to the select, as the reset set it
            break;
        case TitleStateFreeMode:
            RunFreeMode();
            break;
        case TitleStateOptions:
            RunOptions();
            break;
        case TitleStateQuit:
            SetDrawTint(255, 255, 255);
            TopScene = SceneQuit;
            break;
        default:
            break;
    }
}

void RunLogo() {
    SetBlendMode(0, 0);
    FillScreen(255, 255, 255);
    switch (LogoState) {
        case 0: {
            const int old = LogoTimer;
            LogoTimer = old + 1;
            if (old > kLogoWhitePasses) {
                LogoState = 1;
                LogoTimer = 0;
                EnsurePicture(LogoPicture, "img\\rogo.bmp");
            }
            break;
        }
        case 1:
            if (FadeInPicture(LogoPicture, kLogoX, kLogoY, kLogoFadeInStep)) LogoState = 2;
            break;
        case 2: {
            DrawImageAtPoint(kLogoX, kLogoY, LogoPicture, 1);
            const int old = LogoTimer;
            LogoTimer = old + 1;
            if (old >= kLogoHoldPasses) {
                LogoState = 3;
                LogoTimer = 0;
                PlayMusicFile(kTitleMusic, 3);
            }
            break;
        }
        case 3:
            FadeOutPicture(LogoPicture, kLogoX, kLogoY, kLogoFadeOutStep);
            if (FadeOutScreen(kLogoFadeOutStep)) LogoState = 4;
            break;
        case 4: {
            // Dark: the finished fade-out left the tint at 0.
            const int old = LogoTimer;
            LogoTimer = old + 1;
            if (old > kLogoWhitePasses) {
                LogoState = 0;
                TitleState = TitleStateLoad;
                LogoTimer = 0;
            }
            break;
        }
        default:
            LogoState = 0;
            break;
    }
}

void RunTitleMenu() {
    if (TitleMenuFading != 0) {
        // The choice is applied once the screen has faded; no input meanwhile.
        if (FadeOutScreen(kMenuFadeOutStep)) {
            ApplyMenuChoice();
            TitleMenuFading = 0;
        }
    } else {
        if (PollButtonPress(PadKeyboardAndFirst, PadUp) == 1) {
            PlaySoundHandle(CursorSound, 1, 1);
            TitleMenuCursor = TitleMenuCursor <= 0 ? kMenuItems - 1 : TitleMenuCursor - 1;
        }
        if (PollButtonPress(PadKeyboardAndFirst, PadDown) == 1) {
            PlaySoundHandle(CursorSound, 1, 1);
            TitleMenuCursor = TitleMenuCursor >= kMenuItems - 1 ? 0 : TitleMenuCursor + 1;
        }
        if (PollButtonPress(PadKeyboardAndFirst, KeyMasks[0]) == 1) {
            PlaySoundHandle(DecideSound, 1, 1);
            TitleMenuFading = 1;
        }
    }
    for (int i = 0; i < kMenuItems; ++i) {
        const int v = i == TitleMenuCursor ? 255 : 150;
        SetDrawTint(v, v, v);
        DrawImageAtPoint(kMenuX, kMenuY + kMenuSpacing * i, TitleMenuWords[kMenuPieceOfItem[i]], 1);
    }
}
