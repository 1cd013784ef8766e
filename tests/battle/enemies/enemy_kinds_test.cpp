/*
 * Pins the enemy-kind table and the lookup that reads it under a difficulty. Rows are indexed by
 * kind minus 360 (rows 0 to 25, kinds 360 to 385). The tests fix literal row values and the kindId
 * column, and they check that easy and hard adjust only hit points and contact damage. They also
 * check that any index outside the table reads as 0 and that GetEnemyKindValue follows the global
 * Difficulty.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/enemies/enemy_kinds.h"
#include "frame/settings.h"

namespace {

// Copies one row into a vector for whole-row comparison; the index is kind - 360 with no range
// check, so kind must lie between 360 and 385.
std::vector<int> Row(int kind) {
    std::vector<int> out;
    for (int column = 0; column < EnemyKindColumns; ++column) out.push_back(EnemyKindTable[kind - 360][column]);
    return out;
}

}  // namespace

TEST(EnemyKindTable, RowsReadBackAsWritten) {
    //                            xSp ySp  hp  dmg spd score kind   w   h  ox  oy
    EXPECT_EQ(Row(360), (std::vector<int>{60, 70, 12, 15, 3, 10, 360, 38, 38, 3, 6}));
    EXPECT_EQ(Row(364), (std::vector<int>{0, 50, 5, 0, 1, 10, 364, 25, 25, 5, 5}));
    EXPECT_EQ(Row(366), (std::vector<int>{0, 10, 100, 20, 4, 40, 366, 33, 50, 4, 6}));
    // Kind 367's row is zero in every column except its own id.
    EXPECT_EQ(Row(367), (std::vector<int>{0, 0, 0, 0, 0, 0, 367, 0, 0, 0, 0}));
    EXPECT_EQ(Row(373), (std::vector<int>{0, 30, 30, 15, 10, 20, 373, 27, 34, 0, 3}));
    EXPECT_EQ(Row(378), (std::vector<int>{50, 10, 30, 25, 2, 30, 378, 106, 38, 2, 5}));
    EXPECT_EQ(Row(379), (std::vector<int>{50, 10, 226, 25, 2, 30, 379, 30, 37, 6, 3}));
    EXPECT_EQ(Row(380), (std::vector<int>{70, 10, 34, 0, 15, 40, 380, 72, 45, 0, 3}));
    EXPECT_EQ(Row(381), (std::vector<int>{50, 10, 116, 0, 3, 50, 381, 55, 62, 5, 34}));
    EXPECT_EQ(Row(384), (std::vector<int>{50, 10, 12, 0, 1, 10, 384, 25, 25, 5, 5}));
    // The last row, index 25, is zero throughout, its kindId included.
    EXPECT_EQ(Row(385), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(EnemyKindTable, KindIdNamesItsOwnRowExceptTheLast) {
    for (int kind = 360; kind <= 384; ++kind) {
        EXPECT_EQ(EnemyKindTable[kind - 360][EnemyKindColumn::kindId], kind);
    }
    EXPECT_EQ(EnemyKindTable[25][EnemyKindColumn::kindId], 0);
}

// From the cases: easy takes 5 off hit points (12 -> 7, 5 -> 0, and 0 -> -5 for kind 367, with no
// clamp), and hard adds 5 (12 -> 17, 226 -> 231). Contact damage is unchanged on easy and gains 5
// on hard, even from 0 (kind 380 -> 5).
TEST(GetEnemyKindValue, DifficultyChangesHitPointsAndContactDamageOnly) {
    using namespace EnemyKindColumn;
    const struct { int kind; int column; int difficulty; int want; } cases[] = {
        {364, hitPoints, 0, 0},        // dies at its first hit on easy
        {364, hitPoints, 1, 5},
        {364, hitPoints, 2, 10},
        {360, hitPoints, 0, 7},
        {360, hitPoints, 2, 17},
        {360, contactDamage, 0, 15},   // easy leaves damage alone
        {360, contactDamage, 1, 15},
        {360, contactDamage, 2, 20},
        {380, contactDamage, 2, 5},    // harmless bodies hurt on hard
        {379, hitPoints, 2, 231},
        {367, hitPoints, 0, -5},
        {360, speed, 2, 3},
        {360, scoreValue, 0, 10},
        {378, hitWidth, 2, 106},
        {381, hitOffsetY, 0, 34},
        {373, kindId, 2, 373},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetEnemyKindValueFor(c.kind - 360, c.column, c.difficulty), c.want)
            << "kind " << c.kind << " column " << c.column << " difficulty " << c.difficulty;
    }
}

// Normal difficulty (1) returns the table value for every cell; the skip leaves the two adjusted
// columns to the test above.
TEST(GetEnemyKindValue, EveryOtherColumnIsTheTableValue) {
    for (int row = 0; row < EnemyKindRows; ++row) {
        for (int column = 0; column < EnemyKindColumns; ++column) {
            const int table = EnemyKindTable[row][column];
            EXPECT_EQ(GetEnemyKindValueFor(row, column, 1), table);
            if (column == EnemyKindColumn::hitPoints || column == EnemyKindColumn::contactDamage) continue;
            EXPECT_EQ(GetEnemyKindValueFor(row, column, 0), table);
            EXPECT_EQ(GetEnemyKindValueFor(row, column, 2), table);
        }
    }
}

// Row 26 and column 11 are each one past the end and -1 is one before the start, so both ends of
// both indexes are covered.
TEST(GetEnemyKindValue, OutsideTheTableGivesZero) {
    for (int difficulty : {0, 1, 2}) {
        EXPECT_EQ(GetEnemyKindValueFor(-1, 2, difficulty), 0);
        EXPECT_EQ(GetEnemyKindValueFor(26, 2, difficulty), 0);
        EXPECT_EQ(GetEnemyKindValueFor(0, -1, difficulty), 0);
        EXPECT_EQ(GetEnemyKindValueFor(0, 11, difficulty), 0);
    }
}

// Difficulty is a global; setting it back to 1 last leaves normal difficulty for whatever runs
// next.
TEST(GetEnemyKindValue, FollowsTheDifficultySetting) {
    using namespace EnemyKindColumn;
    Difficulty = 0;
    EXPECT_EQ(GetEnemyKindValue(364 - 360, hitPoints), 0);
    Difficulty = 2;
    EXPECT_EQ(GetEnemyKindValue(0, hitPoints), 17);
    EXPECT_EQ(GetEnemyKindValue(0, contactDamage), 20);
    Difficulty = 1;
    EXPECT_EQ(GetEnemyKindValue(0, hitPoints), 12);
    EXPECT_EQ(GetEnemyKindValue(0, contactDamage), 15);
}
