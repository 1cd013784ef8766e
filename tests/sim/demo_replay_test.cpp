// The eight attract records, made by our recording mode and pilot the way
// scripts/play makes them, replay pass for pass through the title's attract
// demo: as the first demo of a process and as the second.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace fs = std::filesystem;

namespace {

constexpr long kFirstDemoPass = 2248;   // from program start, left alone
constexpr int kRecords = 8;

// Runs a tool with its output thrown away; true when it exits 0.
bool RunTool(const std::string& tool, const std::vector<std::string>& args) {
    std::string command = ShellWord(tool);
    for (const std::string& arg : args) command += " " + ShellWord(arg);
    command += " >/dev/null 2>tool.err";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
}

// A folder that sees the data set's pictures and sounds (and its records, if asked).
void LinkDataSet(const fs::path& game, const fs::path& folder, bool withRecords) {
    fs::create_directories(folder);
    for (const fs::directory_entry& e : fs::directory_iterator(game)) {
        const std::string name = e.path().filename().string();
        if (name == "init.dat" || (name == "demo" && !withRecords)) continue;
        fs::create_directory_symlink(fs::absolute(e.path()), folder / name);
    }
}

// The digests of a --trace file: demo number -> one line per demo pass, in order.
std::map<int, std::vector<std::string>> ReadTrace(const fs::path& file) {
    std::map<int, std::vector<std::string>> demos;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        int demo = 0;
        if (std::sscanf(line.c_str(), "demo %d ", &demo) != 1) continue;
        demos[demo].push_back(line.substr(line.find(" pass ")));
    }
    return demos;
}

// The first mismatch of `play` against `recorded`, or "" when they agree
// wherever both have a pass.
std::string FirstDifference(const std::vector<std::string>& recorded, const std::vector<std::string>& play) {
    for (size_t i = 0; i < recorded.size() && i < play.size(); ++i) {
        if (recorded[i] != play[i]) return "recorded" + recorded[i] + "\nreplayed" + play[i];
    }
    return "";
}

// Plays `record` as record `id` twice in one process, each time picked by the
// title as usual, and compares every demo pass with the recording's trace.
void ExpectReplays(const fs::path& play, const fs::path& game, int id, const std::vector<unsigned char>& record,
                   const fs::path& recordedTrace) {
    LinkDataSet(game, play, false);
    fs::create_directory(play / "demo");
    WriteWholeFile((play / "demo" / ("data0" + std::to_string(id) + ".dat")).c_str(), record);
    const int32_t n = Int32At(record, 8);
    const long passes = 2 * (kFirstDemoPass + n) + 100;
    ASSERT_TRUE(RunTool(VANTREL_SIM_PATH, {"--dir", play.string(), "--demo", std::to_string(id), "--no-draw",
                                           "--frames", std::to_string(passes), "--trace",
                                           (play / "trace.txt").string()}));
    const auto recorded = ReadTrace(recordedTrace);
    const auto replayed = ReadTrace(play / "trace.txt");
    ASSERT_EQ(recorded.count(1), 1u);
    // The recording's last pass ends its run; a playback ends on its last byte.
    const std::vector<std::string>& want = recorded.at(1);
    ASSERT_GE(want.size(), static_cast<size_t>(n - 1));
    for (int demo : {1, 2}) {
        SCOPED_TRACE("demo " + std::to_string(demo) + " of the process");
        ASSERT_EQ(replayed.count(demo), 1u);
        const std::vector<std::string>& got = replayed.at(demo);
        EXPECT_EQ(got.size(), static_cast<size_t>(n - 1));
        EXPECT_EQ(FirstDifference(want, got), "");
    }
}

}  // namespace

TEST(DemoReplay, EveryRecordReplaysPassForPassThroughTheAttractDemo) {
    TempWorkingDirectory dir;
    const fs::path game = dir.path() / "game";
    // The tunes take most of the generating and no part in a replay: the music
    // only plays, nothing asks how long it is.
    ASSERT_TRUE(RunTool(VANTREL_ASSETS_PATH, {game.string(), "--only", "img\\", "--only", "music\\se\\",
                                              "--only", "music\\voic\\"}));
    ASSERT_TRUE(RunTool(VANTREL_RECORD_DEMOS_PATH, {VANTREL_SIM_PATH, game.string()}));
    EXPECT_FALSE(fs::exists(game / "init.dat")) << "a recording's settings landed in the data set";

    for (int id = 1; id <= kRecords; ++id) {
        SCOPED_TRACE("record " + std::to_string(id));
        const std::string name = "data0" + std::to_string(id) + ".dat";
        const std::vector<unsigned char> record = ReadWholeFile((game / "demo" / name).c_str());
        ASSERT_GE(record.size(), 12u);
        const int32_t n = Int32At(record, 8);
        ASSERT_GT(n, 2);
        ASSERT_LE(n, 4800);
        ASSERT_EQ(record.size(), 12u + static_cast<size_t>(n));

        // Recorded again in a fresh process, with a trace: the same bytes.
        const fs::path rec = dir.path() / ("rec" + std::to_string(id));
        LinkDataSet(game, rec, false);
        ASSERT_TRUE(RunTool(VANTREL_SIM_PATH, {"--dir", rec.string(), "--record", std::to_string(id),
                                           "--pilot", "--no-draw", "--trace", (rec / "trace.txt").string()}));
        EXPECT_EQ(ReadWholeFile((rec / "data01.dat").c_str()), record) << "recording twice";

        const std::string last = ReadTrace(rec / "trace.txt")[1].back();
        EXPECT_EQ(last.find(" score 0 "), std::string::npos) << "the pilot never scored: " << last;
        ExpectReplays(dir.path() / ("play" + std::to_string(id)), game, id, record, rec / "trace.txt");
    }

    // Flying into everything: the recording stops before the death's return
    // to the title, so the death is in the record, and it replays too.
    SCOPED_TRACE("a death");
    const fs::path death = dir.path() / "death";
    LinkDataSet(game, death, false);
    std::ofstream(death / "keys.txt") << "1-4800 right\n";
    ASSERT_TRUE(RunTool(VANTREL_SIM_PATH, {"--dir", death.string(), "--record", "7", "--input",
                                           (death / "keys.txt").string(), "--no-draw", "--trace",
                                           (death / "trace.txt").string()}));
    const std::vector<unsigned char> record = ReadWholeFile((death / "data01.dat").c_str());
    ASSERT_GE(record.size(), 12u);
    EXPECT_LT(Int32At(record, 8), 4800);
    EXPECT_FALSE(fs::exists(death / "init.dat")) << "the recording went on into the title";
    EXPECT_NE(ReadTrace(death / "trace.txt")[1].back().find(" hp 1 "), std::string::npos);
    ExpectReplays(dir.path() / "death-play", game, 7, record, death / "trace.txt");
}
