/*
 * Moves and draws the fairy that follows the heroine, and turns skill-button presses into casts.
 * UpdateFairy runs each frame: it steers the fairy, steps the sparkle pools and the idle
 * animation, counts presses into SelectedSkillSlot and, once a 30-frame window has run out, calls
 * the current fairy's cast driver. The driver flashes once per cost unit while there are enough SP
 * units, then starts the skill from FairySkillTable and calls it every frame while SkillActive
 * holds, until the skill's own end step clears the cast. The shared picture handles here are
 * filled by the Load*Pictures function of the fairy in use.
 */
#include "battle/fairies/fairy.h"

#include <cstring>

#include "battle/animation.h"
#include "battle/battle_setup.h"
#include "battle/fairies/attack_skills.h"
#include "battle/fairies/support_skills.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/metamorphosis.h"
#include "battle/shells.h"
#include "battle/steering.h"
#include "battle/voices.h"
#include "frame/input.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "platform/kit.h"

int32_t FairyX, FairyY;
// Heading in radians; 1.570796 is a quarter turn, also restored by ResetFairyToStart.
double FairyHeading = 1.570796;
int32_t IdleWait;
uint8_t IdlePlaying;
int32_t IdleCycles;
int32_t IdleCounter;
int32_t TrailCountdown;
// 0 when no skill is chosen, else 1 to 3: the SkillSlots row chosen by that many presses.
int SelectedSkillSlot;
// Frames left before the cast driver runs; each press sets it to 30.
int32_t CastWindow;
uint8_t SkillActive;
int32_t SkillPhase;
// Per fairy: the radius and alpha of the current flash and the number of flashes done; {0, 255, 0}
// is the idle start.
CastFlashState CastFlash[FairyCount] = {{0, 255, 0}, {0, 255, 0}, {0, 255, 0}, {0, 255, 0}, {0, 255, 0}};
int FairySprites[4];
int SparklePictures[12];
int SkillIcons[5];
int CastPicture;
int SkillShotOrWavePictures[8];
int SkillPillarOrCrystalPictures[4];
int SkillSparkleOrShieldPictures[3];
int SkillBeamOrRingPicture;
int SkillSweepBeamPicture;
Sparkle SparklePool[SparkleKinds][SparklesPerKind];
// The last burst-box index handed out, cycling 0 to 29 across casts.
int32_t BurstCounter;

// Indexed by FairyIndex: each fairy's five skill steps and their costs in SP units, with the
// column being the skill number stored in SkillSlots.
const FairySkillRow FairySkillTable[FairyCount] = {
    {{RunCitrineSpeedUp, RunCitrineDefenceUp, RunCitrineAttackUp, RunCitrineHeal, RunCitrineRapidFire},
     {2, 2, 2, 3, 6}},
    {{RunRubyBeam, RunRubyAttackUp, RunRubyRisingShots, RunRubySweepBeam, RunRubyWave}, {1, 2, 3, 4, 6}},
    {{RunAmethystVolley, RunAmethystBar, RunAmethystBursts, RunAmethystRings, RunAmethystStorm},
     {3, 3, 4, 4, 6}},
    {{RunPeridotSpeedUp, RunPeridotVolley, RunPeridotHomingShots, RunPeridotShots, RunPeridotAfterimages},
     {1, 1, 2, 3, 6}},
    {{RunLarimaeBar, RunLarimaeDefenceUp, RunLarimaeHeal, RunLarimaeBarrier, RunLarimaeProtection},
     {2, 2, 4, 4, 6}},
};

namespace {

// Cost of the skill in slot row 0 to 2 for the given fairy; a row or stored skill outside the
// table gives 0.
int32_t SkillCost(int fairy, int32_t row) {
    if (row < 0 || row > 2) return 0;
    const int skill = SkillSlots[row];
    if (skill < 0 || skill >= SkillsPerFairy) return 0;
    return FairySkillTable[fairy].costs[skill];
}

}  // namespace

