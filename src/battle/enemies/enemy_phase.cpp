#include "battle/animation.h"
#include "battle/battle_setup.h"
#include "battle/enemies/bosses.h"
#include "battle/enemies/enemy_kinds.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/enemies/small_enemies.h"
#include "battle/enemy_bullets.h"
#include "battle/heroine/heroine.h"
#include "battle/hit_tests.h"
#include "battle/pickups.h"
#include "battle/shells.h"
#include "battle/stages/stage_loaders.h"
#include "battle/stages/stage_table.h"
#include "battle/stages/stage_timelines.h"
#include "frame/counters.h"
#include "frame/scene.h"
#include "platform/kit.h"

namespace {

void Fire(Enemy& e) {
    switch (e.kindId) {
        case EnemySquid: FireBulletPattern(e, SmallBulletPicture, 3); break;
        case EnemyGhost: FireBulletPattern(e, PelletBulletPicture, 2); break;
        case EnemyCannon: FireBulletPattern(e, PelletBulletPicture, 8); break;
        case EnemyBeetle: FireBulletPattern(e, BossBulletPicture, 10); break;
        case EnemyTower: FireBulletPattern(e, PointedBulletPicture, 9); break;
        default: FireBulletPattern(e, PelletBulletPicture, 0); break;
    }
}

// The squeeze ends: the record goes, the score comes, kind 364 leaves its pick-up.
void EndSqueeze(Enemy& e, int j) {
    FreeEnemy(e);
    AddCapped(Heroine.stats.score, e.scoreValue);
    if (j >= 0) DeathSqueezeX[j] = DeathSqueezeY[j] = 0;
    if (e.kindId == 364) SpawnPickup(e.x, e.y, e.params[2]);
}

// Narrows the first picture to nothing while stretching it taller.
void DrawSqueeze(Enemy& e, int j) {
    const int halfWidth = e.hitWidth / 2;
    if (DeathSqueezeX[j] < halfWidth) DeathSqueezeX[j] += 3;
    const int left = e.x + DeathSqueezeX[j];
    const int right = e.x + e.hitWidth - DeathSqueezeX[j];
    const int halfHeight = e.hitHeight / 2;
    if (DeathSqueezeY[j] < halfHeight) DeathSqueezeY[j] += 3;
    const int top = e.y - DeathSqueezeY[j];
    const int bottom = e.y + e.hitHeight + DeathSqueezeY[j];
    DrawImageStretched(left, top, right, bottom, e.pictures[0], 1);
    if (DeathSqueezeX[j] >= halfWidth) EndSqueeze(e, j);
}

void DrawHitFlash(Enemy& e, int j) {
    HitFlashTimer[j] -= 1;
    if (HitFlashTimer[j] <= 0) {
        HitFlashTimer[j] = 2;
        const int32_t old = HitFlashFrame[j]++;
        if (old >= 4) {
            HitFlashFrame[j] = 0;
            e.hitFlash = 0;
        }
    }
    const int32_t frame = HitFlashFrame[j];
    if (frame < 0 || frame >= 5) return;
    DrawImageAtPoint(e.hitX, e.hitY, HitFlashPictures[frame], 1);
}

}  // namespace

void UpdateEnemies() {
    RunStageTimeline();   // also while paused: its pick-ups drift on
    for (EnemyCursor = 0; EnemyCursor < EnemyPoolSize; ++EnemyCursor) {
        Enemy& e = EnemyPool[EnemyCursor];
        if (e.active == 0) continue;
        if (Paused == 0) ActEnemy(e);
        // Drawn even when its move has just freed it.
        if (e.type == 13) {
            if (e.exitFlag == 0) DrawEnemy(e);
            if (e.modeFlag != 0) DrawImageAtPoint(e.x, e.y, Boss4Pictures[0], 1);
        } else {
            DrawEnemy(e);
        }
    }
    if (Paused == 0) UpdateEnemyBullets();
    // A boss whose squeeze ran out under the pause menu never ran the step
    // that releases the stage counter.
    ReleaseBossHoldWithoutBoss();
}

void ActEnemy(Enemy& e) {
    switch (e.type) {
        case 0: MoveRowEnemy(e); break;
        case 1: MoveColumnEnemy(e); break;
        case 2: MoveScatteredEnemy(e); break;
        case 10:
        case 11:
        case 12:
        case 13:
        case 14: StageTable[e.type - 10].bossStep(e); break;
        default: break;
    }
    e.hitX = e.x + e.hitOffsetX;
    e.hitY = e.y + e.hitOffsetY;
    if (e.canFire == 0 || e.type >= 10) return;
    e.fireCountdown -= 1;
    if (e.fireCountdown < 0) {
        e.fireCountdown = e.fireInterval;
        Fire(e);
    }
}

void DrawEnemy(Enemy& e) {
    const int j = e.animSlot - EnemySlotFirst;
    const bool slotKnown = j >= 0 && j < EnemySlotCount;
    if (e.dying != 0) {
        // No contact while dying. Without a slot of its own there is no
        // squeeze to run, so it ends at once.
        if (slotKnown) {
            DrawSqueeze(e, j);
        } else {
            EndSqueeze(e, -1);
        }
    } else {
        CheckEnemyContact(e);
        // The stage-2 boss draws itself in its early phases.
        if (!(e.type == 11 && e.phase < 6)) {
            DrawAnimation(e.animSlot, e.pictures, e.x, e.y);
            if (Paused == 0) StepAnimation(e.animSlot);
        }
    }
    if (e.hitFlash != 0 && slotKnown) DrawHitFlash(e, j);
}

void UpdateEnemyBullets() {
    for (EnemyBulletCursor = 0; EnemyBulletCursor < EnemyBulletPoolSize; ++EnemyBulletCursor) {
        Shell& b = EnemyBulletPool[EnemyBulletCursor];
        if (b.active == 0 || b.kind != ShellKindEnemy || b.skillMade != 0) continue;
        b.x += b.dx;
        if (b.x < -b.width || b.x > 640) b.active = 0;
        b.y += b.dy;
        if (b.y > 480 - b.height || b.y < 0) b.active = 0;
        if (b.param == TimedBulletParam) {
            const int old = b.timer--;
            if (old < 0) b.active = 0;
        }
        if (b.cancellable != 0) CancelBulletByShots(b);
        // A bullet that has just ended still hits and shows once more.
        CheckEnemyBulletContact(b);
        DrawImageAtPoint(b.x, b.y, b.picture, 1);
    }
}
