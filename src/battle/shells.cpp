/*
 * Keeps the heroine's shot pool and the enemy bullet pool with their cursors, and hands out the
 * first inactive record of either.
 */
#include "battle/shells.h"

#include "battle/animation.h"

Shell ShotPool[ShotPoolSize];
int ShotCursor;
Shell EnemyBulletPool[EnemyBulletPoolSize];
int EnemyBulletCursor;

// The cursor is left at the chosen index, or at size when the pool is full. Only the listed fields
// are set; every other field keeps what the record's last owner left.
Shell* TakeShell(Shell* pool, int size, int& cursor, int kind, uint8_t subShot, uint8_t skillMade, int param,
                 int x, int y) {
    for (cursor = 0; cursor < size; ++cursor) {
        if (!pool[cursor].active) break;
    }
    if (cursor >= size) return nullptr;
    Shell& shell = pool[cursor];
    shell.active = 1;
    shell.animSlot = TakeShellSlot();
    shell.kind = kind;
    shell.subShot = subShot;
    shell.skillMade = skillMade;
    shell.param = param;
    shell.x = x;
    shell.y = y;
    return &shell;
}

Shell* TakeHeroineShot(uint8_t subShot, uint8_t skillMade, int param, int x, int y) {
    return TakeShell(ShotPool, ShotPoolSize, ShotCursor, ShellKindHeroine, subShot, skillMade, param, x, y);
}

// The caller's cursor is used, and these three fields are reset, unlike the heroine's shots.
Shell* TakeEnemyBullet(int& cursor, int param, int x, int y, int damageBonus) {
    Shell* bullet = TakeShell(EnemyBulletPool, EnemyBulletPoolSize, cursor, ShellKindEnemy, 0, 0, param, x, y);
    if (!bullet) return nullptr;
    bullet->cancellable = 0;
    bullet->timer = 0;
    bullet->damageBonus = damageBonus;
    return bullet;
}

// Zeroes every record, so all shells are inactive.
void ResetShellsToStart() {
    for (Shell& s : ShotPool) s = {};
    ShotCursor = 0;
    for (Shell& s : EnemyBulletPool) s = {};
    EnemyBulletCursor = 0;
}
