/*
 * Looks for the data set's marker file through the kit; when it is missing, prints one line naming
 * the working directory and the marker, with its backslashes shown as slashes.
 */
#include "flow/data_set.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/kit.h"

bool DataSetHere(const char* program) {
    if (GameFileExists(kDataSetMark) != 0) return true;
    std::string mark = kDataSetMark;
    std::replace(mark.begin(), mark.end(), '\\', '/');
    char folder[4096];
    // If getcwd fails, the message names "." instead.
    const char* here = ::getcwd(folder, sizeof folder) ? folder : ".";
    std::fprintf(stderr,
                 "%s: no data set in %s (no %s): make one with `vantrel-assets DIR` and start there, "
                 "or start the game with scripts/play\n",
                 program, here, mark.c_str());
    return false;
}
