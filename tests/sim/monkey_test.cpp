// vantrel-monkey's script replays its run exactly in vantrel-sim, so a
// failure it finds can be looked at again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace {

int RunCommand(const std::string& command) { return RunShellLine(command, "run.out", "run.err"); }

std::string Text(const char* file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Monkey, ItsScriptReplaysTheSameRunInTheSim) {
    TempWorkingDirectory dir;
    MarkDataSet();
    for (const char* seed : {"1", "2"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        std::filesystem::remove("init.dat");
        ASSERT_EQ(RunCommand(std::string("'") + VANTREL_MONKEY_PATH + "' --dir . --seed " + seed +
                      " --script keys.txt --passes 12000 --state monkey.json --no-draw"),
                  0)
            << Text("run.err");
        std::filesystem::remove("init.dat");
        ASSERT_EQ(RunCommand(std::string("'") + VANTREL_SIM_PATH + "' --dir . --seed " + seed +
                      " --input keys.txt --frames 12000 --state sim.json --no-draw"),
                  0)
            << Text("run.err");
        EXPECT_EQ(Text("monkey.json"), Text("sim.json"));
        EXPECT_NE(Text("keys.txt").find(" z"), std::string::npos) << "it never pressed decide";
    }
}

// The head of its script is the command line that replays the run, with the
// --frames it took (known only at its end: this run is stopped by time). Run
// as printed through a shell, from the folder the monkey was started in (one
// whose name wants quoting), it ends where the monkey's run ended, with its
// state, drawn or not as the run was, from the settings the run started from.
TEST(Monkey, TheReplayAtTheHeadOfItsScriptRunsAsPrinted) {
    TempWorkingDirectory dir;
    const std::filesystem::path start = dir.path() / "where it's started";
    std::filesystem::create_directory(start);
    std::filesystem::current_path(start);
    MarkDataSet("the game");
    const std::string sim = ShellWord(std::filesystem::canonical(VANTREL_SIM_PATH).string());
    const struct {
        bool draw;
        bool settings;   // an init.dat in the game's folder before the run
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.draw ? "drawn" : "not drawn") + (c.settings ? ", with settings" : ""));
        std::filesystem::remove("the game/init.dat");
        if (c.settings) WriteWholeFile("the game/init.dat", {4, 0, 0, 0});   // all four heroines
        ASSERT_EQ(RunCommand(ShellWord(VANTREL_MONKEY_PATH) + " --dir 'the game' --seed 3 --script 'the keys.txt' " +
                             "--seconds 1 --state monkey.json" + (c.draw ? "" : " --no-draw")),
                  0)
            << Text("run.err");
        std::istringstream script(Text("the keys.txt"));
        std::string line;
        std::getline(script, line);
        std::getline(script, line);
        const std::string head = "# replay: ";
        ASSERT_EQ(line.rfind(head, 0), 0u) << line;
        const std::string replay = line.substr(head.size());
        EXPECT_EQ(replay.rfind(c.settings ? "cp " : "rm -f ", 0), 0u) << replay;
        EXPECT_NE(replay.find(" && " + sim + " --dir "), std::string::npos) << replay;
        EXPECT_EQ(replay.find(" --no-draw ") == std::string::npos, c.draw) << replay;
        const std::string command = replay.substr(0, replay.find_last_not_of(' ') + 1);
        EXPECT_TRUE(command.ends_with(" --frames " + std::to_string(JsonNumber(Text("monkey.json"), "passes"))))
            << replay;
        ASSERT_EQ(RunCommand(replay + " --state sim.json"), 0) << replay << "\n" << Text("run.err");
        EXPECT_EQ(Text("monkey.json"), Text("sim.json"));
    }
}

// A monkey with no sim beside it says so once, and its replay line runs the
// sim found on PATH.
TEST(Monkey, WithoutTheSimBesideItTheReplayRunsTheOneOnPath) {
    TempWorkingDirectory dir;
    MarkDataSet();
    std::filesystem::create_directory("alone");
    std::filesystem::copy_file(VANTREL_MONKEY_PATH, "alone/vantrel-monkey");
    ASSERT_EQ(RunCommand("alone/vantrel-monkey --dir . --seed 1 --script keys.txt --passes 300 --no-draw"), 0)
        << Text("run.err");
    // The marked folder has none of the game's files: each is named, under the monkey's name.
    EXPECT_NE(Text("run.err").find("vantrel-monkey: cannot use img\\rogo.bmp: missing\n"), std::string::npos);
    EXPECT_EQ(WithoutNamedFiles(Text("run.err")), "vantrel-monkey: no vantrel-sim beside this program in " +
                                                      std::filesystem::canonical("alone").string() +
                                                      ": the replay line runs vantrel-sim from PATH\n");
    std::istringstream script(Text("keys.txt"));
    std::string line;
    std::getline(script, line);
    std::getline(script, line);
    EXPECT_NE(line.find(" && 'vantrel-sim' --dir '.' --seed 1 "), std::string::npos) << line;
}

