// The end-of-run state that vantrel-sim --state writes.
#pragma once

#include <string>

// Writes the game's state after `passes` main-loop passes as JSON; false when
// the file cannot be written.
bool WriteStateJson(const std::string& path, long passes);
