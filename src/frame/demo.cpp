/*
 * Holds the demo state and prepares a demo before it runs. For recording, PrepareDemo seeds the
 * generator from the clock and starts an empty log. For playback, it draws a record from 1 to 8,
 * sets that record's loadout, and loads its file through DecodeDemoRecord, which reseeds from the
 * record's seed. BeginDemo swaps in the fixed demo settings and keeps the player's own until
 * RestorePlayerSettings puts them back.
 */
#include "frame/demo.h"

#include <cstdio>

#include "frame/random.h"
#include "frame/regular_file.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "platform/kit.h"

uint8_t DemoActive;
int DemoMode;
uint8_t DemoBuffer[DemoLogCapacity];
int DemoLength;
int DemoPosition;
int32_t RandomSeed;
int DemoId;
uint8_t DemoPlayResetPending;
// Playback of the attract demos unless a tool sets recording.
int DemoModeAtStart = 1;
int DemoPickOverride;

const DemoRecordRow DemoRecordTable[DemoRecordCount] = {
    {HeroineTukino, 4, {0, 1, 2}, 7, 0, DemoStartFrame, 0},
    {HeroineTukino, 5, {0, 2, 3}, 7, 0, DemoStartFrame, 0},
    {HeroineMikoto, 4, {1, 3, 4}, 7, 0, DemoStartFrame, 0},
    {HeroineSayo, 6, {0, 0, 1}, 7, 0, 1000, 0},
    {HeroineMikoto, 6, {2, 3, 4}, 7, 1, DemoStartFrame, 0},
    {HeroineSayo, 5, {2, 3, 4}, 5, 1, DemoStartFrame, 0},
    {HeroineTukino, 7, {0, 1, 2}, 6, 2, DemoStartFrame, 2},
    {HeroineHikari, 8, {0, 2, 3}, 7, 0, DemoStartFrame, 0},
};

namespace {

// The settings every record is made with, and the player's own while a demo runs.
constexpr int32_t kDemoDifficulty = 1;
constexpr uint8_t kDemoVoiceOn = 1;
constexpr int kDefaultKeyMasks[4] = {0x10, 0x20, 0x40, 0x80};

// A copy of the player's settings: held stays true from the first UseDemoSettings until the
// restore, so a second call cannot overwrite the copy with demo values.
struct PlayerSettings {
    bool held = false;
    int32_t difficulty = 0;
    uint8_t voiceOn = 0;
    int keyMasks[4] = {};
};
PlayerSettings playerSettings;

// Little-endian: the bytes 0x10, 0, 0, 0 read as 16.
int32_t Int32At(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                uint32_t(p[3]) << 24);
}

// The C library knows no '\': the record's name as the game writes it would
// be one odd file name here.
void RecordFileName(int demoId, char (&name)[32]) {
    std::snprintf(name, sizeof name, "demo/data%02d.dat", demoId);
}

// Reads record `demoId` into the log. A missing, short or inconsistent file
// loads nothing: an empty log that the main loop ends after the first pass.
void LoadRecord(int demoId) {
    DemoLength = 0;
    DemoPosition = 0;
    char name[32];
    RecordFileName(demoId, name);
    // Static, so the buffer of more than 4812 bytes is kept out of the stack frame.
    static uint8_t bytes[DemoHeadBytes + DemoLogCapacity + 1];
    // A count of zero or less leaves the log emptied above.
    const long got = ReadRegularFile(name, bytes, sizeof bytes);
    if (got > 0) DecodeDemoRecord(bytes, static_cast<size_t>(got));
}

}  // namespace

void UseDemoSettings() {
    if (!playerSettings.held) {
        playerSettings.held = true;
        playerSettings.difficulty = Difficulty;
        playerSettings.voiceOn = VoiceOn;
        for (int i = 0; i < 4; ++i) playerSettings.keyMasks[i] = KeyMasks[i];
    }
    Difficulty = kDemoDifficulty;
    VoiceOn = kDemoVoiceOn;
    for (int i = 0; i < 4; ++i) KeyMasks[i] = kDefaultKeyMasks[i];
}

void DecodeDemoRecord(const uint8_t* bytes, size_t size) {
    DemoLength = 0;
    DemoPosition = 0;
    if (size < static_cast<size_t>(DemoHeadBytes)) return;
    const int32_t length = Int32At(bytes + 8);
    // The declared length must fit the capacity and the bytes after the head: a 112-byte file
    // allows at most 100. A rejected record leaves the seed and the first slot as they were.
    if (length < 0 || length > DemoLogCapacity || static_cast<size_t>(length) > size - DemoHeadBytes) return;
    RandomSeed = Int32At(bytes);
    const int32_t firstSlot = Int32At(bytes + 4);
    // Only 0..4 is taken; any other value keeps the slot already set.
    if (firstSlot >= 0 && firstSlot <= 4) SkillSlots[0] = firstSlot;
    for (int i = 0; i < length; ++i) DemoBuffer[i] = bytes[DemoHeadBytes + i];
    DemoLength = length;
    // The seed goes in last, so the replay's draws start from the record's seed.
    SeedRandomNumbers(static_cast<uint32_t>(RandomSeed));
}

void SetDemoLoadout(int demoId) {
    if (demoId < 1 || demoId > DemoRecordCount) return;
    const DemoRecordRow& l = DemoRecordTable[demoId - 1];
    HeroineId = l.heroine;
    FairyId = l.fairy;
    for (int i = 0; i < 3; ++i) SkillSlots[i] = l.skillSlots[i];
    EquippedItem = l.item;
    DemoId = demoId;
}

void PrepareDemo() {
    if (DemoMode == 0) {
        DemoLength = 0;
        DemoPosition = 0;
        // The clock's value is kept in RandomSeed so the new record can carry it.
        RandomSeed = GetCurrentTimeMs(0);
        SeedRandomNumbers(static_cast<uint32_t>(RandomSeed));
        return;
    }
    // Any mode but 0 or 1 prepares nothing.
    if (DemoMode != 1) return;
    // PickRandomNumber(7) gives 0..7, so this is 1..8; the draw is made even when the override
    // wins, which keeps the generator's sequence the same.
    int demoId = PickRandomNumber(7) + 1;
    if (DemoPickOverride >= 1 && DemoPickOverride <= DemoRecordCount) demoId = DemoPickOverride;
    SetDemoLoadout(demoId);
    LoadRecord(demoId);
}

void BeginDemo() {
    DemoActive = 1;
    UseDemoSettings();
    // Tells the flow to run ResetPlayToStart before play reads anything.
    DemoPlayResetPending = 1;
}

void RestorePlayerSettings() {
    // With nothing held, repeated calls change nothing.
    if (!playerSettings.held) return;
    playerSettings.held = false;
    Difficulty = playerSettings.difficulty;
    VoiceOn = playerSettings.voiceOn;
    for (int i = 0; i < 4; ++i) KeyMasks[i] = playerSettings.keyMasks[i];
}

void ResetDemoToProgramStart() {
    DemoActive = 0;
    DemoMode = 0;
    for (uint8_t& b : DemoBuffer) b = 0;
    DemoLength = 0;
    DemoPosition = 0;
    RandomSeed = 0;
    DemoId = 0;
    DemoModeAtStart = 1;
    DemoPickOverride = 0;
    DemoPlayResetPending = 0;
    // Drops any held copy without restoring it.
    playerSettings = PlayerSettings{};
}
