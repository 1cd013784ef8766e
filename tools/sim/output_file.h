// The files the headless tools write (--shot, --state, --trace, the monkey's
// --script, the generator's --text-boxes and --faces): checked before a run,
// so that a long run never ends without them, and closed with every write's
// error seen.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// Before the run: why a file could not be written at `path` (no such folder,
// no permission, anything but a regular file in its place: a folder, a named
// pipe that would hold the run up for ever, a device), or "" when it can. An
// existing file is left as it is, and no new one is left behind.
std::string CannotWrite(const std::string& path);

// CannotWrite over `outputs` (option, path; an empty path is none): false
// after one line on stderr, headed by `tool`, on the first that cannot be written.
bool OutputsCanBeWritten(const char* tool, const std::vector<std::pair<std::string, std::string>>& outputs);

// Why the bytes written to `file` did not all reach it (a failed write,
// flush or close), or "" when they did. Closes `file` either way.
// `firstError`: the errno of the first write that failed, if the caller kept it.
std::string CloseWritten(std::FILE* file, int firstError = 0);
