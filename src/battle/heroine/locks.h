// The heroine's shared locks: moveLocked, shotLocked (HeroineStats) and
// NoHits. Her special, her bomb and the fairy's skills can each hold them at
// once, so a release only frees a flag once no other holder still runs; with
// a single holder this is exactly setting and clearing the flag.
#pragma once

#include <cstdint>

enum LockHolder : uint8_t {
    LockBySpecial = 1,
    LockByBomb = 2,
    LockBySkill = 4,
};

enum LockFlag : uint8_t {
    LockMove = 1,
    LockShot = 2,
    LockHits = 4,   // NoHits
};

// Who holds each flag, as LockHolder bits.
extern uint8_t MoveLockHolders, ShotLockHolders, NoHitsHolders;

void HoldLocks(LockHolder holder, uint8_t flags);
void ReleaseLocks(LockHolder holder, uint8_t flags);

// Stage load: moveLocked and shotLocked free, nobody holds them.
void ClearMoveAndShotLocks();
// Stage start: NoHits free, nobody holds it.
void ClearNoHits();

// No lock held, as at program start.
void ResetLocksToStart();
