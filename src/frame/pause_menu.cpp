#include "frame/pause_menu.h"

// Stand-in: the pause menu never opens until it is built.
void UpdatePauseMenu() {}