int32_t GetCitrineSkillCost(int32_t row) { return SkillCost(0, row); }
int32_t GetRubySkillCost(int32_t row) { return SkillCost(1, row); }
int32_t GetAmethystSkillCost(int32_t row) { return SkillCost(2, row); }
int32_t GetPeridotSkillCost(int32_t row) { return SkillCost(3, row); }
int32_t GetLarimaeSkillCost(int32_t row) { return SkillCost(4, row); }

// The five cost lookups, in the table's fairy order.
const SkillCostLookup SkillCostLookupTable[5] = {
    GetCitrineSkillCost, GetRubySkillCost, GetAmethystSkillCost, GetPeridotSkillCost, GetLarimaeSkillCost,
};

namespace {

constexpr double kFlightSpeed = 2.0;
constexpr int kIdleReload = 600;
constexpr int kIdleCycleFrames = 24;
constexpr int kCastWindowFrames = 30;
constexpr int kFlashGrowth = 24;
constexpr int kFlashFade = 22;
constexpr int kFairySize = 16;
constexpr int kSparkleSet = 22;
constexpr int kSparkleFade = 4;
constexpr int kSparkleGone = 30;
// Animation slots: 100 for the aura, 20 for the idle play, and 22 upward for sparkles by pool
// index.
constexpr int kAuraSlot = 100;
constexpr int kIdleSlot = 20;
constexpr int kRubyRisingShots = 2;
constexpr int kAmethystBursts = 2;
constexpr int kLastBurst = 29;


void ResetFlash(CastFlashState& flash) { flash = {0, 255, 0}; }

// Back to idle with the flash begun so far forgotten, so the next cast flashes
// from the start for its own cost.
void CancelCast() {
    Heroine.casting = 0;
    SelectedSkillSlot = 0;
    if (IsFairy(FairyId)) ResetFlash(CastFlash[FairyIndex(FairyId)]);
}

void UpdateIdleAnimation() {
    if (IdlePlaying) {
        DrawAnimation(kIdleSlot, FairySprites, FairyX, FairyY);
        StepAnimation(kIdleSlot);
        const int32_t played = IdleCounter;
        IdleCounter = played + 1;
        // played counts from 0, so with IdleCycles 2 the animation plays 49 frames (played 0 to
        // 48) before the still picture returns.
        if (played >= kIdleCycleFrames * IdleCycles) {
            IdleCounter = 0;
            IdlePlaying = 0;
        }
        return;
    }
    // A play chosen here starts next frame; this frame still shows the still picture.
    if (CountDownActs(IdleWait)) {
        IdleWait = kIdleReload;
        if (PickRandomNumber(5) <= 1) {
            IdlePlaying = 1;
            IdleCycles = PickRandomNumber(3) + 1;
        }
    }
    DrawImageAtPoint(FairyX, FairyY, FairySprites[0], 1);
}

void ReadSkillButton() {
    // Read every frame, so a press that cannot be taken is used up.
    if (PollButtonPress(PadKeyboardAndFirst, KeyMasks[1]) != 1) return;
    // No press is taken while a skill runs or after the third; each taken press selects the next
    // slot and restarts both the 30-frame wait and the current fairy's flash.
    if (SkillActive != 0 || SelectedSkillSlot >= 3) return;
    PlaySoundHandle(SkillSelectSound, 1, 1);
    Heroine.casting = 1;
    SelectedSkillSlot += 1;
    CastWindow = kCastWindowFrames;
    if (IsFairy(FairyId)) ResetFlash(CastFlash[FairyIndex(FairyId)]);
}

// One cast driver; the five differ in their fairy and in whether the voice
// comes before the skill's first step (which decides the order of the draws).
void DriveCast(int fairy, bool voiceFirst) {
    // Runs every frame once the cast window has closed, until the skill ends or the cast is
    // cancelled.
    const int skill = SelectedSkillNumber();
    // A slot naming no skill of the table is cancelled as for too few units
    // (its cost would read 0, which the flash count never equals).
    if (skill < 0) {
        SkillActive = 0;
        SkillPhase = 0;
        CancelCast();
        return;
    }
    const FairySkillRow& row = FairySkillTable[fairy];
    // A running skill is called each frame with no cost check or flash.
    if (SkillActive) {
        row.skills[skill]();
        return;
    }
    // SP units are checked on every flash frame, not only when the flash starts.
    if (SpUnits < row.costs[skill]) {
        CancelCast();
        return;
    }
    CastFlashState& flash = CastFlash[fairy];
    // From 255, alpha first drops below 0 in the 12th frame (255 - 264 = -9), so each cost unit
    // takes 12 frames and a cost of 3 starts the skill in the 36th.
    flash.radius += kFlashGrowth;
    flash.alpha -= kFlashFade;
    if (flash.alpha < 0) {
        flash.radius = 0;
        flash.alpha = 255;
        flash.count += 1;
        // The skill's step 0 runs in the same frame the count reaches its cost.
        if (flash.count == row.costs[skill]) {
            if (voiceFirst) {
                SkillPhase = 0;
                flash.count = 0;
                PlaySkillVoice();
                row.skills[skill]();
            } else {
                row.skills[skill]();
                flash.count = 0;
                PlaySkillVoice();
            }
        }
    }
    // The flash covers the 16 x 16 fairy plus r px on each side, blended at its alpha, after which
    // blending returns to normal.
    const int r = flash.radius;
    SetBlendMode(1, flash.alpha);
    DrawImageStretched(FairyX - r, FairyY - r, FairyX + r + kFairySize, FairyY + r + kFairySize, CastPicture, 1);
    SetBlendMode(0, 255);
}

}  // namespace

