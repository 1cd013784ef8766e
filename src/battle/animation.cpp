/*
 * Holds the battle's animation data and drives the shared slot bank. Frames are grouped into
 * sequences, and sequences into sets that AnimationSetTable looks up by set number. StartAnimation
 * points a slot at a set and sequence and loads the first frame's duration. StepAnimation counts
 * that down once per call and moves to the next frame, wrapping to frame 0. DrawAnimation draws
 * the current frame's picture from the owner's array. The Take functions hand out slot numbers in
 * turn from three fixed ranges, and ResetAnimationToStart zeroes the bank and the counters
 * together.
 */
#include "battle/animation.h"

#include "platform/kit.h"

// Zero-initialized as a global, so before any StartAnimation every slot names set 0, sequence 0
// with no frames left, the same state ResetAnimationToStart leaves.
AnimationSlotArrays AnimationSlots;

// The counters hold the bottom of their ranges from program start, so a slot
// taken before the first battle set-up still lands inside the range.
int32_t ShellSlotCounter = 200;
int32_t EnemySlotCounter = 350;
int32_t BeamSlotCounter = 70;

namespace {

// picture:duration, the way the sequences are written down.
constexpr AnimationFrame F(int picture, int duration, int dx = 0, int dy = 0) {
    // F takes the picture first, but the struct's field order is duration, picture, dx, dy; e.g.
    // F(4, 58) stores duration 58 and picture 4.
    return AnimationFrame{static_cast<int16_t>(duration), static_cast<int16_t>(picture),
                          static_cast<int16_t>(dx), static_cast<int16_t>(dy)};
}

template <std::size_t N>
constexpr AnimationSequence Seq(const AnimationFrame (&frames)[N]) {
    // The frame count comes from the array's own length, so adding a frame to a list needs no
    // count kept by hand.
    return AnimationSequence{static_cast<int16_t>(N), frames};
}

// --- heroine: sets 0, 2, 3, 10, 11, 12, 13/14 ------------------------------------
constexpr AnimationFrame kHeroIdle[] = {F(0, 14), F(1, 14), F(2, 14), F(1, 14)};
constexpr AnimationSequence kSet0[] = {Seq(kHeroIdle), Seq(kHeroIdle), Seq(kHeroIdle), Seq(kHeroIdle)};

constexpr AnimationFrame kFire4565[] = {F(4, 14), F(5, 14), F(6, 14), F(5, 14)};
constexpr AnimationFrame kFire5676[] = {F(5, 14), F(6, 14), F(7, 14), F(6, 14)};
constexpr AnimationSequence kSet2[] = {Seq(kFire4565), Seq(kFire4565), Seq(kFire5676), Seq(kFire4565)};

constexpr AnimationFrame kDeath7898[] = {F(7, 14), F(8, 14), F(9, 14), F(8, 14)};
constexpr AnimationFrame kDeath11_12_13_12[] = {F(11, 14), F(12, 14), F(13, 14), F(12, 14)};
constexpr AnimationFrame kDeath8_9_10_9[] = {F(8, 14), F(9, 14), F(10, 14), F(9, 14)};
constexpr AnimationSequence kSet3[] = {Seq(kDeath7898), Seq(kDeath11_12_13_12), Seq(kDeath8_9_10_9),
                                       Seq(kDeath11_12_13_12)};

constexpr AnimationFrame kMetaIdle10[] = {F(10, 14), F(11, 14), F(12, 14), F(11, 14)};
constexpr AnimationFrame kMetaIdle14[] = {F(14, 14), F(15, 14), F(16, 14), F(15, 14)};
constexpr AnimationFrame kMetaIdle11[] = {F(11, 14), F(12, 14), F(13, 14), F(12, 14)};
constexpr AnimationSequence kSet10[] = {Seq(kMetaIdle10), Seq(kMetaIdle14), Seq(kMetaIdle11), Seq(kMetaIdle14)};

constexpr AnimationFrame kMetaFire14[] = {F(14, 14), F(15, 14), F(16, 14), F(15, 14)};
constexpr AnimationFrame kMetaFire18[] = {F(18, 14), F(19, 14), F(20, 14), F(19, 14)};
constexpr AnimationFrame kMetaFire16[] = {F(16, 14), F(17, 14), F(18, 14), F(17, 14)};
constexpr AnimationSequence kSet11[] = {Seq(kMetaFire14), Seq(kMetaFire18), Seq(kMetaFire16), Seq(kMetaFire18)};

constexpr AnimationFrame kMetaDeath17[] = {F(17, 14), F(18, 14), F(19, 14), F(18, 14)};
constexpr AnimationFrame kMetaDeath25[] = {F(25, 14), F(26, 14), F(27, 14), F(26, 14)};
constexpr AnimationFrame kMetaDeath19[] = {F(19, 14), F(20, 14), F(21, 14), F(20, 14)};
constexpr AnimationSequence kSet12[] = {Seq(kMetaDeath17), Seq(kMetaDeath25), Seq(kMetaDeath19),
                                        Seq(kMetaDeath25)};

constexpr AnimationFrame kHikariFire[] = {F(8, 14), F(9, 14), F(10, 14), F(9, 14)};
constexpr AnimationFrame kHikariMetaFire[] = {F(22, 14), F(23, 14), F(24, 14), F(23, 14)};
// This list serves both set numbers 13 and 14 (see the table) and has two sequences, so only
// sequences 0 and 1 exist for either set.
constexpr AnimationSequence kSet13[] = {Seq(kHikariFire), Seq(kHikariMetaFire)};

// --- fairy, sparkles, skill aura, shots ------------------------------------------
// One sequence per fairy (FairyId plays sequence FairyIndex(FairyId)).
constexpr AnimationFrame kFairy[] = {F(0, 6), F(1, 6), F(2, 6), F(3, 6)};
constexpr AnimationSequence kSet20[] = {Seq(kFairy), Seq(kFairy), Seq(kFairy), Seq(kFairy), Seq(kFairy)};

constexpr AnimationFrame kSparkle0[] = {F(0, 4), F(1, 4), F(2, 4), F(3, 4), F(2, 4), F(1, 4)};
constexpr AnimationFrame kSparkle1[] = {F(4, 4), F(5, 4), F(6, 4), F(7, 4), F(6, 4), F(5, 4)};
constexpr AnimationFrame kSparkle2[] = {F(8, 4), F(9, 4), F(10, 4), F(9, 4)};
constexpr AnimationFrame kSparkle3[] = {F(11, 4)};
constexpr AnimationSequence kSet22[] = {Seq(kSparkle0), Seq(kSparkle1), Seq(kSparkle2), Seq(kSparkle3)};

constexpr AnimationFrame kAura[] = {F(0, 20), F(1, 20), F(2, 20), F(3, 20)};
constexpr AnimationSequence kSet100[] = {Seq(kAura)};

constexpr AnimationFrame kShot0[] = {F(0, 6)};
constexpr AnimationFrame kShot1[] = {F(0, 6), F(1, 6), F(2, 6), F(1, 6)};
constexpr AnimationFrame kShot2[] = {F(0, 8), F(1, 8)};
constexpr AnimationFrame kShot3[] = {F(0, 10), F(1, 10), F(2, 10), F(1, 10)};
constexpr AnimationFrame kShot4[] = {F(0, 8), F(1, 8), F(2, 8), F(3, 8)};
constexpr AnimationFrame kShot5[] = {F(0, 8)};
constexpr AnimationFrame kShot6[] = {F(0, 6)};
constexpr AnimationSequence kSet200[] = {Seq(kShot0), Seq(kShot1), Seq(kShot2), Seq(kShot3),
                                         Seq(kShot4), Seq(kShot5), Seq(kShot6)};

// --- small enemies: sets 360..382, sequence = kind - 360 -------------------------
constexpr AnimationFrame kFoe0121[] = {F(0, 14), F(1, 14), F(2, 14), F(1, 14)};
constexpr AnimationFrame kFoe01[] = {F(0, 18), F(1, 18)};
constexpr AnimationFrame kFoe0123[] = {F(0, 14), F(1, 14), F(2, 14), F(3, 14)};
// Traced through StepAnimation: picture 2 for 10 steps, picture 3 for 10, picture 4 for 58, then
// back to picture 2, a 78-step cycle.
constexpr AnimationFrame kFoe7[] = {F(2, 10), F(3, 10), F(4, 58)};
constexpr AnimationFrame kFoe10[] = {F(0, 18), F(1, 18), F(2, 18), F(1, 18), F(0, 18), F(3, 6), F(6, 24),
                                     F(5, 24), F(4, 24), F(5, 24), F(6, 24), F(5, 24), F(6, 24), F(3, 6)};
constexpr AnimationFrame kFoe13[] = {F(0, 16), F(1, 22), F(2, 22), F(3, 34), F(2, 18), F(1, 18),
                                     F(4, 14), F(5, 14), F(6, 14), F(7, 14), F(6, 14), F(5, 14)};
constexpr AnimationFrame kFoe14[] = {F(0, 16), F(4, 16), F(2, 16), F(3, 16), F(1, 16), F(5, 16)};
constexpr AnimationFrame kFoe21[] = {F(0, 42), F(1, 10), F(2, 120), F(1, 8)};
// Twenty-three sequences, one for each set number 360 to 382, since that whole range shares this
// one list.
constexpr AnimationSequence kSet360[] = {
    Seq(kFoe0121), Seq(kFoe0121), Seq(kFoe0121), Seq(kFoe01),   Seq(kFoe0121), Seq(kFoe0123),  // 0-5
    Seq(kFoe01),   Seq(kFoe7),    Seq(kFoe0121), Seq(kFoe0121), Seq(kFoe10),   Seq(kFoe0121),  // 6-11
    Seq(kFoe0121), Seq(kFoe13),   Seq(kFoe14),   Seq(kFoe14),   Seq(kFoe0121), Seq(kFoe0121),  // 12-17
    Seq(kFoe0121), Seq(kFoe0121), Seq(kFoe01),   Seq(kFoe21),   Seq(kFoe0121),                 // 18-22
};

// --- bosses ------------------------------------------------------------------------
constexpr AnimationFrame kBoss1Idle[] = {F(0, 14), F(1, 14), F(2, 14), F(1, 14)};
constexpr AnimationFrame kBoss1Raise[] = {F(3, 14), F(4, 14), F(5, 14), F(6, 14), F(7, 14), F(6, 14),
                                          F(5, 14), F(6, 14), F(7, 14), F(6, 14), F(5, 14), F(6, 14),
                                          F(7, 14), F(6, 14), F(5, 14), F(4, 6),  F(3, 6)};
// Set 352 reuses this list too (see the table), so sets 350 and 352 play the same frames.
constexpr AnimationSequence kSet350[] = {Seq(kBoss1Idle), Seq(kBoss1Raise)};

constexpr AnimationFrame kBoss2_0[] = {F(2, 30), F(3, 30), F(4, 30)};
constexpr AnimationFrame kBoss2_1[] = {F(4, 14), F(5, 14)};
constexpr AnimationFrame kBoss2_2[] = {F(6, 14), F(7, 14)};
constexpr AnimationSequence kSet351[] = {Seq(kBoss2_0), Seq(kBoss2_1), Seq(kBoss2_2)};

constexpr AnimationFrame kBoss4_0[] = {F(1, 20)};
constexpr AnimationFrame kBoss4_1[] = {F(7, 20), F(6, 20), F(5, 20), F(4, 20), F(3, 20), F(2, 20), F(1, 20)};
constexpr AnimationFrame kBoss4_2[] = {F(1, 20), F(6, 20), F(7, 20)};
constexpr AnimationSequence kSet353[] = {Seq(kBoss4_0), Seq(kBoss4_1), Seq(kBoss4_2)};

constexpr AnimationFrame kBoss5_0[] = {F(0, 22), F(1, 22)};
constexpr AnimationFrame kBoss5_1[] = {F(2, 14), F(3, 14), F(4, 22), F(5, 22), F(6, 22), F(5, 22),
                                       F(4, 22), F(5, 22), F(6, 22), F(5, 22), F(4, 22), F(5, 22),
                                       F(6, 22), F(5, 22), F(4, 22), F(5, 22), F(6, 22), F(5, 30)};
constexpr AnimationFrame kBoss5_2[] = {F(4, 22), F(5, 22), F(6, 22), F(5, 22)};
constexpr AnimationSequence kSet354[] = {Seq(kBoss5_0), Seq(kBoss5_1), Seq(kBoss5_2)};

// --- stage-4 boss beams and launchers ----------------------------------------------
constexpr AnimationFrame kBeam[] = {F(0, 30), F(1, 20), F(0, 20)};
// The last frame has duration 0, so once it is reached the launcher holds picture 2 and never
// wraps back to frame 0.
constexpr AnimationFrame kLauncher[] = {F(0, 30), F(1, 50), F(0, 20), F(2, 0, 22, 0)};
constexpr AnimationSequence kSet70[] = {Seq(kBeam), Seq(kLauncher)};

template <std::size_t N>
constexpr AnimationSet Set(int first, int last, const AnimationSequence (&sequences)[N]) {
    // The sequence count is taken from the array length, the same way Seq counts frames.
    return AnimationSet{first, last, static_cast<int16_t>(N), sequences};
}

// Only the bank size bounds a slot: valid indices are 0 to 409.
bool ValidSlot(int slot) { return slot >= 0 && slot < AnimationSlotCount; }

const AnimationFrame* FrameAt(const AnimationSequence* sequence, int frame) {
    // A null sequence or a frame index outside it gives nullptr, which DrawAnimation takes as
    // nothing to draw.
    if (sequence == nullptr || frame < 0 || frame >= sequence->frameCount) return nullptr;
    return &sequence->frames[frame];
}

// The next slot of a range: the old value plus one, back to the bottom after
// the top (or when the counter was left outside its range).
int TakeSlot(int32_t& counter, int first, int last) {
    const int32_t old = counter;
    // Example: ShellSlotCounter starts at 200, so the first TakeShellSlot returns 201; slot 200 is
    // handed out only after 291, when the counter wraps. A counter found below 200 or above 291
    // also restarts at 200.
    counter = (old >= last || old < first) ? first : old + 1;
    return counter;
}

}  // namespace

