// Free mode: one unlocked stage played on its own.
#pragma once

extern int FreeModeLoaded;   // 0: the screen loads its pictures on its next frame

void RunFreeMode();
