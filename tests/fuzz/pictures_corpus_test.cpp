// The fuzz corpus of pictures replayed in every build: each file loads or
// gives -1 the same way with drawing and without, and draws without a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "fuzz/pictures_driver.h"
#include "platform/headless_screen.h"

namespace {

std::vector<std::filesystem::path> CorpusFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(VANTREL_SOURCE_DIR "/tests/fuzz/pictures"))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(PicturesCorpus, EveryInputGetsTheSameAnswerWithDrawingAndWithout) {
    HeadlessScreen screen(pictures_driver::KitConfig());
    const auto files = CorpusFiles();
    ASSERT_FALSE(files.empty());
    int loaded = 0;
    for (const auto& file : files) {
        const std::vector<unsigned char> bytes = ReadWholeFile(file.c_str());
        const auto [drawn, sized] = pictures_driver::LoadAndDraw(bytes.data(), bytes.size());
        EXPECT_EQ(sized, drawn) << file.filename();
        loaded += drawn.loaded ? 1 : 0;
    }
    EXPECT_GT(loaded, 0) << "no picture of the corpus loads: the loader refuses everything";
}

}  // namespace
