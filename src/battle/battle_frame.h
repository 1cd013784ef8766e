// One frame of play: the battle's parts in their fixed order, which is also
// the order of the frame's random draws.
#pragma once

// Returns 0; nothing reads it.
int RunBattleFrame();

// When set, told the name of each part just before the frame runs it (tests).
extern void (*BattleFrameTrace)(const char* part);
