/*
 * Creates the bullets an enemy fires. FireBulletPattern decides how many bullets a pattern makes
 * and which param each gets, and CreateEnemyBullet takes a shell at the enemy's position.
 * PlaceBullet then moves and aims that shell, and SetUpBulletPattern adds the damage bonus plus
 * any fixed or fanned velocity. A bullet's damage is the enemy's contactDamage plus that bonus.
 * PatternCounter and RingHeading are globals shared by every pattern and zeroed by
 * ResetBulletPatternsToStart.
 */
#include "battle/enemy_bullets.h"

#include <cmath>

#include "battle/animation.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/heroine/heroine.h"
#include "battle/shells.h"
#include "battle/steering.h"
#include "frame/random.h"
#include "platform/kit.h"

// Serves both as the loop counter of every multi-bullet pattern and as pattern 3's burst position.
int32_t PatternCounter;
double RingHeading;

namespace {

// Used to turn the aim at the heroine into the opposite direction for the ring patterns.
constexpr double kHalfTurn = 3.141592;

// (trunc(speed cos h), trunc(speed sin h)), each axis on its own.
void SetVelocity(Shell& bullet, double speed, double heading) {
    // static_cast truncates toward zero, so e.g. speed 6 at a heading whose cosine is 0.99 gives
    // dx 5, not 6.
    bullet.dx = static_cast<int>(std::cos(heading) * speed);
    bullet.dy = static_cast<int>(std::sin(heading) * speed);
}

// Returns AimVelocity's heading so patterns 13 and 14 can keep it on the bullet for their fan.
double AimFromStart(Shell& bullet, double speed, int toX, int toY) {
    return AimVelocity(&bullet.dx, &bullet.dy, speed, bullet.x, bullet.y, toX, toY);
}

// Start point and velocity of a new bullet; the random targets draw y first.
void PlaceBullet(Shell& bullet, const Enemy& enemy, int pattern, double heading) {
    switch (pattern) {
    case 0:
        // Starts where TakeEnemyBullet put it (x - 5, y + 20) and aims 32 right and 16 below the
        // heroine's hit box; kind 373 shoots at 9.5 instead of 5.
        AimFromStart(bullet, enemy.kindId == 373 ? 9.5 : 5.0, Heroine.hitX + 32, Heroine.hitY + 16);
        break;
    case 3:
        bullet.x = enemy.x + 5;
        bullet.y = enemy.y + 3;
        AimFromStart(bullet, 7.0, Heroine.hitX, Heroine.hitY);
        bullet.cancellable = 1;
        break;
    case 5:
        bullet.x = enemy.hitX;
        bullet.y = enemy.hitY + 8;
        AimFromStart(bullet, 5.0, Heroine.hitX, Heroine.hitY);
        break;
    case 6:
        bullet.x = PickRandomNumber(600) + 10;
        bullet.y = 5;
        break;
    case 7: {
        const int ty = PickRandomNumber(480);
        const int tx = PickRandomNumber(640);
        AimFromStart(bullet, 6.0, tx, ty);
        break;
    }
    case 8:
        SetVelocity(bullet, 6.0, heading);
        break;
    case 9: {
        // Somewhere between the top-left corner and the enemy itself.
        const int ty = PickRandomNumber(enemy.y - 10);
        const int tx = PickRandomNumber(enemy.x - 10);
        AimFromStart(bullet, 6.0, tx, ty);
        break;
    }
    case 10:
        bullet.dx = 0;
        bullet.dy = 0;
        // Stands still for 300 on its timer; FireBulletPattern gives it TimedBulletParam.
        bullet.timer = 300;
        break;
    case 11: {
        bullet.x = enemy.x + 100;
        bullet.y = enemy.y + 20;
        const int ty = PickRandomNumber(480);
        const int tx = PickRandomNumber(640);
        AimFromStart(bullet, 8.0, tx, ty);
        break;
    }
    case 12:
        bullet.x = enemy.x + 100;
        bullet.y = enemy.y + 20;
        SetVelocity(bullet, 8.0, heading);
        break;
    case 13: {
        const int ty = PickRandomNumber(480);
        const int tx = PickRandomNumber(640);
        // The aim's heading is stored so SetUpBulletPattern can fan params 1-4 away from it.
        bullet.heading = AimFromStart(bullet, 7.0, tx, ty);
        break;
    }
    case 14:
        bullet.heading = AimFromStart(bullet, 5.0, Heroine.hitX + 16, Heroine.hitY + 16);
        break;
    case 15: {
        bullet.x = 550;
        bullet.y = PickRandomNumber(1) == 1 ? 10 : 460;
        const int ty = PickRandomNumber(480);
        const int tx = PickRandomNumber(510);
        AimFromStart(bullet, 6.0, tx, ty);
        break;
    }
    case 16: {
        const int ty = PickRandomNumber(400) + 40;
        const int tx = PickRandomNumber(440);
        AimFromStart(bullet, 7.5, tx, ty);
        break;
    }
    default:
        break;   // 1 and 2 get their velocity with their bonus
    }
}

}  // namespace

