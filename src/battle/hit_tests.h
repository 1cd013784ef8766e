// Collisions of the battle and their consequences.
#pragma once

#include <cstdint>

extern uint8_t NoHits;         // the heroine takes no hits
extern uint8_t ShotsIgnored;   // shots pass through enemies

struct Shell;

// The shot at ShotCursor against every enemy.
void CheckShotContact(Shell& shot);
