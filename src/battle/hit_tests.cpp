#include "battle/hit_tests.h"

#include "battle/heroine/shots.h"

uint8_t NoHits;
uint8_t ShotsIgnored;

// Stand-in until the hit tests are built: shots hit nothing.
void CheckShotContact(Shell&) {}
