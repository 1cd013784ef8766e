// The one random generator: MT19937 with its 1998 reference seeding.
#pragma once

#include <cstdint>

int SeedRandomNumbers(uint32_t seed);
int PickRandomNumber(int max);     // 0..max inclusive, always one word

uint64_t RandomWordsUsed();        // words handed out since program start
// Unseeded, no word handed out: as the program starts.
void ResetRandomToProgramStart();

// Test hook: told the bound of every draw, in order, while set.
extern void (*RandomNumberTrace)(int max);
