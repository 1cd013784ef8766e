// Free mode: one unlocked stage (or the tutorial) played on its own, with a
// top-five table per stage.
#pragma once

#include <cstdint>

extern int FreeModeLoaded;   // 0: the screen loads its pictures on its next frame
extern int FreeRow;          // cursor row 0..2
extern int FreeColumn;       // cursor column 0..1

extern const int32_t StageGrid[3][2];               // 0 the tutorial, 1-5 the stages
extern const int32_t GridFramePositions[3][2][2];   // top-left of the cursor frame per cell

extern int FreeHeroineIcons[4];
extern int FreeFairyIcons[5];
extern int StageNames[6];
extern int FreeDigits[11];
extern int FreeRankLabels[5];
extern int FreeBack;
extern int FreeCursorFrame;
extern int StageThumbnails[6];
extern int LockedThumbnail;
extern int FreeTitle;
extern int FreeRankingTitle;

void RunFreeMode();
void LoadFreeMode();
void UpdateFreeMode();
void DrawFreeMode();
