// Animation slots: one shared bank of sprite animations for the battle.
// A slot plays one sequence of one animation set; its owner keeps the position
// and the pictures and passes them at every draw.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int AnimationSlotCount = 410;

struct AnimationSlotArrays {
    int32_t slotSet[AnimationSlotCount];
    int32_t slotSequence[AnimationSlotCount];
    int32_t slotFrameCount[AnimationSlotCount];
    int32_t slotFrame[AnimationSlotCount];
    int32_t slotFramesLeft[AnimationSlotCount];
};
extern AnimationSlotArrays AnimationSlots;

struct AnimationFrame {
    int16_t duration;   // game frames shown; 0 holds the frame for good
    int16_t picture;    // index into the owner's picture array
    int16_t dx, dy;     // drawing offset (only frame 0's is ever used)
};

struct AnimationSequence {
    int16_t frameCount;
    const AnimationFrame* frames;
};

// Set numbers first..last share one list of sequences.
struct AnimationSet {
    int32_t first, last;
    int16_t sequenceCount;
    const AnimationSequence* sequences;
};

extern const AnimationSet AnimationSetTable[];
extern const int AnimationSetCount;

// The sequence of a set, or nullptr when the set or the sequence does not exist.
const AnimationSequence* FindAnimationSequence(int set, int sequence);

// The sequence the slot plays, or nullptr (unknown set or slot out of range).
const AnimationSequence* GetAnimationSequence(int slot);
const AnimationSequence* StartAnimation(int slot, int sequence, int set);
void StepAnimation(int slot);

// Draws pictures[current frame's picture] at (x, y) plus frame 0's offset.
// A picture index outside 0..pictureCount-1 draws nothing.
void DrawAnimation(int slot, const int* pictures, int pictureCount, int x, int y);
template <std::size_t N>
void DrawAnimation(int slot, const int (&pictures)[N], int x, int y) {
    DrawAnimation(slot, pictures, static_cast<int>(N), x, y);
}

// Counters that hand slots out in turn: the last slot handed out.
extern int32_t ShellSlotCounter;   // 200..291
extern int32_t EnemySlotCounter;   // 350..401
extern int32_t BeamSlotCounter;    // 70..81

int TakeShellSlot();
int TakeEnemySlot();
int TakeBeamSlot();

// Every slot idle and the slot counters at the bottom of their ranges, as at program start.
void ResetAnimationToStart();
