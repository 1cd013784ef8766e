#include "frame/input.h"

#include "battle/heroine/heroine.h"
#include "frame/demo.h"
#include "frame/main_loop.h"
#include "platform/kit.h"

int InputState[2];
int ButtonLast[2][ButtonSlots];
int ButtonArmed[2][ButtonSlots];
int RepeatTimer[2];
int16_t KeyPressArmed;

namespace {

constexpr int kScreenRight = 580;    // the sprite is 60 x 60 on a 640 x 480 screen
constexpr int kScreenBottom = 420;

// Only the second joypad has an entry of its own; every other kind reads
// through entry 0, so no kind can index past the tables.
int PadIndex(int padKind) { return padKind == 2 ? 1 : 0; }

bool PlayingBack() { return DemoActive != 0 && DemoMode == 1; }

// The log's byte for this pass; nothing is held outside the loaded log.
int RecordedByte() {
    if (DemoPosition < 0 || DemoPosition >= DemoLength || DemoPosition >= DemoLogCapacity) return 0;
    return DemoBuffer[DemoPosition];
}

void ReadPad(int padKind, int pad, bool live) {
    InputState[pad] = (PlayingBack() && !live) ? RecordedByte() : ReadPadState(padKind);
}

}  // namespace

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

void MoveHeroine(int padKind, int16_t) {
    // Decided once: a demo ended here still moves her by this pass's byte,
    // taken before the end prepares the next record's log.
    const bool playback = PlayingBack();
    const int recorded = playback ? RecordedByte() : 0;
    if (playback) {
        if (PollButtonPress(PadKeyboardAndFirst, PadPause) == 1 || IsKeyDown(KIT_KEY_SPACE) != 0) {
            ReturnToTitle();
        }
    }
    const int pad = PadIndex(padKind);
    InputState[pad] = playback ? recorded : ReadPadState(padKind);

    const int held = InputState[pad];
    const int speed = Heroine.stats.speed;
    if (held & PadLeft) {
        Heroine.x -= speed;
        if (Heroine.x < 0) Heroine.x = 0;
    }
    if (held & PadRight) {
        Heroine.x += speed;
        if (Heroine.x > kScreenRight) Heroine.x = kScreenRight;
    }
    if (held & PadDown) {
        Heroine.y += speed;
        if (Heroine.y > kScreenBottom) Heroine.y = kScreenBottom;
    }
    if (held & PadUp) {
        Heroine.y -= speed;
        if (Heroine.y < 0) Heroine.y = 0;
    }
    Heroine.hitX = Heroine.x + Heroine.hitOffsetX;
    Heroine.hitY = Heroine.y + Heroine.hitOffsetY;
}

void ReadInputState(int padKind) { ReadPad(padKind, PadIndex(padKind), false); }

int16_t PollButtonPress(int padKind, int mask) {
    const int pad = PadIndex(padKind);
    const int slot = ButtonSlotOfMask(mask);
    // The pause button is always read live, so a player can end a demo.
    ReadPad(padKind, pad, slot == 7);
    if ((InputState[pad] & mask) != 0) {
        if (ButtonArmed[pad][slot] != 0) {
            ButtonArmed[pad][slot] = 0;
            ButtonLast[pad][slot] = mask;
            return 1;
        }
        return 0;
    }
    if ((InputState[pad] & ButtonLast[pad][slot]) == 0) ButtonArmed[pad][slot] = 1;
    return 0;
}

int16_t PollButtonRepeat(int padKind, int mask, int interval) {
    const int pad = PadIndex(padKind);
    const int slot = ButtonSlotOfMask(mask);
    ReadPad(padKind, pad, false);
    if ((InputState[pad] & mask) != 0) {
        ButtonLast[pad][slot] = mask;
        const int old = RepeatTimer[pad];
        RepeatTimer[pad] = old - 1;
        if (old <= 0) {
            RepeatTimer[pad] = interval;
            return 1;
        }
        return 0;
    }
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
    KeyPressArmed = 0;
}
