// The command lines of the game and its three tools: --help answers with the
// usage and a line on every option, exit 0; an unknown option is refused in
// one line, exit 2 (the game takes --help only alone and refuses anything
// beside it); neither opens a window, runs the game or writes a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace fs = std::filesystem;

namespace {

struct Tool {
    const char* name;
    const char* path;
    std::vector<std::string> options;   // every option it takes
    bool helpAlone;   // --help only alone: with anything else it is refused
};

// Whether `help` has a line of its own on `option`: two spaces in, then the
// option, or a list of names holding it ("--help, -h").
bool Describes(const std::string& help, const std::string& option) {
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  ", 0) != 0) continue;
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            if (word.back() == ',') word.pop_back();
            if (word == option) return true;
            if (line.find(word + ",") == std::string::npos) break;   // past the names
        }
    }
    return false;
}

}  // namespace

TEST(CommandLine, HelpNamesEveryOptionAndAnUnknownOneExitsTwo) {
    TempWorkingDirectory dir;   // no data set: neither needs one
    const Tool tools[] = {
        {"vantrel", VANTREL_GAME_PATH, {"--help", "-h"}, true},
        {"vantrel-sim",
         VANTREL_SIM_PATH,
         {"--dir", "--frames", "--input", "--seed", "--shot", "--state", "--no-draw", "--keep-alive", "--record",
          "--demo", "--trace", "--pilot", "--story-log", "--help", "-h"},
         false},
        {"vantrel-monkey",
         VANTREL_MONKEY_PATH,
         {"--dir", "--seed", "--script", "--passes", "--seconds", "--state", "--no-draw", "--help", "-h"},
         false},
        {"vantrel-assets", VANTREL_ASSETS_PATH, {"--only", "--text-boxes", "--faces", "--help", "-h"}, false},
    };
    for (const Tool& t : tools) {
        SCOPED_TRACE(t.name);
        // Without a display: a window it tried to open would fail the run.
        const auto run = [&t](const std::vector<std::string>& arguments) {
            std::vector<std::string> command = {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11", t.path};
            command.insert(command.end(), arguments.begin(), arguments.end());
            return RunTool("env", command, ".");
        };
        for (const char* help : {"--help", "-h"}) {
            EXPECT_EQ(run({help}), 0) << help << ": " << ReadText("err.txt");
            const std::string out = ReadText("out.txt");
            EXPECT_EQ(out.rfind(std::string("usage: ") + t.name + " ", 0), 0u) << out;
            EXPECT_NE(out.find("Exit status"), std::string::npos) << out;
            EXPECT_TRUE(ReadText("err.txt").empty()) << ReadText("err.txt");
            for (const std::string& option : t.options) EXPECT_TRUE(Describes(out, option)) << option << " in\n" << out;
        }
        const struct {
            std::vector<std::string> arguments;
            const char* named;   // the argument the refusal names
            bool helpAloneOnly;   // refused only where --help must stand alone
        } refusals[] = {
            {{"--bogus"}, "--bogus", false},
            {{"-x"}, "-x", false},
            {{"--bogus", "--help"}, "--bogus", false},
            {{"--help", "--bogus"}, "--bogus", true},
            {{"-h", "-x"}, "-x", true},
            {{"-h", "--help"}, "--help", true},
        };
        for (const auto& r : refusals) {
            if (r.helpAloneOnly && !t.helpAlone) continue;
            const std::string args = r.arguments[0] + (r.arguments.size() > 1 ? " " + r.arguments[1] : "");
            EXPECT_EQ(run(r.arguments), 2) << args;
            const std::string err = ReadText("err.txt");
            EXPECT_EQ(err.rfind(std::string(t.name) + ": ", 0), 0u) << err;
            EXPECT_NE(err.find(std::string("'") + r.named + "'"), std::string::npos) << err;
            EXPECT_EQ(err.find('\n'), err.size() - 1) << "not one line: " << err;
            EXPECT_TRUE(ReadText("out.txt").empty()) << args << ": " << ReadText("out.txt");
        }
        for (const fs::directory_entry& e : fs::directory_iterator(".")) {
            const std::string name = e.path().filename().string();
            EXPECT_TRUE(name == "out.txt" || name == "err.txt") << name << " was written";
        }
    }
}