// FindAnimationSequence scans these in order and stops at the first entry whose first..last holds
// the set, so a set number outside every range, such as 1 or 21, finds nothing.
const AnimationSet AnimationSetTable[] = {
    Set(0, 0, kSet0),       Set(2, 2, kSet2),       Set(3, 3, kSet3),       Set(10, 10, kSet10),
    Set(11, 11, kSet11),    Set(12, 12, kSet12),    Set(13, 14, kSet13),    Set(20, 20, kSet20),
    Set(22, 22, kSet22),    Set(70, 70, kSet70),    Set(100, 100, kSet100), Set(200, 200, kSet200),
    Set(350, 350, kSet350), Set(351, 351, kSet351), Set(352, 352, kSet350), Set(353, 353, kSet353),
    Set(354, 354, kSet354), Set(360, 382, kSet360),
};
const int AnimationSetCount = static_cast<int>(sizeof(AnimationSetTable) / sizeof(AnimationSetTable[0]));

// A sequence index beyond the matching entry's count returns nullptr at once, without looking at
// later entries.
const AnimationSequence* FindAnimationSequence(int set, int sequence) {
    for (const AnimationSet& entry : AnimationSetTable) {
        if (set < entry.first || set > entry.last) continue;
        if (sequence < 0 || sequence >= entry.sequenceCount) return nullptr;
        return &entry.sequences[sequence];
    }
    return nullptr;
}

