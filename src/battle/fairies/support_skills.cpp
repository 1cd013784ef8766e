/*
 * Runs the fairies' support skills one frame per call, with SkillPhase as the step counter each
 * skill walks through. Step 0 sets SkillActive, sets up the skill's own state and pays its cost. A
 * later step counts its duration down, and once it runs out the next call ends the skill with
 * EndSkill. Every stat buff shares RunBuff, driven by a constant BuffKind and a BuffState of its
 * own, and both heals share RunHeal. Drawing comes after the step logic in each function, so the
 * ending call still draws. ResetSupportSkillsToStart returns all of this file's state to its start
 * value.
 */
#include "battle/fairies/support_skills.h"

#include "battle/animation.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/locks.h"
#include "battle/heroine/metamorphosis.h"
#include "battle/heroine/shots.h"
#include "battle/items.h"
#include "battle/steering.h"
#include "frame/random.h"
#include "platform/kit.h"

int32_t HealSparkleCountdown;
int32_t AfterimageFireCountdown;
TrailPoint AfterimageTrail[AfterimageTrailLength];

namespace {

// Every skill starts in step 0 and goes on into step 1 in the same call.
constexpr int32_t kStart = 0;

// Back to idle: the next press is taken from the following frame on.
void EndSkill() {
    // Step 0 here is what lets the next cast run its set-up again, and SelectedSkillSlot goes back
    // to the first slot.
    SkillPhase = 0;
    Heroine.casting = 0;
    SkillActive = 0;
    SelectedSkillSlot = 0;
}

// Costs are in gauge units and the gauge is in pixels: a cost of 2 takes 2 * SpUnitPixels off
// SpGauge.
void PayUnits(int units) { SpGauge -= units * SpUnitPixels; }

// The usual duration countdown: true once it has run out.
bool DurationOver(int32_t& duration) { return CountDownActs(duration); }

// ---- Stat buffs and rapid fire ----

constexpr int kBuffDuration = 900;
// Rapid fire runs 100 frames longer than the 900-frame stat buffs.
constexpr int kRapidFireDuration = 1000;
// The aura shows while the duration is still above 900 - 51 = 849, so only at the start of a buff.
constexpr int kBuffAuraFrames = 51;
// The lower turning point of the tint swing; the upper one is BuffKind::turnAbove.
constexpr int kSwingLow = 150;
// The shot interval while rapid fire runs; EndBuffEffect puts back 8, or 6 for Hikari at shot
// power 3.
constexpr int kRapidFireInterval = 4;

// Bit flags, combined in BuffKind::swingChannels.
enum TintChannels : uint8_t { TintRed = 1, TintGreen = 2, TintBlue = 4 };

// One buff as data: the HeroineStats member it raises, the member it is restored from, and its
// bonus, cost in gauge units, duration and tint swing.
struct BuffKind {
    int HeroineStats::*stat;   // nullptr: the shot interval (rapid fire)
    // Read only when the buff ends outside a metamorphosis.
    int HeroineStats::*base;
    // Added at the start, and taken back at the end during a metamorphosis.
    int bonus;
    int cost;
    int duration;
    uint8_t swingChannels;     // the channels that follow v; the others stay 255
    int turnAbove;             // a rising v turns falling above this
    // How far v moves each frame; rapid fire uses 2 and so swings twice as fast.
    int swingStep;
};

// The live state of one buff: its remaining frames, the tint level v and the swing direction.
struct BuffState {
    int32_t duration;
    int32_t v;
    uint8_t rising;
};

// Red and blue follow v while green stays at 255, so the pulse leans green.
const BuffKind kCitrineSpeedUp = {&HeroineStats::speed, &HeroineStats::baseSpeed, 2, 2, kBuffDuration,
                                  TintRed | TintBlue, 250, 1};
const BuffKind kCitrineDefenceUp = {&HeroineStats::defence, &HeroineStats::baseDefence, 5, 2, kBuffDuration,
                                    TintRed | TintGreen, 250, 1};
const BuffKind kCitrineAttackUp = {&HeroineStats::attack, &HeroineStats::baseAttack, 5, 2, kBuffDuration,
                                   TintGreen | TintBlue, 250, 1};
// v starts at 255 and rises, so any turnAbove under 256 turns it on the first frame; 255 here only
// lets later rises climb to 256 instead of 251.
const BuffKind kRubyAttackUp = {&HeroineStats::attack, &HeroineStats::baseAttack, 5, 2, kBuffDuration,
                                TintGreen | TintBlue, 255, 1};
// Same as Citrine's speed up but for one gauge unit.
const BuffKind kPeridotSpeedUp = {&HeroineStats::speed, &HeroineStats::baseSpeed, 2, 1, kBuffDuration,
                                  TintRed | TintBlue, 250, 1};
const BuffKind kLarimaeDefenceUp = {&HeroineStats::defence, &HeroineStats::baseDefence, 5, 2, kBuffDuration,
                                    TintRed | TintGreen, 250, 1};
// No stat: rapid fire changes the shot interval instead, costs 6 units and swings only red.
const BuffKind kCitrineRapidFire = {nullptr, nullptr, 0, 6, kRapidFireDuration, TintRed, 250, 2};

// One state per skill, so each buff keeps its own countdown and tint.
BuffState CitrineSpeedUp, CitrineDefenceUp, CitrineAttackUp, RubyAttackUp, PeridotSpeedUp, LarimaeDefenceUp,
    CitrineRapidFire;

// Rapid fire sets the interval outright; a stat buff adds its bonus to the current value.
void StartBuffEffect(const BuffKind& buff) {
    if (buff.stat == nullptr) {
        Heroine.ShotInterval = kRapidFireInterval;
        return;
    }
    Heroine.stats.*buff.stat += buff.bonus;
}

// Without a metamorphosis the stat goes back to its base, dropping any other
// change made to it meanwhile; during one only the bonus is taken back.
void EndBuffEffect(const BuffKind& buff) {
    HeroineStats& s = Heroine.stats;
    if (buff.stat == nullptr) {
        // The normal interval, matching the 8 that SetUpHeroine sets.
        Heroine.ShotInterval = (HeroineId == HeroineHikari && Heroine.ShotPower == 3) ? 6 : 8;
        return;
    }
    if (s.metamorphosisActive) {
        s.*buff.stat -= buff.bonus;
    } else {
        s.*buff.stat = s.*buff.base;
    }
}

// Moves v one step, turning when it passes turnAbove or drops under 150. It then redraws the
// heroine and her item with v on the chosen channels and 255 on the others, and resets the tint.
// For example, with step 1 starting at 255 and rising, v becomes 256 and turns falling, falls to
// 149, then rises again.
void SwingTint(const BuffKind& buff, BuffState& state) {
    if (state.rising) {
        state.v += buff.swingStep;
        if (state.v > buff.turnAbove) state.rising = 0;
    } else {
        state.v -= buff.swingStep;
        if (state.v < kSwingLow) state.rising = 1;
    }
    const int v = state.v;
    SetDrawTint((buff.swingChannels & TintRed) ? v : 255, (buff.swingChannels & TintGreen) ? v : 255,
                (buff.swingChannels & TintBlue) ? v : 255);
    DrawAnimation(0, Heroine.spriteFrames, Heroine.x, Heroine.y);
    DrawEquippedItem();
    SetDrawTint(255, 255, 255);
}

// Step 0 sets up the state, applies the effect, pays and moves on to step 1. In step 1 the aura
// and countdown run. Once the countdown is over, the next call ends the skill and takes the effect
// back. The tint swing is drawn on every call, the ending one included.
void RunBuff(const BuffKind& buff, BuffState& state) {
    if (SkillPhase == kStart) {
        SkillActive = 1;
        state.rising = 1;
        state.v = 255;
        state.duration = buff.duration;
        StartBuffEffect(buff);
        PayUnits(buff.cost);
        SkillPhase = 1;
    }
    if (SkillPhase == 1) {
        if (state.duration > buff.duration - kBuffAuraFrames) DrawSkillAura();
        if (DurationOver(state.duration)) SkillPhase = 2;
    } else {
        EndSkill();
        EndBuffEffect(buff);
    }
    SwingTint(buff, state);
}

// ---- Heals ----

constexpr int kHealDuration = 120;
// Hit points restored once, at the start.
constexpr int kHealAmount = 45;
// The two orbiting points are rotated by this amount each frame, with opposite last arguments to
// RotateVector.
constexpr double kOrbitTurn = 4.0;
constexpr int kHealFrameReload = 8;
// The first point uses pictures 0-3 of SkillShotOrWavePictures and the second 4-7.
constexpr int kHealPictureFrames = 4;
constexpr int kFallingSparkle = 3;

// The centre follows the top middle of her hit box. (ax, ay) and (bx, by) are offsets from it,
// about 57 and 99 pixels long, and p1 and p2 are the resulting drawing points.
struct HealState {
    int32_t centreX, centreY;
    double ax, ay, bx, by;
    int32_t p1x, p1y, p2x, p2y;
    int32_t frame, frameCountdown;
    int32_t duration;
};

HealState CitrineHeal, LarimaeHeal;

void TakeHealCentre(HealState& h) {
    h.centreX = Heroine.hitX + Heroine.hitWidth / 2;
    h.centreY = Heroine.hitY;
}

// `randomReload`: larimae's sparkles come at random intervals, citrine's every
// 4 frames.
void RunHeal(HealState& h, int cost, bool randomReload) {
    // Heals skip step 1: the heal and payment happen in step 0, which goes straight to step 2.
    // Step 2 runs the 120-frame countdown and sends the skill to step 3, and that value reaches
    // the ending branch.
    if (SkillPhase == kStart) {
        SkillActive = 1;
        TakeHealCentre(h);
        h.ax = 40.0;
        h.ay = 40.0;
        h.bx = 70.0;
        h.by = 70.0;
        h.frame = 0;
        h.frameCountdown = 0;
        h.duration = kHealDuration;
        PayUnits(cost);
        SkillPhase = 1;
        HealHeroine(kHealAmount);
        SkillPhase = 2;
    } else if (SkillPhase == 2) {
        DrawSkillAura();
        // Re-taken every frame so the orbit follows her as she moves.
        TakeHealCentre(h);
        if (DurationOver(h.duration)) SkillPhase = 3;
    } else {
        EndSkill();
    }
    // The orbit keeps turning and drawing on the ending call too.
    RotateVector(&h.ax, &h.ay, kOrbitTurn, 1);
    RotateVector(&h.bx, &h.by, kOrbitTurn, 0);
    h.p1x = h.centreX + static_cast<int32_t>(h.ax);
    h.p1y = h.centreY + static_cast<int32_t>(h.ay);
    h.p2x = h.centreX + static_cast<int32_t>(h.bx);
    h.p2y = h.centreY + static_cast<int32_t>(h.by);
    // The countdown is shared by both heals and is not reset at the start, so the first sparkles
    // come when whatever was left over runs out.
    if (CountDownActs(HealSparkleCountdown)) {
        // Citrine's reload is the constant 2; Larimae's is PickRandomNumber(10) + 2.
        HealSparkleCountdown = randomReload ? PickRandomNumber(10) + 2 : 2;
        SpawnSparkle(kFallingSparkle, h.p1x, h.p1y);
        SpawnSparkle(kFallingSparkle, h.p2x, h.p2y);
    }
    if (CountDownActs(h.frameCountdown)) {
        h.frameCountdown = kHealFrameReload;
        h.frame = (h.frame + 1) % kHealPictureFrames;
    }
    // Keeps the picture index within 0-3 whatever h.frame holds.
    const int frame = h.frame >= 0 && h.frame < kHealPictureFrames ? h.frame : 0;
    DrawImageAtPoint(h.p1x, h.p1y, SkillShotOrWavePictures[frame], 1);
    DrawImageAtPoint(h.p2x, h.p2y, SkillShotOrWavePictures[kHealPictureFrames + frame], 1);
}

// ---- Barrier and protection ----

constexpr int kWardDuration = 900;
// Each barrier picture shows for 6 frames, and the three of them cycle.
constexpr int kBarrierFrameReload = 6;
constexpr int kBarrierPictureFrames = 3;

struct BarrierState {
    int32_t duration;
    int32_t frame, frameCountdown;
};
BarrierState Barrier;
int32_t ProtectionDuration;

// ---- Afterimages ----

constexpr int kAfterimageDuration = 900;
constexpr int kAfterimageFireReload = 8;
constexpr int kAfterimageBlend = 140;
// Trail entries of the three afterimages, farthest first: 22, 14 and 6 frames behind her.
constexpr int kAfterimageEntries[3] = {23, 15, 7};
int32_t AfterimageDuration;

}  // namespace

