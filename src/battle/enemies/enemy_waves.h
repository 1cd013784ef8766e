// Waves of enemies: the stage timelines send them, SpawnWave sets each member
// up in the first free records of EnemyPool.
#pragma once

#include <cstdint>

// Index within the wave of the next member to set up; 0 between waves.
extern int32_t WaveIndex;

// Wave types.
namespace WaveType {
inline constexpr int row = 0;
inline constexpr int column = 1;
inline constexpr int scattered = 2;
inline constexpr int boss1 = 10;   // 10-14: the bosses of stages 1-5
inline constexpr int boss5 = 14;
}  // namespace WaveType

// One wave of `count` enemies of `kind` (360-385); c and d go to the family's
// set-up (d is the movement pattern). Types 10-14 set up one boss and ignore
// kind, c and d. Members that find no free record are dropped.
void SpawnWave(int type, int count, int kind, int c, int d);

// The wave counter as at program start.
void ResetWavesToStart();
