// The pause menu over a battle in play: resume, back to the title, quit.
#pragma once

constexpr int PauseResume = 0;
constexpr int PauseBackToTitle = 1;
constexpr int PauseQuit = 2;

extern int PauseCursor;   // 0 after every close

// Runs after every scene step but the quit step; opens only in play, never in a demo.
void UpdatePauseMenu();
