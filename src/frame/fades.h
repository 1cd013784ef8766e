// Screen and picture fades, and the seven-digit number drawer. Each fade kind
// keeps one shared level: call it every frame until it returns true.
#pragma once

#include <cstdint>

extern int ScreenFadeInLevel;     // starts 0
extern int ScreenFadeOutLevel;    // starts 255
extern int PictureFadeInAlpha;    // starts 0
extern int PictureFadeOutAlpha;   // starts 255

// Back to the start values, for a fade that must not begin where an abandoned
// one stopped.
void RestartPictureFadeIn();
void RestartPictureFadeOut();

bool FadeInScreen(int step);
bool FadeOutScreen(int step);
bool FadeInPicture(int picture, int16_t x, int16_t y, int step);
bool FadeOutPicture(int picture, int16_t x, int16_t y, int step);

// Seven digits with leading zeros; values are shown clamped to 0..9999999.
void DrawSevenDigitNumber(int x, int y, const int* digitPictures, int value, int spacing);
