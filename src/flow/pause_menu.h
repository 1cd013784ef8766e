// The pause menu over a battle in play: resume, back to the title, quit.
#pragma once

extern int PauseCursor;   // 0 resume, 1 back to the title, 2 quit; 0 after every close

// Runs after every scene step but the quit step; opens only in play, never in a demo.
void UpdatePauseMenu();
// Play has left the battle (a clear, the tutorial's end, a death leading to
// the continue screen): a menu still open closes, so it cannot stand over
// the next screen.
void ClosePauseMenu();