// Runs after PlaceBullet, so the velocities it sets override the aim; patterns 9, 11, 12, 15 and
// 16 leave damageBonus as the shell already had it.
void SetUpBulletPattern(Shell& bullet, int pattern) {
    switch (pattern) {
    case 0:
    case 4:
    case 5:
    case 7:
        bullet.damageBonus = 0;
        break;
    case 1:
        bullet.damageBonus = 3;
        bullet.dx = -8;
        bullet.dy = 0;
        break;
    case 2:
        bullet.damageBonus = 3;
        if (bullet.param == 1) {
            bullet.dx = -8;
            bullet.dy = 0;
        } else if (bullet.param == 2) {
            // 8 cos 0.2 truncates to 7 and 8 sin 0.2 to 1, so param 2 moves (-7, 1) and param 3
            // (-7, -1), each fanned off straight left.
            bullet.dx = -static_cast<int>(8 * std::cos(-0.2));
            bullet.dy = -static_cast<int>(8 * std::sin(-0.2));
        } else if (bullet.param == 3) {
            bullet.dx = -static_cast<int>(8 * std::cos(0.2));
            bullet.dy = -static_cast<int>(8 * std::sin(0.2));
        }
        break;
    case 3:
        bullet.damageBonus = -3;
        break;
    case 6:
        bullet.damageBonus = 3;
        bullet.dx = 0;
        // Falls straight down from y 5 at 5 plus a random amount, from the random x PlaceBullet
        // chose.
        bullet.dy = PickRandomNumber(6) + 5;
        break;
    case 8:
    case 10:
        bullet.damageBonus = 3;
        break;
    case 13: {
        bullet.damageBonus = 8;
        // Four fly away from the point they aimed at, each turned and faster;
        // the fifth keeps its aim. The sign flips after truncation.
        const double h = bullet.heading;
        // Example: an aim at heading 0 with param 4 gives dx = -trunc(12 cos 0.4) = -11 and dy =
        // -trunc(12 sin 0.4) = -4.
        double turn = 0.0, speed = 0.0;
        switch (bullet.param) {
        case 1: turn = -0.2; speed = 8.0; break;
        case 2: turn = -0.4; speed = 9.0; break;
        case 3: turn = 0.2; speed = 10.0; break;
        case 4: turn = 0.4; speed = 12.0; break;
        // Param 5 returns here with its bonus of 8 already set and PlaceBullet's aimed velocity
        // kept.
        default: return;
        }
        bullet.dx = -static_cast<int>(speed * std::cos(h + turn));
        bullet.dy = -static_cast<int>(speed * std::sin(h + turn));
        break;
    }
    case 14: {
        bullet.damageBonus = 5;
        const double h = bullet.heading;
        // Param 1 keeps the aim at the heroine; 2 and 3 turn 0.3 to either side at the same speed,
        // a three-way spread.
        if (bullet.param == 2) {
            SetVelocity(bullet, 5.0, h - 0.3);
        } else if (bullet.param == 3) {
            SetVelocity(bullet, 5.0, h + 0.3);
        }
        break;
    }
    default:
        break;   // 9, 11, 12, 15, 16: no bonus of their own
    }
}

