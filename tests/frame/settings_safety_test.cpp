// "init.dat" as a careless hand or a hostile folder may leave it: key sets
// that lock the player out, things that are not files, and saves cut short.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/heroine/heroine.h"
#include "frame/regular_file.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "support/temp_dir.h"

namespace {

void PutInt32(std::vector<unsigned char>& bytes, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i));
}

class SettingsSafety : public ::testing::Test {
protected:
    SettingsSafety() {
        SettingsFileSync = ::fsync;
        FailedSaves = 0;
    }
    ~SettingsSafety() override {
        SettingsFileSync = ::fsync;
        FailedSaves = 0;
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

TEST_F(SettingsSafety, KeySetsTheAssignmentCouldNotMakeGoBackToTheDefaults) {
    const struct {
        const char* what;
        int32_t masks[4];
        int32_t numbers[4];
        bool kept;
    } cases[] = {
        {"decide also fires cancel", {0x10, 0x30, 0x40, 0x80}, {5, 6, 7, 8}, false},
        {"one button for two roles", {0x100, 0x20, 0x40, 0x100}, {9, 6, 7, 9}, false},
        {"a pair holding the bomb's button", {0x10, 0x20, 0xC0, 0x80}, {5, 6, 7, 8}, false},
        {"a direction held with decide", {0x11, 0x20, 0x40, 0x80}, {5, 6, 7, 8}, false},
        {"a direction alone as bomb", {0x10, 0x20, 0x40, 0x8}, {5, 6, 7, 12}, false},
        {"pause as special", {0x10, 0x20, 0x1000, 0x80}, {5, 6, 12, 8}, false},
        {"no button for cancel", {0x10, 0, 0x40, 0x80}, {9, 10, 11, 12}, false},
        {"four other single buttons", {0x800, 0x400, 0x200, 0x100}, {12, 11, 10, 9}, true},
        {"a pair apart from the others", {0x10, 0x20, 0x300, 0x80}, {5, 6, 7, 8}, true},
    };
    for (const auto& c : cases) {
        WriteWholeFile("init.dat", FileWithKeys(c.masks, c.numbers));
        LoadSettings();
        for (int role = 0; role < 4; ++role) {
            EXPECT_EQ(KeyMasks[role], c.kept ? c.masks[role] : 0x10 << role) << c.what << ", role " << role;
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

struct ChildSave {
    int result = 99;    // SaveSettings' answer; 99 when the child did not exit
    int signal = 0;     // the signal that ended the child, if one did
    std::string err;    // what it wrote on stderr
};

// Saves in a child process after `prepare` ran there, so that a file-size
// limit or a dropped privilege never reaches the test process.
ChildSave SaveInChild(void (*prepare)()) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(ends[1], 2);
        ::close(ends[0]);
        prepare();
        std::_Exit(SaveSettings() + 1);
    }
    ::close(ends[1]);
    ChildSave save;
    char buffer[512];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) save.err.append(buffer, static_cast<size_t>(got));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) save.result = WEXITSTATUS(status) - 1;
    if (WIFSIGNALED(status)) save.signal = WTERMSIG(status);
    return save;
}

// Root writes into any folder whatever its mode bits: the child gives up root first.
void AsAnotherUser() {
    if (::geteuid() != 0) return;
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(98);
}

TEST_F(SettingsSafety, ASaveThatFailsSaysSoOnceAndKeepsTheOldFile) {
    const struct {
        const char* what;
        void (*before)();   // in the test's folder
        void (*prepare)();  // in the child
        void (*after)();
    } cases[] = {
        {"a folder at the temporary name", [] { std::filesystem::create_directory("init.dat.tmp"); }, [] {},
         [] { std::filesystem::remove("init.dat.tmp"); }},
        {"a file-size limit below the file's size", [] {},
         [] {
             const rlimit limit{100, 100};
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         [] {}},
        {"a read-only folder", [] { ::chmod(".", 0555); }, AsAnotherUser, [] { ::chmod(".", 0700); }},
    };
    for (const auto& c : cases) {
        LoadSettings();
        Difficulty = 0;
        ASSERT_EQ(SaveSettings(), 0) << c.what;
        const std::vector<unsigned char> old = ReadWholeFile("init.dat");
        ASSERT_EQ(old.size(), static_cast<size_t>(SettingsFileSize));
        Difficulty = 2;
        c.before();
        const ChildSave save = SaveInChild(c.prepare);
        c.after();
        EXPECT_EQ(save.signal, 0) << c.what << ": the save killed the game";
        EXPECT_EQ(save.result, -1) << c.what;
        EXPECT_EQ(std::count(save.err.begin(), save.err.end(), '\n'), 1) << c.what << ": " << save.err;
        EXPECT_NE(save.err.find("init.dat not saved"), std::string::npos) << c.what << ": " << save.err;
        EXPECT_EQ(ReadWholeFile("init.dat"), old) << c.what;
        EXPECT_FALSE(std::filesystem::is_regular_file("init.dat.tmp")) << c.what << ": a cut-off file was left";
    }
}

// The headless runner fails a run whose save was lost: it reads the count.
TEST_F(SettingsSafety, EveryFailedSaveIsCounted) {
    std::filesystem::create_directory("init.dat.tmp");
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaveSettings(), -1);
    EXPECT_EQ(SaveSettings(), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(FailedSaves, 2);
    EXPECT_NE(err.find("init.dat.tmp"), std::string::npos) << err;
    std::filesystem::remove("init.dat.tmp");
    EXPECT_EQ(SaveSettings(), 0);
    EXPECT_EQ(FailedSaves, 2);
}

}  // namespace
