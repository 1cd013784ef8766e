#include "battle/pickups.h"

#include "battle/battle_setup.h"
#include "battle/hit_tests.h"
#include "battle/stages/stage_loaders.h"
#include "frame/scene.h"
#include "platform/kit.h"

PickupObject PickupPool[PickupPoolSize];
int PickupCursor;

namespace {

constexpr int kEntryX = 640;
constexpr int kFreedBelowX = -60;
constexpr int kBobTurnDown = 0;    // the bob turns down once the counter was below this
constexpr int kBobTurnUp = 60;     // and up once it was above this

// The two fixed pick-ups of each stage: a power-up at F, a heal at F + 100.
constexpr int kFixedPickupFrame[StageCount] = {7900, 9300, 8500, 11400, 10800};

void SpawnFixedPickups() {
    if (StageSetIndex < 0 || StageSetIndex >= StageCount) return;
    const int f = kFixedPickupFrame[StageSetIndex];
    if (StageFrame == f) SpawnPickup(kEntryX, 300, PickupPowerUp);
    if (StageFrame == f + 100) SpawnPickup(kEntryX, 200, PickupHeal);
}

}  // namespace

void SpawnPickup(int x, int y, int kind) {
    // A kind without a picture or an effect would index past PickupPictures.
    if (kind < PickupPowerUp || kind > PickupGauge) return;
    for (PickupCursor = 0; PickupCursor < PickupPoolSize; ++PickupCursor) {
        PickupObject& p = PickupPool[PickupCursor];
        if (p.active != 0) continue;
        p.active = 1;
        p.x = x;
        p.y = y;
        p.scoreValue = PickupScore;
        p.picture = PickupPictures[kind - 1];
        p.givesPowerUp = kind == PickupPowerUp ? 1 : 0;
        p.givesHeal = kind == PickupHeal ? 1 : 0;
        p.givesGauge = kind == PickupGauge ? 1 : 0;
        p.hitOffsetY = kind == PickupPowerUp ? 5 : kind == PickupHeal ? 4 : 2;
        p.bobDown = 0;   // bobCounter keeps its phase from the last owner
        return;
    }
}

void MovePickup(PickupObject& pickup) {
    pickup.x -= 1;
    if (pickup.x < kFreedBelowX) pickup.active = 0;
    // One direction per frame: a pixel every fifth count, turning at the ends.
    const int before = pickup.bobCounter;
    if (pickup.bobDown == 1) {
        if (before % 5 == 0) pickup.y += 1;
        pickup.bobCounter = before + 1;
        if (before > kBobTurnUp) pickup.bobDown = 0;
    } else {
        if (before % 5 == 0) pickup.y -= 1;
        pickup.bobCounter = before - 1;
        if (before < kBobTurnDown) pickup.bobDown = 1;
    }
}

void UpdatePickups() {
    if (TutorialPending == 0 && Paused == 0) SpawnFixedPickups();
    for (PickupCursor = 0; PickupCursor < PickupPoolSize; ++PickupCursor) {
        PickupObject& p = PickupPool[PickupCursor];
        if (p.active == 0) continue;
        MovePickup(p);
        CheckPickupContact(p);
        DrawImageAtPoint(p.x, p.y, p.picture, 1);
    }
}

void ResetPickupsToStart() {
    for (PickupObject& p : PickupPool) p = {};
    PickupCursor = 0;
}
