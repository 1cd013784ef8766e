// Every conversation's layout, text versions and step program, written out
// once more as the story's tables give them: the scripts' words may change,
// these may not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/heroine/heroine.h"
#include "frame/scene.h"
#include "talk/scripts/scripts.h"
#include "talk/talk.h"

namespace {

// The expected shape of one conversation. A layout has one space-separated token per filled line:
// a leading '/' when the line starts a page, 'h' for speaker 0 and 'f' for any other, and a
// trailing '2' when the second row is not empty. For example, "/h f2" is a page-opening line by
// speaker 0, then a line by another speaker with two rows on the same page.
struct ConversationRow {
    int heroine, k;
    int texts;                   // 1: one wording for every fairy; 2: casual and polite
    const char* layout;          // with a casual fairy
    const char* politeLayout;    // nullptr: the same
    const char* program;
    const char* politeProgram;   // nullptr: the same
};

// Casual layouts are checked against a fill with fairy 5 and polite layouts against fairy 8. Each
// heroine and conversation pair must appear exactly once, which the end of the test enforces.
const ConversationRow kConversations[] = {
    {HeroineTukino, 0, 2, "/f /h /f2 /h /f /h h /f", "/f /h /f2 /h /f /h h /f f",
     "s h3 s f1 s h5 s f0 s h3 s h4 s ? f2 s E f4 s f1 s E", nullptr},
    {HeroineTukino, 1, 2, "/f /h /f2 /h h /f f", nullptr,
     "m1+f1 s h2 s f0 s h0 s h4 s x w s s L", nullptr},
    {HeroineTukino, 2, 2, "/h2 /f2 /h2 /f", nullptr,
     "h1 s f3 s h0 s f4 s E", nullptr},
    {HeroineTukino, 3, 2, "/h /f2 /h2 /f f /h /f", nullptr,
     "h5 s s h4 s f4 s f1 s h1 s f4 s E", nullptr},
    {HeroineTukino, 4, 2, "/h /f /h", nullptr,
     "m1 s f1 s h5 s E", nullptr},
    {HeroineTukino, 5, 2, "/h /f2 /h2 /f", "/h /f2 /h2 /f2",
     "h3 s f3 s h0 s f2 s E", nullptr},
    {HeroineTukino, 6, 2, "/h /f /h2 /h2 h /f /h2 /f /h2 h h /f2 f2", nullptr,
     "h3 s s s c s f4 s s s h0 c s h4 s f2 c s E", nullptr},
    {HeroineTukino, 7, 1, "/h /f /h2", nullptr,
     "m1 h1 s x w s s L", nullptr},
    {HeroineTukino, 8, 2, "/h2 /f", nullptr,
     "h3 s f6 s E", nullptr},
    {HeroineTukino, 9, 2, "/h2 /h2 /f /h2 /f /h /h2 h2 h /h2 h2 /f /h /f /h", nullptr,
     "s h3 s f6 s h0 s f4 s s c c s s h3 s f4 s s s h0 s E", nullptr},
    {HeroineTukino, 10, 1, "/h /f2 /h", nullptr,
     "m2 h5 s f1 s h1 s E", nullptr},
    {HeroineTukino, 11, 2, "/h2 /f /h /f2 f", nullptr,
     "s s h1 s f3 c s E", nullptr},
    {HeroineTukino, 12, 2, "/h /f /h2 /f2 /h2 /f", nullptr,
     "h5 s f1 s s f0 s s f4 s E", nullptr},
    {HeroineTukino, 13, 2, "/h2 /h /f /h /f2 /h /f2 /h", nullptr,
     "m2 s h3 s f1 s h0 s o s i h2 s s h5 s E", nullptr},
    {HeroineTukino, 14, 2, "/h /h /f /f /h", nullptr,
     "h2 s h1 s o s i f2 s h5 s E", nullptr},
    {HeroineMikoto, 0, 2, "/h2 /f2 /h h /f /h", nullptr,
     "h3 s f3 s h0 s h3 s f6 s s E", nullptr},
    {HeroineMikoto, 1, 2, "/f /h h2 /f", "/f2 /h h2 /f",
     "m1+f1 s h3 s h0 s o s Z", nullptr},
    {HeroineMikoto, 2, 2, "/h /f /h h /f", nullptr,
     "h2 s f3 s h0 s h1 s f6 s E", nullptr},
    {HeroineMikoto, 3, 2, "/h2 /f /h2 h /f /h2 /f /h2 /f", "/h2 /f2 /h2 h /f /h2 /f /h2 /f",
     "h2 s f1 s d s f0 s h0 s s h3 s f6 s E", nullptr},
    {HeroineMikoto, 4, 2, "/h /f", nullptr,
     "m1+h2 s f1 s E", nullptr},
    {HeroineMikoto, 5, 2, "/h /f /h /f2 f /h /f", nullptr,
     "h2 s f3 s h0 s f0 d s s f2 s E", nullptr},
    {HeroineMikoto, 6, 2, "/h2 /f2 /h2 /f /h /f", nullptr,
     "s f6 s h2 s f4 s h0 s f6 s E", nullptr},
    {HeroineMikoto, 7, 2, "/f2 /h", nullptr,
     "m1+f1 s h1 s E", nullptr},
    {HeroineMikoto, 8, 2, "/h2 /f", nullptr,
     "h2 s f6 s E", nullptr},
    {HeroineMikoto, 9, 2, "/f /h2 /f2 /h2 h /h2 /f2 /h2 /f /h2", nullptr,
     "s s s h3 d s h1 s s h0 s f6 s h2 s E", nullptr},
    {HeroineMikoto, 10, 2, "/h /f2", nullptr,
     "m2+h2 s f1 s E", nullptr},
    {HeroineMikoto, 11, 2, "/h /f2 /h2 /f", nullptr,
     "h2 s f3 s h1 s f2 s E", nullptr},
    {HeroineMikoto, 12, 2, "/h /f /h2 /f2 f /h2 /f2 /h", nullptr,
     "h1 s f6 s s f2 d s s f1 s s E", nullptr},
    {HeroineMikoto, 13, 2, "/h2 /f /f2 /h", nullptr,
     "m2+h3 s f1 s o s i h0 s E", nullptr},
    {HeroineMikoto, 14, 2, "/h /f /h2 h /f /h /f", nullptr,
     "h2 s o s i h3 d s f6 s h2 s f4 s E", nullptr},
    {HeroineSayo, 0, 2, "/h2 /f2 f /h /h2 /f /h2 h /f /h2 /f", "/h2 /f f /h /h2 /f /h2 h /f /h2 /f",
     "s f3 d s s s f0 s d s s h5 s f2 s E", nullptr},
    {HeroineSayo, 1, 1, "/h /f /h /f /h /f f", nullptr,
     "m1+h1 s f1 s h0 s f0 s h3 s x w s s L", nullptr},
    {HeroineSayo, 2, 2, "/h /f2 /h2 h /f2 /f", "/h /f2 /h",
     "s f3 s h5 d s f6 s f3 s E", "s f3 s h5 s E"},
    {HeroineSayo, 3, 2, "/f /h2 /f f /h /h2 /f", "/f2 /h2 /f f /h /h2 /f2",
     "s s f6 s f0 s s h3 s f2 s E", nullptr},
    {HeroineSayo, 4, 2, "/h /f /h", "/h /f2 /h",
     "m1 h3 s f1 s s E", nullptr},
    {HeroineSayo, 5, 2, "/h /f /h", "/h /f2 /h",
     "h5 s f6 s s E", nullptr},
    {HeroineSayo, 6, 2, "/h /f /h /f /h2 /f", "/h /f /h /f2 /h2 /f2",
     "h5 s s s f1 s s f4 s E", nullptr},
    {HeroineSayo, 7, 2, "/h /f /h /f", "/h /f2 /h /f",
     "m1 s f1 s h5 s o s Z", nullptr},
    {HeroineSayo, 8, 2, "/h /f /f", "/h /f2 /f",
     "h5 s f3 s f6 s E", nullptr},
    {HeroineSayo, 9, 2, "/h /f /h2 /f /h2 /h2 h2 /h2 h2 /h2 h /f /h2 h2 /h2 h2 /h2 h2 /h2 /f", nullptr,
     "h5 s f4 s h0 s f0 s h3 s d s d s d s f6 s d s d s d s s f4 s E", nullptr},
    {HeroineSayo, 10, 2, "/h2 /f /h h", nullptr,
     "m2 s f6 s s h1 s E", nullptr},
    {HeroineSayo, 11, 2, "/h2 /f", nullptr,
     "h1 s f6 s E", nullptr},
    {HeroineSayo, 12, 2, "/h /f2 /h /f2 /h2 /f f2 /h2 h", nullptr,
     "s s s s s s f6 s h5 d s E", nullptr},
    {HeroineSayo, 13, 2, "/h /f /h /f2 /h /f", nullptr,
     "m2 s f1 s s o s i s s E", nullptr},
    {HeroineSayo, 14, 2, "/h /f /f /h", nullptr,
     "s o s i f6 s s E", nullptr},
    {HeroineHikari, 0, 2, "/h2 /f /h /f2 f2 /h /f2", nullptr,
     "h3 s f2 s h0 s d s h3 s f6 s E", nullptr},
    {HeroineHikari, 1, 2, "/f /f /h2 h /h /f", nullptr,
     "m1+f1 s o s i h1 d s s s E", nullptr},
    {HeroineHikari, 2, 2, "/h /f /f2 /h /f /h /h", nullptr,
     "h1 s f1 s f3 s h0 s f0 s s h1 s E", nullptr},
    {HeroineHikari, 3, 1, "/h2 /f", nullptr,
     "h1 s f6 s E", nullptr},
    {HeroineHikari, 4, 1, "/h /f", nullptr,
     "m1+h1 s f4 s E", nullptr},
    {HeroineHikari, 5, 2, "/h /f2 /h2 /f f2 /h2 h /f /h /f /h", nullptr,
     "h3 s s h1 s s f3 s d s f6 s s s h0 s E", nullptr},
    {HeroineHikari, 6, 2, "/f2 /h /h2 /f2 /h2 /h2 h /f /h2 /f f2", "/f2 /h /h2 /f2 /h2 /h2 h /f2 /h2 /f f2",
     "s s h1 s f4 s s h2 d s f6 s h1 s f0 s f6 s E", nullptr},
    {HeroineHikari, 7, 2, "/h /f /h /f /h2", nullptr,
     "m1+h1 s f1 s h2 s o s i h1 s E", nullptr},
    {HeroineHikari, 8, 2, "/h /f2 /h2", nullptr,
     "h3 s f3 s s E", nullptr},
    {HeroineHikari, 9, 2, "/f /h /f2 /h2 h /f /h2 h /f /f /h2 h /f", nullptr,
     "s s s d s s h3 d s f6 s f0 s h0 d s f6 s E", nullptr},
    {HeroineHikari, 10, 1, "/h /f2 /h2", nullptr,
     "m2+h5 s f1 s h1 s E", nullptr},
    {HeroineHikari, 11, 2, "/f2 /h /h2 /f2 /f", nullptr,
     "f3 s h2 s h1 s f2 s s E", nullptr},
    {HeroineHikari, 12, 2, "/h /f2 /h2 /f2 /h /f /h h2 h", nullptr,
     "s s h1 s f4 s h5 s f3 s h2 s h0 s h1 s E", nullptr},
    {HeroineHikari, 13, 2, "/h /f /f2 /h /f2 /h2 /f2 f /h2", nullptr,
     "m2 s s o s i s f3 s s o s s i h1 s E", nullptr},
    {HeroineHikari, 14, 2, "/f /f2 /h /f2 /h /f /h h /f", nullptr,
     "d o s i s s s f4 s h3 s h1 s f3 s E", nullptr},
};

// The layout string in ConversationRow's notation, plus the rows in line order, so two fairies'
// wordings can be compared as a whole.
struct Filled {
    std::string layout;
    std::vector<std::string> rows;   // first and second row of every line
};

// Runs the conversation's filler with `fairy` and reads the layout back out
// of the line table.
Filled Fill(int heroine, int k, int fairy) {
    // The filler reads FairyId, so it has to be set before the call; this global is restored by
    // the fixture.
    FairyId = fairy;
    // Only firstRow is cleared because a null firstRow is what ends the read-back below. Stale
    // speaker, page and second-row values beyond that point are never looked at.
    for (int i = 0; i < TalkLineCapacity; ++i) TalkLineTable.firstRow[i] = nullptr;
    TalkLineIndex = 0;
    // Runs the filler stored at middle index 0 for this heroine and conversation k.
    TalkScriptTable[heroine][0][k]();
    Filled out;
    // Stops at the first line the filler left empty, or at the table's capacity if every line was
    // filled.
    for (int i = 0; i < TalkLineCapacity && TalkLineTable.firstRow[i] != nullptr; ++i) {
        const std::string second = TalkLineTable.secondRow[i];
        if (!out.layout.empty()) out.layout += ' ';
        if (TalkLineTable.newPage[i] != 0) out.layout += '/';
        out.layout += TalkLineTable.speaker[i] == 0 ? 'h' : 'f';
        // A line whose second row is empty gets no '2', so "/h" and "/h2" differ only in that row.
        if (!second.empty()) out.layout += '2';
        out.rows.push_back(TalkLineTable.firstRow[i]);
        out.rows.push_back(second);
    }
    return out;
}

// Fill changes the globals FairyId and TalkLineIndex. The fixture saves FairyId before each test
// and puts both back afterwards, so later tests see the state they expect.
class ConversationTables : public ::testing::Test {
protected:
    void SetUp() override { saved_ = FairyId; }
    void TearDown() override {
        FairyId = saved_;
        TalkLineIndex = 0;
    }

private:
    // The initialiser is always overwritten by SetUp before it is read.
    int saved_ = 4;
};

// For each row, fills the conversation as fairy 5 and as fairy 8. It checks both layouts, the
// casual program and the polite program against the row, and whether the two wordings are
// identical.
TEST_F(ConversationTables, EveryConversationKeepsItsLayoutTextsAndProgram) {
    for (const ConversationRow& row : kConversations) {
        SCOPED_TRACE(testing::Message() << "heroine " << row.heroine << " conversation " << row.k);
        // TalkScripts holds the step programs, while the lines themselves come from the filler in
        // TalkScriptTable.
        const TalkScript& script = TalkScripts[row.heroine][row.k];
        const Filled casual = Fill(row.heroine, row.k, 5);
        const Filled polite = Fill(row.heroine, row.k, 8);
        EXPECT_EQ(casual.layout, row.layout);
        // A null politeLayout means the polite fill must match the casual layout exactly.
        EXPECT_EQ(polite.layout, row.politeLayout != nullptr ? row.politeLayout : row.layout);
        EXPECT_STREQ(script.program, row.program);
        // A null politeProgram falls back to program, both in the script and in the row, so either
        // side may leave it out when the two are the same.
        const char* politeProgram = script.politeProgram != nullptr ? script.politeProgram : script.program;
        EXPECT_STREQ(politeProgram, row.politeProgram != nullptr ? row.politeProgram : row.program);
        // One text: every fairy hears the same words; two: the polite fairies their own.
        EXPECT_EQ(casual.rows == polite.rows, row.texts == 1);
    }
    // Every heroine's fifteen conversations are in the table, each once.
    bool seen[4][TalkConversationCount] = {};
    // Second pass: the ASSERT keeps `seen` from being indexed out of bounds and stops the test on
    // a bad row. A repeated pair fails the EXPECT_FALSE, and any pair never listed fails the loop
    // that follows.
    for (const ConversationRow& row : kConversations) {
        ASSERT_TRUE(row.heroine >= 0 && row.heroine < 4 && row.k >= 0 && row.k < TalkConversationCount);
        EXPECT_FALSE(seen[row.heroine][row.k]) << row.heroine << " " << row.k;
        seen[row.heroine][row.k] = true;
    }
    // Every cell of the 4 by TalkConversationCount grid must have been marked, so leaving a
    // conversation out of kConversations fails here.
    for (int h = 0; h < 4; ++h)
        for (int k = 0; k < TalkConversationCount; ++k) EXPECT_TRUE(seen[h][k]) << h << " " << k;
}

}  // namespace
