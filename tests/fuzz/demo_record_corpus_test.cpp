// The fuzz corpus of recorded plays replayed in every build, through the
// record files as the title loads them: each load checked with the
// independent reading of the format.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/demo.h"
#include "fuzz/corpus_files.h"
#include "fuzz/demo_record_oracle.h"
#include "support/temp_dir.h"

namespace {

class DemoRecordFiles : public ::testing::Test {
protected:
    DemoRecordFiles() {
        std::filesystem::create_directory("demo");
        DemoMode = 1;
        DemoPickOverride = 1;
    }
    ~DemoRecordFiles() override {
        DemoMode = 0;
        DemoId = 0;
        DemoPickOverride = 0;
        DemoLength = 0;
        DemoPosition = 0;
    }
    // Loads demo/data01.dat as the title's load step does. Record 1's loadout
    // sets the skill slots first: the first slot a bad value leaves (0).
    static int32_t Prepare() {
        SkillSlots[0] = 2;
        DemoLength = 77;
        DemoPosition = 5;
        PrepareDemo();
        return 0;
    }
    TempWorkingDirectory dir_;
};

TEST_F(DemoRecordFiles, EveryCorpusInputLoadsAsTheFormatSays) {
    const auto files = CorpusFiles("demo_record");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        const std::vector<unsigned char> bytes = ReadWholeFile(file.c_str());
        WriteWholeFile("demo/data01.dat", bytes);
        const int32_t slotBefore = Prepare();
        EXPECT_EQ(demo_record_oracle::CheckLoaded(bytes.data(), bytes.size(), slotBefore), "") << file.filename();
        EXPECT_EQ(demo_record_oracle::CheckInMemory(bytes.data(), bytes.size()), "") << file.filename();
    }
}

// A pipe or a folder in a record's place loads nothing, and never waits.
TEST_F(DemoRecordFiles, ANamedPipeOrAFolderLoadsNoInput) {
    ASSERT_EQ(::mkfifo("demo/data01.dat", 0600), 0);
    Prepare();
    EXPECT_EQ(DemoLength, 0);
    std::filesystem::remove("demo/data01.dat");
    std::filesystem::create_directory("demo/data01.dat");
    Prepare();
    EXPECT_EQ(DemoLength, 0);
}

}  // namespace
