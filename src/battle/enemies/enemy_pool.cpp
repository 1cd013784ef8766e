#include "battle/enemies/enemy_pool.h"

Enemy EnemyPool[EnemyPoolSize];
int EnemyCursor;

int CountActiveEnemies() {
    int n = 0;
    for (const Enemy& e : EnemyPool) n += e.active != 0 ? 1 : 0;
    return n;
}
