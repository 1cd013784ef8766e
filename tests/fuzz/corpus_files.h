// The kept inputs of fuzz target NAME (tests/fuzz/NAME/), in name order, for
// the test that replays them in every build.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

inline std::vector<std::filesystem::path> CorpusFiles(const std::string& name) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(VANTREL_SOURCE_DIR "/tests/fuzz/" + name))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}