// Slot 1 to 3 names SkillSlots[slot - 1]; no slot, or a stored skill outside 0 to SkillsPerFairy -
// 1, gives -1.
int SelectedSkillNumber() {
    if (SelectedSkillSlot < 1 || SelectedSkillSlot > 3) return -1;
    const int skill = SkillSlots[SelectedSkillSlot - 1];
    return (skill >= 0 && skill < SkillsPerFairy) ? skill : -1;
}

// Lets shared code such as SpawnSkillShot tell which skill is making a shot.
bool FairySkillSelected(int fairy, int skill) { return FairyId == fairy && SelectedSkillNumber() == skill; }

void UpdateFairy() {
    if (Paused) {
        DrawImageAtPoint(FairyX, FairyY, FairySprites[0], 1);
        return;
    }
    // She is followed at 2 px a frame even while she is dead or casting.
    SteerToward(&FairyX, &FairyY, &FairyHeading, kFlightSpeed, Heroine.hitX, Heroine.hitY);
    UpdateSparkles(0);
    UpdateSparkles(3);
    UpdateSparkles(4);
    UpdateSparkles(5);
    UpdateIdleAnimation();
    if (Heroine.stats.dead) return;
    ReadSkillButton();
    if (Heroine.casting == 0) return;
    // The press sets 30 in the same frame, so left runs 30 down to 1 and the driver first runs 30
    // frames after the press; after that CastWindow is held at 0 and the driver runs every frame.
    const int32_t left = CastWindow;
    CastWindow = left - 1;
    if (left > 0) return;
    CastWindow = 0;
    if (IsFairy(FairyId)) {
        CastDriverTable[FairyIndex(FairyId)]();
    } else {
        // A fairy id outside the five cancels the cast.
        CancelCast();
    }
}

void SpawnSparkle(int32_t kind, int32_t x, int32_t y) {
    // Other kinds are ignored; kind 0 starts at the fairy and does not use x and y.
    if (kind != 0 && kind != 3 && kind != 4 && kind != 5) return;
    Sparkle* pool = SparklePool[kind];
    int index = 0;
    while (index < SparklesPerKind && pool[index].active) ++index;
    // With that kind's pool full nothing is made and no random number is drawn.
    if (index == SparklesPerKind) return;
    Sparkle& s = pool[index];
    s.active = 1;
    s.animSlot = kSparkleSet + index;
    // Fading 4 a frame, a sparkle starting at 205 goes after 44 frames (205 - 176 = 29 < 30).
    s.alpha = 205 + PickRandomNumber(50);
    // Kind 0 trails from the fairy and drifts left, since UpdateSparkles subtracts dx; kind 3
    // falls, kind 4 rises and kind 5 stays where it was made.
    switch (kind) {
        case 0:
            s.x = FairyX;
            s.y = FairyY + PickRandomNumber(7) + 4;
            s.dx = PickRandomNumber(1) + 2;
            s.dy = 0;
            break;
        case 3:
            s.x = x + PickRandomNumber(20) + 10;
            s.y = y;
            s.dx = 0;
            s.dy = PickRandomNumber(1) + 2;
            break;
        case 4:
            s.x = x + PickRandomNumber(24);
            s.y = y - PickRandomNumber(10);
            s.dx = 0;
            s.dy = -(PickRandomNumber(1) + 1);
            break;
        default:
            s.x = x + PickRandomNumber(25);
            s.y = y - PickRandomNumber(25);
            s.dx = 0;
            s.dy = 0;
            break;
    }
    s.variant = PickRandomNumber(3);
    StartAnimation(s.animSlot, s.variant, kSparkleSet);
}

