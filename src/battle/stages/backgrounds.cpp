#include "battle/stages/backgrounds.h"

// Stand-ins: the backgrounds draw nothing until they are built.
void DrawStage1Background() {}
void DrawStage2Background() {}
void DrawStage3Background() {}
void DrawStage4Background() {}
void DrawStage5Background() {}
void DrawStage2Foreground() {}
void DrawStage3Foreground() {}

const BackgroundDraw StageBackgroundTable[StageCount] = {
    DrawStage1Background, DrawStage2Background, DrawStage3Background, DrawStage4Background, DrawStage5Background,
};
