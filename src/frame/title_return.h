// Back to the title from anywhere in play: what a death, the pause menu, the
// end of a demo or of a run leads to.
#pragma once

// Releases every picture and sound, saves the player's own settings and sets
// up a new run; after a demo, the next record is prepared.
void ReturnToTitle();