// The start point (x - 5, y + 20) stays only for patterns whose PlaceBullet case sets no x or y of
// its own.
void CreateEnemyBullet(Enemy& enemy, int picture, int pattern, int param, double heading) {
    // A full pool drops the bullet before any of its draws.
    Shell* taken = TakeEnemyBullet(EnemyBulletCursor, param, enemy.x - 5, enemy.y + 20, 0);
    if (!taken) return;
    Shell& bullet = *taken;

    PlaceBullet(bullet, enemy, pattern, heading);

    bullet.picture = picture;
    // The size comes from the picture passed in, so one pattern fired with different pictures gets
    // different sizes.
    QueryImageSize(picture, &bullet.width, &bullet.height);

    SetUpBulletPattern(bullet, pattern);
    // Damage is summed last so the bonus just set counts; e.g. contactDamage 10 gives 18 for
    // pattern 13 and 7 for pattern 3.
    bullet.damage = enemy.contactDamage + bullet.damageBonus;
}

void FireBulletPattern(Enemy& enemy, int picture, int pattern) {
    switch (pattern) {
    case 0:
    case 1:
    case 5:
    case 7:
    case 11:
    case 16:
        CreateEnemyBullet(enemy, picture, pattern, 0, 0.0);
        break;
    case 2:
        // PatternCounter + 1 gives the three shots params 1, 2 and 3: straight left and the two
        // 0.2 turns.
        for (PatternCounter = 0; PatternCounter < 3; ++PatternCounter)
            CreateEnemyBullet(enemy, picture, pattern, PatternCounter + 1, 0.0);
        break;
    case 3: {
        // Bursts of four, three frames apart; the counter is shared with every
        // other multi-bullet pattern, so their volleys cut a burst short.
        const int32_t old = PatternCounter;
        PatternCounter += 1;
        // Traced from 0: calls see old 0, 1 and 2, fire params 1, 2 and 3 and set the countdown to
        // 2; the fourth sees 3, fires param 0 and restores the full interval.
        if (old > 2) {
            PatternCounter = 0;
            enemy.fireCountdown = enemy.fireInterval;
        } else {
            enemy.fireCountdown = 2;
        }
        CreateEnemyBullet(enemy, picture, pattern, PatternCounter, 0.0);
        break;
    }
    case 6:
        // Eight bullets, all param 0, each with its own random x and fall speed.
        for (PatternCounter = 0; PatternCounter < 8; ++PatternCounter)
            CreateEnemyBullet(enemy, picture, pattern, 0, 0.0);
        break;
    case 8:
    case 12: {
        // Twelve at 30-degree steps, the first away from the heroine, the seventh at her.
        const double a = std::atan2(static_cast<double>((Heroine.hitY + 16) - enemy.hitY),
                                    static_cast<double>((Heroine.hitX + 32) - enemy.hitX));
        // E.g. with the heroine level and to the right a is 0, so the first bullet heads at
        // -kHalfTurn, straight left.
        RingHeading = a - kHalfTurn;
        for (PatternCounter = 0; PatternCounter < 12; ++PatternCounter) {
            // RingHeading is left at its last value afterwards; only the next ring or the reset
            // changes it.
            CreateEnemyBullet(enemy, picture, pattern, 0, RingHeading);
            RingHeading += RingStep;
        }
        break;
    }
    case 9:
        CreateEnemyBullet(enemy, picture, pattern, 0, 0.0);
        // One normal shot with param 0 and one carrying TimedBulletParam.
        CreateEnemyBullet(enemy, picture, pattern, TimedBulletParam, 0.0);
        break;
    case 10:
        CreateEnemyBullet(enemy, picture, pattern, TimedBulletParam, 0.0);
        break;
    case 13:
        for (PatternCounter = 0; PatternCounter < 5; ++PatternCounter)
            CreateEnemyBullet(enemy, picture, pattern, PatternCounter + 1, 0.0);
        break;
    case 14:
        for (PatternCounter = 0; PatternCounter < 3; ++PatternCounter)
            CreateEnemyBullet(enemy, picture, pattern, PatternCounter + 1, 0.0);
        break;
    case 15:
        CreateEnemyBullet(enemy, picture, pattern, 0, 0.0);
        // Two separate calls, so the two bullets draw different random targets.
        CreateEnemyBullet(enemy, picture, pattern, 0, 0.0);
        break;
    default:
        break;   // 4 and unknown numbers fire nothing
    }
}

// A pattern 3 burst cut short by this reset starts again from its first shot.
void ResetBulletPatternsToStart() {
    PatternCounter = 0;
    RingHeading = 0;
}
