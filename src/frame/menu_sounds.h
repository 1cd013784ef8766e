// The menu sounds: one set of handles, loaded by whichever scene is current
// (title, select screen, free mode, battle set-up) and played by the menus of
// that scene and the ones it leads to.
#pragma once

extern int CursorSound;
extern int DecideSound;
extern int CancelSound;
extern int ItemDecideSound;
