// The pause menu over a battle in play: resume, back to the title, quit.
#pragma once

extern int PauseCursor;   // 0 resume, 1 back to the title, 2 quit; 0 after every close

// Runs after every scene step but the quit step; opens only in play, never in a demo.
void UpdatePauseMenu();
