// The pilot of vantrel-sim --record K --pilot: reads the game state at the
// start of every pass and holds the keys a decent player would. Deterministic:
// the same states give the same keys.
#pragma once

#include "platform/headless.h"

class Pilot {
public:
    // The keys for this pass; none outside a battle in play.
    void Fill(HeadlessInput& input);

private:
    struct Seen {
        bool active = false;
        int x = 0, y = 0;
    };
    struct Box {
        double cx, cy;      // centre
        double halfW, halfH;
        double vx, vy;      // per pass, from the last two sightings
    };
    Seen lastBullets_[90];
    Seen lastEnemies_[50];
    int castPressesLeft_ = 0;   // presses of the skill button still to make
    int castCooldown_ = 0;
    bool skillHeld_ = false;
    bool bombHeld_ = false;
};
