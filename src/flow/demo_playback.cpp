/*
 * Writes a recorded demo as three little-endian 32-bit head fields (seed, first skill slot, log
 * length) followed by the log bytes, and runs the play reset a demo start has left pending.
 */
#include "flow/demo_playback.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "flow/play_reset.h"
#include "frame/demo.h"
#include "frame/regular_file.h"
#include "frame/scene.h"

void WriteRecordedPlay() {
    int length = DemoLength;
    if (length < 0) length = 0;
    // Clamping the length to 0..capacity keeps both the copy and the written size within the
    // buffer.
    if (length > DemoLogCapacity) length = DemoLogCapacity;
    static uint8_t bytes[DemoHeadBytes + DemoLogCapacity];
    const int32_t head[3] = {RandomSeed, SkillSlots[0], length};
    for (int field = 0; field < 3; ++field) {
        const uint32_t v = static_cast<uint32_t>(head[field]);
        for (int i = 0; i < 4; ++i) bytes[4 * field + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    for (int i = 0; i < length; ++i) bytes[DemoHeadBytes + i] = DemoBuffer[i];
    // As "init.dat" is: aside, then renamed, so a link in its place is replaced, never followed.
    ReplaceRegularFile("data01.dat", bytes, static_cast<size_t>(DemoHeadBytes + length), ::fsync);
}

void TakeDemoPlayReset() {
    if (DemoPlayResetPending == 0) return;
    ResetPlayToStart();
}
