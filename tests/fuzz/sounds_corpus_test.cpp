// The fuzz corpus of sound files replayed in every build: each file loads or
// gives -1 (as a sound and as music) the same way, with the same length,
// whether it is mixed on a sound device or only timed headless, and a loaded
// one sounds once played, unless it holds no sound at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "fuzz/corpus_files.h"
#include "fuzz/sounds_driver.h"
#include "support/temp_dir.h"

namespace {

// Every file of the corpus loaded one way, in a kit started for it.
std::vector<sounds_driver::Answer> LoadAll(const std::vector<std::filesystem::path>& files, bool heard) {
    EnableHeadless(sounds_driver::KitConfig(heard));
    StartUpKit();
    std::vector<sounds_driver::Answer> answers;
    for (const auto& file : files) {
        const std::vector<unsigned char> bytes = ReadWholeFile(file.c_str());
        answers.push_back(sounds_driver::LoadAndPlay(bytes.data(), bytes.size()));
    }
    ShutDownKit();
    return answers;
}

TEST(SoundsCorpus, EveryInputLoadsAlikeMixedOrHeadless) {
    TempWorkingDirectory dir;
    const auto files = CorpusFiles("sounds");
    ASSERT_FALSE(files.empty());
    const auto mixed = LoadAll(files, true);
    const auto timed = LoadAll(files, false);
    ASSERT_EQ(mixed.size(), files.size());
    ASSERT_EQ(timed.size(), files.size());
    int loaded = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const auto& name = files[i].filename();
        EXPECT_EQ(timed[i], mixed[i]) << name;
        if (mixed[i].beforePlay == -1) continue;
        ++loaded;
        EXPECT_EQ(mixed[i].beforePlay, 0) << name;
        EXPECT_EQ(mixed[i].afterPlay, mixed[i].lengthMs > 0 ? 1 : 0) << name << ": an empty sound never plays";
    }
    EXPECT_GT(loaded, 0) << "no sound of the corpus loads: the loader refuses everything";
}

}  // namespace