const AnimationSequence* GetAnimationSequence(int slot) {
    if (!ValidSlot(slot)) return nullptr;
    return FindAnimationSequence(AnimationSlots.slotSet[slot], AnimationSlots.slotSequence[slot]);
}

// The set and sequence are stored even when nothing is found; the frame count and frames left are
// then 0, and GetAnimationSequence's nullptr keeps StepAnimation and DrawAnimation from acting on
// the slot.
const AnimationSequence* StartAnimation(int slot, int sequence, int set) {
    if (!ValidSlot(slot)) return nullptr;
    const AnimationSequence* chosen = FindAnimationSequence(set, sequence);
    AnimationSlots.slotSet[slot] = set;
    AnimationSlots.slotSequence[slot] = sequence;
    AnimationSlots.slotFrameCount[slot] = chosen != nullptr ? chosen->frameCount : 0;
    AnimationSlots.slotFrame[slot] = 0;
    // This duration is the countdown; StepAnimation moves on only when it reaches exactly 0.
    AnimationSlots.slotFramesLeft[slot] = chosen != nullptr ? chosen->frames[0].duration : 0;
    return chosen;
}

void StepAnimation(int slot) {
    const AnimationSequence* sequence = GetAnimationSequence(slot);
    if (sequence == nullptr) return;
    AnimationSlots.slotFramesLeft[slot] -= 1;
    if (AnimationSlots.slotFramesLeft[slot] != 0) return;  // a 0-duration frame runs below 0 and holds
    int32_t frame = AnimationSlots.slotFrame[slot] + 1;
    // Both the count stored at start and the sequence's own count bound the next frame, and a
    // negative index also restarts at 0. Example with a two-frame list: from frame 1 the next
    // would be 2, equal to the count, so frame 0.
    if (frame >= AnimationSlots.slotFrameCount[slot] || frame >= sequence->frameCount || frame < 0) frame = 0;
    AnimationSlots.slotFrame[slot] = frame;
    AnimationSlots.slotFramesLeft[slot] = sequence->frames[frame].duration;
}

