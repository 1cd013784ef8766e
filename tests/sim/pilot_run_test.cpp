// A whole story run flown by vantrel-sim's pilot as the README tells it: it
// always ends. From one START (or none: the pilot chooses START itself) it
// flies a new data set's tutorial and run to the ending with the heroine
// under the cursor; a game that stands still stops with where it stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/settings.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace fs = std::filesystem;

namespace {

// A piloted, undrawn story run in `folder`, its story on err.txt and its
// state in state.json; `script` ("" for none) drives the menus first.
int Fly(const fs::path& folder, const std::string& script, long frames) {
    std::vector<std::string> args = {"--dir",   folder.string(), "--seed",      "11", "--no-draw",
                                     "--pilot", "--story-log",   "--frames",    std::to_string(frames),
                                     "--state", (folder / "state.json").string()};
    if (!script.empty()) {
        std::ofstream(folder / "menus.txt") << script;
        args.insert(args.end(), {"--input", (folder / "menus.txt").string()});
    }
    return RunTool(VANTREL_SIM_PATH, args, folder);
}

// The wins with `heroine` that "init.dat" in `folder` counts.
int Wins(const fs::path& folder, int heroine) {
    const std::vector<unsigned char> bytes = ReadWholeFile((folder / "init.dat").c_str());
    DecodeSettings(bytes.data(), bytes.size());
    const int wins = HeroineCounters[heroine];
    DecodeSettings(nullptr, 0);   // the defaults again, for the tests after this one
    return wins;
}

}  // namespace

TEST(PilotedRun, FromTheTitleToTheEndingWithTheHeroineUnderTheCursor) {
    TempWorkingDirectory dir;
    const fs::path game = dir.path() / "game";
    ASSERT_TRUE(GenerateDataSet(game, dir.path()));
    // The README's scripts: START alone; START, Space to skip a tutorial if
    // one runs, and one step right on the heroine choice.
    const std::string start = "400-401 z\n";
    const std::string second = "400-401 z\n700 space\n1000-1001 right\n";
    const struct {
        const char* what;
        const char* folder;   // the runs in one folder follow each other
        std::string script;
        int heroine;          // the one that won
        int wins;             // her wins in the folder since
    } cases[] = {
        {"one START on a new data set, tutorial and all", "first", start, 0, 1},
        {"the second heroine on a data set after a win", "first", second, 1, 1},
        {"no script on a new data set: the pilot chooses START", "second", "", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir.path() / c.folder;
        if (!fs::exists(folder)) MakeRunFolder(game, folder);
        ASSERT_EQ(Fly(folder, c.script, 400000), 0) << ReadText(folder / "err.txt");
        const std::string story = ReadText(folder / "err.txt");
        const std::string json = ReadText(folder / "state.json");
        EXPECT_EQ(JsonNumber(json, "RunWon"), 1) << story;
        EXPECT_EQ(JsonNumber(json, "TopScene"), 2) << "not back at the title: " << json;
        EXPECT_NE(story.find("stage 5 starts"), std::string::npos) << story;
        EXPECT_EQ(Wins(folder, c.heroine), c.wins) << story;
    }
}

// Held still on purpose: decide is on W, which the pilot never presses, so it
// can leave neither the heroine choice nor the title menu. After three
// minutes of game time the sim stops, says where it stands and fails.
TEST(PilotedRun, AGameHeldStillStopsAndSaysWhereItStands) {
    TempWorkingDirectory dir;
    const struct {
        const char* what;
        std::string script;
        const char* where;
    } cases[] = {
        {"the heroine choice", "400-401 w\n",
         ": scene 3 (battle), battle state 1 (select), select step 1 (heroine), stage 1, frame 0,"},
        {"the title menu", "", ": scene 2 (title), title state 1 (menu)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir.path() / c.what;
        MarkDataSet(folder);
        DecodeSettings(nullptr, 0);
        KeyMasks[0] = 0x800;
        std::vector<unsigned char> settings(SettingsFileSize);
        EncodeSettings(settings.data());
        DecodeSettings(nullptr, 0);
        WriteWholeFile((folder / "init.dat").c_str(), settings);

        EXPECT_EQ(Fly(folder, c.script, 100000), 1);
        const std::string err = WithoutNamedFiles(ReadText(folder / "err.txt"));
        const std::string said = "vantrel-sim: the game stood still from pass ";
        ASSERT_EQ(err.rfind(said, 0), 0u) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "more than one line: " << err;
        EXPECT_NE(err.find(c.where), std::string::npos) << err;
        EXPECT_NE(ReadText(folder / "out.txt").find("passes in"), std::string::npos);
        // Stopped within a few minutes of game time, not at the limit; its state kept.
        EXPECT_LT(JsonNumber(ReadText(folder / "state.json"), "passes"), 20000) << err;
    }
}
