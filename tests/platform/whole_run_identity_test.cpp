// Whole story runs with the data set in place, compared two ways: drawn
// through our pixel loops and through SDL's renderer, every frame must come
// out the same (title, select, loading screens, play, conversations, bosses,
// fades); run without drawing (pictures known by their headers, sounds by
// their tags) and with it, the game must see the same handles, sizes and
// sounds playing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/enemies/enemy_pool.h"
#include "battle/heroine/heroine.h"
#include "battle/hit_tests.h"
#include "frame/scene.h"
#include "platform/blit.h"
#include "platform/graphics.h"
#include "support/story_run.h"
#include "support/temp_dir.h"
#include "talk/talk.h"

namespace {

uint64_t HashOfScreen() {
    kit::gfx::Flush();
    const SDL_Surface* back = kit::gfx::G().back;
    if (!back) return 0;
    uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < back->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(back->pixels) + y * back->pitch);
        for (int x = 0; x < back->w; ++x) hash = (hash ^ (row[x] & 0xFFFFFFu)) * 1099511628211ull;
    }
    return hash;
}

// A story run; conversations and bosses pass quickly, the heroine never falls.
// `look(pass)` runs first in every pass.
void PlayQuickStoryRun(bool draw, const std::function<void(long)>& look) {
    // Each run starts from the same settings: the last run saved its own.
    std::remove("init.dat");
    TopScene = SceneNewRun;
    TalkFontMade = false;   // the kit's fonts went with the last run
    StoryRunHooks hooks;
    hooks.draw = draw;
    hooks.everyPass = look;
    hooks.inBattle = [&](long pass, HeadlessInput& in) {
        if (BattleState != BattlePlay) return;
        NoHits = 1;
        if (TalkRequest != 0 && pass % 6 == 0) in.keys[KIT_KEY_Z] = true;
        if (BossHold != 0)
            for (Enemy& e : EnemyPool)
                if (e.active && e.type >= 10) e.dying = 1;
    };
    EXPECT_TRUE(PlayStoryRun(5, 120000, hooks));
}

// The hash of every `every`-th frame of a story run.
std::vector<uint64_t> DrawStoryRun(bool throughSdl, int every) {
    kit::gfx::DrawThroughSdl = throughSdl;
    std::vector<uint64_t> hashes;
    PlayQuickStoryRun(true, [&](long pass) {
        // The back buffer still holds the frame the last pass presented.
        if (pass % every == 0) hashes.push_back(HashOfScreen());
    });
    kit::gfx::DrawThroughSdl = false;
    return hashes;
}

// What the game can learn of its pictures and sounds, every `every`-th pass:
// a hash of the sizes and playing states of the first handles.
std::vector<uint64_t> WatchStoryRun(bool draw, int every) {
    std::vector<uint64_t> hashes;
    PlayQuickStoryRun(draw, [&](long pass) {
        if (pass % every != 0) return;
        uint64_t hash = 1469598103934665603ull;
        for (int handle = 1; handle < 4000; ++handle) {
            int w = 0, h = 0;
            const uint64_t seen = uint64_t(QueryImageSize(handle, &w, &h) + 1) << 40 ^ uint64_t(w) << 20 ^
                                  uint64_t(h) << 4 ^ uint64_t(IsSoundPlaying(handle) + 1);
            hash = (hash ^ seen) * 1099511628211ull;
        }
        hashes.push_back(hash);
    });
    return hashes;
}

// The run in a child process, so that both runs start from the same game
// state (some of it lives on from run to run in one process); its hashes
// go to a file.
pid_t StartApart(const std::function<std::vector<uint64_t>()>& run, const std::string& file) {
    const pid_t child = fork();
    if (child != 0) return child;
    const std::vector<uint64_t> hashes = run();
    FILE* out = std::fopen(file.c_str(), "wb");
    const bool written = out && std::fwrite(hashes.data(), sizeof(uint64_t), hashes.size(), out) == hashes.size();
    if (out) std::fclose(out);
    _exit(written && !::testing::Test::HasFailure() ? 0 : 1);
}

std::vector<uint64_t> FinishApart(pid_t child, const std::string& file) {
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<uint64_t> hashes;
    if (FILE* in = std::fopen(file.c_str(), "rb")) {
        uint64_t h;
        while (std::fread(&h, sizeof h, 1, in) == 1) hashes.push_back(h);
        std::fclose(in);
    }
    return hashes;
}

// Two runs side by side in child processes; the pass (a multiple of `every`)
// where their hashes first differ, 0 when they agree throughout.
long FirstDifferingPass(const std::function<std::vector<uint64_t>()>& a,
                        const std::function<std::vector<uint64_t>()>& b, int every, size_t atLeast) {
    const pid_t first = StartApart(a, "a.hashes");
    const pid_t second = StartApart(b, "b.hashes");
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    const std::vector<uint64_t> fromA = FinishApart(first, "a.hashes");
    const std::vector<uint64_t> fromB = FinishApart(second, "b.hashes");
    EXPECT_GE(fromA.size(), atLeast);
    EXPECT_EQ(fromA.size(), fromB.size());
    for (size_t i = 0; i < fromA.size() && i < fromB.size(); ++i)
        if (fromA[i] != fromB[i]) return static_cast<long>(i + 1) * every;
    return 0;
}

class WholeRunIdentity : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string command = "'" + std::string(VANTREL_ASSETS_PATH) + "' . > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    TempWorkingDirectory dir_;
};

}  // namespace

TEST_F(WholeRunIdentity, OurLoopsDrawTheSameFramesAsSdl) {
    EXPECT_EQ(FirstDifferingPass([] { return DrawStoryRun(true, 5); }, [] { return DrawStoryRun(false, 5); }, 5, 1000),
              0);
}

TEST_F(WholeRunIdentity, ARunWithoutDrawingSeesTheSameHandlesSizesAndSounds) {
    EXPECT_EQ(FirstDifferingPass([] { return WatchStoryRun(true, 50); }, [] { return WatchStoryRun(false, 50); }, 50, 100),
              0);
}

// The length a loaded sound plays for, in kit milliseconds.
uint32_t PlayingLength(int sound) {
    SetVirtualClock(0);
    PlaySoundHandle(sound, 1, 1);
    uint32_t low = 0, high = 1u << 20;   // playing at low, silent at high
    while (high - low > 1) {
        const uint32_t mid = (low + high) / 2;
        SetVirtualClock(mid);
        (IsSoundPlaying(sound) == 1 ? low : high) = mid;
    }
    StopSoundHandle(sound);
    return high;
}

// Decoded for a device, or known by the length the file states when no one
// hears the run: the same length.
TEST_F(WholeRunIdentity, EverySoundKeepsItsLengthWithoutADevice) {
    std::map<std::string, uint32_t> decoded;
    for (bool sound : {true, false}) {
        HeadlessConfig config;
        config.sound = sound;
        EnableHeadless(config);
        ASSERT_EQ(StartUpKit(), 0);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
            if (entry.path().extension() != ".mp3") continue;
            const std::string file = entry.path().string();
            const int handle = LoadSoundFile(file.c_str(), 1, -1);
            ASSERT_GT(handle, 0) << file;
            if (sound) {
                decoded[file] = PlayingLength(handle);
            } else {
                ASSERT_EQ(decoded.count(file), 1u) << file;
                EXPECT_EQ(PlayingLength(handle), decoded[file]) << file;
            }
            DeleteAllSounds(0);
        }
        ShutDownKit();
    }
    EXPECT_GT(decoded.size(), 100u);
}