void UpdateSparkles(int32_t kind) {
    if (kind < 0 || kind >= SparkleKinds) return;
    // Only kind 0 makes its own sparkles, on a random countdown; the other kinds are made by
    // skills.
    if (kind == 0 && CountDownActs(TrailCountdown)) {
        TrailCountdown = PickRandomNumber(10) + 2;
        SpawnSparkle(0, 0, 0);
    }
    for (Sparkle& s : SparklePool[kind]) {
        if (!s.active) continue;
        // dx is subtracted, so a positive dx moves the sparkle left.
        s.x -= s.dx;
        s.y += s.dy;
        s.alpha -= kSparkleFade;
        // Still drawn in the frame it fades out.
        if (s.alpha < kSparkleGone) s.active = 0;
        SetBlendMode(1, s.alpha);
        DrawAnimation(s.animSlot, SparklePictures, s.x, s.y);
        StepAnimation(s.animSlot);
        SetBlendMode(0, 255);
    }
}

void DrawSkillAura() {
    // Drawn three times at one place, then stepped once, so the aura advances one picture per
    // call.
    const int x = Heroine.hitX + 43;
    const int y = Heroine.hitY - 21;
    for (int i = 0; i < 3; ++i) DrawAnimation(kAuraSlot, SkillAuraPictures, x, y);
    StepAnimation(kAuraSlot);
}

void SpawnSkillShot(int32_t x, int32_t y, int32_t dx, int32_t dy) {
    // With no free heroine shell there is no shot, and the random draws below are skipped too.
    Shell* taken = TakeHeroineShot(0, 1, 0, x, y);
    if (!taken) return;
    Shell& shot = *taken;
    shot.heading = 0.0;
    shot.dx = dx;
    shot.dy = dy;
    // The extra setup depends on the fairy and skill currently selected, so it applies only while
    // that skill is the one selected.
    if (FairySkillSelected(FairyRuby, kRubyRisingShots)) {
        shot.timer = 0;
        // A column off the right edge is put back somewhere ahead of her.
        if (shot.x > 585) shot.x = 470 + PickRandomNumber(110);
    }
    if (FairySkillSelected(FairyAmethyst, kAmethystBursts)) {
        const int32_t old = BurstCounter;
        // The counter moves on before use and wraps after 29, so from 0 at program start the first
        // burst gets box 1 and the thirtieth gets box 0.
        BurstCounter = (old >= kLastBurst || old < 0) ? 0 : old + 1;
        shot.param = BurstCounter;
    }
}

// Only Citrine plays the voice before the skill's first step.
void CastCitrineSkill() { DriveCast(FairyIndex(FairyCitrine), true); }
void CastRubySkill() { DriveCast(FairyIndex(FairyRuby), false); }
void CastAmethystSkill() { DriveCast(FairyIndex(FairyAmethyst), false); }
void CastPeridotSkill() { DriveCast(FairyIndex(FairyPeridot), false); }
void CastLarimaeSkill() { DriveCast(FairyIndex(FairyLarimae), false); }
// Indexed by FairyIndex(FairyId) in UpdateFairy.
const CastDriver CastDriverTable[FairyCount] = {
    CastCitrineSkill, CastRubySkill, CastAmethystSkill, CastPeridotSkill, CastLarimaeSkill,
};

