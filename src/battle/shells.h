// Shells: the record that the heroine's shots, the fairy's skill shots and
// the enemy bullets share, their two pools, and the one way a record is taken
// from a pool.
#pragma once

#include <cstdint>

constexpr int ShellKindHeroine = 1;
constexpr int ShellKindEnemy = 2;

struct Shell {
    uint8_t active;
    int kind;            // 1 heroine shot (also skill shells), 2 enemy bullet
    int animSlot;
    int variant;         // heroine shots: sequence in animation set 200
    int x, y;
    int width, height;   // picture size, also the hit box
    int dx, dy;
    int timer;
    int picture;
    int damageBonus;
    int damage;
    uint8_t subShot;
    uint8_t skillMade;
    uint8_t cancellable;
    int param;
    double heading;
};

constexpr int ShotPoolSize = 90;
constexpr int EnemyBulletPoolSize = 90;

extern Shell ShotPool[ShotPoolSize];
extern int ShotCursor;                 // index of the record in hand
extern Shell EnemyBulletPool[EnemyBulletPoolSize];
extern int EnemyBulletCursor;

// The first free record of pool[0, size), active with a fresh animation slot
// and the given kind, flags, param and place, and `cursor` left on it; null
// with `cursor` at size when all are taken. The other fields keep what the
// record last held.
Shell* TakeShell(Shell* pool, int size, int& cursor, int kind, uint8_t subShot, uint8_t skillMade, int param,
                 int x, int y);

// A shot of the heroine's (or, skill-made, of the fairy's skills) from
// ShotPool, with ShotCursor left on it.
Shell* TakeHeroineShot(uint8_t subShot, uint8_t skillMade, int param, int x, int y);

// An enemy bullet from EnemyBulletPool, scanned with `cursor`: untimed, not
// cancellable, with its own damage bonus.
Shell* TakeEnemyBullet(int& cursor, int param, int x, int y, int damageBonus);

// Both pools with every field, and their cursors, as at program start.
void ResetShellsToStart();
