/*
 * Keeps, for each of the three lock flags, a bit set of the holders that want it, and derives the
 * flag from that set, so a flag reads 1 exactly while some holder bit remains. Hold and release
 * touch only the flags in their mask. The clear and reset functions empty holder sets and flags
 * together so the two stay in step.
 */
#include "battle/heroine/locks.h"

#include "battle/heroine/heroine.h"
#include "battle/hit_tests.h"

uint8_t MoveLockHolders, ShotLockHolders, NoHitsHolders;

namespace {

// If the special and the bomb both hold LockMove, holders is 3; the bomb's release leaves 1, so
// moveLocked stays 1.
void Apply(uint8_t& holders, uint8_t& flag, uint8_t bit, bool hold) {
    if (hold) {
        holders |= bit;
    } else {
        holders &= static_cast<uint8_t>(~bit);
    }
    flag = holders != 0 ? 1 : 0;
}

void Change(LockHolder holder, uint8_t flags, bool hold) {
    if (flags & LockMove) Apply(MoveLockHolders, Heroine.stats.moveLocked, holder, hold);
    if (flags & LockShot) Apply(ShotLockHolders, Heroine.stats.shotLocked, holder, hold);
    if (flags & LockHits) Apply(NoHitsHolders, NoHits, holder, hold);
}

}  // namespace

void HoldLocks(LockHolder holder, uint8_t flags) { Change(holder, flags, true); }
void ReleaseLocks(LockHolder holder, uint8_t flags) { Change(holder, flags, false); }

void ClearMoveAndShotLocks() {
    MoveLockHolders = 0;
    ShotLockHolders = 0;
    Heroine.stats.moveLocked = 0;
    Heroine.stats.shotLocked = 0;
}

void ClearNoHits() {
    NoHitsHolders = 0;
    NoHits = 0;
}

void ResetLocksToStart() {
    MoveLockHolders = 0;
    ShotLockHolders = 0;
    NoHitsHolders = 0;
    Heroine.stats.moveLocked = 0;
    Heroine.stats.shotLocked = 0;
    NoHits = 0;
}
