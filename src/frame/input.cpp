/*
 * Reads the player's input, with every poll rereading the pad into InputState first. During
 * playback the recorded byte of the pass is used, except for the pause button, which is read live.
 * Press edges are kept per pad and slot through ButtonArmed and ButtonLast. Auto-repeat uses one
 * countdown per pad, and raw key presses share one arm flag.
 */
#include "frame/input.h"

#include "frame/demo.h"
#include "platform/kit.h"

int InputState[2];
int ButtonLast[2][ButtonSlots];
int ButtonArmed[2][ButtonSlots];
int RepeatTimer[2];
int16_t KeyPressArmed;

namespace {

void ReadPad(int padKind, int pad, bool live) {
    InputState[pad] = (DemoPlayingBack() && !live) ? RecordedInputByte() : ReadPadState(padKind);
}

}  // namespace

// Only kind 2 reads entry 1.
int PadIndexOfKind(int padKind) { return padKind == 2 ? 1 : 0; }

bool DemoPlayingBack() { return DemoActive != 0 && DemoMode == 1; }

int RecordedInputByte() {
    // A position outside the log reads as no buttons held.
    if (DemoPosition < 0 || DemoPosition >= DemoLength || DemoPosition >= DemoLogCapacity) return 0;
    return DemoBuffer[DemoPosition];
}

int ButtonSlotOfMask(int mask) {
    switch (mask) {
        case 0x10: return 1;
        case 0x20: return 2;
        case 0x40: return 3;
        case 0x80: return 4;
        case 0x100: return 5;
        case 0x200: return 6;
        case PadPause: return 7;
        default: return 0;
    }
}

void ReadInputState(int padKind) { ReadPad(padKind, PadIndexOfKind(padKind), false); }

int16_t PollButtonPress(int padKind, int mask) {
    const int pad = PadIndexOfKind(padKind);
    const int slot = ButtonSlotOfMask(mask);
    // The pause button is always read live, so a player can end a demo.
    ReadPad(padKind, pad, slot == 7);
    if ((InputState[pad] & mask) != 0) {
        // A press is reported once: the slot stays disarmed until the bits last seen in it are all
        // released.
        if (ButtonArmed[pad][slot] != 0) {
            ButtonArmed[pad][slot] = 0;
            ButtonLast[pad][slot] = mask;
            return 1;
        }
        return 0;
    }
    // Slot 0 is shared, so while Up is held, Down, also in slot 0, can report no press until Up is
    // let go.
    if ((InputState[pad] & ButtonLast[pad][slot]) == 0) ButtonArmed[pad][slot] = 1;
    return 0;
}

int16_t PollButtonRepeat(int padKind, int mask, int interval) {
    const int pad = PadIndexOfKind(padKind);
    const int slot = ButtonSlotOfMask(mask);
    ReadPad(padKind, pad, false);
    if ((InputState[pad] & mask) != 0) {
        ButtonLast[pad][slot] = mask;
        const int old = RepeatTimer[pad];
        RepeatTimer[pad] = old - 1;
        // Fires when the old value is 0 or less and reloads `interval`: with interval 5 it fires,
        // stays silent for 5 passes, and fires on the 7th. The countdown is shared by every mask
        // of the pad.
        if (old <= 0) {
            RepeatTimer[pad] = interval;
            return 1;
        }
        return 0;
    }
    // Releasing zeroes the countdown, so the next press fires at once.
    if ((InputState[pad] & ButtonLast[pad][slot]) == 0) RepeatTimer[pad] = 0;
    return 0;
}

int16_t PollKeyPress(int16_t keyCode) {
    char keys[256];
    ReadAllKeys(keys);
    int16_t result = 0;
    if (keyCode >= 0 && keyCode < 256 && keys[keyCode] != 0 && KeyPressArmed != 0) {
        KeyPressArmed = 0;
        result = 1;
    }
    // The arm returns only on a pass where FindFirstPressedKey returns 0.
    if (FindFirstPressedKey() == 0) KeyPressArmed = 1;
    return result;
}

void ResetInputToStart() {
    for (int pad = 0; pad < 2; ++pad) {
        InputState[pad] = 0;
        RepeatTimer[pad] = 0;
        for (int slot = 0; slot < ButtonSlots; ++slot) {
            ButtonLast[pad][slot] = 0;
            ButtonArmed[pad][slot] = 0;
        }
    }
    // After a reset no key press is reported until a pass where FindFirstPressedKey has returned
    // 0.
    KeyPressArmed = 0;
}
