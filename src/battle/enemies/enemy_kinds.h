// The small enemies' numbers, one row per kind 360..385 (row = kind - 360).
#pragma once

#include <cstdint>

// The kinds the stages send, named for their pictures. 367, 377 and 383-385
// have rows but no picture, and no stage sends them.
constexpr int EnemySaucer = 360;
constexpr int EnemyBat = 361;
constexpr int EnemyWasp = 362;
constexpr int EnemyEye = 363;
constexpr int EnemyChest = 364;
constexpr int EnemyJelly = 365;
constexpr int EnemySquid = 366;
constexpr int EnemySpikeball = 368;
constexpr int EnemyCrab = 369;
constexpr int EnemyGhost = 370;
constexpr int EnemyStar = 371;
constexpr int EnemyGear = 372;
constexpr int EnemyImp = 373;
constexpr int EnemyKnight = 374;
constexpr int EnemyOwl = 375;
constexpr int EnemyCannon = 376;
constexpr int EnemyShip = 378;
constexpr int EnemyBeetle = 379;
constexpr int EnemyManta = 380;
constexpr int EnemyTower = 381;
constexpr int EnemySkull = 382;

// The name of a kind above ("saucer" for EnemySaucer), for the tools' words
// on a run; null for a kind without one.
const char* EnemyKindName(int kind);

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
