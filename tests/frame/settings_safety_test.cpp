// "init.dat" as a careless hand or a hostile folder may leave it: key sets
// that lock the player out, things that are not files, and saves cut short.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "battle/heroine/heroine.h"
#include "flow/main_loop.h"
#include "frame/input.h"
#include "frame/regular_file.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "support/program_start.h"
#include "support/temp_dir.h"

namespace {

void PutInt32(std::vector<unsigned char>& bytes, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i));
}

class SettingsSafety : public ::testing::Test {
protected:
    SettingsSafety() {
        SettingsFileSync = ::fsync;
        SettingsFileRead = ::read;
        SettingsFileKept = false;
        FailedSaves = 0;
    }
    ~SettingsSafety() override {
        SettingsFileSync = ::fsync;
        SettingsFileRead = ::read;
        SettingsFileKept = false;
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

// A pipe the start found is kept (below); one put there after a start that
// found no file is replaced by the save, never written through.
TEST_F(SettingsSafety, APipePutInPlaceAfterTheStartFoundNoFileIsReplaced) {
    LoadSettings();
    ASSERT_EQ(::mkfifo("init.dat", 0600), 0);
    Difficulty = 2;   // something to keep: a first start's defaults need no file
    EXPECT_EQ(SaveSettings(), 0);
    struct stat info {};
    ASSERT_EQ(::lstat("init.dat", &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    const std::vector<unsigned char> saved = ReadWholeFile("init.dat");
    ASSERT_EQ(saved.size(), static_cast<size_t>(SettingsFileSize));
    EXPECT_EQ(Int32At(saved, 44), 2);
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

struct ChildRun {
    int result = 99;    // what the run answered; 99 when the child did not exit
    int signal = 0;     // the signal that ended the child, if one did
    std::string err;    // what it wrote on stderr
};

// Saves (or runs `saveNow`) in a child process after `prepare` ran there, so
// that a file-size limit, a dropped privilege or a mount never reaches the
// test process.
ChildRun RunInChild(const std::function<void()>& prepare, const std::function<int()>& saveNow = SaveSettings) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(ends[1], 2);
        ::close(ends[0]);
        prepare();
        std::_Exit(saveNow() + 1);
    }
    ::close(ends[1]);
    ChildRun save;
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
        const ChildRun save = RunInChild(c.prepare);
        c.after();
        EXPECT_EQ(save.signal, 0) << c.what << ": the save killed the game";
        EXPECT_EQ(save.result, -1) << c.what;
        EXPECT_EQ(std::count(save.err.begin(), save.err.end(), '\n'), 1) << c.what << ": " << save.err;
        EXPECT_NE(save.err.find("init.dat not saved"), std::string::npos) << c.what << ": " << save.err;
        EXPECT_EQ(ReadWholeFile("init.dat"), old) << c.what;
        EXPECT_FALSE(std::filesystem::is_regular_file("init.dat.tmp")) << c.what << ": a cut-off file was left";
    }
}

// What lies at a path, as lstat shows it with its contents: a thing kept is
// the same inode with the same owner, mode and bytes (or link target).
struct Found {
    bool there = false;
    struct stat info {};
    std::string link;
    std::vector<unsigned char> bytes;
};

Found WhatLiesAt(const char* path) {
    Found found;
    found.there = ::lstat(path, &found.info) == 0;
    if (found.there && S_ISLNK(found.info.st_mode)) {
        char target[256];
        const ssize_t length = ::readlink(path, target, sizeof target);
        if (length > 0) found.link.assign(target, static_cast<size_t>(length));
    }
    if (found.there && S_ISREG(found.info.st_mode)) found.bytes = ReadWholeFile(path);
    return found;
}

void ExpectKept(const Found& before, const Found& after, const std::string& shown) {
    ASSERT_TRUE(before.there) << shown;
    ASSERT_TRUE(after.there) << shown << ": removed";
    EXPECT_EQ(after.info.st_ino, before.info.st_ino) << shown << ": replaced";
    EXPECT_EQ(after.info.st_mode, before.info.st_mode) << shown;
    EXPECT_EQ(after.info.st_uid, before.info.st_uid) << shown;
    EXPECT_EQ(after.info.st_gid, before.info.st_gid) << shown;
    EXPECT_EQ(after.link, before.link) << shown;
    EXPECT_TRUE(after.bytes == before.bytes) << shown << ": its bytes changed";
}

// The lines of `text` that name `name`, each with its newline.
std::string LinesNaming(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    std::string lines;
    for (std::string line; std::getline(in, line);) {
        if (line.find(name) != std::string::npos) lines += line + "\n";
    }
    return lines;
}

// A player's progress, as a save would leave it: EASY and nine clears.
void WriteProgress() {
    LoadSettings();   // no file yet: the defaults
    Difficulty = 0;
    ClearCount = 9;
    std::vector<unsigned char> bytes(SettingsFileSize);
    EncodeSettings(bytes.data());
    WriteWholeFile("init.dat", bytes);
}

enum class Ending { kQuit, kClose, kSigterm };
constexpr long kBackAtTheTitleMenu = 480;
// What PlayHardThenEnd found amiss, by its answer.
constexpr const char* kPlayFaults[] = {"", "the start did not take the defaults and the tutorial",
                                       "HARD was not chosen", "the run did not end as asked", "WinMain failed",
                                       "a save was counted as failed"};

// A first start played headless, as a player would: OPTIONS, HARD, back to
// the title menu, then QUIT, a close of the window or SIGTERM. 0 when all
// went so and no save failed; otherwise an index into kPlayFaults.
int PlayHardThenEnd(Ending ending) {
    ResetGameToProgramStart();
    const std::pair<long, uint32_t> presses[] = {
        {372, PadUp}, {376, PadUp}, {380, 0x10},        // up from START to OPTIONS, decide
        {440, 0x10}, {444, PadDown}, {448, PadRight},   // the settings page, the difficulty, HARD
        {452, 0x20}, {456, 0x20},                       // back to the title menu
        {kBackAtTheTitleMenu, PadDown}, {kBackAtTheTitleMenu + 4, 0x10}};   // down to QUIT, decide
    bool defaultsAtStart = false;
    HeadlessConfig config;
    config.draw = false;
    config.maxPasses = 2000;
    config.seedSet = true;
    config.input = [&](long pass, HeadlessInput& input) {
        if (pass == 1) defaultsAtStart = Difficulty == 1 && HeroinesAvailable == 3 && TutorialPending == 1;
        if (pass == kBackAtTheTitleMenu && ending == Ending::kClose) RequestWindowClose();
        if (pass == kBackAtTheTitleMenu && ending == Ending::kSigterm) std::raise(SIGTERM);
        for (const auto& [at, pad] : presses) {
            if (at == pass && (at < kBackAtTheTitleMenu || ending == Ending::kQuit)) input.pad = pad;
        }
    };
    EnableHeadless(config);
    const int result = WinMain(nullptr, nullptr, nullptr, 0);
    const bool asAsked = ending == Ending::kQuit
                             ? TopScene == SceneQuit && HeadlessPass() < config.maxPasses
                             : HeadlessPass() == kBackAtTheTitleMenu &&
                                   (EndingSignalName() != nullptr) == (ending == Ending::kSigterm);
    if (!defaultsAtStart) return 1;
    if (Difficulty != 2) return 2;
    if (!asAsked) return 3;
    if (result != 0) return 4;
    return FailedSaves == 0 ? 0 : 5;
}

// A file that is there and cannot be read starts the game on the defaults,
// tutorial included, with one line saying why, and is never replaced by that
// run's saves, however the run ends: it may hold the player's progress. No
// file at all is a first start, says nothing and is saved. Nothing but a
// regular file is read: a pipe would hold the start for ever.
TEST_F(SettingsSafety, AFileThatCannotBeReadGivesTheDefaultsAndSaysWhy) {
    const struct {
        const char* what;
        void (*before)();   // in the test's folder
        void (*prepare)();  // in the child
        const char* says;   // after "vantrel: init.dat not read: "; null for nothing at all
    } cases[] = {
        {"no file", [] {}, [] {}, nullptr},
        {"a link to nothing", [] { ::symlink("gone", "init.dat"); }, [] {}, nullptr},
        // In a folder where the player may make files: a save could replace it.
        {"a file the player may not read",
         [] {
             WriteProgress();
             ::chmod("init.dat", 0);
             ::chmod(".", 0777);
         },
         AsAnotherUser, "Permission denied"},
        {"a folder", [] { std::filesystem::create_directories("init.dat/x"); }, [] {}, "Is a directory"},
        {"a named pipe", [] { ::mkfifo("init.dat", 0600); }, [] {}, "not a regular file"},
        {"a link to a device", [] { ::symlink("/dev/null", "init.dat"); }, [] {}, "not a regular file"},
        // Reading a process's memory from its start fails as a bad disk does.
        {"an input/output error", [] { ::symlink("/proc/self/mem", "init.dat"); }, [] {}, "Input/output error"},
    };
    const auto clear = [] {
        ::chmod(".", 0700);
        for (const char* name : {"init.dat", "init.dat.tmp", "gone"}) std::filesystem::remove_all(name);
    };
    for (const auto& c : cases) {
        const std::string says =
            c.says ? std::string("vantrel: init.dat not read: ") + c.says +
                         "; the game starts on the default settings and leaves the file as it is: nothing this run "
                         "changes will be saved\n"
                   : "";
        c.before();
        const ChildRun load = RunInChild(c.prepare, [] {
            Difficulty = 0;
            TutorialPending = 0;
            LoadSettings();
            return Difficulty == 1 && TutorialPending == 1 ? 0 : 1;
        });
        clear();
        EXPECT_EQ(load.result, 0) << c.what << ": not the defaults and the tutorial";
        EXPECT_EQ(load.err, says) << c.what;

        const struct {
            Ending ending;
            const char* name;
        } endings[] = {{Ending::kQuit, "QUIT"}, {Ending::kClose, "a close"}, {Ending::kSigterm, "SIGTERM"}};
        for (const auto& e : endings) {
            const std::string shown = std::string(c.what) + ", HARD, then " + e.name;
            c.before();
            const Found before = WhatLiesAt("init.dat");
            const Ending ending = e.ending;
            const ChildRun run = RunInChild(c.prepare, [ending] { return PlayHardThenEnd(ending); });
            const Found after = WhatLiesAt("init.dat");
            const bool leftAside = std::filesystem::exists(std::filesystem::symlink_status("init.dat.tmp"));
            const bool linkFollowed = std::filesystem::exists(std::filesystem::symlink_status("gone"));
            clear();
            EXPECT_EQ(run.signal, 0) << shown;
            ASSERT_GE(run.result, 0) << shown << ": " << run.err;
            ASSERT_LT(static_cast<size_t>(run.result), std::size(kPlayFaults)) << shown << ": " << run.err;
            EXPECT_EQ(run.result, 0) << shown << ": " << kPlayFaults[run.result];
            EXPECT_EQ(LinesNaming(run.err, "init.dat"), says) << shown;
            EXPECT_FALSE(leftAside) << shown;
            EXPECT_FALSE(linkFollowed) << shown << ": written through the link";
            if (c.says) {
                ExpectKept(before, after, shown);
            } else {
                // Saved as a first start's save always was: a file of its own, HARD in it.
                ASSERT_TRUE(after.there && S_ISREG(after.info.st_mode)) << shown;
                ASSERT_EQ(after.bytes.size(), static_cast<size_t>(SettingsFileSize)) << shown;
                EXPECT_EQ(Int32At(after.bytes, 44), 2) << shown;
            }
        }
    }
}

// Where LoadSettings' reads stop: pieces of at most `piece` bytes, one EINTR
// first when `interrupted`, and an input/output error once `failAt` bytes
// came (-1: none).
struct ReadPlan {
    size_t piece;
    bool interrupted;
    long failAt;
};
ReadPlan readPlan;
size_t readSoFar;
bool interruptedYet;

ssize_t PlannedRead(int descriptor, void* bytes, size_t count) {
    if (readPlan.interrupted && !interruptedYet) {
        interruptedYet = true;
        errno = EINTR;
        return -1;
    }
    if (readPlan.failAt >= 0 && readSoFar >= static_cast<size_t>(readPlan.failAt)) {
        errno = EIO;
        return -1;
    }
    size_t asked = std::min(count, readPlan.piece);
    if (readPlan.failAt >= 0) asked = std::min(asked, static_cast<size_t>(readPlan.failAt) - readSoFar);
    const ssize_t got = ::read(descriptor, bytes, asked);
    if (got > 0) readSoFar += static_cast<size_t>(got);
    return got;
}

// A read that fails after some bytes came refuses the whole file, as one
// that fails at once does: none of its bytes are taken, and the file is
// kept. Reads that come in pieces, or are interrupted, still take it whole;
// and a load that reads its file again ends the keeping.
TEST_F(SettingsSafety, AReadThatFailsMidwayTakesNothingAndKeepsTheFile) {
    LoadSettings();   // no file yet: the defaults
    HeroinesAvailable = 4;
    Difficulty = 2;
    ClearCount = 9;
    std::vector<unsigned char> progress(SettingsFileSize);
    EncodeSettings(progress.data());
    const struct {
        const char* what;
        ReadPlan plan;
        bool taken;
    } cases[] = {
        {"one read", {SettingsFileSize, false, -1}, true},
        {"an error before the first byte", {SettingsFileSize, false, 0}, false},
        {"an error after one byte", {SettingsFileSize, false, 1}, false},
        {"an error after the difficulty, in pieces of 7 bytes", {7, false, 48}, false},
        {"an error before the last byte", {SettingsFileSize, false, SettingsFileSize - 1}, false},
        {"pieces of one byte", {1, false, -1}, true},
        {"pieces of 100 bytes, the last one short", {100, false, -1}, true},
        {"an interrupted read", {SettingsFileSize, true, -1}, true},
        {"an interrupted read, then an error", {SettingsFileSize, true, 100}, false},
    };
    for (const auto& c : cases) {
        WriteWholeFile("init.dat", progress);
        const ino_t inode = WhatLiesAt("init.dat").info.st_ino;
        readPlan = c.plan;
        readSoFar = 0;
        interruptedYet = false;
        SettingsFileRead = PlannedRead;
        TutorialPending = 0;
        testing::internal::CaptureStderr();
        LoadSettings();
        const std::string said = testing::internal::GetCapturedStderr();
        SettingsFileRead = ::read;
        EXPECT_EQ(HeroinesAvailable, c.taken ? 4 : 3) << c.what;
        EXPECT_EQ(Difficulty, c.taken ? 2 : 1) << c.what;
        EXPECT_EQ(ClearCount, c.taken ? 9 : 0) << c.what;
        EXPECT_EQ(TutorialPending, c.taken ? 0 : 1) << c.what;
        EXPECT_EQ(said, c.taken ? ""
                                : "vantrel: init.dat not read: Input/output error; the game starts on the default "
                                  "settings and leaves the file as it is: nothing this run changes will be saved\n")
            << c.what;

        Difficulty = 0;
        testing::internal::CaptureStderr();
        EXPECT_EQ(SaveSettings(), 0) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
        EXPECT_EQ(FailedSaves, 0) << c.what;
        const Found after = WhatLiesAt("init.dat");
        ASSERT_EQ(after.bytes.size(), static_cast<size_t>(SettingsFileSize)) << c.what;
        if (c.taken) {
            EXPECT_EQ(Int32At(after.bytes, 44), 0) << c.what << ": the save did not write";
        } else {
            EXPECT_EQ(after.info.st_ino, inode) << c.what << ": replaced";
            EXPECT_TRUE(after.bytes == progress) << c.what << ": its bytes changed";
        }
    }
}

// Where the folder can be searched but not changed: a file system mounted
// read-only over the test's folder. Exits 97 when no mount can be made here.
void OnAReadOnlyMount() {
    const std::string here = std::filesystem::current_path().string();
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(here.c_str(), here.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, here.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0 ||
        ::chdir(here.c_str()) != 0) {
        std::_Exit(97);
    }
}

int FailingFlush(int) {
    errno = EIO;
    return -1;
}
// Fails only on the folder, after the file was renamed into place.
int FailingFolderFlush(int descriptor) {
    struct stat info {};
    ::fstat(descriptor, &info);
    if (!S_ISDIR(info.st_mode)) return ::fsync(descriptor);
    errno = EIO;
    return -1;
}

// The one line a failed save prints names the step that failed, for both
// files that go through the same save: never a step that was not taken.
TEST_F(SettingsSafety, AFailedSaveNamesTheStepThatFailed) {
    using Path = const std::string&;
    const struct {
        const char* what;
        void (*before)(Path path);   // in the test's folder, which holds the old file at `path`
        void (*prepare)();           // in the child
        int (*flush)(int);
        const char* says;   // after "vantrel: PATH not saved: "; TMP stands for PATH.tmp
        bool kept;          // the old file stays
    } cases[] = {
        {"an old temporary file in a read-only folder",
         [](Path path) {
             WriteWholeFile((path + ".tmp").c_str(), {1});
             ::chmod(".", 0555);
         },
         AsAnotherUser, ::fsync, "cannot remove the old TMP: Permission denied", true},
        {"a folder at the temporary name", [](Path path) { std::filesystem::create_directories(path + ".tmp/x"); },
         [] {}, ::fsync, "cannot remove the old TMP: Is a directory", true},
        {"a read-only folder", [](Path) { ::chmod(".", 0555); }, AsAnotherUser, ::fsync,
         "cannot create TMP: Permission denied", true},
        {"a folder that cannot be searched", [](Path) { ::chmod(".", 0); }, AsAnotherUser, ::fsync,
         "cannot create TMP: Permission denied", true},
        {"a read-only file system", [](Path) {}, OnAReadOnlyMount, ::fsync, "cannot create TMP: Read-only file system",
         true},
        {"a file-size limit below the file's size", [](Path) {},
         [] {
             const rlimit limit{2, 2};
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         ::fsync, "cannot write TMP: File too large", true},
        {"a flush that fails", [](Path) {}, [] {}, FailingFlush, "cannot flush TMP: Input/output error", true},
        {"a folder at the file's name",
         [](Path path) {
             std::filesystem::remove(path);
             std::filesystem::create_directories(path + "/x");
         },
         [] {}, ::fsync, "cannot rename TMP to PATH: Is a directory", false},
        {"a folder flush that fails", [](Path) {}, [] {}, FailingFolderFlush, nullptr, false},
    };
    const std::vector<unsigned char> old = {7, 7, 7};
    for (const std::string path : {"init.dat", "data01.dat"}) {
        for (const auto& c : cases) {
            const std::string shown = path + ", " + c.what;
            WriteWholeFile(path.c_str(), old);
            c.before(path);
            const auto flush = c.flush;
            const ChildRun save = RunInChild(c.prepare, [&path, flush] {
                static const unsigned char bytes[] = {1, 2, 3, 4};
                return ReplaceRegularFile(path.c_str(), bytes, sizeof bytes, flush);
            });
            ::chmod(".", 0700);
            if (save.result == 96) {   // the child's 97: no mount can be made here
                std::cout << shown << ": not tried, no read-only mount can be made here\n";
            } else {
                EXPECT_EQ(save.signal, 0) << shown;
                EXPECT_EQ(save.result, -1) << shown;
                std::string says = c.says ? path + " not saved: " + c.says
                                          : path + " written, but its folder cannot be flushed: Input/output error";
                for (size_t at; (at = says.find("TMP")) != std::string::npos;) says.replace(at, 3, path + ".tmp");
                for (size_t at; (at = says.find("PATH")) != std::string::npos;) says.replace(at, 4, path);
                EXPECT_EQ(save.err, "vantrel: " + says + "\n") << shown;
                if (c.kept) {
                    EXPECT_EQ(ReadWholeFile(path.c_str()), old) << shown;
                }
            }
            std::filesystem::remove_all(path);
            std::filesystem::remove_all(path + ".tmp");
        }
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
