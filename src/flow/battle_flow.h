// The battle scene: select, stage load, play, clear, continue, run end.
#pragma once

extern int StageClearCountdown;   // the clear banner's countdown, 180 when it goes up
extern int ContinueCursor;        // 0 continue, 1 give up

void UpdateBattleScene();
void ShowLoadingScreen();
void UpdateContinueScreen();
void EndRun();
