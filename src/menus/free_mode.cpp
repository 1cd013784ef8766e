#include "menus/free_mode.h"

#include "frame/scene.h"

int FreeModeLoaded;

// Stand-in until free mode is built: leaves the way its cancel does, back to
// the title's load step and menu.
void RunFreeMode() { TitleState = TitleStateLoad; }
