// vantrel-monkey's script replays its run exactly in vantrel-sim, so a
// failure it finds can be looked at again.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace {

int RunCommand(const std::string& command) {
    const int status = std::system((command + " >run.out 2>run.err").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Text(const char* file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Monkey, ItsScriptReplaysTheSameRunInTheSim) {
    TempWorkingDirectory dir;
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

TEST(Monkey, BadArgumentsExitTwo) {
    TempWorkingDirectory dir;
    for (const char* args : {"", "--dir . --seed 1", "--dir . --seed x --script k.txt", "--dir nothere --seed 1 --script k.txt",
                             "--bogus 1",
                             // With a pass limit, so a time limit taken for none still ends.
                             "--dir . --seed 1 --script k.txt --passes 50 --seconds nan",
                             "--dir . --seed 1 --script k.txt --passes 50 --seconds inf",
                             "--dir . --seed 1 --script k.txt --passes 50 --seconds 0",
                             "--dir . --seed 1 --script k.txt --passes 50 --seconds -5"}) {
        EXPECT_EQ(RunCommand(std::string("'") + VANTREL_MONKEY_PATH + "' " + args), 2) << args;
        EXPECT_NE(Text("run.err").find("usage: vantrel-monkey"), std::string::npos) << args;
    }
}

}  // namespace
