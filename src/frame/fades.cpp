/*
 * Four fades, each stepping its own shared level by `step` per call and drawing through the tint
 * or the blend alpha. When a fade reaches its end it resets its level for the next use and returns
 * true. The number drawer clamps a value and draws seven digit pictures.
 */
#include "frame/fades.h"

#include "platform/kit.h"

int ScreenFadeInLevel = 0;
int ScreenFadeOutLevel = 255;
int PictureFadeInAlpha = 0;
int PictureFadeOutAlpha = 255;

void RestartPictureFadeIn() { PictureFadeInAlpha = 0; }
void RestartPictureFadeOut() { PictureFadeOutAlpha = 255; }

// With step 12 the level runs 12, 24, ..., 252, then 264 on the 22nd call, which resets it to 0,
// leaves full tint and returns true.
bool FadeInScreen(int step) {
    if (ScreenFadeInLevel > 255) return false;
    ScreenFadeInLevel += step;
    SetDrawTint(ScreenFadeInLevel, ScreenFadeInLevel, ScreenFadeInLevel);
    if (ScreenFadeInLevel >= 255) {
        ScreenFadeInLevel = 0;
        SetDrawTint(255, 255, 255);
        return true;
    }
    return false;
}

// With step 8 from 255 the level reaches -1 on the 32nd call, which resets it to 255, leaves black
// tint and returns true.
bool FadeOutScreen(int step) {
    if (ScreenFadeOutLevel < 1) return false;
    ScreenFadeOutLevel -= step;
    SetDrawTint(ScreenFadeOutLevel, ScreenFadeOutLevel, ScreenFadeOutLevel);
    if (ScreenFadeOutLevel <= 0) {
        ScreenFadeOutLevel = 255;
        SetDrawTint(0, 0, 0);
        return true;
    }
    return false;
}

// Each call draws the picture once at the current alpha and then turns blending off; the finishing
// call leaves blend mode 1 at 255.
bool FadeInPicture(int picture, int16_t x, int16_t y, int step) {
    if (PictureFadeInAlpha > 255) return false;
    PictureFadeInAlpha += step;
    SetBlendMode(1, PictureFadeInAlpha);
    DrawImageAtPoint(x, y, picture, 1);
    SetBlendMode(0, 255);
    if (PictureFadeInAlpha >= 255) {
        SetBlendMode(1, 255);
        PictureFadeInAlpha = 0;
        return true;
    }
    return false;
}

bool FadeOutPicture(int picture, int16_t x, int16_t y, int step) {
    if (PictureFadeOutAlpha < 1) return false;
    PictureFadeOutAlpha -= step;
    SetBlendMode(1, PictureFadeOutAlpha);
    DrawImageAtPoint(x, y, picture, 1);
    SetBlendMode(0, 255);
    if (PictureFadeOutAlpha <= 0) {
        SetBlendMode(1, 255);
        PictureFadeOutAlpha = 255;
        return true;
    }
    return false;
}

// digitPictures needs ten entries. Example: 4205 is drawn as 0, 0, 0, 4, 2, 0, 5, with the divisor
// falling from 1000000 to 1.
void DrawSevenDigitNumber(int x, int y, const int* digitPictures, int value, int spacing) {
    if (value < 0) value = 0;
    if (value > 9999999) value = 9999999;
    int divisor = 1000000;
    for (int i = 0; i < 7; ++i) {
        const int digit = (value / divisor) % 10;
        DrawImageAtPoint(x + spacing * i, y, digitPictures[digit], 1);
        divisor /= 10;
    }
}
