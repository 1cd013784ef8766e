// Collisions of the battle and their consequences.
//
// Two span rules, per axis: half-open ([a, a + w) against [b, b + v)) and
// strict (a strictly inside (b, b + v) or b strictly inside (a, a + w)); an
// area given by corners (x1, y1, x2, y2) tests its start x1 against the other
// span, so a reversed area still touches what contains its start.
#pragma once

#include <cstdint>

extern uint8_t NoHits;         // the heroine takes no hits
extern uint8_t ShotsIgnored;   // shots pass through enemies

struct Enemy;
struct Shell;
struct PickupObject;

// Enemy body against the heroine (half-open).
void CheckEnemyContact(Enemy& enemy);
// Enemy bullet against the heroine (strict), with the evasion roll.
void CheckEnemyBulletContact(Shell& bullet);
// An attack rectangle against the heroine (strict); 1 when she was hit.
uint8_t CheckAreaContact(int x, int y, int width, int height, int damage);
// Every heroine shot touching a cancellable bullet is spent with it.
void CancelBulletByShots(Shell& bullet);
// A pick-up against the heroine (strict): collected whatever the switches.
void CheckPickupContact(PickupObject& pickup);
// The shot at ShotCursor against the first enemy it touches.
void CheckShotContact(Shell& shot);
// Every enemy touching the area takes `damage`; 1 when at least one was hit.
uint8_t DamageEnemiesInArea(int x1, int y1, int x2, int y2, int damage);
// Enemy bullets touching the area vanish.
void ClearEnemyBulletsInArea(int x1, int y1, int x2, int y2);
