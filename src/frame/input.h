// The player's input: pad state, press edges, auto-repeat and raw key presses.
// During demo playback the pad readers take the recorded byte of the pass.
#pragma once

#include <cstdint>

// PadStateBits
constexpr int PadDown = 0x1;
constexpr int PadLeft = 0x2;
constexpr int PadRight = 0x4;
constexpr int PadUp = 0x8;
constexpr int PadPause = 0x1000;
constexpr int PadSpace = 0x2000;
constexpr int PadKeyboardAndFirst = 0x1001;   // the pad kind every reader is asked with

constexpr int ButtonSlots = 8;

extern int InputState[2];                 // last state read: [0] keyboard + first pad, [1] second pad
extern int ButtonLast[2][ButtonSlots];    // mask last seen pressed, per pad and slot
extern int ButtonArmed[2][ButtonSlots];   // 1: the slot may report the next press
extern int RepeatTimer[2];                // one auto-repeat countdown per pad
extern int16_t KeyPressArmed;

int16_t PollButtonPress(int padKind, int mask);
int16_t PollButtonRepeat(int padKind, int mask, int interval);
int16_t PollKeyPress(int16_t keyCode);
// Reads the pad into InputState by the readers' rule (in playback: the
// recorded byte of the pass), for code that looks at the held bits itself.
void ReadInputState(int padKind);

// The InputState entry a pad kind reads into: only the second joypad has an
// entry of its own; every other kind reads through entry 0, so no kind can
// index past the tables.
int PadIndexOfKind(int padKind);
// A demo is being played back: the readers take the log's bytes.
bool DemoPlayingBack();
// The log's byte for this pass; nothing is held outside the loaded log.
int RecordedInputByte();

// The slot a mask's edges and repeat are kept in: 1-6 for 0x10..0x200, 7 for
// the pause button, 0 (shared) for everything else.
int ButtonSlotOfMask(int mask);

// Press edges, auto-repeat and the last states read, as at program start.
void ResetInputToStart();
