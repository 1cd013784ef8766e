// The tutorial stage that teaches the controls on the first start: twelve
// instruction panels over the night sky, with pick-ups to try at set frames.
#pragma once

constexpr int TutorialPanelCount = 12;

// TutorialState values
constexpr int TutorialStart = 0;
constexpr int TutorialFadeIn = 1;
constexpr int TutorialPanels = 2;
constexpr int TutorialFrameFadeOut = 3;
constexpr int TutorialWait = 4;
constexpr int TutorialEndBanner = 5;
constexpr int TutorialSkip = 6;

extern int TutorialState;       // 0-6, 0 at program start and after each end
extern int TutorialTimer;       // frames left of the panel, wait or banner; acts when the old value is below 0
extern int TutorialPanel;       // the panel shown, 12 once all have been shown
extern int TutorialFramePicture;
extern int TutorialPanelPictures[TutorialPanelCount];
extern int TutorialCloudWait;   // kept from one tutorial to the next
extern int TutorialCloudPicture;

// The tutorial is what the battle plays: pending, and no attract demo runs.
bool TutorialRuns();

// The stage load's loader for the tutorial: night sky, panels, music.
void LoadTutorialResources();
// The background step of a tutorial frame, paused or not: the sky, then the
// panels, the pick-ups and the end.
void DrawTutorialBackground();
void RunTutorialScript();
