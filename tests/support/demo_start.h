// A demo's start in one call, as the main loop makes it in the title's pass:
// the title begins it, the flow resets play right after.
#pragma once

#include "flow/demo_playback.h"
#include "frame/demo.h"

inline void StartDemo() {
    BeginDemo();
    TakeDemoPlayReset();
}
