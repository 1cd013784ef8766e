// The whole game can be finished: the pilot flies a complete story run, from
// the title through every stage, conversation and boss to the ending, with
// each heroine and without a continue.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/stderr_capture.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace fs = std::filesystem;

namespace {

// A folder that sees the data set, with "init.dat" offering all four heroines
// (its other fields keep their defaults: a short file reaches only the first).
void PrepareFolder(const fs::path& game, const fs::path& folder) {
    MakeRunFolder(game, folder);
    const int32_t heroinesAvailable = 4;
    std::ofstream(folder / "init.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(&heroinesAvailable), sizeof heroinesAvailable);
}

// START at the title, then `heroine` steps right at the heroine choice and Z;
// the pilot takes over after the script's last key.
std::string MenuScript(int heroine) {
    std::string script = "400-401 z\n";
    long pass = 520;
    for (int i = 0; i < heroine; ++i, pass += 12) script += std::to_string(pass) + "-" + std::to_string(pass + 1) + " right\n";
    return script + std::to_string(pass + 20) + "-" + std::to_string(pass + 21) + " z\n";
}

struct Flight {
    int heroine;
    uint32_t seed;
    fs::path folder;
    int status = -1;
};

// The death line of the story log, "" when there is none.
std::string DeathLine(const std::string& story) {
    const size_t at = story.find("death at ");
    return at == std::string::npos ? "" : story.substr(at, story.find('\n', at) - at);
}

}  // namespace

TEST(WonRun, EveryHeroineReachesTheEndingWithoutAContinue) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "a whole run per heroine takes too long under the sanitizers";
#endif
    TempWorkingDirectory dir;
    const fs::path game = dir.path() / "game";
    ASSERT_TRUE(GenerateDataSet(game, dir.path(), true));   // tunes too: the run names no file it misses

    std::vector<Flight> flights;
    for (int heroine = 0; heroine < 4; ++heroine) {
        for (const uint32_t seed : {11u, 29u}) {
            const fs::path folder = dir.path() / ("h" + std::to_string(heroine) + "s" + std::to_string(seed));
            PrepareFolder(game, folder);
            std::ofstream(folder / "menus.txt") << MenuScript(heroine);
            flights.push_back({heroine, seed, folder});
        }
    }
    // At most JOBS at a time when it is set (scripts/test sets it), else all at once.
    RunEach(flights.size(), RunsAtOnce(std::getenv("JOBS"), flights.size()), [&flights](size_t i) {
        Flight& f = flights[i];
        f.status = RunTool(VANTREL_SIM_PATH,
                           {"--dir", f.folder.string(), "--seed", std::to_string(f.seed), "--no-draw", "--input",
                            (f.folder / "menus.txt").string(), "--pilot", "--story-log", "--frames", "400000",
                            "--state", (f.folder / "state.json").string()},
                           f.folder);
    });

    for (const Flight& f : flights) {
        SCOPED_TRACE("heroine " + std::to_string(f.heroine) + ", seed " + std::to_string(f.seed));
        const std::string story = ReadText(f.folder / "err.txt");
        ASSERT_EQ(f.status, 0) << story;
        const std::string json = ReadText(f.folder / "state.json");
        // The story lines name the stage, its frame and what hit her at each death.
        EXPECT_EQ(JsonNumber(json, "RunWon"), 1) << story;
        EXPECT_EQ(JsonNumber(json, "ContinueCount"), 0) << story;
        EXPECT_GT(JsonNumber(json, "LowestHitPoints"), 0) << story;
        EXPECT_NE(story.find("stage 5 starts"), std::string::npos) << story;
        // Nothing on stderr but the story: no file of the data set is named.
        const auto notStory = [](const std::string& line) { return line.rfind("story: ", 0) != 0; };
        EXPECT_EQ(LinesWhere(story, notStory), "");
    }
}

// A run that is lost: the script flies her into everything through stage 1,
// where a death has no continue. With the pilot aboard the sim stops back at
// the title, the run is not won, and the story names the stage, its frame and
// what hit her. Without it nothing watches the blows: the same death is told
// with no cause.
TEST(WonRun, ALostRunStopsAtTheTitleAndTellsWhereSheFell) {
    TempWorkingDirectory dir;
    const fs::path game = dir.path() / "game";
    ASSERT_TRUE(GenerateDataSet(game, dir.path()));
    std::string piloted;
    long pilotedPasses = 0;
    for (const bool pilot : {true, false}) {
        SCOPED_TRACE(pilot ? "with the pilot" : "without the pilot");
        const fs::path folder = dir.path() / (pilot ? "piloted" : "scripted");
        PrepareFolder(game, folder);
        {
            std::ofstream script(folder / "menus.txt");
            script << MenuScript(0) << "600-8000 right\n";
            for (long pass = 600; pass < 8000; pass += 12) script << pass << "-" << pass + 1 << " z\n";
        }
        // Only a piloted run stops at the title by itself; the other runs as long.
        std::vector<std::string> args = {"--dir", folder.string(), "--seed", "5", "--no-draw", "--input",
                                         (folder / "menus.txt").string(), "--story-log", "--state",
                                         (folder / "state.json").string(), "--frames",
                                         pilot ? "100000" : std::to_string(pilotedPasses)};
        if (pilot) args.push_back("--pilot");
        ASSERT_EQ(RunTool(VANTREL_SIM_PATH, args, folder), 0);
        const std::string story = ReadText(folder / "err.txt");
        const std::string json = ReadText(folder / "state.json");
        EXPECT_EQ(JsonNumber(json, "RunWon"), 0) << json;
        EXPECT_EQ(JsonNumber(json, "TopScene"), 2) << "not back at the title: " << json;
        EXPECT_LT(JsonNumber(json, "LowestHitPoints"), 10) << json;
        EXPECT_NE(story.find("stage 1 starts"), std::string::npos) << story;
        const std::string line = DeathLine(story);
        ASSERT_EQ(line.rfind("death at stage 1 frame ", 0), 0u) << story;
        if (pilot) {
            pilotedPasses = JsonNumber(json, "passes");
            EXPECT_LT(pilotedPasses, 100000) << "the sim did not stop with the run";
            piloted = line;
            const size_t cause = line.find(", hit by ");
            ASSERT_NE(cause, std::string::npos) << line;
            EXPECT_GT(line.size(), cause + 9) << "nothing named: " << line;
        } else {
            EXPECT_EQ(line, piloted.substr(0, piloted.find(", hit by "))) << "told otherwise: " << line;
        }
    }
}
