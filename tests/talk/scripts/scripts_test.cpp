#include "talk/scripts/scripts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "talk/talk_kit.h"

namespace {

class ScriptedTalk : public TalkKit {
protected:
    // Runs conversation k to its end, pressing decide whenever a press is taken
    // and no line is due. Counts the lines shown and the portrait changes.
    struct Run {
        int lines = 0;
        int portraitChanges = 0;
        int frames = 0;
        bool ended = false;
    };
    Run Play(int heroine, int k, int fairy) {
        Run run;
        int shown = -1;
        run.frames = PlayThrough(heroine, k, fairy, [&] {
            if (TalkState != TalkBegin) run.portraitChanges += static_cast<int>(Lines("load image img\\char_2d").size());
            // Lines are shown in order, some two in one frame: the last index counts them.
            if (TalkShownOnce != 0 && TalkLineIndex > shown) shown = TalkLineIndex;
        });
        run.lines = shown + 1;
        run.portraitChanges -= 2;   // the two opening portraits
        run.ended = TalkRequest == 0 && TalkIndex == k + 1 && TalkState == TalkBegin;
        return run;
    }
};

// Lines and portrait changes of each conversation, casual / polite.
struct Expected {
    int lines[2];
    int changes[2];
};
const Expected kExpected[4][15] = {
    {{{8, 9}, {7, 8}}, {{7, 7}, {5, 5}}, {{4, 4}, {4, 4}}, {{7, 7}, {6, 6}}, {{3, 3}, {2, 2}},
     {{4, 4}, {4, 4}}, {{13, 13}, {5, 5}}, {{3, 3}, {1, 1}}, {{2, 2}, {2, 2}}, {{15, 15}, {7, 7}},
     {{3, 3}, {3, 3}}, {{5, 5}, {2, 2}}, {{6, 6}, {4, 4}}, {{8, 8}, {5, 5}}, {{5, 5}, {4, 4}}},
    {{{6, 6}, {5, 5}}, {{4, 4}, {3, 3}}, {{5, 5}, {5, 5}}, {{9, 9}, {6, 6}}, {{2, 2}, {2, 2}},
     {{7, 7}, {5, 5}}, {{6, 6}, {5, 5}}, {{2, 2}, {2, 2}}, {{2, 2}, {2, 2}}, {{10, 10}, {5, 5}},
     {{2, 2}, {2, 2}}, {{4, 4}, {4, 4}}, {{8, 8}, {4, 4}}, {{4, 4}, {3, 3}}, {{7, 7}, {5, 5}}},
    {{{11, 11}, {4, 4}}, {{7, 7}, {5, 5}}, {{6, 3}, {4, 2}}, {{7, 7}, {4, 4}}, {{3, 3}, {2, 2}},
     {{3, 3}, {2, 2}}, {{6, 6}, {3, 3}}, {{4, 4}, {2, 2}}, {{3, 3}, {3, 3}}, {{20, 20}, {7, 7}},
     {{4, 4}, {2, 2}}, {{2, 2}, {2, 2}}, {{9, 9}, {2, 2}}, {{6, 6}, {1, 1}}, {{4, 4}, {1, 1}}},
    {{{7, 7}, {5, 5}}, {{6, 6}, {2, 2}}, {{7, 7}, {6, 6}}, {{2, 2}, {2, 2}}, {{2, 2}, {2, 2}},
     {{11, 11}, {5, 5}}, {{11, 11}, {7, 7}}, {{5, 5}, {4, 4}}, {{3, 3}, {2, 2}}, {{13, 13}, {5, 5}},
     {{3, 3}, {3, 3}}, {{5, 5}, {4, 4}}, {{9, 9}, {7, 7}}, {{9, 9}, {2, 2}}, {{9, 9}, {4, 4}}},
};

TEST_F(ScriptedTalk, EveryConversationShowsAllItsLinesAndEnds) {
    for (int h = 0; h < 4; ++h)
        for (int k = 0; k < TalkConversationCount; ++k)
            for (int polite = 0; polite < 2; ++polite) {
                SCOPED_TRACE(testing::Message() << "heroine " << h << " conversation " << k << " polite " << polite);
                TalkState = TalkBegin;
                const Run run = Play(h, k, polite ? 8 : 5);
                EXPECT_TRUE(run.ended);
                EXPECT_EQ(run.lines, kExpected[h][k].lines[polite]);
                EXPECT_EQ(run.portraitChanges, kExpected[h][k].changes[polite]);
                EXPECT_EQ(TalkPortraitLeft.visible, 0);
                EXPECT_EQ(TalkPortraitRight.visible, 0);
            }
}

int CountTokens(const char* layout) {
    int n = 0;
    for (const char* p = layout; *p != '\0'; ++p)
        if (*p != ' ' && (p == layout || p[-1] == ' ')) ++n;
    return n;
}

// Texts: one per layout line, rows of at most 46 bytes, a second row exactly
// where the layout has one, a first row except where the layout notes a blank.
TEST(TalkTexts, EveryTextFollowsItsLayout) {
    for (int h = 0; h < 4; ++h)
        for (int k = 0; k < TalkConversationCount; ++k)
            for (int polite = 0; polite < 2; ++polite) {
                SCOPED_TRACE(testing::Message() << "heroine " << h << " conversation " << k << " polite " << polite);
                const TalkScript& s = TalkScripts[h][k];
                const bool own = polite && s.politeLines != nullptr;
                const char* layout = polite && s.politeLayout != nullptr ? s.politeLayout : s.layout;
                const TalkText* lines = own ? s.politeLines : s.lines;
                int count = 0;
                while (lines[count].first != nullptr) ++count;
                ASSERT_EQ(count, CountTokens(layout));
                const char* p = layout;
                for (int i = 0; i < count; ++i) {
                    while (*p == ' ') ++p;
                    const char* token = p;
                    while (*p != '\0' && *p != ' ') ++p;
                    const bool twoRows = p[-1] == '2';
                    const bool reworded = polite && !own && lines[i].politeFirst != nullptr;
                    const char* first = reworded ? lines[i].politeFirst : lines[i].first;
                    const char* second = reworded ? lines[i].politeSecond : lines[i].second;
                    SCOPED_TRACE(std::string(token, p));
                    EXPECT_LE(std::strlen(first), 46u);
                    EXPECT_LE(std::strlen(second), 46u);
                    EXPECT_EQ(second[0] != '\0', twoRows) << i;
                    const bool blankFirst = (h == 3 && k == 12 && i == 7) || (h == 3 && k == 14 && i == 0);
                    EXPECT_EQ(first[0] == '\0', blankFirst) << i;
                }
            }
}

TEST_F(ScriptedTalk, TukinosOpeningBranchesByTheFairysManner) {
    for (int fairy : {4, 5, 6, 7, 8}) {
        SCOPED_TRACE(fairy);
        TalkState = TalkBegin;
        const Run run = Play(HeroineTukino, 0, fairy);
        EXPECT_EQ(run.lines, fairy <= 6 ? 8 : 9);
    }
}

TEST_F(ScriptedTalk, BossMusicStartsWithTheFirstLine) {
    struct Case {
        int heroine, k;
        const char* music;
    };
    for (const Case& c : {Case{0, 1, "bos1"}, Case{2, 7, "bos1"}, Case{1, 10, "bos2"}, Case{3, 13, "bos2"}}) {
        SCOPED_TRACE(c.k);
        TalkState = TalkBegin;
        Request(c.heroine, c.k);
        int musicFrame = 0;
        for (int f = 1; f <= 18; ++f) {
            Frame();
            if (!Lines(std::string("music music\\bgm\\") + c.music + ".mp3").empty()) musicFrame = f;
        }
        EXPECT_EQ(musicFrame, 18);
        EXPECT_EQ(DrawnRows()[0], TalkLineTable.firstRow[0]);
    }
}

// Hikari 14: d o s ...: a blank page, both portraits out at once, and the
// boss's line by itself on the frame after the fade's eighth.
TEST_F(ScriptedTalk, TheBossSpeaksAloneAfterThePortraitsFadeOut) {
    Request(HeroineHikari, 14);
    Frames(18);
    EXPECT_EQ(DrawnRows(), (std::vector<std::string>(6, "")));
    EXPECT_EQ(TalkPortraitLeft.visible, 0);
    Frames(7);   // the fade's frames 2 to 8
    EXPECT_EQ(TalkLineIndex, 0);
    Frame();
    EXPECT_EQ(TalkLineIndex, 1);
    EXPECT_EQ(DrawnRows()[0], TalkLineTable.firstRow[1]);
    EXPECT_TRUE(Lines("tint").empty());   // no portrait drawn
}

// Tukino 1: ... h4 s x w s s L: the fairy withdraws, and 33 frames after the
// withdrawal ends the boss's line shows without a press.
TEST_F(ScriptedTalk, TheRightPortraitWithdrawsThenTheBossSpeaks) {
    Request(HeroineTukino, 1);
    for (int i = 0; i < 4; ++i) {
        UntilPressable();
        Tap();
    }
    UntilPressable();
    ASSERT_EQ(TalkLineIndex, 4);
    Frame(kDecide);   // onto x
    int withdrawal = 1;
    while (TalkStep == 10 && withdrawal < 100) {
        Frame();
        ++withdrawal;
    }
    EXPECT_EQ(withdrawal, 16);
    EXPECT_EQ(TalkPortraitRight.visible, 0);
    EXPECT_EQ(TalkPortraitLeft.visible, 1);
    Frames(32);
    EXPECT_EQ(TalkLineIndex, 4);
    Frame();
    EXPECT_EQ(TalkLineIndex, 5);
    Tap();
    EXPECT_EQ(TalkLineIndex, 6);
    Frame(kDecide);   // L: the heroine fades out alone
    int closing = 1;
    while (TalkState == TalkRunning && closing < 100) {
        Frame();
        ++closing;
    }
    EXPECT_EQ(closing, 16);
}

// Mikoto 1 ends on the press after the boss's line: Z, no closing fade.
TEST_F(ScriptedTalk, AConversationCanEndRightAfterTheBoss) {
    Request(HeroineMikoto, 1);
    for (int i = 0; i < 3; ++i) {
        UntilPressable();
        Tap();
    }
    UntilPressable();
    EXPECT_EQ(TalkLineIndex, 3);
    EXPECT_EQ(TalkPortraitLeft.visible, 0);
    Frame(kDecide);
    EXPECT_EQ(TalkState, TalkEnd);
    EXPECT_EQ(DrawnRows()[0], TalkLineTable.firstRow[3]);   // the window still shows
    Frame();
    EXPECT_TRUE(Lines("text").empty());
    EXPECT_EQ(TalkRequest, 0);
}

// A tap whose release falls in a fade is not looked at, so a press on the
// frame the boss's line is due is not taken: the line shows, and only the
// press after a seen release moves on.
TEST_F(ScriptedTalk, APressRightAfterAFadeIsNotTaken) {
    Request(HeroineMikoto, 1);   // ... h0 s o s Z
    for (int i = 0; i < 3; ++i) {
        UntilPressable();
        Tap();
    }
    for (int f = 0; f < 20 && !(TalkLineShown != 0 && TalkAdvance != 0); ++f) Frame();
    ASSERT_EQ(TalkAdvance, 1);
    Frame(kDecide);
    EXPECT_EQ(TalkState, TalkRunning);
    EXPECT_EQ(TalkLineIndex, 3);   // the boss's line
    Frame();
    Frame(kDecide);
    EXPECT_EQ(TalkState, TalkEnd);
}

// The press that started a fade, held through it, does not advance after it.
TEST_F(ScriptedTalk, AButtonHeldThroughAFadeDoesNotAdvance) {
    Request(HeroineHikari, 1);   // m1+f1 s o s i ...
    UntilPressable();
    for (int f = 0; f < 40; ++f) Frame(kDecide);
    EXPECT_EQ(TalkLineIndex, 1);   // the boss's line came by itself
    EXPECT_EQ(TalkStep, 3);
}

// Hikari 13 hides the portraits twice: one boss line, then two.
TEST_F(ScriptedTalk, PortraitsHideTwiceInHikarisBossConversation) {
    Request(HeroineHikari, 13);
    std::vector<int> hiddenLines;
    bool pressed = false;
    int last = -1;
    for (int f = 0; f < 2000 && TalkRequest != 0 && TalkState != TalkEnd; ++f) {
        const bool press = !pressed && TalkState == TalkRunning && TalkLineShown != 0 && TalkAdvance == 0 &&
                           TalkStep != 16;
        Frame(press ? kDecide : 0);
        pressed = press;
        if (TalkShownOnce != 0 && TalkLineIndex != last) {
            last = TalkLineIndex;
            if (TalkPortraitLeft.visible == 0 && TalkPortraitRight.visible == 0) hiddenLines.push_back(last);
        }
        if (TalkStep == 16) break;
    }
    EXPECT_EQ(hiddenLines, (std::vector<int>{2, 6, 7}));
}

}  // namespace