void RunCitrineSpeedUp() { RunBuff(kCitrineSpeedUp, CitrineSpeedUp); }
void RunCitrineDefenceUp() { RunBuff(kCitrineDefenceUp, CitrineDefenceUp); }
void RunCitrineAttackUp() { RunBuff(kCitrineAttackUp, CitrineAttackUp); }
void RunCitrineRapidFire() { RunBuff(kCitrineRapidFire, CitrineRapidFire); }
void RunRubyAttackUp() { RunBuff(kRubyAttackUp, RubyAttackUp); }
void RunPeridotSpeedUp() { RunBuff(kPeridotSpeedUp, PeridotSpeedUp); }
void RunLarimaeDefenceUp() { RunBuff(kLarimaeDefenceUp, LarimaeDefenceUp); }

void RunCitrineHeal() { RunHeal(CitrineHeal, 3, false); }
void RunLarimaeHeal() { RunHeal(LarimaeHeal, 4, true); }

// Costs 4 units and lasts 900 frames, drawing the shield picture 10 pixels right of and 25 above
// her hit box on every call, the ending one included.
void RunLarimaeBarrier() {
    if (SkillPhase == kStart) {
        SkillActive = 1;
        Barrier.duration = kWardDuration;
        // Each barrier shows its pictures from the first.
        Barrier.frame = 0;
        Barrier.frameCountdown = 0;
        PayUnits(4);
        SkillPhase = 1;
    }
    if (SkillPhase == 1) {
        if (DurationOver(Barrier.duration)) SkillPhase = 2;
    } else {
        EndSkill();
    }
    if (CountDownActs(Barrier.frameCountdown)) {
        Barrier.frameCountdown = kBarrierFrameReload;
        Barrier.frame = (Barrier.frame + 1) % kBarrierPictureFrames;
    }
    const int frame = Barrier.frame >= 0 && Barrier.frame < kBarrierPictureFrames ? Barrier.frame : 0;
    DrawImageAtPoint(Heroine.hitX + 10, Heroine.hitY - 25, SkillSparkleOrShieldPictures[frame], 1);
}

