#include "battle/steering.h"

#include <cmath>

#include "frame/random.h"

void SteerToward(int* x, int* y, double* heading, double speed, int targetX, int targetY) {
    const double c = std::cos(*heading);
    const double s = std::sin(*heading);
    // Aim at a point jittered up and to the left of the target; x draws first.
    const int jitterX = PickRandomNumber(30) + 10;
    const int dx = targetX - jitterX - *x;
    const int jitterY = PickRandomNumber(30) + 10;
    const int dy = targetY - jitterY - *y;
    // Always turn, never hold: the flight curls around the target.
    if (dx * s - dy * c < 0) {
        *heading += SteerTurn;
    } else {
        *heading -= SteerTurn;
    }
    *x += static_cast<int>(std::cos(*heading) * speed);
    *y += static_cast<int>(std::sin(*heading) * speed);
}

double AimVelocity(int* outX, int* outY, double speed, int fromX, int fromY, int toX, int toY) {
    const double heading = std::atan2(static_cast<double>(toY - fromY), static_cast<double>(toX - fromX));
    *outX = static_cast<int>(std::cos(heading) * speed);
    *outY = static_cast<int>(std::sin(heading) * speed);
    return heading;
}

void RotateVector(double* vx, double* vy, double degrees, int positive) {
    const double a = positive != 0 ? degrees * OneDegree : -degrees * OneDegree;
    const double oldX = *vx;
    const double oldY = *vy;
    *vx = std::cos(a) * oldX - std::sin(a) * oldY;
    *vy = std::sin(a) * oldX + std::cos(a) * oldY;
}
