// The top-level folders of src are layers, each built on the ones below it:
// a file may include its own layer and lower ones, never a higher one, so no
// two folders can lean on each other in a circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bottom up. The program entry (src/main.cpp) stands above them all.
const std::vector<std::string> kLayers = {"platform", "frame", "talk", "battle", "menus", "flow"};

// The layer's place in kLayers counted from the bottom, or -1 for a folder that is no layer:
// "talk" gives 2, "extras" gives -1.
int Rank(const std::string& layer) {
    const auto at = std::find(kLayers.begin(), kLayers.end(), layer);
    return at == kLayers.end() ? -1 : static_cast<int>(at - kLayers.begin());
}

// The text before the first slash, or "" for a bare name: "battle/heroine/heroine.h" gives
// "battle", "internal.h" gives "".
std::string FirstFolder(const std::string& path) {
    const size_t slash = path.find('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// `file` is a path under src ("battle/items.cpp"); one message per include
// of a higher layer or of a folder that is no layer, naming file and line.
std::vector<std::string> IncludesAgainstTheLayers(const std::string& file, const std::string& text) {
    std::vector<std::string> wrong;
    const std::string layer = FirstFolder(file);
    // A file straight under src, such as main.cpp, has no folder and gets rank 6, one above
    // "flow", so it may include every layer.
    const int rank = layer.empty() ? static_cast<int>(kLayers.size()) : Rank(layer);
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // Leading spaces and tabs are allowed, but the line must then start with the 10 characters
        // of `#include "`. Angle-bracket includes and commented-out ones are therefore skipped.
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, 10, "#include \"") != 0) continue;
        const size_t open = start + 10;
        // With no closing quote, find gives npos and the name runs to the line's end.
        const std::string included = line.substr(open, line.find('"', open) - open);
        const std::string target = FirstFolder(included);
        // A bare name takes the file's own rank, so it passes whenever the file's own folder is a
        // layer.
        const int targetRank = target.empty() ? rank : Rank(target);   // a bare name is a neighbour
        // A file in a folder that is no layer fails on every quoted include, even one of a lower
        // layer. For example, battle (3) including menus (4) is named because 4 > 3.
        if (rank < 0 || targetRank < 0 || targetRank > rank) {
            wrong.push_back("src/" + file + ":" + std::to_string(number) + " includes \"" + included + "\"");
        }
    }
    return wrong;
}

TEST(Layers, AnIncludeUpwardsOrOutsideTheLayersIsNamed) {
    struct Case {
        const char* file;
        const char* text;
        std::vector<std::string> wrong;
    };
    const Case cases[] = {
        {"flow/main_loop.cpp", "#include \"menus/title.h\"\n#include \"platform/kit.h\"\n", {}},
        {"talk/talk.cpp", "#include \"talk/talk.h\"\n#include \"frame/scene.h\"\n", {}},
        {"main.cpp", "#include \"flow/main_loop.h\"\n", {}},
        {"platform/draw.cpp", "#include <SDL.h>\n#include \"internal.h\"\n", {}},
        {"battle/voices.cpp",
         "#include \"battle/voices.h\"\n\n#include \"menus/select.h\"\n",
         {"src/battle/voices.cpp:3 includes \"menus/select.h\""}},
        {"platform/system.cpp", "  #include \"frame/random.h\"\n", {"src/platform/system.cpp:1 includes \"frame/random.h\""}},
        {"frame/input.cpp",
         "#include \"battle/heroine/heroine.h\"\n#include \"flow/main_loop.h\"\n",
         {"src/frame/input.cpp:1 includes \"battle/heroine/heroine.h\"",
          "src/frame/input.cpp:2 includes \"flow/main_loop.h\""}},
        {"talk/talk.cpp", "#include \"battle/heroine/heroine.h\"\n", {"src/talk/talk.cpp:1 includes \"battle/heroine/heroine.h\""}},
        {"menus/title.cpp", "#include \"flow/demo_playback.h\"\n", {"src/menus/title.cpp:1 includes \"flow/demo_playback.h\""}},
        {"frame/x.cpp", "#include \"tools/sim/sim.h\"\n", {"src/frame/x.cpp:1 includes \"tools/sim/sim.h\""}},
        {"extras/x.cpp", "#include \"frame/scene.h\"\n", {"src/extras/x.cpp:1 includes \"frame/scene.h\""}},
        {"frame/x.cpp", "// #include \"battle/items.h\"\n", {}},
    };
    // The whole list is compared, so the messages must come in line order.
    for (const Case& c : cases) {
        EXPECT_EQ(IncludesAgainstTheLayers(c.file, c.text), c.wrong) << c.file << "\n" << c.text;
    }
}

TEST(Layers, NoIncludeInSrcRunsAgainstThem) {
    const fs::path src = fs::path(VANTREL_SOURCE_DIR) / "src";
    std::vector<std::string> wrong;
    int filesRead = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
        const fs::path ext = entry.path().extension();
        // Only headers and sources are read; every other file in the tree is passed over.
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // generic_string gives forward slashes, which FirstFolder needs on every platform.
        const std::string file = entry.path().lexically_relative(src).generic_string();
        for (const std::string& w : IncludesAgainstTheLayers(file, text.str())) wrong.push_back(w);
        ++filesRead;
    }
    // A walk that reads 50 files or fewer fails here rather than passing on a nearly empty tree.
    ASSERT_GT(filesRead, 50) << "the source tree was not found at " << src;
    std::string all;
    // Every offence goes on its own line, so one failure shows them all.
    for (const std::string& w : wrong) all += "\n" + w;
    EXPECT_TRUE(wrong.empty()) << "includes against the layers (" << kLayers.front() << " at the bottom):" << all;
}

}  // namespace
