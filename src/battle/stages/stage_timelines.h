// The stage timelines: each stage is a fixed script of events keyed to
// StageFrame (waves, conversations, drain tier, boss, hold, clear), run once
// per battle frame at the start of the enemy phase.
#pragma once

// The current stage's script, unless the tutorial runs in its place.
void RunStageTimeline();
void RunStage1Timeline();
void RunStage2Timeline();
void RunStage3Timeline();
void RunStage4Timeline();
void RunStage5Timeline();

// Ends a boss fight that has no boss left: once no record of type 10-14 is
// active, BossHold and BossBarShown are cleared, so a boss freed while the
// game was paused (its own step never ran) cannot hold the stage for good.
// Belongs at the end of the enemy phase.
void ReleaseBossHoldWithoutBoss();