// As the sim and the game: a folder without the data set is named at once,
// and nothing runs there (no init.dat, no script).
TEST(Monkey, WithoutADataSetSaysSoAndRunsNothing) {
    TempWorkingDirectory dir;
    std::filesystem::create_directory("empty");
    EXPECT_EQ(RunCommand(std::string("'") + VANTREL_MONKEY_PATH + "' --dir empty --seed 1 --script k.txt --passes 500"),
              1);
    EXPECT_EQ(Text("run.err"), "vantrel-monkey: no data set in " +
                                   std::filesystem::canonical("empty").string() +
                                   " (no img/title/title.png): make one with `vantrel-assets DIR` and start there, "
                                   "or start the game with scripts/play\n");
    EXPECT_TRUE(Text("run.out").empty()) << Text("run.out");
    EXPECT_FALSE(std::filesystem::exists("empty/init.dat"));
    EXPECT_FALSE(std::filesystem::exists("k.txt"));
}

TEST(Monkey, BadArgumentsExitTwo) {
    TempWorkingDirectory dir;
    for (const char* args : {"", "--dir . --seed 1", "--dir . --seed x --script k.txt", "--dir nothere --seed 1 --script k.txt",
                             "--bogus 1",
                             // A line break would cut the replay line in two.
                             "--dir \"$(printf 'a\\nb')\" --seed 1 --script k.txt",
                             "--dir . --seed 1 --script \"$(printf 'k\\n.txt')\"",
                             // With a pass limit, so a time limit taken for none still ends.
                             "--dir . --seed 1 --script k.txt --passes 50 --seconds nan",
                             "--dir . --seed 1 --script k.txt --passes 50 --seconds inf",
                             "--dir . --seed 1 --script k.txt --passes 50 --seconds 0",
                             "--dir . --seed 1 --script k.txt --passes 50 --seconds -5"}) {
        EXPECT_EQ(RunCommand(std::string("'") + VANTREL_MONKEY_PATH + "' " + args), 2) << args;
        EXPECT_NE(Text("run.err").find("usage: vantrel-monkey"), std::string::npos) << args;
    }
}

// What it pressed and where it ended must not be lost: what cannot be
// written is refused before the run (a named pipe would hold it up for ever),
// and a write that fails in the run fails it.
TEST(Monkey, OutputsThatCannotBeWrittenFailWithOneLine) {
    TempWorkingDirectory dir;
    MarkDataSet();
    std::filesystem::create_directory("folder");
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    const std::string here = std::filesystem::canonical(".").string();
    const struct {
        const char* shell;   // before the command
        const char* args;
        std::string says;
        bool ran;
    } cases[] = {
        {"", "--script pipe", "cannot write --script " + here + "/pipe: not a regular file", false},
        {"", "--script /dev/full", "cannot write --script /dev/full: not a regular file", false},
        {"", "--script folder", "cannot write --script " + here + "/folder: Is a directory", false},
        {"", "--script no/such/k.txt", "cannot write --script " + here + "/no/such/k.txt: No such file or directory", false},
        {"", "--script k.txt --state pipe", "cannot write --state " + here + "/pipe: not a regular file", false},
        {"", "--script k.txt --state /dev/full", "cannot write --state /dev/full: not a regular file", false},
        // A file-size limit of a few KB fills up as a disk would.
        {"trap '' XFSZ; ulimit -f 2; exec ", "--script k.txt",
         "cannot write --script " + here + "/k.txt: File too large", true},
    };
    for (const auto& c : cases) {
        const std::string command = std::string(c.shell) + "timeout -s KILL 60 '" + VANTREL_MONKEY_PATH +
                                    "' --dir . --seed 1 --passes 3000 --no-draw " + c.args;
        EXPECT_EQ(RunCommand(command), 1) << c.args;
        const std::string err = WithoutNamedFiles(Text("run.err"));
        EXPECT_EQ(err, "vantrel-monkey: " + c.says + "\n") << c.args;
        EXPECT_EQ(Text("run.out").empty(), !c.ran) << c.args << ": " << Text("run.out");
    }
    EXPECT_FALSE(std::filesystem::exists("k.txt.init.dat"));
}

}  // namespace
