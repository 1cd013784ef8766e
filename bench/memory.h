// The process's resident memory as the benchmarks report it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The process's peak resident memory so far, in MB (child processes, such as
// the data set generator, are not counted).
inline double PeakResidentMb() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    double mb = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0) mb = std::atof(line + 6) / 1024.0;
    std::fclose(status);
    return mb;
}

// Starts the peak over from what the process holds now, so one case's peak
// is its own (Linux 4.0 and later); false where the system does not allow it.
inline bool ResetPeakResident() {
    FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs) return false;
    const bool done = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && done;
}
