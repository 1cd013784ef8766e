// The fuzz corpus of sound files replayed in every build: each file loads or
// gives -1 (as a sound and as music) the same way whether it is to be heard
// or only timed, and a loaded one sounds once played.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "fuzz/corpus_files.h"
#include "fuzz/sounds_driver.h"
#include "support/temp_dir.h"

namespace {

class SoundsCorpus : public ::testing::Test {
protected:
    SoundsCorpus() {
        EnableHeadless(sounds_driver::KitConfig());
        StartUpKit();
    }
    ~SoundsCorpus() override { ShutDownKit(); }
    TempWorkingDirectory dir_;
};

TEST_F(SoundsCorpus, EveryInputLoadsAlikeWhetherHeardOrTimed) {
    const auto files = CorpusFiles("sounds");
    ASSERT_FALSE(files.empty());
    int loaded = 0;
    for (const auto& file : files) {
        const std::vector<unsigned char> bytes = ReadWholeFile(file.c_str());
        const auto [heard, timed] = sounds_driver::LoadAndPlay(bytes.data(), bytes.size());
        EXPECT_EQ(timed, heard) << file.filename();
        if (heard.beforePlay == -1) continue;
        ++loaded;
        EXPECT_EQ(heard.beforePlay, 0) << file.filename();
        EXPECT_EQ(heard.afterPlay, 1) << file.filename();
    }
    EXPECT_GT(loaded, 0) << "no sound of the corpus loads: the loader refuses everything";
}

}  // namespace
