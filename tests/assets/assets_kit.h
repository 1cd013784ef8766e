// Shared by the data set's tests: the manifest as the tests read it, running
// the generator, and looking at what the platform layer draws of a picture.
#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/kit.h"

namespace assets_kit {

namespace fs = std::filesystem;

struct Row {
    std::string path, kind;
    std::string style;   // the painter's arguments and |-separated labels
    int across = 0, down = 0, width = 0, height = 0, lengthMs = 0;
    bool IsSound() const { return kind == "se" || kind == "bgm" || kind == "voice"; }
};

inline std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

inline bool Pair(const std::string& s, int& a, int& b) { return std::sscanf(s.c_str(), "%dx%d", &a, &b) == 2; }

// The manifest as the tool reads it; a malformed row fails the test that asked.
inline const std::vector<Row>& Manifest() {
    static const std::vector<Row> rows = [] {
        std::vector<Row> out;
        std::ifstream in(std::string(VANTREL_SOURCE_DIR) + "/tools/assets/manifest.tsv");
        std::string line;
        bool header = false;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            if (!header) {
                header = true;
                continue;
            }
            std::vector<std::string> cols;
            std::stringstream cells(line);
            for (std::string c; std::getline(cells, c, '\t');) cols.push_back(c);
            Row row;
            row.path = cols.size() > 0 ? cols[0] : "";
            row.kind = cols.size() > 1 ? cols[1] : "";
            row.style = cols.size() > 4 ? cols[4] : "";
            if (cols.size() == 5) {
                if (row.IsSound()) row.lengthMs = std::atoi(cols[3].c_str());
                else if (!Pair(cols[2], row.across, row.down) || !Pair(cols[3], row.width, row.height)) row.across = 0;
            }
            out.push_back(row);
        }
        return out;
    }();
    return rows;
}

// The painter's words of a row: its style before the labels.
inline std::vector<std::string> StyleWords(const Row& row) {
    std::istringstream words(row.style.substr(0, row.style.find('|')));
    std::vector<std::string> out;
    for (std::string w; words >> w;) out.push_back(w);
    return out;
}

inline std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

inline std::vector<std::string> Folders() {
    std::set<std::string> folders;
    for (const Row& row : Manifest()) folders.insert(FolderOf(row.path));
    return {folders.begin(), folders.end()};
}

// Runs the generator; its exit status, or -1 when it did not exit.
inline int RunTool(const std::vector<std::string>& args) {
    std::string command = "'" + std::string(VANTREL_ASSETS_PATH) + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int Generate(const std::string& dir, const std::vector<std::string>& only) {
    std::vector<std::string> args{dir};
    for (const std::string& p : only) args.insert(args.end(), {"--only", p});
    return RunTool(args);
}

inline std::string OnDisk(const std::string& gamePath) {
    std::string p = gamePath;
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

inline void StartKit(bool draw) {
    HeadlessConfig config;
    config.draw = draw;
    config.log = false;
    config.clockStart = 1000;
    EnableHeadless(config);
    ASSERT_EQ(StartUpKit(), 0);
    SelectDrawTarget(-2);
}

// The visible part of a picture drawn alone at the top-left, as 0xRRGGBB.
inline std::vector<uint32_t> Drawn(int picture, int w, int h) {
    ClearDrawTarget();
    DrawImageAtPoint(0, 0, picture, 1);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < std::min(h, 480); ++y)
        for (int x = 0; x < std::min(w, 640); ++x) pixels.push_back(ReadBackBufferPixel(x, y));
    return pixels;
}

}  // namespace assets_kit
