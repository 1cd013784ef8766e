/*
 * Holds the small enemies' per-kind numbers and serves them with a difficulty adjustment.
 * GetEnemyKindValue reads the global Difficulty and defers to GetEnemyKindValueFor, which
 * bounds-checks row and column, reads EnemyKindTable and adjusts only hit points and contact
 * damage. EnemyKindName maps kind numbers, not rows, to names.
 */
#include "battle/enemies/enemy_kinds.h"

#include "frame/settings.h"

// clang-format off
const int32_t EnemyKindTable[EnemyKindRows][EnemyKindColumns] = {
    // xSpacing ySpacing hitPoints contactDamage speed scoreValue kindId hitWidth hitHeight hitOffsetX hitOffsetY
    {60, 70,  12, 15,  3, 10, 360,  38, 38,  3,  6},  // 360
    { 0, 50,  22, 20,  6, 10, 361,  28, 28,  1,  1},  // 361
    { 0, 50,  36, 25,  7, 20, 362,  28, 28,  1,  1},  // 362
    { 0, 50,  80, 15,  2, 30, 363,  25, 20,  4,  7},  // 363
    { 0, 50,   5,  0,  1, 10, 364,  25, 25,  5,  5},  // 364
    { 0, 70,  12, 25,  4, 20, 365,  45, 50,  9,  8},  // 365
    { 0, 10, 100, 20,  4, 40, 366,  33, 50,  4,  6},  // 366
    { 0,  0,   0,  0,  0,  0, 367,   0,  0,  0,  0},  // 367
    {70, 10,  14, 20,  5, 10, 368,  54, 54,  6,  6},  // 368
    {60, 70,  12, 20,  3, 10, 369,  25, 25,  5,  5},  // 369
    {50, 10,  60, 20,  3, 30, 370,  23, 48,  7,  6},  // 370
    {50, 10,  48, 15,  4, 40, 371,  25, 25, 18, 10},  // 371
    {50, 10,  25, 20,  2, 30, 372,  54, 54,  6,  6},  // 372
    { 0, 30,  30, 15, 10, 20, 373,  27, 34,  0,  3},  // 373
    {70, 10,  72, 25,  2, 40, 374,  48, 48,  2,  3},  // 374
    {70, 10,  95, 30,  2, 60, 375,  48, 48,  2,  3},  // 375
    {50, 10, 138, 20,  3, 50, 376,  38, 50, 11,  6},  // 376
    {50, 10,  12, 20,  3, 10, 377,  40, 12,  0,  4},  // 377
    {50, 10,  30, 25,  2, 30, 378, 106, 38,  2,  5},  // 378
    {50, 10, 226, 25,  2, 30, 379,  30, 37,  6,  3},  // 379
    {70, 10,  34,  0, 15, 40, 380,  72, 45,  0,  3},  // 380
    {50, 10, 116,  0,  3, 50, 381,  55, 62,  5, 34},  // 381
    {50, 10,  12,  0,  1, 10, 382,  34, 34, 13,  8},  // 382
    {50, 10,  12,  0,  1, 10, 383,  25, 25,  5,  5},  // 383
    {50, 10,  12,  0,  1, 10, 384,  25, 25,  5,  5},  // 384
    { 0,  0,   0,  0,  0,  0,   0,   0,  0,  0,  0},  // 385
};
// clang-format on

int32_t GetEnemyKindValueFor(int row, int column, int difficulty) {
    // Rows are kind - 360, so kind 385 is row 25. Row 26 or column 11 returns 0 instead of reading
    // past the table.
    if (row < 0 || row >= EnemyKindRows || column < 0 || column >= EnemyKindColumns) return 0;
    const int32_t value = EnemyKindTable[row][column];
    // On easy, the chest's 5 hit points become 0 and the saucer's 12 become 7; no floor is
    // applied.
    if (difficulty == 0 && column == EnemyKindColumn::hitPoints) return value - 5;
    // On hard, the wasp's 36 hit points and 25 contact damage become 41 and 30. Difficulty 1, or
    // any value other than 0 and 2, returns the table value unchanged, unlike SetUpBossRecord,
    // which clamps.
    if (difficulty == 2 && (column == EnemyKindColumn::hitPoints || column == EnemyKindColumn::contactDamage)) {
        return value + 5;
    }
    return value;
}

// Difficulty is read on each call, so a change to the setting shows in the next value read.
int32_t GetEnemyKindValue(int row, int column) { return GetEnemyKindValueFor(row, column, Difficulty); }

// This takes the kind number, e.g. 372 → "gear". The row-only kinds 367, 377 and 383-385, and
// anything outside the table, fall to default.
const char* EnemyKindName(int kind) {
    switch (kind) {
        case EnemySaucer: return "saucer";
        case EnemyBat: return "bat";
        case EnemyWasp: return "wasp";
        case EnemyEye: return "eye";
        case EnemyChest: return "chest";
        case EnemyJelly: return "jelly";
        case EnemySquid: return "squid";
        case EnemySpikeball: return "spikeball";
        case EnemyCrab: return "crab";
        case EnemyGhost: return "ghost";
        case EnemyStar: return "star";
        case EnemyGear: return "gear";
        case EnemyImp: return "imp";
        case EnemyKnight: return "knight";
        case EnemyOwl: return "owl";
        case EnemyCannon: return "cannon";
        case EnemyShip: return "ship";
        case EnemyBeetle: return "beetle";
        case EnemyManta: return "manta";
        case EnemyTower: return "tower";
        case EnemySkull: return "skull";
        default: return nullptr;
    }
}
