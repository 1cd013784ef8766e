// The fuzz corpus of "init.dat" replayed in every build, through the real
// files: each load checked with the independent reading of the format.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame/scene.h"
#include "fuzz/corpus_files.h"
#include "fuzz/settings_oracle.h"
#include "support/temp_dir.h"

namespace {

TEST(SettingsCorpus, EveryInputLoadsAsTheFormatSaysAndSavesBackTheSame) {
    TempWorkingDirectory dir;
    const auto files = CorpusFiles("settings");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        const std::vector<unsigned char> bytes = ReadWholeFile(file.c_str());
        const auto throughFiles = settings_oracle::Check(
            bytes.data(), bytes.size(),
            [](const uint8_t* d, size_t n) {
                WriteWholeFile("init.dat", std::vector<unsigned char>(d, d + n));
                LoadSettings();
            },
            [] {
                SaveSettings();
                return ReadWholeFile("init.dat");
            });
        EXPECT_EQ(throughFiles, "") << file.filename();
        EXPECT_EQ(settings_oracle::CheckInMemory(bytes.data(), bytes.size()), "") << file.filename();
    }
    TutorialPending = 0;
}

}  // namespace
