// A whole story run drawn with the data set in place, once through our pixel
// loops and once through SDL's renderer: every frame must come out the same
// (title, select, loading screens, play, conversations, bosses, fades).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// The hash of every `every`-th frame of a story run; conversations and bosses
// pass quickly, the heroine never falls.
std::vector<uint64_t> DrawStoryRun(bool throughSdl, int every) {
    // Each run starts from the same settings: the last run saved its own.
    std::remove("init.dat");
    TopScene = SceneNewRun;
    TalkFontMade = false;   // the kit's fonts went with the last run
    kit::gfx::DrawThroughSdl = throughSdl;
    std::vector<uint64_t> hashes;
    StoryRunHooks hooks;
    hooks.draw = true;
    hooks.everyPass = [&](long pass) {
        // The back buffer still holds the frame the last pass presented.
        if (pass % every == 0) hashes.push_back(HashOfScreen());
    };
    hooks.inBattle = [&](long pass, HeadlessInput& in) {
        if (BattleState != BattlePlay) return;
        NoHits = 1;
        if (TalkRequest != 0 && pass % 6 == 0) in.keys[KIT_KEY_Z] = true;
        if (BossHold != 0)
            for (Enemy& e : EnemyPool)
                if (e.active && e.type >= 10) e.dying = 1;
    };
    EXPECT_TRUE(PlayStoryRun(5, 120000, hooks));
    kit::gfx::DrawThroughSdl = false;
    return hashes;
}

// The run in a child process, so that both runs start from the same game
// state (some of it lives on from run to run in one process); its hashes
// go to a file.
pid_t StartStoryRunApart(bool throughSdl, int every, const std::string& file) {
    const pid_t child = fork();
    if (child != 0) return child;
    const std::vector<uint64_t> hashes = DrawStoryRun(throughSdl, every);
    FILE* out = std::fopen(file.c_str(), "wb");
    const bool written = out && std::fwrite(hashes.data(), sizeof(uint64_t), hashes.size(), out) == hashes.size();
    if (out) std::fclose(out);
    _exit(written && !::testing::Test::HasFailure() ? 0 : 1);
}

std::vector<uint64_t> FinishStoryRunApart(pid_t child, const std::string& file) {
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

}  // namespace

TEST(FrameIdentity, AStoryRunDrawsTheSameFramesThroughOurLoopsAsThroughSdl) {
    TempWorkingDirectory dir;
    const std::string command = "'" + std::string(VANTREL_ASSETS_PATH) + "' . > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const pid_t sdlRun = StartStoryRunApart(true, 5, "sdl.hashes");
    const pid_t ourRun = StartStoryRunApart(false, 5, "ours.hashes");
    ASSERT_GT(sdlRun, 0);
    ASSERT_GT(ourRun, 0);
    const std::vector<uint64_t> sdl = FinishStoryRunApart(sdlRun, "sdl.hashes");
    const std::vector<uint64_t> ours = FinishStoryRunApart(ourRun, "ours.hashes");
    ASSERT_EQ(ours.size(), sdl.size());
    ASSERT_GT(ours.size(), 1000u);
    size_t differing = 0, first = ours.size();
    for (size_t i = 0; i < ours.size(); ++i)
        if (ours[i] != sdl[i]) {
            ++differing;
            if (first == ours.size()) first = i;
        }
    EXPECT_EQ(differing, 0u) << "first at pass " << (first + 1) * 5;
}
