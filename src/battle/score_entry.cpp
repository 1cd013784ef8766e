/*
 * Inserts the heroine's score into a five-rank table, either story rows by heroine or free-mode
 * rows by stage, shifting lower ranks down in every parallel column so score, heroine, fairy and
 * difficulty stay aligned.
 */
#include "battle/score_entry.h"

#include <cstdint>

#include "battle/heroine/heroine.h"
#include "frame/scene.h"
#include "frame/settings.h"

namespace {

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// Shifts ranks rank to 3 down one and drops rank 4: inserting at rank 1 into [90, 80, 70, 60, 50]
// gives [90, 80, 80, 70, 60] before the write.
void MakeRoom(int32_t* column, int rank) {
    for (int j = 4; j > rank; --j) column[j] = column[j - 1];
}

}  // namespace

void EnterScore(int table) {
    const int32_t score = Heroine.stats.score;
    // Stored as 0 when no fairy is chosen.
    const int32_t fairy = IsFairy(FairyId) ? FairyIndex(FairyId) : 0;

    if (table == 0) {
        const int row = HeroineId;
        if (row < 0 || row > 3) return;
        // An out-of-range difficulty is stored as 1.
        const int32_t difficulty = InRange(Difficulty, 0, 2) ? Difficulty : 1;
        for (int rank = 0; rank < 5; ++rank) {
            // A tie ranks above the older equal score; a score below all five changes nothing.
            if (StoryScores[row][rank] <= score) {
                MakeRoom(StoryScores[row], rank);
                MakeRoom(StoryFairy[row], rank);
                MakeRoom(StoryDifficulty[row], rank);
                StoryScores[row][rank] = score;
                StoryFairy[row][rank] = fairy;
                StoryDifficulty[row][rank] = difficulty;
                return;
            }
        }
        return;
    }

    // At the run's end the clear has already moved StageIndex on to the next stage.
    const int row = BattleState == BattleRunEnd ? StageIndex - 1 : StageIndex;
    if (row < 0 || row > 4) return;
    // An out-of-range heroine is stored as 0.
    const int32_t heroine = InRange(HeroineId, 0, 3) ? HeroineId : 0;
    for (int rank = 0; rank < 5; ++rank) {
        if (FreeScores[row][rank] <= score) {
            MakeRoom(FreeScores[row], rank);
            MakeRoom(FreeEntries[row], rank);       // heroines, columns 0-4
            MakeRoom(FreeEntries[row] + 5, rank);   // fairies, columns 5-9
            FreeScores[row][rank] = score;
            FreeEntries[row][rank] = heroine;
            FreeEntries[row][5 + rank] = fairy;
            return;
        }
    }
}
