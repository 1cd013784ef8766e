/*
 * Tests EnterScore's insertion into two kinds of table: story tables with one row per heroine
 * holding five ranks of score, fairy and difficulty, and free-mode tables with one row per stage
 * holding five scores plus heroines and fairies side by side in FreeEntries. Each case sets the
 * global heroine, fairy, difficulty and score, then makes one EnterScore call, 0 for a story table
 * and 1 for a free-mode table. The story helpers write and compare one heroine's row as three
 * parallel arrays.
 */
#include "battle/score_entry.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "battle/heroine/heroine.h"
#include "frame/scene.h"
#include "frame/settings.h"

namespace {

// One heroine's five ranks, rank 1 first, as three parallel arrays.
struct StoryRow {
    int32_t scores[5];
    int32_t fairies[5];
    int32_t difficulties[5];
};

void PutStoryRow(int heroine, const StoryRow& row) {
    for (int i = 0; i < 5; ++i) {
        StoryScores[heroine][i] = row.scores[i];
        StoryFairy[heroine][i] = row.fairies[i];
        StoryDifficulty[heroine][i] = row.difficulties[i];
    }
}

void ExpectStoryRow(int heroine, const StoryRow& want, const char* what) {
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(StoryScores[heroine][i], want.scores[i]) << what << " rank " << i + 1;
        EXPECT_EQ(StoryFairy[heroine][i], want.fairies[i]) << what << " rank " << i + 1;
        EXPECT_EQ(StoryDifficulty[heroine][i], want.difficulties[i]) << what << " rank " << i + 1;
    }
}

// A new score goes above any equal score: 500 into 900, 500, 300, 0, 0 lands at rank 2, the lower
// ranks move down with their fairies and difficulties, and rank 5's 0 falls out; heroine 1's row
// is set alike and must stay as it was.
TEST(ScoreTables, StoryEntriesRankWithTiesAbove) {
    struct Case {
        const char* what;
        StoryRow before;
        int32_t score;
        StoryRow after;
    };
    // The entered run: fairy 7 (stored as 3), difficulty 2.
    const Case cases[] = {
        {"a tie goes above",
         {{900, 500, 300, 0, 0}, {0, 1, 2, 4, 4}, {1, 0, 1, 1, 1}}, 500,
         {{900, 500, 500, 300, 0}, {0, 3, 1, 2, 4}, {1, 2, 0, 1, 1}}},
        {"below all five changes nothing",
         {{900, 800, 700, 600, 500}, {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}}, 499,
         {{900, 800, 700, 600, 500}, {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}}},
        {"equal to rank 5 takes rank 5",
         {{900, 800, 700, 600, 500}, {0, 1, 2, 1, 0}, {0, 0, 0, 0, 0}}, 500,
         {{900, 800, 700, 600, 500}, {0, 1, 2, 1, 3}, {0, 0, 0, 0, 2}}},
        {"a zero enters an empty table at rank 1",
         {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}}, 0,
         {{0, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, {2, 1, 1, 1, 1}}},
        {"a new best pushes rank 5 out",
         {{900, 800, 700, 600, 500}, {0, 1, 2, 3, 4}, {0, 1, 2, 0, 1}}, 1000,
         {{1000, 900, 800, 700, 600}, {3, 0, 1, 2, 3}, {2, 0, 1, 2, 0}}},
    };
    // Only heroine 2's row is entered; row 1 is checked unchanged to show no other heroine's row
    // moves.
    for (const Case& c : cases) {
        HeroineId = 2;
        FairyId = 7;
        Difficulty = 2;
        Heroine.stats.score = c.score;
        PutStoryRow(2, c.before);
        PutStoryRow(1, c.before);
        EnterScore(0);
        ExpectStoryRow(2, c.after, c.what);
        ExpectStoryRow(1, c.before, "another heroine's row");
    }
}

// Every row starts as scores 500 to 100, heroines 0, 1, 2, 3, 0 and fairies 0 to 4; a score of 300
// ties rank 3 and goes above it. The row entered is StageIndex in play or during the clear banner,
// StageIndex minus one at the run's end, and none when that row falls outside 0..4.
TEST(ScoreTables, FreeModeRowIsTheStagePlayedAndMovesCompanions) {
    struct Case {
        const char* what;
        BattleStateId battleState;
        int stageIndex;
        int wantRow;   // -1: no row changes
    };
    const Case cases[] = {
        {"death in play", BattlePlay, 2, 2},
        {"pause menu during the clear banner", BattleStageClear, 4, 4},
        {"run end after the clear moved the stage on", BattleRunEnd, 3, 2},
        {"run end of stage 5", BattleRunEnd, 5, 4},
        {"stage index beyond the table", BattlePlay, 5, -1},
        {"run end with no stage cleared", BattleRunEnd, 0, -1},
    };
    // All five rows are rebuilt each case so the one entered row can be told apart from the
    // untouched ones.
    for (const Case& c : cases) {
        for (int row = 0; row < 5; ++row) {
            for (int i = 0; i < 5; ++i) {
                FreeScores[row][i] = 500 - 100 * i;
                FreeEntries[row][i] = i % 4;
                FreeEntries[row][5 + i] = i;
            }
        }
        BattleState = c.battleState;
        StageIndex = c.stageIndex;
        HeroineId = 3;
        FairyId = 8;
        Heroine.stats.score = 300;
        EnterScore(1);
        for (int row = 0; row < 5; ++row) {
            const bool entered = row == c.wantRow;
            // The entered row reads 500, 400, 300, 300, 200: the new 300 sits at rank 3 and the
            // old rank 5 falls out.
            const int32_t wantScores[5] = {500, 400, 300, entered ? 300 : 200, entered ? 200 : 100};
            // Heroine 3 takes rank 3, the old ranks 3 and 4 move down, and the old rank 5's
            // heroine 0 leaves; fairy 8 is stored as 4 at rank 3.
            const int32_t wantHeroines[5] = {0, 1, entered ? 3 : 2, entered ? 2 : 3, entered ? 3 : 0};
            const int32_t wantFairies[5] = {0, 1, entered ? 4 : 2, entered ? 2 : 3, entered ? 3 : 4};
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(FreeScores[row][i], wantScores[i]) << c.what << " row " << row << " rank " << i + 1;
                EXPECT_EQ(FreeEntries[row][i], wantHeroines[i]) << c.what << " row " << row << " rank " << i + 1;
                EXPECT_EQ(FreeEntries[row][5 + i], wantFairies[i]) << c.what << " row " << row << " rank " << i + 1;
            }
        }
    }
}

TEST(ScoreTables, CompanionsOutOfRangeNeverReachTheTables) {
    // A heroine number beyond the story table enters nothing.
    for (int i = 0; i < 5; ++i) StoryScores[0][i] = StoryScores[3][i] = 0;
    // Rows 0 and 3 are zeroed beforehand and must both stay zero after heroine 4's entry.
    HeroineId = 4;
    Heroine.stats.score = 100;
    EnterScore(0);
    EXPECT_EQ(StoryScores[3][0], 0);
    EXPECT_EQ(StoryScores[0][0], 0);

    // An unset fairy or difficulty is stored as the first fairy and the default difficulty.
    HeroineId = 0;
    // The score of 100 set above is reused for this entry, which lands at rank 1 of the zeroed row
    // 0.
    FairyId = 0;
    Difficulty = 9;
    EnterScore(0);
    EXPECT_EQ(StoryScores[0][0], 100);
    EXPECT_EQ(StoryFairy[0][0], 0);
    EXPECT_EQ(StoryDifficulty[0][0], 1);
}

}  // namespace
