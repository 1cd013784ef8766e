// Enemy bullets and the seventeen bullet patterns (0-16) that enemies and
// bosses fire. A bullet is a Shell of kind 2 in EnemyBulletPool; once made it
// flies straight with its integer velocity (moved, culled and drawn by the
// enemy phase).
#pragma once

#include <cstdint>

struct Enemy;
struct Shell;

// Shared by every enemy and kept from battle to battle (zero at program start).
extern int32_t PatternCounter;   // loop counter of the multi-bullet patterns; pattern 3's burst count
extern double RingHeading;       // heading of the ring's next bullet

// 30 degrees with pi taken as 3.141592: the step between a ring's bullets.
constexpr double RingStep = 0.5235986666666667;

// A bullet's param that gives it a life: the enemy phase ends it once its
// timer runs out.
constexpr int TimedBulletParam = 1000;

// One volley of `pattern` from `enemy`, every bullet with `picture`.
// Unknown patterns (and 4) make nothing.
void FireBulletPattern(Enemy& enemy, int picture, int pattern);

// One bullet in the first free record of EnemyBulletPool; with the pool full
// it is dropped without any of its random draws. `heading` (radians) is used
// by patterns 8 and 12.
void CreateEnemyBullet(Enemy& enemy, int picture, int pattern, int param, double heading);

// The pattern's damage bonus and velocity overrides; CreateEnemyBullet's last step.
void SetUpBulletPattern(Shell& bullet, int pattern);

// The patterns' shared counter and ring heading as at program start.
void ResetBulletPatternsToStart();
