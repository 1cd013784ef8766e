// Steering: headings and integer velocities from screen positions.
// Headings are radians with y pointing down; every float-to-int step truncates
// toward zero, each axis on its own.
#pragma once

// 8 degrees and 1 degree with pi taken as 3.141592.
constexpr double SteerTurn = 0.13962631111111112;
constexpr double OneDegree = 0.01745328888888889;

// Turns the heading 8 degrees toward a point 10-40 px left of and above the
// target (two random draws, x first), then moves one step of `speed` along it.
void SteerToward(int* x, int* y, double* heading, double speed, int targetX, int targetY);

// Integer velocity of `speed` from (fromX, fromY) toward (toX, toY); returns the heading.
double AimVelocity(int* outX, int* outY, double speed, int fromX, int fromY, int toX, int toY);

// Rotates (vx, vy) in place; with `positive` non-zero it turns clockwise on screen.
void RotateVector(double* vx, double* vy, double degrees, int positive);
