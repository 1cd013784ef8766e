// Pick-ups: small items that drift in from the right, bob, and give the
// heroine a power-up, a heal or gauge (plus 50 points) when she touches them.
#pragma once

#include <cstdint>

// PickupKind
constexpr int PickupPowerUp = 1;
constexpr int PickupHeal = 2;
constexpr int PickupGauge = 3;

constexpr int PickupPoolSize = 10;
constexpr int PickupScore = 50;
constexpr int PickupHitWidth = 16;
constexpr int PickupHitHeight = 24;

struct PickupObject {
    uint8_t active;
    int32_t x, y;            // top-left of the 16 x 32 picture
    int32_t hitOffsetY;      // the 16 x 24 hit box's top is y + hitOffsetY
    int32_t picture;         // PickupPictures[kind - 1]
    int32_t bobCounter;      // phase of the bob; kept when the record is reused
    uint8_t givesPowerUp;
    uint8_t givesHeal;
    uint8_t givesGauge;
    int32_t scoreValue;
    uint8_t bobDown;         // 1 while the bob moves down the screen
};

extern PickupObject PickupPool[PickupPoolSize];
extern int PickupCursor;     // shared by the update's walk and SpawnPickup

// Takes the first free record; a full pool or a kind outside 1-3 drops it.
void SpawnPickup(int x, int y, int kind);
// Drift and bob of one record; frees it once it is past x -60.
void MovePickup(PickupObject& pickup);
// The stage's fixed pick-ups, then move, contact test and draw of each live one.
void UpdatePickups();

// No pick-up in the pool, as at program start.
void ResetPickupsToStart();
