// The stages' backgrounds and foregrounds, drawn once per battle frame. Their
// state outlives a stage: what the loaders do not set carries over from the
// last visit of the stage.
#pragma once

#include <cstdint>

#include "battle/stages/stage_loaders.h"

// One drifting cloud layer. While the cloud is gone (x at or below the
// layer's limit) `wait` counts; once it runs out the layer re-enters at x 650.
struct CloudLayer {
    int x, y;          // top-left
    int wait;          // counted only while the cloud is gone
    int step;          // pace of the drift, for layers that skip frames
    int picture;       // the cloud now drifting; 0 until the layer first chooses
};

extern CloudLayer Stage1Cloud;
extern CloudLayer Stage2FrontCloud;
extern CloudLayer Stage3PassingCloud;
extern CloudLayer Stage3FrontCloudA;
extern CloudLayer Stage3FrontCloudB;
extern CloudLayer Stage4LayerA, Stage4LayerB, Stage4LayerC;
extern CloudLayer Stage5LayerA, Stage5LayerB, Stage5LayerC;

struct RainDrop {
    uint8_t active;
    int x, y;
    int stepX, stepY;   // pixels per frame, always equal: down and to the left
};

constexpr int BackRainDrops = 35;
constexpr int FrontRainDrops = 15;
extern RainDrop BackRain[BackRainDrops];     // behind everything, stage 3's background
extern RainDrop FrontRain[FrontRainDrops];   // in front of the heroine, stage 3's foreground

extern int starScroll;                       // stages 1 and 4
extern int moonX, moonTimer;                 // stage 2
extern int bandX, bandTimer;                 // stages 2 and 3
extern uint8_t flashOn;                      // stage 3's lightning
extern int lightningTimer, blinkTimer, flashX, flashY;

// The chatter call that closes each background draw; UpdateChatter unless a
// test listens in.
extern void (*StageChatter)();

void DrawStage1Background();
void DrawStage2Background();
void DrawStage3Background();
void DrawStage4Background();
void DrawStage5Background();
void DrawStage2Foreground();
void DrawStage3Foreground();

// Every background's clouds, rain, scrolls, timers and lightning as at program start.
void ResetBackgroundsToStart();
