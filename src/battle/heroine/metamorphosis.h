// The heroine's metamorphosis, special and bomb, and the hit they share.
#pragma once

#include <cstdint>

// Metamorphosis. The flash around the heroine is shared with hikari's strike.
extern int FlashSize;
extern int FlashAlpha;
extern int MetaSparkleTimer;
extern int MetaHealTimer;

// Special: 0 start, 1 cut-in opening, 2 cut-in fading, 3 running, 4 end.
extern int SpecialState;
extern int CutInHalfWidth;
extern int CutInLeft;
extern int CutInRight;
extern int SpecialTimer;
extern int SpecialHealTimer;       // tukino
extern int SpecialSparkleTimer;    // tukino
extern int RingSize;               // hikari
extern int RingAlpha;
extern int RingCount;
extern int StrikePhase;
extern int StrikeFrame;            // frames of hikari's strike so far

// Bomb.
extern uint8_t BombHitPending;     // strikes at the start of the next bomb frame
extern int BombAngle;              // degrees: tukino's swing, sayo's spin
extern double BombScale;           // sayo
extern int BombPhase;              // mikoto 0-1, hikari 0-6
extern int BombTimerA;
extern int BombTimerB;
extern int BombFrame;              // hikari

struct Missile {
    uint8_t active;
    int x, y;
};
constexpr int MissilePoolSize = 10;
extern Missile MissilePool[MissilePoolSize];   // mikoto's bomb
extern int MissileCursor;

constexpr int BombStartAngle = 10;   // tukino's swing starts here at every bomb

void StartMetamorphosis();
void UpdateMetamorphosis();
void EndMetamorphosis();
void UpdateSpecial();
void UpdateBomb();

// 100 damage to every enemy, dying ones too, and every enemy bullet gone.
void HitAllEnemies();

// The usual countdown: stores old - 1 and acts (true) when old was below 0;
// the caller reloads.
inline bool CountDownActs(int& timer) {
    const int old = timer;
    timer = old - 1;
    return old < 0;
}

// The metamorphosis flash and timers, the special's states and the bomb's as at program start.
void ResetPowersToStart();
