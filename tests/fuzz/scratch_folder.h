// A folder of its own for a fuzz target's files, removed when the run ends.
// The working directory stays where it was: libFuzzer finds its corpus there.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& ScratchFolder() {
    // Never destroyed: the removal at exit still reads it.
    static const std::string& folder = *[] {
        auto* made = new std::string((std::filesystem::temp_directory_path() / "vantrel-fuzz-XXXXXX").string());
        if (!mkdtemp(made->data())) std::abort();
        return made;
    }();
    static const bool removedAtExit = std::atexit([] { std::filesystem::remove_all(folder); }) == 0;
    (void)removedAtExit;
    return folder;
}
