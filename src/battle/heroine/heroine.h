// The heroine's record: one global instance.
#pragma once

#include <cstdint>

// Stand-in: only the fields the game frame uses so far, in the record's order;
// the heroine's own code adds the rest.
struct HeroineStats {
    int hitPoints;
    int speed;           // pixels per frame
    int score;           // runs on through the run; cleared at a new run and a continue
    int KeyMasks[4];     // pad bits of shot (decide), fairy skill (cancel), special, bomb
};

struct HeroineRecord {
    int heroine;         // 0 tukino, 1 mikoto, 2 sayo, 3 hikari
    int x, y;            // top-left of the 60 x 60 sprite
    int hitOffsetX, hitOffsetY;
    int hitX, hitY;      // hit box top-left, x + hitOffsetX, y + hitOffsetY
    HeroineStats stats;
};

extern HeroineRecord Heroine;