void DrawAnimation(int slot, const int* pictures, int pictureCount, int x, int y) {
    if (!ValidSlot(slot) || pictures == nullptr) return;
    const AnimationSequence* sequence = GetAnimationSequence(slot);
    const AnimationFrame* current = FrameAt(sequence, AnimationSlots.slotFrame[slot]);
    if (current == nullptr) return;
    // The picture index is bounded by pictureCount, which the template overload in the header
    // takes from the array length.
    if (current->picture < 0 || current->picture >= pictureCount) return;
    // Every frame is placed by the first frame's offset.
    const AnimationFrame& first = sequence->frames[0];
    // The frame's picture number only indexes the owner's array; the value found there is what
    // DrawImageAtPoint receives.
    DrawImageAtPoint(x + first.dx, y + first.dy, pictures[current->picture], 1);
}

// Ranges of 92, 52 and 12 slots; no two overlap, and all lie below AnimationSlotCount.
int TakeShellSlot() { return TakeSlot(ShellSlotCounter, 200, 291); }
int TakeEnemySlot() { return TakeSlot(EnemySlotCounter, 350, 401); }
int TakeBeamSlot() { return TakeSlot(BeamSlotCounter, 70, 81); }

void ResetAnimationToStart() {
    // Zeroing leaves every slot on set 0, sequence 0 with frame count and frames left 0.
    // GetAnimationSequence then finds set 0's first sequence, and each StepAnimation only drives
    // frames left further below 0, so frame 0 holds.
    AnimationSlots = {};
    // Back to the values the globals start with, so the next Take calls return 201, 351 and 71
    // again.
    ShellSlotCounter = 200;
    EnemySlotCounter = 350;
    BeamSlotCounter = 70;
}
