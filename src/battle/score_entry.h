// The heroine's score into the score tables the settings file keeps.
#pragma once

// Enters the heroine's score into the story table (0) or the free-mode table (1).
void EnterScore(int table);
