// Every line a player can see, beside the face it is shown with: each
// conversation played by the engine as a player presses through it, with
// every fairy, and each face's mood read from the data set's manifest (the
// mood the generator paints at that corner of the sheet). The whole list goes
// to talk_moods.txt in the build folder, for reading whether each face fits
// its line.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/assets_kit.h"
#include "talk/scripts/scripts.h"
#include "talk/talk_kit.h"

namespace {

const char* const kHeroineNames[4] = {"tukino", "mikoto", "sayo", "hikari"};
const char* const kFairyNames[5] = {"citrine", "ruby", "amethyst", "peridot", "larimae"};
const char* const kMoments[3] = {"start", "boss", "after the boss"};

// A face as the engine cut it: the sheet and the corner of the 100 x 100 face.
struct Face {
    std::string sheet;
    int x = -1, y = -1;
};

// What one shown line was shown with.
struct ShownLine {
    std::string first, second;
    int speaker = 0;
    bool leftVisible = false, rightVisible = false;
    Face left, right;
};

// The manifest's conversation sheets: sheet -> "x,y" -> mood.
std::map<std::string, std::map<std::string, std::string>> ListedMoods() {
    std::map<std::string, std::map<std::string, std::string>> moods;
    for (const assets_kit::Row& row : assets_kit::Manifest()) {
        if (row.kind != "portrait") continue;
        const std::vector<std::string> args = assets_kit::StyleWords(row);
        for (size_t k = 4; k < args.size(); ++k) {
            const size_t colon = args[k].find(':');
            if (colon != std::string::npos) moods[row.path][args[k].substr(0, colon)] = args[k].substr(colon + 1);
        }
    }
    return moods;
}

std::string Corner(const Face& face) { return std::to_string(face.x) + "," + std::to_string(face.y); }

// The expression number the engine's face table gives that corner, or -1.
int ExpressionOf(const Face& face) {
    for (const TalkFaceEntry* table : {TalkFaceTable, TalkFairyFaceTable})
        for (int who = 0; who < (table == TalkFaceTable ? 4 : 5); ++who) {
            if (face.sheet != table[who].sheet) continue;
            for (int n = 0; n < 7; ++n)
                if (table[who].faces[n][0] == face.x && table[who].faces[n][1] == face.y) return n;
        }
    return -1;
}

// A boss's line names its speaker first ("Rakka: ..."): the name, or empty.
std::string SpeakerName(const std::string& text) {
    const size_t colon = text.find(": ");
    if (colon == std::string::npos || colon == 0 || colon > 12) return "";
    for (size_t i = 0; i < colon; ++i)
        if (!std::isalpha(static_cast<unsigned char>(text[i]))) return "";
    return text.substr(0, colon);
}

class TalkMoods : public TalkKit {
protected:
    // The lines of conversation k in the order shown, each with the faces on
    // the screen once it is shown.
    std::vector<ShownLine> Play(int heroine, int k, int fairy) {
        std::vector<ShownLine> shown;
        std::map<int, std::string> sheets;   // picture handle -> file
        std::map<int, Face> faces;           // derived face handle -> where it was cut
        PlayThrough(heroine, k, fairy, [&] {
            for (const std::string& line : HeadlessLog()) {
                char file[200] = {};
                int source = 0, x = 0, y = 0, w = 0, h = 0, handle = 0;
                if (std::sscanf(line.c_str(), "load image %199s -> %d", file, &handle) == 2) sheets[handle] = file;
                else if (std::sscanf(line.c_str(), "derive %d %d,%d %dx%d -> %d", &source, &x, &y, &w, &h, &handle) == 6 &&
                         w == 100 && h == 100)
                    faces[handle] = Face{sheets[source], x, y};
            }
            if (TalkShownOnce == 0) return;
            // Lines are shown in order, some two in one frame.
            while (static_cast<int>(shown.size()) <= TalkLineIndex) {
                const int i = static_cast<int>(shown.size());
                ShownLine s;
                s.first = TalkLineTable.firstRow[i];
                s.second = TalkLineTable.secondRow[i];
                s.speaker = TalkLineTable.speaker[i];
                s.leftVisible = TalkPortraitLeft.visible != 0;
                s.rightVisible = TalkPortraitRight.visible != 0;
                s.left = faces[TalkPortraitLeft.face];
                s.right = faces[TalkPortraitRight.face];
                shown.push_back(s);
            }
        });
        return shown;
    }
};

// "tukino 3 fierce": who wears the face, its expression and its mood.
std::string Describe(const std::string& who, const Face& face,
                     const std::map<std::string, std::map<std::string, std::string>>& moods) {
    const auto sheet = moods.find(face.sheet);
    std::string mood = "(no mood)";
    if (sheet != moods.end() && sheet->second.count(Corner(face)) != 0) mood = sheet->second.at(Corner(face));
    return who + " " + std::to_string(ExpressionOf(face)) + " " + mood;
}

// The list in each manner; and every line is one a player can read with its
// face: a face the manifest gives a mood for each expression the programs
// show, a boss's line only when no portrait stands for its speaker, and a
// fairy's never without her portrait.
TEST_F(TalkMoods, EveryShownLineIsSeenWithAFaceTheManifestGivesAMood) {
    const auto moods = ListedMoods();
    ASSERT_FALSE(moods.empty());
    std::string list =
        "# Every shown line, its speaker and the mood of the face beside it (in brackets, the other\n"
        "# portrait); written by the test TalkMoods.* from the scripts and tools/assets/manifest.tsv.\n";
    std::set<std::string> bossNames;
    std::vector<std::string> besidePortrait;   // first rows shown with their speaker's portrait
    for (int polite = 0; polite < 2; ++polite)
        for (int h = 0; h < 4; ++h) {
            const std::vector<int> fairies = polite ? std::vector<int>{7, 8} : std::vector<int>{4, 5, 6};
            list += "\n== " + std::string(kHeroineNames[h]) + ", " + (polite ? "polite" : "casual") + " fairies (";
            for (size_t f = 0; f < fairies.size(); ++f)
                list += (f ? " " : "") + std::string(kFairyNames[fairies[f] - 4]);
            list += ")\n";
            for (int k = 0; k < TalkConversationCount; ++k) {
                SCOPED_TRACE(testing::Message() << kHeroineNames[h] << " " << k << (polite ? " polite" : " casual"));
                list += "-- " + std::to_string(k) + ": stage " + std::to_string(k / 3 + 1) + ", " + kMoments[k % 3] + "\n";
                std::vector<std::vector<ShownLine>> runs;
                for (int fairy : fairies) {
                    TalkState = TalkBegin;
                    runs.push_back(Play(h, k, fairy));
                    ASSERT_EQ(TalkRequest, 0) << "did not end";
                }
                ASSERT_FALSE(runs[0].empty());
                for (size_t i = 0; i < runs[0].size(); ++i) {
                    const ShownLine& line = runs[0][i];
                    std::string text = line.first + (line.second.empty() ? "" : " / " + line.second);
                    if (line.first.empty() && line.second.empty()) text = "(blank page)";
                    const bool own = line.speaker == 0 ? line.leftVisible : line.rightVisible;
                    const bool other = line.speaker == 0 ? line.rightVisible : line.leftVisible;
                    // The fairies of one manner share the words and the steps; their faces may differ.
                    std::vector<std::string> fairyFaces;
                    for (size_t f = 0; f < runs.size(); ++f) {
                        ASSERT_EQ(runs[f].size(), runs[0].size());
                        EXPECT_EQ(runs[f][i].first, line.first);
                        const std::string face = Describe("fairy", runs[f][i].right, moods);
                        if (f == 0 || face != fairyFaces[0])
                            fairyFaces.push_back(f == 0 ? face : std::string(kFairyNames[fairies[f] - 4]) + ": " + face);
                    }
                    std::string fairyFace = fairyFaces[0];
                    for (size_t f = 1; f < fairyFaces.size(); ++f) fairyFace += "; " + fairyFaces[f];
                    const std::string heroineFace = Describe(kHeroineNames[h], line.left, moods);
                    const std::string ownFace = line.speaker == 0 ? heroineFace : fairyFace;
                    const std::string otherFace = line.speaker == 0 ? fairyFace : heroineFace;
                    std::string who = line.speaker == 0 ? kHeroineNames[h] : "fairy";
                    if (!own) who = line.speaker == 0 ? "(hidden)" : "boss";
                    if (text == "(blank page)") who = "-";
                    char head[64];
                    std::snprintf(head, sizeof head, "%3zu %-7s ", i, who.c_str());
                    char faces[128];
                    std::snprintf(faces, sizeof faces, "%-20s [%s]", own ? ownFace.c_str() : "-",
                                  other ? otherFace.c_str() : "-");
                    list += std::string(head) + faces + "  " + text + "\n";

                    if (text == "(blank page)") continue;
                    SCOPED_TRACE(text);
                    EXPECT_TRUE(own || line.speaker == 1) << "the heroine speaks with her portrait hidden";
                    if (own) {
                        EXPECT_TRUE(ownFace.find("(no mood)") == std::string::npos) << "no mood listed: " << ownFace;
                        EXPECT_TRUE(ownFace.find(" -1 ") == std::string::npos) << "a face the engine's table lacks";
                        besidePortrait.push_back(line.first);
                    } else {
                        EXPECT_NE(SpeakerName(line.first), "") << "a line with no portrait names its speaker";
                        bossNames.insert(SpeakerName(line.first));
                    }
                }
            }
        }
    EXPECT_FALSE(bossNames.empty());
    for (const std::string& first : besidePortrait)
        EXPECT_EQ(bossNames.count(SpeakerName(first)), 0u) << "a boss's line beside a portrait: " << first;

    const std::string file = std::string(VANTREL_BUILD_DIR) + "/talk_moods.txt";
    std::ofstream out(file);
    out << list;
    EXPECT_TRUE(out.flush().good()) << "cannot write " << file;
}

}  // namespace
