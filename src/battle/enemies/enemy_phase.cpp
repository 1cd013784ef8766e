#include "battle/enemies/enemy_pool.h"

// Stand-in: no timeline runs, so no enemy comes, until the enemies are built.
void UpdateEnemies() {}
