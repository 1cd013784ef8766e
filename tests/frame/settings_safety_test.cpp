// "init.dat" as a careless hand or a hostile folder may leave it: key sets
// that lock the player out, things that are not files, and saves cut short.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/heroine/heroine.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "support/temp_dir.h"

namespace {

void PutInt32(std::vector<unsigned char>& bytes, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i));
}

class SettingsSafety : public ::testing::Test {
protected:
    SettingsSafety() { SettingsFileSync = ::fsync; }
    ~SettingsSafety() override {
        SettingsFileSync = ::fsync;
        TutorialPending = 0;
    }

    // A whole file of defaults with the given key masks and picture numbers.
    static std::vector<unsigned char> FileWithKeys(const int32_t (&masks)[4], const int32_t (&numbers)[4]) {
        LoadSettings();   // no file yet: the defaults
        std::vector<unsigned char> bytes(SettingsFileSize);
        EncodeSettings(bytes.data());
        for (int role = 0; role < 4; ++role) {
            PutInt32(bytes, 50 + 4 * role, masks[role]);
            PutInt32(bytes, 66 + 4 * (2 + role), numbers[role]);
        }
        PutInt32(bytes, 694, 77);   // ClearCount: the rest of the file still counts
        return bytes;
    }

    TempWorkingDirectory dir_;
};

TEST_F(SettingsSafety, KeySetsWhereTwoRolesShareAButtonGoBackToTheDefaults) {
    const struct {
        const char* what;
        int32_t masks[4];
        int32_t numbers[4];
        bool kept;
    } cases[] = {
        {"decide also fires cancel", {0x10, 0x30, 0x40, 0x80}, {5, 6, 7, 8}, false},
        {"one button for two roles", {0x100, 0x20, 0x40, 0x100}, {9, 6, 7, 9}, false},
        {"a pair holding the bomb's button", {0x10, 0x20, 0xC0, 0x80}, {5, 6, 7, 8}, false},
        {"four other single buttons", {0x800, 0x400, 0x200, 0x100}, {12, 11, 10, 9}, true},
        {"a pair apart from the others", {0x10, 0x20, 0x300, 0x80}, {5, 6, 7, 8}, true},
    };
    for (const auto& c : cases) {
        WriteWholeFile("init.dat", FileWithKeys(c.masks, c.numbers));
        LoadSettings();
        for (int role = 0; role < 4; ++role) {
            EXPECT_EQ(Heroine.stats.KeyMasks[role], c.kept ? c.masks[role] : 0x10 << role) << c.what << ", role " << role;
            EXPECT_EQ(KeyNumbers[2 + role], c.kept ? c.numbers[role] : 5 + role) << c.what << ", role " << role;
        }
        EXPECT_EQ(ClearCount, 77) << c.what;
    }
}

// Nothing but a regular file is read: a pipe would hold the start for ever.
TEST_F(SettingsSafety, ANamedPipeOrAFolderIsTreatedAsNoFile) {
    const struct {
        const char* what;
        bool (*make)();
    } cases[] = {
        {"named pipe", [] { return ::mkfifo("init.dat", 0600) == 0; }},
        {"folder", [] { return std::filesystem::create_directory("init.dat"); }},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all("init.dat");
        ASSERT_TRUE(c.make()) << c.what;
        Difficulty = 0;
        TutorialPending = 0;
        LoadSettings();
        EXPECT_EQ(TutorialPending, 1) << c.what;
        EXPECT_EQ(Difficulty, 1) << c.what;
    }
}

// A leftover temporary file is replaced, never written through.
TEST_F(SettingsSafety, ASaveNeverWritesThroughWhatLiesAtTheTemporaryName) {
    WriteWholeFile("elsewhere", {1, 2, 3});
    const struct {
        const char* what;
        bool (*make)();
    } cases[] = {
        {"link to another file", [] { return ::symlink("elsewhere", "init.dat.tmp") == 0; }},
        {"named pipe", [] { return ::mkfifo("init.dat.tmp", 0600) == 0; }},
    };
    for (const auto& c : cases) {
        std::filesystem::remove("init.dat");
        ASSERT_TRUE(c.make()) << c.what;
        LoadSettings();
        Difficulty = 2;
        EXPECT_EQ(SaveSettings(), 0) << c.what;
        EXPECT_EQ(ReadWholeFile("elsewhere"), (std::vector<unsigned char>{1, 2, 3})) << c.what;
        struct stat info {};
        ASSERT_EQ(::lstat("init.dat", &info), 0) << c.what;
        EXPECT_TRUE(S_ISREG(info.st_mode)) << c.what;
        EXPECT_EQ(ReadWholeFile("init.dat").size(), static_cast<size_t>(SettingsFileSize)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("init.dat.tmp"))) << c.what;
    }
}

TEST_F(SettingsSafety, ASaveOverAPipeReplacesIt) {
    ASSERT_EQ(::mkfifo("init.dat", 0600), 0);
    LoadSettings();
    EXPECT_EQ(SaveSettings(), 0);
    struct stat info {};
    ASSERT_EQ(::lstat("init.dat", &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
}

// What each flush saw: a file (true) or the folder, and the Difficulty that
// "init.dat" held at that moment (-1: no file yet).
struct Flush {
    bool file;
    int32_t difficultyOnDisk;
};
std::vector<Flush> flushes;
int failFlushOf = -1;   // 0: the file's flush fails, 1: the folder's

int RecordFlush(int descriptor) {
    struct stat info {};
    ::fstat(descriptor, &info);
    const std::vector<unsigned char> now = ReadWholeFile("init.dat");
    flushes.push_back({S_ISREG(info.st_mode), now.size() > 47 ? Int32At(now, 44) : -1});
    return failFlushOf == static_cast<int>(flushes.size()) - 1 ? -1 : 0;
}

TEST_F(SettingsSafety, TheFileIsFlushedBeforeTheRenameAndTheFolderAfter) {
    LoadSettings();
    Difficulty = 0;
    ASSERT_EQ(SaveSettings(), 0);
    flushes.clear();
    failFlushOf = -1;
    SettingsFileSync = RecordFlush;
    Difficulty = 2;
    EXPECT_EQ(SaveSettings(), 0);
    ASSERT_EQ(flushes.size(), 2u);
    EXPECT_TRUE(flushes[0].file);
    EXPECT_EQ(flushes[0].difficultyOnDisk, 0);   // not renamed yet
    EXPECT_FALSE(flushes[1].file);
    EXPECT_EQ(flushes[1].difficultyOnDisk, 2);
}

TEST_F(SettingsSafety, AFailedFlushKeepsTheOldFile) {
    LoadSettings();
    Difficulty = 0;
    ASSERT_EQ(SaveSettings(), 0);
    const std::vector<unsigned char> old = ReadWholeFile("init.dat");
    flushes.clear();
    failFlushOf = 0;
    SettingsFileSync = RecordFlush;
    Difficulty = 2;
    EXPECT_EQ(SaveSettings(), -1);
    EXPECT_EQ(ReadWholeFile("init.dat"), old);
    EXPECT_FALSE(std::filesystem::exists("init.dat.tmp"));
}

}  // namespace
