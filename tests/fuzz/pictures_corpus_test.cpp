// The fuzz corpus of pictures replayed in every build: each file loads or
// gives -1 the same way with drawing and without, and draws without a fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "fuzz/corpus_files.h"
#include "fuzz/pictures_driver.h"
#include "platform/headless_screen.h"

namespace {

TEST(PicturesCorpus, EveryInputGetsTheSameAnswerWithDrawingAndWithout) {
    HeadlessScreen screen(pictures_driver::KitConfig());
    const auto files = CorpusFiles("pictures");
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
