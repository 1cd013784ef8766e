// The battle scene: select, stage load, play, clear, continue, run end.
#pragma once

constexpr int StageClearBannerFrames = 180;   // the countdown's start: the banner stands 181 passes
constexpr int TutorialFadeStep = 12;
constexpr int ClearFadeStep = 8;
constexpr int FairyLevelMax = 3;
constexpr int LastStageSet = 5;               // StageSetIndex after the fifth stage's clear

extern int StageClearCountdown;
extern int ContinueCursor;                    // 0 continue, 1 give up

void UpdateBattleScene();
void ShowLoadingScreen();
void UpdateContinueScreen();
void EndRun();
