// The end of a story run after its fifth clear: the heroine with her fairy,
// what the win opened, a closing line and the run's score, then the title.
#pragma once

#include <string>
#include <vector>

constexpr int EndingPictureCount = 9;   // pieces 0-3 the heroines, 4-8 the fairies
constexpr int EndingFadeStep = 8;       // tint per pass: 32 passes each way
constexpr int EndingHoldPasses = 360;   // about six seconds before it leaves by itself

extern int EndingPass;                  // passes shown; 0: not started
extern int EndingLeavingPass;           // pass the fade-out started on; 0: not leaving
extern int EndingPictures[EndingPictureCount];
extern std::vector<std::string> EndingOpenedLines;   // what the win opened, a line each

// One pass of the ending. The first enters the run's score and what the win
// opened, and saves them; a decide press once it is in, or the end of its
// time, fades to the title.
void RunEnding();
// Ready for the next run's ending; the ending calls it as it leaves.
void ResetEnding();
