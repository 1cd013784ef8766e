// The options scene: settings, score tables and credits.
#pragma once

extern int OptionsLoaded;    // 0: the scene loads its pictures on its next frame

void RunOptions();
