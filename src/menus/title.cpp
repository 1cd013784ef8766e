#include "menus/title.h"

// Stand-in: the title idles and starts nothing until the title is built.
void RunTitleScene() {}
