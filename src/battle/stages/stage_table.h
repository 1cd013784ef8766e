// One row per stage: everything the battle reads to run a stage, each part
// kept with its kind (loaders, backgrounds, timelines, bosses).
#pragma once

#include "battle/stages/stage_loaders.h"

struct Enemy;

struct StageRow {
    void (*loader)();               // layers, enemy sheets, boss, bullets and music
    void (*background)();           // drawn first in every battle frame
    void (*foreground)();           // drawn over the battle; null for none
    const char* foregroundName;     // the foreground's name in a frame trace
    void (*timeline)();             // the stage's script, once per enemy phase
    void (*bossStep)(Enemy&);       // the per-frame step of the stage's boss
};

// By StageSetIndex for the loader, background and foreground, by StageIndex
// for the timeline, and by boss type - 10 for the boss step.
extern const StageRow StageTable[StageCount];
