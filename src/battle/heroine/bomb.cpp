// The bomb: an animation of the heroine's own that strikes every enemy once or
// twice and clears the enemy bullets with each strike.
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/locks.h"
#include "battle/heroine/metamorphosis.h"
#include "battle/hit_tests.h"
#include "frame/random.h"
#include "platform/kit.h"

uint8_t BombHitPending;
int BombAngle = BombStartAngle;
double BombScale;
int BombPhase;
int BombTimerA;
int BombTimerB;
int BombFrame;
Missile MissilePool[MissilePoolSize];
int MissileCursor;

namespace {

constexpr double kRadiansPerDegree = 0.01745328888888889;

void EndBomb() { Heroine.stats.bombActive = 0; }

// A sword swung from the left edge; it strikes as it passes 30 degrees.
void RunTukinoBomb() {
    DrawImageRotatedAboutPoint(0, 240, 240, 640, 1.0, BombAngle * kRadiansPerDegree, Heroine.bombPictures[0], 1,
                               0);
    if (BombAngle == 30) BombHitPending = 1;
    BombAngle += 5;
    if (BombAngle > 140) {
        BombAngle = BombStartAngle;
        EndBomb();
    }
}

// Ten missiles cross the screen at random heights, set off at random gaps.
void RunMikotoBomb() {
    if (BombPhase == 0) {
        for (Missile& m : MissilePool) m.active = 0;
        BombPhase = 1;
        return;
    }
    for (MissileCursor = 0; MissileCursor < MissilePoolSize; ++MissileCursor) {
        Missile& m = MissilePool[MissileCursor];
        if (!m.active) {
            if (CountDownActs(BombTimerA)) {
                const int gap = PickRandomNumber(4);
                BombTimerA = gap + 1;
                m.active = 1;
                m.x = -50;
                const int height = PickRandomNumber(390);
                m.y = height + 30;
            }
            return;
        }
        m.x += 14;
        if (MissileCursor == 4 && m.x < -30) BombHitPending = 1;
        if (MissileCursor == 9 && m.x > 640) {
            EndBomb();
            BombPhase = 0;
        }
        DrawImageAtPoint(m.x, m.y, Heroine.bombPictures[0], 1);
    }
}

// A seal that grows and spins over the screen.
void RunSayoBomb() {
    DrawImageRotatedAboutPoint(320, 240, 295, 295, BombScale, BombAngle * kRadiansPerDegree, Heroine.bombPictures[0],
                               1, 0);
    if (BombScale == 0.5) BombHitPending = 1;
    BombScale += 0.1;
    if (BombScale >= 3.5) {
        EndBomb();
        BombScale = 0.0;
    }
    BombAngle += 6;
    if (BombAngle >= 180) BombAngle = 0;
}

void DrawHikariDash() {
    const HeroineRecord& h = Heroine;
    DrawImageAtPoint(h.x + h.hitOffsetX - 370, h.y + h.hitOffsetY - 310, h.bombPictures[2], 1);
}

// She charges, rises off the top, dashes across the screen twice over the
// enemies' heads and comes down from above.
void RunHikariBomb() {
    HeroineRecord& h = Heroine;
    HeroineStats& s = h.stats;
    if (BombPhase == 0) {
        HoldLocks(LockByBomb, LockMove | LockShot | LockHits);
        BombTimerA = 20;
        BombTimerB = 30;
        BombFrame = 0;
        BombPhase = 1;
    }
    const int phase = BombPhase;
    switch (phase) {
        case 1:
            if (CountDownActs(BombTimerB)) {
                BombTimerB = 30;
                const int oldFrame = BombFrame;
                BombFrame = oldFrame + 1;
                if (oldFrame >= 2) BombPhase = 2;
            }
            // There are three charge pictures; the frame that leaves the charge shows none.
            if (BombPhase == 1 && BombFrame >= 0 && BombFrame < 3) {
                DrawImageAtPoint(h.hitX - 370, h.hitY - 310, h.bombPictures[BombFrame], 1);
            }
            break;
        case 2:
            h.y -= 24;
            h.hitY -= 24;
            if (h.y < -60) {
                h.x = -60;
                h.y = 270;
                BombPhase = 3;
            }
            DrawHikariDash();
            break;
        case 3:
            if (CountDownActs(BombTimerA)) {
                BombTimerA = 30;
                BombPhase = 4;
            }
            break;
        case 4:
            h.x += 18;
            h.hitX += 18;
            if (h.x > 1030) {
                h.x = 100;
                h.y = -60;
                BombPhase = 5;
            }
            if (h.x == 138 || h.x == 264) BombHitPending = 1;
            DrawHikariDash();
            break;
        case 5:
            // Not reloaded: mikoto's bomb starts from what this leaves.
            if (CountDownActs(BombTimerA)) BombPhase = 6;
            break;
        case 6:
            h.y += 4;
            h.hitY += 4;
            if (h.y >= 210) {
                s.bombActive = 0;
                ReleaseLocks(LockByBomb, LockMove | LockShot | LockHits);
                BombPhase = 0;
            }
            break;
        default:
            break;
    }
    if (phase >= 2 && phase <= 4) {
        SpawnSparkle(5, h.x, h.y + 15);
        SpawnSparkle(5, h.x, h.y + 47);
    }
}

}  // namespace

void UpdateBomb() {
    if (BombHitPending) {
        BombHitPending = 0;
        HitAllEnemies();
    }
    switch (HeroineRow()) {
        case HeroineMikoto: RunMikotoBomb(); break;
        case HeroineSayo: RunSayoBomb(); break;
        case HeroineHikari: RunHikariBomb(); break;
        default: RunTukinoBomb(); break;
    }
}
