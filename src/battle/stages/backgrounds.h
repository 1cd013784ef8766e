// The stages' backgrounds and foregrounds, drawn once per battle frame.
#pragma once

#include "battle/stages/stage_loaders.h"

void DrawStage1Background();
void DrawStage2Background();
void DrawStage3Background();
void DrawStage4Background();
void DrawStage5Background();
void DrawStage2Foreground();
void DrawStage3Foreground();

using BackgroundDraw = void (*)();
extern const BackgroundDraw StageBackgroundTable[StageCount];   // by StageSetIndex
