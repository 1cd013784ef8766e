// What winning a story run opens for the runs after it: a win counted for her
// heroine, her fairy's fifth skill, hikari and peridot on the first win,
// larimae on a win with peridot. Items follow from these at the next run's
// start, by their own rules.
#pragma once

#include <string>
#include <vector>

// The run in the battle scene has cleared its fifth stage and reached its
// end as a story run: not free mode, the tutorial, a demo or a recording.
bool StoryRunWon();

constexpr int StoryWinLinesMax = 4;

// Raises what a won run brings, never lowering anything, and returns what the
// win opened in at most StoryWinLinesMax lines: a fifth skill, heroines,
// fairies, items (none when it opened nothing). Saving is the caller's.
std::vector<std::string> ApplyStoryWin();
