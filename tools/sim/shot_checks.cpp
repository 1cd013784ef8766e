#include "shot_checks.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "input_script.h"

std::string CannotWrite(const std::string& path) {
    int file = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    bool made = false;
    if (file < 0 && errno == ENOENT) {
        file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        made = file >= 0;
    }
    if (file < 0) return std::strerror(errno);
    ::close(file);
    if (made) ::unlink(path.c_str());
    return "";
}

std::string ShotOutsideTheRun(const HeadlessConfig& config) {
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
