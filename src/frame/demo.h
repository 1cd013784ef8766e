// Recorded plays: the attract demo's state and input log, and loading a record into it.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int DemoLogCapacity = 4800;   // bytes of input, one per main-loop pass
constexpr int DemoRecordCount = 8;
constexpr int DemoHeadBytes = 12;       // seed, first skill slot, n
constexpr int DemoStartFrame = 300;     // StageFrame a demo's battle starts at, unless its record says other

// One attract record: the loadout it was made with and where its battle starts.
struct DemoRecordRow {
    int heroine;
    int fairy;
    int skillSlots[3];
    int item;
    int stage;        // StageIndex and StageSetIndex
    int startFrame;   // StageFrame
    int shotPower;    // 0: the power the battle set-up leaves
};
extern const DemoRecordRow DemoRecordTable[DemoRecordCount];   // by DemoId - 1

// DemoState
extern uint8_t DemoActive;              // a demo is played back or recorded
extern int DemoMode;                    // 0 record, 1 playback
extern uint8_t DemoBuffer[DemoLogCapacity];
extern int DemoLength;                  // bytes in the log
extern int DemoPosition;                // the byte the current pass reads
extern int32_t RandomSeed;              // the record's seed
extern int DemoId;                      // 1-8, the record being played

// The mode WinMain starts in: 1 plays the attract demos back; tools set 0 to
// record one (the game itself has no way to ask for it).
extern int DemoModeAtStart;
// Tools and tests only: 1-8 plays that record whatever the draw picked; 0 the draw's.
extern int DemoPickOverride;

void PrepareDemo();
// A record's bytes (seed, first skill slot, n, n input bytes) into the log, as
// PrepareDemo reads a record file; a short or inconsistent record loads nothing.
void DecodeDemoRecord(const uint8_t* bytes, size_t size);
// The heroine, fairy, skill slots, item and DemoId of record 1-8; nothing for another number.
void SetDemoLoadout(int demoId);
// The title's countdown ran out: a demo runs, with the settings every record
// is made with, and the flow resets play to a known start before anything
// reads it (DemoPlayResetPending).
void BeginDemo();
extern uint8_t DemoPlayResetPending;

// The settings every record is made with, the player's own held until
// RestorePlayerSettings.
void UseDemoSettings();
// The player's own difficulty, key masks and voice setting again; harmless
// when no demo changed them.
void RestorePlayerSettings();
// No demo running, prepared or recorded, no player's settings held, and the
// start-up mode and pick back to their defaults: as the program starts.
void ResetDemoToProgramStart();
