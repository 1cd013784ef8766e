#include "battle/stages/tutorial.h"

// Stand-ins: the tutorial loads, draws and teaches nothing until it is built.
void LoadTutorialResources() {}
void DrawTutorialBackground() {}
void RunTutorialScript() {}