// For 900 frames and 6 units it holds the hit lock under the skill's own lock owner and draws the
// ring 34 pixels up and left of her hit box. The ring is not drawn on the ending call.
void RunLarimaeProtection() {
    if (SkillPhase == kStart) {
        SkillActive = 1;
        HoldLocks(LockBySkill, LockHits);
        ProtectionDuration = kWardDuration;
        PayUnits(6);
        SkillPhase = 1;
    }
    if (SkillPhase == 1) {
        if (DurationOver(ProtectionDuration)) SkillPhase = 2;
        DrawImageAtPoint(Heroine.hitX - 34, Heroine.hitY - 34, SkillBeamOrRingPicture, 1);
    } else {
        EndSkill();
        // A bomb still running keeps her out of reach.
        ReleaseLocks(LockBySkill, LockHits);
    }
}

// Three translucent copies of her sprite follow her along the trail and fire her shots while she
// fires, for 900 frames at a cost of 6 units.
void RunPeridotAfterimages() {
    if (SkillPhase == kStart) {
        SkillActive = 1;
        // Every entry starts at her position, so the afterimages begin on top of her.
        for (TrailPoint& p : AfterimageTrail) p = {Heroine.x, Heroine.y};
        AfterimageDuration = kAfterimageDuration;
        PayUnits(6);
        SkillPhase = 1;
    }
    if (SkillPhase == 1) {
        DrawSkillAura();
        if (DurationOver(AfterimageDuration)) SkillPhase = 2;
        // The countdown stands still while she holds her fire.
        if (ShotFiring) {
            // Firing happens when the old value is 0 or less and reloads to 8. Counting 8, 7 … 0
            // takes 9 firing frames from one volley to the next. The first volley comes on the
            // first firing frame if the countdown was left at 0.
            const int32_t old = AfterimageFireCountdown;
            AfterimageFireCountdown = old - 1;
            if (old < 1) {
                AfterimageFireCountdown = kAfterimageFireReload;
                for (int entry : kAfterimageEntries)
                    FireHeroineShots(AfterimageTrail[entry].x + 50, AfterimageTrail[entry].y + 19);
            }
        }
    } else {
        EndSkill();
    }
    // Entry 0 is written first and then shifted, so entries 0 and 1 both hold this frame's
    // position and entry 23 holds the position of 22 frames ago.
    AfterimageTrail[0] = {Heroine.x, Heroine.y};
    for (int i = AfterimageTrailLength - 1; i >= 1; --i) AfterimageTrail[i] = AfterimageTrail[i - 1];
    // The afterimages are drawn on every call, the ending one included.
    for (int entry : kAfterimageEntries) {
        SetBlendMode(1, kAfterimageBlend);
        DrawAnimation(0, Heroine.spriteFrames, AfterimageTrail[entry].x, AfterimageTrail[entry].y);
        SetBlendMode(0, 255);
    }
}

void ResetSupportSkillsToStart() {
    HealSparkleCountdown = 0;
    AfterimageFireCountdown = 0;
    for (TrailPoint& p : AfterimageTrail) p = {0, 0};
    CitrineSpeedUp = CitrineDefenceUp = CitrineAttackUp = RubyAttackUp = PeridotSpeedUp = LarimaeDefenceUp =
        CitrineRapidFire = BuffState{};
    CitrineHeal = LarimaeHeal = HealState{};
    Barrier = BarrierState{};
    ProtectionDuration = 0;
    AfterimageDuration = 0;
}