// Returns the fairy to its program-start state and, through the two reset calls, every skill's own
// state too.
void ResetFairyToStart() {
    FairyX = 0;
    FairyY = 0;
    FairyHeading = 1.570796;
    IdleWait = 0;
    IdlePlaying = 0;
    IdleCycles = 0;
    IdleCounter = 0;
    TrailCountdown = 0;
    CastWindow = 0;
    SkillActive = 0;
    SkillPhase = 0;
    for (CastFlashState& flash : CastFlash) ResetFlash(flash);
    // Every sparkle of every kind goes inactive, with all its fields zero.
    std::memset(SparklePool, 0, sizeof SparklePool);
    BurstCounter = 0;
    ResetSupportSkillsToStart();
    ResetAttackSkillsToStart();
}

namespace {

struct SkillSheet {
    const char* file;   // nullptr: the fairy has no such sheet
    // Piece count, pieces across and down, and each piece's width and height, as
    // LoadDividedImageFile takes them.
    int pieces, across, down, width, height;
};

// One fairy's skill pictures, by the shared handles they fill.
struct SkillPictureFiles {
    SkillSheet a, b, c;
    const char* d;
    const char* e;
};

void LoadSheet(const SkillSheet& sheet, int* handles) {
    // A missing sheet leaves those handles as the last fairy loaded them.
    if (sheet.file == nullptr) return;
    LoadDividedImageFile(sheet.file, sheet.pieces, sheet.across, sheet.down, sheet.width, sheet.height, handles);
}

void LoadSkillPictures(const SkillPictureFiles& files) {
    // Back to step 0, so the next cast begins with its start step.
    SkillPhase = 0;
    LoadSheet(files.a, SkillShotOrWavePictures);
    LoadSheet(files.b, SkillPillarOrCrystalPictures);
    LoadSheet(files.c, SkillSparkleOrShieldPictures);
    if (files.d != nullptr) SkillBeamOrRingPicture = LoadImageFile(files.d);
    if (files.e != nullptr) SkillSweepBeamPicture = LoadImageFile(files.e);
}

}  // namespace

void LoadCitrinePictures() {
    // Citrine uses only the 25 x 25 shot sheet: 8 pieces, 4 across and 2 down.
    LoadSkillPictures({{"img\\shell\\fairy1_04.bmp", 8, 4, 2, 25, 25}, {}, {}, nullptr, nullptr});
}

void LoadRubyPictures() {
    // Ruby fills every set: two 350 x 350 wave pictures, four 50 x 100 column pictures, three 26 x
    // 26 sparks, and the beam and sweep-beam pictures.
    LoadSkillPictures({{"img\\shell\\fairy2_05.png", 2, 2, 1, 350, 350},
                       {"img\\shell\\fairy2_03.bmp", 4, 4, 1, 50, 100},
                       {"img\\shell\\fairy2_001.png", 3, 3, 1, 26, 26},
                       "img\\shell\\fairy2_01.png",
                       "img\\shell\\fairy2_04.png"});
}

void LoadAmethystPictures() {
    // Amethyst loads 25 x 25 shots and two 80 x 80 bar pictures; the sparks and single pictures
    // keep their earlier handles.
    LoadSkillPictures({{"img\\shell\\fairy3_01.bmp", 8, 4, 2, 25, 25},
                       {"img\\shell\\fairy3_02.png", 2, 2, 1, 80, 80},
                       {},
                       nullptr,
                       nullptr});
}

void LoadPeridotPictures() {
    // Peridot loads only the 25 x 25 shot sheet, like Citrine.
    LoadSkillPictures({{"img\\shell\\fairy4_01.bmp", 8, 4, 2, 25, 25}, {}, {}, nullptr, nullptr});
}

void LoadLarimaePictures() {
    // Larimae loads shots, two 80 x 80 bar pictures, three 55 x 84 pictures and one single
    // picture; the sweep-beam handle stays as it was.
    LoadSkillPictures({{"img\\shell\\fairy5_01.bmp", 8, 4, 2, 25, 25},
                       {"img\\shell\\fairy5_02.png", 2, 2, 1, 80, 80},
                       {"img\\shell\\fairy5_03.png", 3, 3, 1, 55, 84},
                       "img\\shell\\fairy5_04.png",
                       nullptr});
}
