/*
 * Checks --shot requests twice: before the run, each pass against the --frames limit; after it,
 * each against the passes actually run and the list of files the headless layer failed to write,
 * with one stderr line per missing shot.
 */
#include "shot_checks.h"

#include <algorithm>
#include <cstdio>

#include "input_script.h"

std::string ShotOutsideTheRun(const HeadlessConfig& config) {
    // Below zero there is no --frames limit to exceed.
    if (config.maxPasses < 0) return "";
    for (const auto& [pass, file] : config.shots) {
        if (pass > config.maxPasses) {
            return "--shot pass " + std::to_string(pass) + " lies beyond --frames " +
                   std::to_string(config.maxPasses);
        }
    }
    return "";
}

bool ReportMissingShots(const HeadlessConfig& config, long passes) {
    bool allWritten = true;
    const auto& failed = HeadlessFailedShots();
    for (const auto& [pass, file] : config.shots) {
        // A pass equal to the count did run, so it is checked for a failed write instead.
        if (pass > passes) {
            std::fprintf(stderr, "vantrel-sim: pass %ld of --shot %s was never reached (the run ended after %ld)\n",
                         pass, Printable(file).c_str(), passes);
            allWritten = false;
        } else if (std::find(failed.begin(), failed.end(), file) != failed.end()) {
            std::fprintf(stderr, "vantrel-sim: cannot write --shot %s\n", Printable(file).c_str());
            allWritten = false;
        }
    }
    return allWritten;
}
