/*
 * Tests the platform kit through its public calls, and the game binary in child processes. The kit
 * calls cover case-folding resolution of game paths, the headless virtual clock and its 32-bit
 * wrap, handle numbering, seeding at start-up, start-up and shutdown around the message loop,
 * headless pass limits, per-pass input and logging. Headless tests pass a config to EnableHeadless
 * before StartUpKit. Windowed tests set SDL_VIDEODRIVER before starting. Path and game-run tests
 * make their files relative to the working directory inside a TempWorkingDirectory.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/random.h"
#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/kit.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace fs = std::filesystem;

namespace {

// Creates the parent folders first, since an ofstream does not make them, then writes one byte so
// the file exists.
void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

// The kit's windowed path on SDL's dummy video driver: the window is real to SDL,
// but no GPU stack starts (its libraries leave allocations behind at exit).
void UseDummyVideo() { ::setenv("SDL_VIDEODRIVER", "dummy", 1); }

// A headless config with drawing off; the other fields keep their defaults until a test sets its
// clock start, seed, pass limit, input or log.
HeadlessConfig Quiet() {
    HeadlessConfig config;
    config.draw = false;
    return config;
}

}  // namespace

// Each case pairs a game path with the path ResolvePath must return, or the empty string when
// nothing matches. Backslashes become slashes and each component is matched ignoring case. A
// leading "." is dropped while ".." is kept as written. An exact-case name beats a folded match.
// Among folded matches the first in byte order wins: 'A' (0x41) sorts before 'a' (0x61), so
// "A.txt" gives A.TXT.
TEST(KitPaths, MapsGamePathsToFilesIgnoringCase) {
    TempWorkingDirectory dir;
    Touch("img/Stage/Item.BMP");
    Touch("music/se/shot.mp3");
    Touch("both/a.txt");
    Touch("both/A.TXT");
    fs::create_directories("img/empty");

    struct Case {
        const char* game;
        const char* file;
    };
    const Case cases[] = {
        {"img/Stage/Item.BMP", "img/Stage/Item.BMP"},        // exact
        {"img\\Stage\\Item.BMP", "img/Stage/Item.BMP"},      // backslashes
        {"IMG\\stage\\item.bmp", "img/Stage/Item.BMP"},      // every component folded
        {"Music\\SE\\Shot.MP3", "music/se/shot.mp3"},
        {".\\img\\STAGE\\..\\stage\\item.bmp", "img/Stage/../Stage/Item.BMP"},
        {"both\\a.txt", "both/a.txt"},                       // the exact name wins
        {"both\\A.txt", "both/A.TXT"},                       // else the first in byte order
        {"img\\EMPTY", "img/empty"},                         // a folder resolves too
        {"img\\Stage\\missing.bmp", ""},
        {"nothere\\item.bmp", ""},
        {"img\\Stage\\Item.BMP\\x", ""},                     // a file is not a folder
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kit::ResolvePath(c.game), c.file) << c.game;
    }
    // A null pointer gives the empty string, as an empty path does.
    EXPECT_EQ(kit::ResolvePath(nullptr), "");
}

// After changing into sub, a relative game path is resolved against the new working directory and
// stays relative, while an absolute path is folded and returned absolute.
TEST(KitPaths, FollowsTheWorkingDirectoryAndAbsolutePaths) {
    TempWorkingDirectory dir;
    Touch("sub/Data/init.dat");
    fs::current_path("sub");
    EXPECT_EQ(kit::ResolvePath("data\\INIT.DAT"), "Data/init.dat");
    // Only the components after dir.path() are miscased: SUB folds to sub and data to Data.
    const std::string absolute = (dir.path() / "SUB" / "data" / "Init.dat").string();
    EXPECT_EQ(kit::ResolvePath(absolute.c_str()), (dir.path() / "sub/Data/init.dat").string());
}

// The virtual clock starts at 0xFFFFFFF0, 16 ms before the 32-bit wrap, so GetCurrentTimeMs
// reports the signed int -16.
TEST(KitClock, VirtualClockWrapsAsThirtyTwoBits) {
    HeadlessConfig config = Quiet();
    config.clockStart = 0xFFFFFFF0u;
    EnableHeadless(config);
    ASSERT_EQ(StartUpKit(), 0);
    EXPECT_EQ(GetCurrentTimeMs(0), -16);

    // The main loop's frame wait: a signed difference from a time noted before the wrap.
    const int start = GetCurrentTimeMs(0);
    // One presented frame advances the virtual clock by 17 ms: -16 + 17 gives 1, past the wrap.
    PresentFrame();
    EXPECT_EQ(static_cast<uint32_t>(GetCurrentTimeMs(0)), 1u);
    // Unsigned subtraction and a cast back to int give 1 - 0xFFFFFFF0 = 17 modulo 2^32, the time
    // elapsed across the wrap.
    EXPECT_EQ(static_cast<int>(static_cast<unsigned>(GetCurrentTimeMs(0)) - static_cast<unsigned>(start)), 17);
    // A wait advances the virtual clock by exactly its length: 1 + 2000 = 2001.
    WaitMilliseconds(2000);
    EXPECT_EQ(GetCurrentTimeMs(0), 2001);

    // One millisecond past 0x7FFFFFFF reaches 0x80000000, whose int form is the most negative
    // value.
    SetVirtualClock(0x7FFFFFFFu);
    WaitMilliseconds(1);
    EXPECT_EQ(GetCurrentTimeMs(0), static_cast<int>(0x80000000u));
}

// After ShutDownKit the clock stays virtual: a present adds 17 ms and a 5 ms wait adds 5, 22 in
// all.
TEST(KitClock, KeepsRunningAfterShutdown) {
    EnableHeadless(Quiet());
    ASSERT_EQ(StartUpKit(), 0);
    ShutDownKit();
    // The quit pass still presents and busy-waits on the clock after the kit is gone.
    const int before = GetCurrentTimeMs(0);
    PresentFrame();
    WaitMilliseconds(5);
    EXPECT_EQ(GetCurrentTimeMs(0) - before, 22);
}

// On the real clock a 30 ms wait only bounds the elapsed time from below. The unsigned difference
// stays right across a wrap.
TEST(KitClock, RealClockRunsWithoutTheKit) {
    const uint32_t before = static_cast<uint32_t>(GetCurrentTimeMs(0));
    EXPECT_EQ(WaitMilliseconds(30), 0);
    EXPECT_GE(static_cast<uint32_t>(GetCurrentTimeMs(0)) - before, 30u);
}

// Zero and negative waits both return without advancing the virtual clock.
TEST(KitClock, WaitOfNothingDoesNotMoveTheClock) {
    EnableHeadless(Quiet());
    ASSERT_EQ(StartUpKit(), 0);
    const int before = GetCurrentTimeMs(0);
    WaitMilliseconds(0);
    WaitMilliseconds(-5);
    EXPECT_EQ(GetCurrentTimeMs(0), before);
}

// Over 1000 calls each handle is larger than the one before; starting last at 0 also checks that
// the first is positive.
TEST(KitHandles, NeverZeroAndNeverReused) {
    int last = 0;
    for (int i = 0; i < 1000; ++i) {
        const int handle = kit::NewHandle();
        EXPECT_GT(handle, last);
        last = handle;
    }
}

// With seedSet, the start seed is the configured value and not the clock start of 5000. Eight
// draws after seeding with StartSeed() must match eight after seeding with 123456789 directly.
TEST(KitStartUp, SeedsFromTheConfiguredSeed) {
    HeadlessConfig config = Quiet();
    config.seedSet = true;
    config.seed = 123456789u;
    config.clockStart = 5000;
    EnableHeadless(config);
    ASSERT_EQ(StartUpKit(), 0);
    SeedRandomNumbers(StartSeed());   // as the program's start-up does
    std::vector<int> drawn;
    for (int i = 0; i < 8; ++i) drawn.push_back(PickRandomNumber(1000000));
    SeedRandomNumbers(123456789u);
    for (int want : drawn) EXPECT_EQ(PickRandomNumber(1000000), want);
}

// Without seedSet, the start seed is the clock start: the draws match those after seeding with
// 987654.
TEST(KitStartUp, SeedsFromTheClockOtherwise) {
    HeadlessConfig config = Quiet();
    config.clockStart = 987654u;
    EnableHeadless(config);
    ASSERT_EQ(StartUpKit(), 0);
    SeedRandomNumbers(StartSeed());   // as the program's start-up does
    std::vector<int> drawn;
    for (int i = 0; i < 8; ++i) drawn.push_back(PickRandomNumber(1000000));
    SeedRandomNumbers(987654u);
    for (int want : drawn) EXPECT_EQ(PickRandomNumber(1000000), want);
}

// ProcessMessage returns 0 only while the kit runs, and nonzero before start-up and after each
// shutdown. A second ShutDownKit still returns 0.
TEST(KitStartUp, ShutdownTwiceIsHarmlessAndEndsTheLoop) {
    EnableHeadless(Quiet());
    EXPECT_NE(ProcessMessage(), 0) << "nothing to run before the kit starts";
    ASSERT_EQ(StartUpKit(), 0);
    EXPECT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(ShutDownKit(), 0);
    EXPECT_NE(ProcessMessage(), 0);
    EXPECT_EQ(ShutDownKit(), 0);
    EXPECT_NE(ProcessMessage(), 0);
    // What the quit pass still calls after the shutdown does nothing.
    EXPECT_EQ(LoadSoundFile("music\\se\\none.mp3", 3, -1), -1);
    EXPECT_EQ(IsSoundPlaying(1), -1);
    EXPECT_EQ(ReadPadState(0x1001), 0);
}

// Windowed mode and a caption are set before StartUpKit. The clock is real here, so the 20 ms wait
// is checked only as a lower bound.
TEST(KitStartUp, WindowedStartAndShutdown) {
    UseDummyVideo();
    ChangeWindowMode(1);
    SetWindowCaption("Vantrel ver.3.00");
    ASSERT_EQ(StartUpKit(), 0);
    EXPECT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(ReadPadState(0x1001), 0);
    const uint32_t before = static_cast<uint32_t>(GetCurrentTimeMs(0));
    EXPECT_EQ(WaitMilliseconds(20), 0);
    EXPECT_GE(static_cast<uint32_t>(GetCurrentTimeMs(0)) - before, 20u);
    EXPECT_EQ(ShutDownKit(), 0);
    EXPECT_NE(ProcessMessage(), 0);
    EXPECT_EQ(ShutDownKit(), 0);
}

// RequestWindowClose makes the next ProcessMessage return nonzero. From then on a 2000 ms wait
// returns without moving the virtual clock, and HeadlessPass stays at the one pass run before the
// close.
TEST(KitStartUp, WindowCloseEndsTheLoopAndCutsWaitsShort) {
    EnableHeadless(Quiet());
    ASSERT_EQ(StartUpKit(), 0);
    EXPECT_EQ(ProcessMessage(), 0);
    RequestWindowClose();
    EXPECT_NE(ProcessMessage(), 0);
    const int before = GetCurrentTimeMs(0);
    WaitMilliseconds(2000);
    EXPECT_EQ(GetCurrentTimeMs(0), before);
    EXPECT_NE(ProcessMessage(), 0);
    EXPECT_EQ(HeadlessPass(), 1);
    // The next run, headless or not, starts with its window open.
    ShutDownKit();
    LeaveHeadless();
    // The close no longer holds after shutdown and LeaveHeadless: a 1 ms wait returns 0.
    EXPECT_EQ(WaitMilliseconds(1), 0);
}

// StartUpKit returns -1 when SDL knows no such video driver. The kit then behaves as shut down:
// the loop ends, ShutDownKit still returns 0, and sound loading gives -1.
TEST(KitStartUp, FailsWhenNoWindowCanOpen) {
    ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_EQ(StartUpKit(), -1);
    EXPECT_NE(ProcessMessage(), 0);
    EXPECT_EQ(ShutDownKit(), 0);
    EXPECT_EQ(LoadSoundFile("a.wav", 3, -1), -1);
}

// An SDL_QUIT event pushed into SDL's queue is read by the next ProcessMessage, which then returns
// nonzero, as after RequestWindowClose.
TEST(KitStartUp, WindowCloseSentBySdlEndsTheLoop) {
    UseDummyVideo();
    ASSERT_EQ(StartUpKit(), 0);
    EXPECT_EQ(ProcessMessage(), 0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_NE(ProcessMessage(), 0);
    ShutDownKit();
}

// With maxPasses 0 the first ProcessMessage already ends the run; with 3, exactly three calls
// return 0. The cap of 100 stops the loop if the limit is not kept, and HeadlessPass ends equal to
// maxPasses.
TEST(KitHeadless, MaxPassesEndsTheRun) {
    struct Case {
        long maxPasses;
        int run;
    };
    for (const Case c : {Case{0, 0}, Case{3, 3}}) {
        HeadlessConfig config = Quiet();
        config.maxPasses = c.maxPasses;
        EnableHeadless(config);
        ASSERT_EQ(StartUpKit(), 0);
        int run = 0;
        while (ProcessMessage() == 0 && run < 100) ++run;
        EXPECT_EQ(run, c.run);
        EXPECT_EQ(HeadlessPass(), c.maxPasses);
        EXPECT_NE(ProcessMessage(), 0) << "the end stays the end";
        ShutDownKit();
    }
}

// The input callback runs once per pass with pass numbers counting from 1, however many times
// ReadPadState is called within a pass.
TEST(KitHeadless, InputIsAskedOncePerPassWithItsNumber) {
    std::vector<long> asked;
    HeadlessConfig config = Quiet();
    config.maxPasses = 4;
    config.input = [&](long pass, HeadlessInput&) { asked.push_back(pass); };
    EnableHeadless(config);
    ASSERT_EQ(StartUpKit(), 0);
    while (ProcessMessage() == 0) {
        ReadPadState(0x1001);
        ReadPadState(0x1001);
    }
    EXPECT_EQ(asked, (std::vector<long>{1, 2, 3, 4}));
}

// Logging works without StartUpKit. Lines are kept while log is on and ClearHeadlessLog empties
// them. Once log is set off through HeadlessSettings, nothing more is kept.
TEST(KitHeadless, LogKeepsLinesOnlyWhenAsked) {
    HeadlessConfig config = Quiet();
    config.log = true;
    EnableHeadless(config);
    kit::Log("one");
    kit::Log("two");
    EXPECT_EQ(HeadlessLog(), (std::vector<std::string>{"one", "two"}));
    ClearHeadlessLog();
    EXPECT_TRUE(HeadlessLog().empty());
    HeadlessSettings().log = false;
    kit::Log("three");
    EXPECT_TRUE(HeadlessLog().empty());
}

// Runs the game through a shell with SDL forced to x11 and the display either unreachable or
// unset. The game must exit with status 1, write exactly one stderr line naming the reason, write
// nothing to stdout and save no init.dat.
TEST(KitStartUp, WithoutADisplayTheGameExitsWithOneClearLine) {
    bool hasX11 = false;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) hasX11 = hasX11 || SDL_strcmp(SDL_GetVideoDriver(i), "x11") == 0;
    // Skipped when this SDL build lists no x11 driver, since the command forces it.
    if (!hasX11) GTEST_SKIP() << "this SDL has no x11 driver";
    struct Case {
        const char* display;   // nullptr: unset
        const char* reason;
    };
    const Case cases[] = {
        {":9999", "the display \":9999\" cannot be reached"},   // no such server
        {nullptr, "no display (DISPLAY is not set)"},
    };
    for (const Case& c : cases) {
        TempWorkingDirectory dir;
        // MarkDataSet lets the run get past the data-set check, so it fails at the window step
        // instead.
        MarkDataSet();
        // DISPLAY is either set to the case's value or removed with env -u.
        const std::string display = c.display ? std::string("DISPLAY=") + c.display : "-u DISPLAY";
        const std::string command = "env -u WAYLAND_DISPLAY " + display +
                                    " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy"
                                    // under the sanitizers: what a failed start leaves in SDL is not the game's
                                    " ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
                                    " timeout 60 " VANTREL_GAME_PATH
                                    " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        // A run ended by a signal has no exit status to check, so the test stops here.
        ASSERT_TRUE(WIFEXITED(status)) << command;
        EXPECT_EQ(WEXITSTATUS(status), 1) << command;
        std::ifstream err("err.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(err, line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), 1u) << command;
        EXPECT_EQ(lines[0], "vantrel: cannot open the game window: " + std::string(c.reason) +
                                ". The game needs a display; for headless runs use vantrel-sim.");
        EXPECT_EQ(fs::file_size("out.txt"), 0u);
        EXPECT_FALSE(fs::exists("init.dat"));   // nothing is saved
    }
}

// Started in a folder without the data set, the game says so and how to make
// one, before it opens a window: no black window, nothing saved.
TEST(KitStartUp, WithoutADataSetTheGameSaysHowToMakeOne) {
    TempWorkingDirectory dir;
    // DISPLAY names an unreachable server, so the expected message shows that the data-set check
    // comes before any window is opened.
    const std::string command = "env -u WAYLAND_DISPLAY DISPLAY=:9999 SDL_VIDEODRIVER=x11 timeout 60 " VANTREL_GAME_PATH
                                " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // The folder is compared in canonical form.
    EXPECT_EQ(ReadText("err.txt"), "vantrel: no data set in " + fs::canonical(dir.path()).string() +
                                       " (no img/title/title.png): make one with `vantrel-assets DIR` and start "
                                       "there, or start the game with scripts/play\n");
    EXPECT_EQ(fs::file_size("out.txt"), 0u);
    EXPECT_FALSE(fs::exists("init.dat"));
}

// SIGTERM, SIGINT and SIGHUP end the game in its window as closing the
// window does: "init.dat" keeps the player's settings (at the title, as they
// were read), status 0, and one line naming the signal. Needs an X server
// (scripts/test runs it under Xvfb); without one it is skipped.
TEST(Screen, WindowRunEndsOnASignalAsOnAClose) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X server (DISPLAY is not set)";
    const struct {
        int signal;
        const char* name;
    } cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& c : cases) {
        TempWorkingDirectory dir;
        MarkDataSet();
        // The defaults file must be 714 bytes, so the offsets written below fall inside it.
        std::vector<unsigned char> settings = ReadWholeFile(VANTREL_SOURCE_DIR "/tests/fuzz/settings/defaults");
        ASSERT_EQ(settings.size(), 714u);
        settings[44] = 2;   // a difficulty of its own, to be kept
        settings[122 + 4 * 6] = 1;   // the item every start opens: the file is as a save at the title leaves it
        WriteWholeFile("init.dat", settings);
        // Under the sanitizers: what the X libraries leave behind at exit is not the game's.
        const char* asan = std::getenv("ASAN_OPTIONS");
        // Adds detect_leaks=0 to any ASAN_OPTIONS already set, as the shell form in the display
        // test does.
        const std::string noLeakCheck = std::string("ASAN_OPTIONS=") + (asan ? asan + std::string(":") : "") +
                                        "detect_leaks=0";
        const pid_t game = StartTool(
            {"/usr/bin/env", "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", noLeakCheck, VANTREL_GAME_PATH}, "out.txt",
            "err.txt");
        // The signal is sent only once the game is catching it. Otherwise the game is waited for:
        // a window failure skips the test, anything else fails it.
        const bool catching = WaitUntilCatching(game, c.signal, 60);
        if (!catching) {
            const int status = WaitForEnd(game, 60);
            if (ReadText("err.txt").find("cannot open the game window") != std::string::npos)
                GTEST_SKIP() << "no window on " << display << ": " << ReadText("err.txt");
            FAIL() << c.name << ": the game never caught it; status " << status << ": " << ReadText("err.txt");
        }
        ::kill(game, c.signal);
        const int status = WaitForEnd(game, 60);
        ASSERT_TRUE(WIFEXITED(status)) << c.name << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
        EXPECT_EQ(WithoutNamedFiles(ReadText("err.txt")), std::string("vantrel: ended by ") + c.name + "\n");
        // init.dat must come back byte for byte, the changed difficulty included, with no
        // temporary file and no data01.dat left behind.
        EXPECT_EQ(ReadWholeFile("init.dat"), settings) << c.name;
        EXPECT_FALSE(fs::exists("init.dat.tmp")) << c.name;
        EXPECT_FALSE(fs::exists("data01.dat")) << c.name;
    }
}
