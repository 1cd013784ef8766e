/*
 * Checks the program-start reset in two ways. The first test strips comments from the sources and
 * gathers the writable globals named by the extern declarations in headers outside any platform
 * directory. From ResetGameToProgramStart, it follows every parameterless Reset call to collect
 * the bodies that the reset reaches, and it fails on each global that appears in none of them. The
 * second test sets values that a demo, skills, the ending and talk leave behind, runs the reset
 * and checks that each is back at its start value.
 */
#include "support/program_start.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/fairies/attack_skills.h"
#include "battle/fairies/support_skills.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/metamorphosis.h"
#include "support/demo_start.h"
#include "flow/ending.h"
#include "frame/demo.h"
#include "frame/settings.h"
#include "talk/talk.h"

namespace {

namespace fs = std::filesystem;

// Reads the file in binary so its bytes come through as stored; a file that can't be opened yields
// empty text.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Comments out, string and character literals kept whole.
std::string WithoutComments(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"' || s[i] == '\'') {
            const char quote = s[i];
            out += s[i++];
            for (; i < s.size() && s[i] != quote; ++i) {
                if (s[i] == '\\' && i + 1 < s.size()) out += s[i++];
                out += s[i];
            }
            if (i < s.size()) out += s[i];
        } else if (s.compare(i, 2, "//") == 0) {
            while (i < s.size() && s[i] != '\n') ++i;
            // The newline ending a line comment is written once here and then stepped over by the
            // loop, so line breaks survive.
            out += '\n';
        } else if (s.compare(i, 2, "/*") == 0) {
            const size_t end = s.find("*/", i + 2);
            i = end == std::string::npos ? s.size() : end + 1;
            out += ' ';
        } else {
            out += s[i];
        }
    }
    return out;
}

bool IdChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool HasWord(const std::string& text, const std::string& word) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool before = at > 0 && IdChar(text[at - 1]);
        const bool after = at + word.size() < text.size() && IdChar(text[at + word.size()]);
        if (!before && !after) return true;
    }
    return false;
}

// Skips trailing non-identifier characters, then takes the run before them: " *Rows " gives Rows,
// and text with no identifier gives an empty name.
std::string LastIdentifier(const std::string& s) {
    size_t end = s.size();
    while (end > 0 && !IdChar(s[end - 1])) --end;
    size_t begin = end;
    while (begin > 0 && IdChar(s[begin - 1])) --begin;
    return s.substr(begin, end - begin);
}

// The names of the writable globals an `extern` declares: constants and
// functions left out. One declaration may name several ("extern A x, y;").
void AddExternNames(const std::string& declaration, std::set<std::string>& names) {
    std::string d;
    int depth = 0;
    // Otherwise the bound would end the text and LastIdentifier would take it: int Bars[kCount]
    // becomes int Bars and yields Bars, not kCount.
    for (char c : declaration) {   // array bounds out
        if (c == '[') ++depth;
        if (depth == 0) d += c;
        if (c == ']') --depth;
    }
    // A pointer to function: void (*Hook)() gives the declarator Hook and is kept, while (* const
    // Hook) names a constant and is skipped.
    const size_t pointerToFunction = d.find("(*");
    if (pointerToFunction != std::string::npos) {
        const size_t close = d.find(')', pointerToFunction);
        const std::string declarator = d.substr(pointerToFunction + 2, close - pointerToFunction - 2);
        if (!HasWord(declarator, "const")) names.insert(LastIdentifier(declarator));
        return;
    }
    if (d.find('(') != std::string::npos) return;
    std::vector<std::string> parts;
    std::stringstream split(d);
    for (std::string part; std::getline(split, part, ',');) parts.push_back(part);
    // The first part holds the type: a pointer is writable unless const follows its last '*'.
    const std::string& first = parts[0];
    // E.g. const char* Rows has no const after the star and counts, const char* const Rows is
    // skipped, and const int N, with no star, is skipped.
    const size_t star = first.rfind('*');
    const bool constant = star == std::string::npos ? HasWord(first, "const") || HasWord(first, "constexpr")
                                                    : HasWord(first.substr(star), "const");
    if (constant) return;
    for (const std::string& part : parts) names.insert(LastIdentifier(part));
}

