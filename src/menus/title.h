// The title scene: the logo, the title menu and the attract countdown. Free
// mode and the options run inside it as title states.
#pragma once

#include <cstdint>

// TitleMenuCursor values
constexpr int TitleItemStart = 0;
constexpr int TitleItemFreeMode = 1;
constexpr int TitleItemOptions = 2;
constexpr int TitleItemQuit = 3;

extern int TitleMenuCursor;
extern uint8_t TitleMenuFading;     // a choice waits for its fade-out
extern int LogoState;               // 0 white, 1 fade-in, 2 hold, 3 fade-out, 4 dark
extern int LogoTimer;

extern int LogoPicture;
extern int TitlePicture;
extern int TitleBackdrop;           // the star picture, also drawn by free mode and the options
extern int TitleMenuWords[5];       // pieces 0, 1, 2, 4 are the items; 3 is unused

void RunTitleScene();
void RunLogo();
void RunTitleMenu();
