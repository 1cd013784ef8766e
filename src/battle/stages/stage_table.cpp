/*
 * Fills the per-stage table the battle reads, one row per stage in order. Each row pairs the
 * stage's loader, background, optional foreground with its trace name, timeline and boss step.
 * Stages 1, 4 and 5 have no foreground, so both foreground fields are null there.
 */
#include "battle/stages/stage_table.h"

#include "battle/enemies/bosses.h"
#include "battle/stages/backgrounds.h"
#include "battle/stages/stage_timelines.h"

const StageRow StageTable[StageCount] = {
    {LoadStage1Resources, DrawStage1Background, nullptr, nullptr, RunStage1Timeline, UpdateBoss1},
    {LoadStage2Resources, DrawStage2Background, DrawStage2Foreground, "DrawStage2Foreground", RunStage2Timeline,
     UpdateBoss2},
    {LoadStage3Resources, DrawStage3Background, DrawStage3Foreground, "DrawStage3Foreground", RunStage3Timeline,
     UpdateBoss3},
    {LoadStage4Resources, DrawStage4Background, nullptr, nullptr, RunStage4Timeline, UpdateBoss4},
    {LoadStage5Resources, DrawStage5Background, nullptr, nullptr, RunStage5Timeline, UpdateBoss5},
};