std::set<std::string> GameGlobals(const fs::path& src) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
        if (entry.path().extension() != ".h") continue;
        // The kit's own state starts afresh with each start-up of the kit.
        if (entry.path().parent_path().filename() == "platform") continue;
        const std::string text = WithoutComments(ReadText(entry.path()));
        for (size_t at = text.find("extern"); at != std::string::npos; at = text.find("extern", at + 1)) {
            // extern must stand alone; when it ends the text, text[at + 6] is the string's
            // terminating null, which is not an identifier character.
            if ((at > 0 && IdChar(text[at - 1])) || IdChar(text[at + 6])) continue;
            const size_t end = text.find(';', at);
            const std::string declaration = text.substr(at + 6, end - at - 6);
            if (declaration.find("\"C\"") != std::string::npos) continue;
            AddExternNames(declaration, names);
        }
    }
    return names;
}

// The bodies of every `void ResetSomething()` the test reset reaches, itself included.
std::string ReachedResetBodies(const std::vector<std::string>& sources) {
    std::string all;
    std::set<std::string> reached;
    std::vector<std::string> pending = {"ResetGameToProgramStart"};
    while (!pending.empty()) {
        const std::string name = pending.back();
        pending.pop_back();
        if (!reached.insert(name).second) continue;
        for (const std::string& source : sources) {
            // Only a definition spelled exactly void Name() { is found, and every source that
            // holds one adds its body.
            const size_t at = source.find("void " + name + "() {");
            if (at == std::string::npos) continue;
            size_t i = source.find('{', at);
            const size_t open = i;
            for (int depth = 0; i < source.size(); ++i) {
                if (source[i] == '{') ++depth;
                if (source[i] == '}' && --depth == 0) break;
            }
            const std::string body = source.substr(open, i - open);
            all += body;
            // Every identifier that starts with Reset and is followed directly by () is queued,
            // e.g. ResetEnding(); but not ResetScore(x).
            for (size_t call = body.find("Reset"); call != std::string::npos; call = body.find("Reset", call + 1)) {
                if (call > 0 && IdChar(body[call - 1])) continue;
                size_t end = call;
                while (end < body.size() && IdChar(body[end])) ++end;
                if (body.compare(end, 2, "()") == 0) pending.push_back(body.substr(call, end - call));
            }
        }
    }
    return all;
}

TEST(ProgramStartReset, ResetsEveryGlobalTheGameDeclares) {
    const fs::path root = VANTREL_SOURCE_DIR;
    std::vector<std::string> sources = {WithoutComments(ReadText(root / "tests/support/program_start.cpp"))};
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / "src")) {
        if (entry.path().extension() == ".cpp") sources.push_back(WithoutComments(ReadText(entry.path())));
    }
    const std::string resets = ReachedResetBodies(sources);
    const std::set<std::string> globals = GameGlobals(root / "src");
    // A few that must be found, so a parser gone blind cannot pass.
    for (const char* known : {"Heroine", "TalkWindowRows", "RubySweepBeam", "StageChatter", "DemoModeAtStart"}) {
        EXPECT_EQ(globals.count(known), 1u) << known;
    }
    for (const char* constant : {"TalkScripts", "VoiceLoaderTable", "EnemyKindTable"}) {
        EXPECT_EQ(globals.count(constant), 0u) << constant;
    }
    std::string missing;
    for (const std::string& name : globals) {
        // A global counts as reset if its name appears as a whole word anywhere in a reached body;
        // all misses go into one string, so a failure names them at once.
        if (!HasWord(resets, name)) missing += " " + name;
    }
    EXPECT_EQ(missing, "") << "reset by neither the game's play reset nor the tests' program-start reset";
}

// What one test can leave behind that a fresh process never has.
TEST(ProgramStartReset, ClearsWhatADemoOrAFairySkillLeaves) {
    Difficulty = 2;
    StartDemo();   // holds the player's settings until the demo ends
    DemoModeAtStart = 0;
    DemoPickOverride = 4;
    RubyBeam.duration = 30;
    AfterimageFireCountdown = 12;
    StrikeFrame = 200;
    EndingPass = 5;
    TalkWindowRows[0] = "left over";

    ResetGameToProgramStart();
    EXPECT_EQ(DemoActive, 0);
    // DemoModeAtStart starts at 1, so the test sets it to 0 to see the reset bring it back.
    EXPECT_EQ(DemoModeAtStart, 1);
    EXPECT_EQ(DemoPickOverride, 0);
    EXPECT_EQ(RubyBeam.duration, 0);
    EXPECT_EQ(AfterimageFireCountdown, 0);
    EXPECT_EQ(StrikeFrame, 0);
    EXPECT_EQ(EndingPass, 0);
    EXPECT_EQ(TalkWindowRows[0], nullptr);
    // A demo's end in a later test gives back that test's settings, not this one's.
    Difficulty = 0;
    RestorePlayerSettings();
    // Had the settings held by StartDemo survived the reset, this would come back as 2.
    EXPECT_EQ(Difficulty, 0);
}

}  // namespace
