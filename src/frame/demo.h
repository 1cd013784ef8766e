// Recorded plays: the attract demo's input log, and recording a new one.
#pragma once

#include <cstdint>

constexpr int DemoLogCapacity = 4800;   // bytes of input, one per main-loop pass

// DemoState
extern uint8_t DemoActive;              // a demo is played back or recorded
extern int DemoMode;                    // 0 record, 1 playback
extern uint8_t DemoBuffer[DemoLogCapacity];
extern int DemoLength;                  // bytes in the log
extern int DemoPosition;                // the byte the current pass reads
extern int32_t RandomSeed;              // the record's seed
extern int DemoId;                      // 1-8, the record being played

void PrepareDemo();
// Writes the recorded play to "data01.dat"; nothing when the file cannot be created.
void WriteRecordedPlay();
