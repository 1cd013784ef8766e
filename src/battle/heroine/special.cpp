// The special: a cut-in of the heroine opens from the middle of the screen and
// fades, while an effect of her own runs for a fixed time.
#include "battle/battle_setup.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/locks.h"
#include "battle/heroine/metamorphosis.h"
#include "battle/heroine/shots.h"
#include "frame/fades.h"
#include "frame/random.h"
#include "platform/kit.h"

int SpecialState;
int CutInHalfWidth;
int CutInLeft;
int CutInRight;
int SpecialTimer;
int SpecialHealTimer;
int SpecialSparkleTimer;
int RingSize;
int RingAlpha;
int RingCount;
int StrikePhase;
int StrikeFrame;

namespace {

constexpr int kStateStart = 0, kStateOpening = 1, kStateFading = 2, kStateRunning = 3, kStateEnd = 4;
constexpr int kCutInStep = 8;
constexpr int kCutInOpen = 165;
constexpr int kScreenMiddle = 320;
constexpr int kScreenHeight = 480;
constexpr int kCutInFadeX = 155;
constexpr int kCutInFadeStep = 2;
constexpr int kStrikeHitFrame = 10;   // the flash's tenth frame, 240 after the opening

void NoStep() {}

// Tukino: a heal, then sparkles and a slow heal while it runs.
void SetUpTukino() {
    SpecialTimer = 900;
    SpecialHealTimer = 0;
    SpecialSparkleTimer = 0;
}
void StartTukino() { HealHeroine(20); }
void RunTukino() {
    const HeroineRecord& h = Heroine;
    if (CountDownActs(SpecialSparkleTimer)) {
        const int reload = PickRandomNumber(10);
        SpecialSparkleTimer = reload + 2;
        SpawnSparkle(4, h.hitX, h.hitY + h.hitHeight + 5);
    }
    if (CountDownActs(SpecialHealTimer)) {
        SpecialHealTimer = 30;
        HealHeroine(1);
    }
}

// Mikoto: the support unit flies a long salvo, paid for with hit points.
void SetUpMikoto() {
    SpecialTimer = 400;
    if (Heroine.ShotPower < 2) {
        LoadDividedImageFile("img\\shell\\miko_sub02.bmp", 1, 1, 1, 12, 12, SubShotPictures);
        LoadDividedImageFile("img\\shell\\miko_sub03.png", 3, 3, 1, 55, 55, SupportFlashPictures);
        SupportUnitPicture = LoadImageFile("img\\shell\\miko_sub01.bmp");
    }
}
void StartMikoto() {
    Heroine.stats.hitPoints -= 15;
    HpLost += 15;
    HpBarLost = HpLost / HpBarScale;
    SupportUnit.ready = 1;
}

// Sayo: slower, with more and faster homing shots at every power.
void SetUpSayo() {
    SpecialTimer = 900;
    LoadDividedImageFile("img\\shell\\sayo_sub01.bmp", 3, 3, 1, 30, 30, SubShotPictures);
}
void StartSayo() {
    Heroine.stats.speed -= 3;
    SubShotLimit += 3;
    SubShotSpeed = 7.5;
}
void EndSayo() {
    Heroine.stats.speed += 3;
    SubShotLimit = 0;
    SubShotSpeed = 5.0;
    ApplyPowerUp(0);
}

// Hikari: she stands still while ten rings close on her, then strikes.
void SetUpHikari() {
    SpecialTimer = 160;
    RingSize = 0;
    RingCount = 0;
    RingAlpha = 255;
    FlashSize = 0;
    FlashAlpha = 255;
    StrikePhase = 0;
    StrikeFrame = 0;
}
void StartHikari() { HoldLocks(LockBySpecial, LockMove | LockShot); }
void RunHikari() {
    const HeroineRecord& h = Heroine;
    if (StrikePhase == 0) {
        RingAlpha -= 12;
        RingSize += 4;
        if (RingSize > 90) {
            RingSize = 0;
            RingAlpha = 255;
            RingCount += 1;
            if (RingCount >= 10) StrikePhase = 1;
        }
        SetBlendMode(1, RingAlpha);
        DrawImageStretched(h.hitX + RingSize - 120, h.hitY + RingSize - 120, h.hitX - RingSize + 150,
                           h.hitY - RingSize + 150, FlashPicture, 1);
        SetBlendMode(0, 255);
        return;
    }
    if (StrikePhase != 1) return;
    // The strike keeps its own count: the flash level is shared with a
    // metamorphosis, which may start meanwhile and run it down faster.
    StrikeFrame += 1;
    if (StrikeFrame == kStrikeHitFrame) HitAllEnemies();
    FlashAlpha -= 8;
    if (FlashAlpha < 0) return;
    FlashSize += 35;
    SetBlendMode(1, FlashAlpha);
    DrawImageStretched(h.hitX - FlashSize, h.hitY - FlashSize, h.hitX + h.hitWidth + FlashSize,
                       h.hitY + h.hitHeight + FlashSize, FlashPicture, 1);
    SetBlendMode(0, 255);
}
void EndHikari() { ReleaseLocks(LockBySpecial, LockMove | LockShot); }

struct SpecialRow {
    void (*setUp)();
    void (*effectStart)();
    void (*running)();
    void (*end)();
};

const SpecialRow kSpecials[HeroineCount] = {
    {SetUpTukino, StartTukino, RunTukino, NoStep},
    {SetUpMikoto, StartMikoto, NoStep, NoStep},
    {SetUpSayo, StartSayo, NoStep, EndSayo},
    {SetUpHikari, StartHikari, RunHikari, EndHikari},
};

}  // namespace

// One state a frame, except that the start opens the cut-in at once and the
// running state's last frame ends the special: the effect thus runs for the
// fade and SpecialTimer + 2 frames after it.
void UpdateSpecial() {
    const SpecialRow& row = kSpecials[HeroineRow()];

    if (SpecialState == kStateStart) {
        CutInHalfWidth = 0;
        row.setUp();
        SpecialState = kStateOpening;
    }

    if (SpecialState == kStateOpening) {
        CutInHalfWidth += kCutInStep;
        if (CutInHalfWidth < kCutInOpen) {
            CutInLeft = kScreenMiddle - CutInHalfWidth;
            CutInRight = kScreenMiddle + CutInHalfWidth;
        } else {
            row.effectStart();
            // The fade level is shared with other screens; one abandoned
            // half-way must not shorten this fade.
            RestartPictureFadeOut();
            SpecialState = kStateFading;
        }
        DrawImageStretched(CutInLeft, 0, CutInRight, kScreenHeight, Heroine.cutInPicture, 1);
        return;
    }

    if (SpecialState == kStateFading) {
        if (FadeOutPicture(Heroine.cutInPicture, kCutInFadeX, 0, kCutInFadeStep)) SpecialState = kStateRunning;
        row.running();
        return;
    }

    if (SpecialState == kStateRunning) {
        row.running();
        if (CountDownActs(SpecialTimer)) SpecialState = kStateEnd;
    }

    if (SpecialState == kStateEnd) {
        // The flag goes first: sayo's reload sets her homing limit only when
        // no special runs.
        Heroine.stats.specialActive = 0;
        SpecialState = kStateStart;
        row.end();
    }
}
