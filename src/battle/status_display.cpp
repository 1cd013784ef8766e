/*
 * Draws the battle's status panel each frame and keeps the SP gauge in step through charging,
 * metamorphosis drain and lockout. DrawStatusDisplay layers the back frame, portrait, HP bar,
 * gauge, front frame, score, an optional boss bar, bombs and skill icons, and calls UpdateSpGauge
 * before drawing the gauge so that what shows is this frame's value. The HP and boss bars share
 * DrawBar, whose trail values persist from frame to frame. SpChargeCounter is the charge sum
 * outside metamorphosis and the drain countdown during it. ResetStatusToStart returns all of this
 * state to its start values.
 */
#include "battle/status_display.h"

#include "battle/battle_setup.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/metamorphosis.h"
#include "frame/demo.h"
#include "frame/fades.h"
#include "frame/scene.h"
#include "platform/kit.h"

namespace {

constexpr int kChargeThreshold = 100;
constexpr int kChargeThresholdDemo = 40;   // while a demo runs
constexpr int kLockoutCountdown = 600;     // counted down to -1: 602 unpaused frames
constexpr int kEvasionCountdown = 8;       // counted down to -1: the mark shows 10 frames

// Drain countdown reloads by tier: a pixel every 11, 8, 6 or 3 frames.
constexpr int kDrainReload[4] = {9, 6, 4, 1};

constexpr int kSkillIconLit = 255;
constexpr int kSkillIconDim = 150;

// The left `width` pixels of a picture, black drawn too; nothing when empty.
void DrawLeftPart(int x, int y, int width, int height, int picture) {
    if (width <= 0) return;
    DrawImagePart(x, y, 0, 0, width, height, picture, 0, 0);
}

// A bar of `full` pixels with `lost` gone: the trail shrinks one pixel a frame
// toward the bar, then the bar itself is drawn over it.
void DrawBar(int x, int y, int full, double lost, int& trail, const int (&pictures)[2]) {
    if (trail > full - lost) {
        trail -= 1;
        DrawLeftPart(x, y, trail, 6, pictures[1]);
    }
    DrawLeftPart(x, y, static_cast<int>(full - lost), 6, pictures[0]);
}

void DrawPortrait() {
    const HeroineStats& s = Heroine.stats;
    DrawImageAtPoint(10, 11, StatusPortraits[0], 1);
    if (s.invincibleFrames > 0) DrawImageAtPoint(10, 11, StatusPortraits[1], 1);
    if (Heroine.casting != 0) DrawImageAtPoint(10, 11, StatusPortraits[2], 1);
    if (s.metamorphosisActive != 0) DrawImageAtPoint(10, 11, StatusPortraits[3], 1);
}

// Costs count only for fairies in the Citrine to Larimae range; any other fairy costs 0, so every
// icon is lit.
int SkillCostOfSlot(int slot) {
    if (FairyId < FairyCitrine || FairyId > FairyLarimae) return 0;
    return SkillCostLookupTable[FairyIndex(FairyId)](slot);
}

void DrawSkillIcons() {
    for (int k = 0; k < 3; ++k) {
        // The tint is set before a slot with no skill is skipped, and it stays set after the loop,
        // so DrawStatusDisplay resets it to white.
        const int v = SpUnits >= SkillCostOfSlot(k) ? kSkillIconLit : kSkillIconDim;
        SetDrawTint(v, v, v);
        const int skill = SkillSlots[k];
        if (skill < 0 || skill > 4) continue;
        DrawImageAtPoint(111 + 38 * k, 43, SkillIcons[skill], 1);
    }
}

}  // namespace

int SpChargeCounter;
int GaugeDrainTier;
uint8_t GaugeLockout;
int GaugeLockoutCountdown;

uint8_t BossBarShown;
double BossBarScale;
int BossDamageTotal;
double BossBarLost;
int BossBarTrail;

uint8_t EvasionShown;
int EvasionCountdown = kEvasionCountdown;

