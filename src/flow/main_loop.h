// Program start, the fixed-frame main loop, the top-level scene switch and
// the new run's reset.
#pragma once

#include <cstdint>

constexpr int FramePeriodMs = 17;   // the shortest main-loop pass

int WinMain(void* instance, void* previous, char* commandLine, int show);
int RunMainLoop();                  // the non-zero ProcessMessage value that ended it
int StepTopScene();                 // 0 after the quit step, else 1
void ResetForNewRun();

// True once a pass that began at `start` has lasted a whole frame at `now`,
// reading the wrapping millisecond clock as a signed 32-bit difference.
bool FramePeriodElapsed(uint32_t start, uint32_t now);
// Returns once a pass that began at `start` has lasted a whole frame on the
// kit clock, sleeping through most of the wait.
void WaitForFramePeriod(uint32_t start);
