// A run that was asked for frames or files must not end quietly without them.
#pragma once

#include <string>

#include "platform/headless.h"

// Before the run: what is wrong with the asked shots (a pass beyond --frames), or "".
std::string ShotOutsideTheRun(const HeadlessConfig& config);
// After the run of `passes` passes: reports every shot that was not written
// (never reached, or the file could not be made); false if any.
bool ReportMissingShots(const HeadlessConfig& config, long passes);