void UpdateSpGauge() {
    HeroineStats& s = Heroine.stats;
    if (s.metamorphosisActive != 0) {
        // The countdown acts when the old value is below 0, so a reload of 9 gives 11 frames per
        // pixel (9 down to 0, then -1).
        const int old = SpChargeCounter;
        SpChargeCounter = old - 1;
        if (old >= 0) return;
        const int tier = GaugeDrainTier >= 0 && GaugeDrainTier <= 3 ? GaugeDrainTier : 0;
        SpChargeCounter = kDrainReload[tier];
        const int oldGauge = SpGauge;
        SpGauge = oldGauge - 1;
        // The gauge ran out, so metamorphosis ends and charging is locked out for 602 unpaused
        // frames.
        if (oldGauge < 1) {
            GaugeLockout = 1;
            GaugeLockoutCountdown = kLockoutCountdown;
            EndMetamorphosis();
        }
        return;
    }
    if (Paused != 0) return;
    if (GaugeLockout != 0) {
        const int old = GaugeLockoutCountdown;
        GaugeLockoutCountdown = old - 1;
        if (old < 0) GaugeLockout = 0;
        return;
    }
    SpChargeCounter += s.spCharge;
    const int threshold = DemoActive != 0 ? kChargeThresholdDemo : kChargeThreshold;
    // With a charge of 30 and the threshold at 100, the fourth frame reaches 120, which adds one
    // gauge pixel. The counter then restarts at 0, so any excess is lost.
    if (SpChargeCounter <= threshold) return;
    SpChargeCounter = 0;
    if (!(HeroineId == HeroineTukino && s.specialActive != 0)) AddSpGauge(1);
    // Whole units are derived from the pixels, and the skill icons and unit icons read these.
    SpUnits = SpGauge / SpUnitPixels;
}

void DrawEvasionMark() {
    if (EvasionShown == 0) return;
    DrawImageAtPoint(Heroine.hitX, Heroine.hitY - 17, EvasionPicture, 1);
    const int old = EvasionCountdown;
    EvasionCountdown = old - 1;
    if (old < 0) {
        EvasionCountdown = kEvasionCountdown;
        EvasionShown = 0;
    }
}

void DrawStatusDisplay() {
    const HeroineStats& s = Heroine.stats;
    DrawImageAtPoint(5, 5, StatusFramePictures[1], 1);
    DrawPortrait();
    DrawBar(67, 16, HpBarPixels, HpBarLost, HpBarTrail, HpBarPictures);
    UpdateSpGauge();
    DrawLeftPart(74, 25, SpGauge, 25, GaugeBarPicture);
    if (s.metamorphosisActive == 0) {
        // At most 8 unit icons exist, so a larger SpUnits still draws 8.
        const int units = SpUnits < 8 ? SpUnits : 8;
        for (int i = 0; i < units; ++i) DrawImageAtPoint(74 + 18 * i, 25, SpUnitIcons[i], 1);
    }
    DrawImageAtPoint(5, 5, StatusFramePictures[0], 1);
    DrawSevenDigitNumber(230, 15, NumberPictures, s.score, 10);
    if (BossBarShown != 0) {
        DrawImageAtPoint(479, 459, BossBarFramePicture, 1);
        DrawBar(485, 464, BossBarPixels, BossBarLost, BossBarTrail, BossBarPictures);
    }
    // Two bombs show both icons, and one bomb shows only the second.
    if (s.bombs == 2) DrawImageAtPoint(62, 59, BombIconPicture, 1);
    if (s.bombs >= 1) DrawImageAtPoint(81, 38, BombIconPicture, 1);
    DrawSkillIcons();
    SetDrawTint(255, 255, 255);
}

void ResetStatusToStart() {
    SpChargeCounter = 0;
    GaugeDrainTier = 0;
    GaugeLockout = 0;
    GaugeLockoutCountdown = 0;
    BossBarShown = 0;
    BossBarScale = 0;
    BossDamageTotal = 0;
    BossBarLost = 0;
    BossBarTrail = 0;
    EvasionShown = 0;
    // This counts down from 8 rather than 0, so the next mark lasts its full 10 frames.
    EvasionCountdown = kEvasionCountdown;
}
