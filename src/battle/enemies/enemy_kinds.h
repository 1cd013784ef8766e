// The small enemies' numbers, one row per kind 360..385 (row = kind - 360).
#pragma once

#include <cstdint>

constexpr int EnemyKindRows = 26;
constexpr int EnemyKindColumns = 11;

// Column numbers of EnemyKindTable.
namespace EnemyKindColumn {
inline constexpr int xSpacing = 0;
inline constexpr int ySpacing = 1;     // column spacing, and a scattered enemy's y base
inline constexpr int hitPoints = 2;
inline constexpr int contactDamage = 3;
inline constexpr int speed = 4;
inline constexpr int scoreValue = 5;
inline constexpr int kindId = 6;
inline constexpr int hitWidth = 7;
inline constexpr int hitHeight = 8;
inline constexpr int hitOffsetX = 9;
inline constexpr int hitOffsetY = 10;
}  // namespace EnemyKindColumn

extern const int32_t EnemyKindTable[EnemyKindRows][EnemyKindColumns];

// The table value with the difficulty applied: easy (0) takes 5 hit points off,
// hard (2) adds 5 to hit points and contact damage. 0 outside the table.
int32_t GetEnemyKindValue(int row, int column);                    // at the current Difficulty
int32_t GetEnemyKindValueFor(int row, int column, int difficulty);
