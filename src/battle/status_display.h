// The status display (portrait, bars, gauge, score, bombs, skill icons), the
// special gauge's charge and drain, the boss bar and the evasion mark.
#pragma once

#include <cstdint>

constexpr int BossBarPixels = 144;

// The gauge (SpGauge and SpUnits are the heroine's: battle/heroine/heroine.h).
extern int SpChargeCounter;        // charge gathered; the drain countdown in a metamorphosis
extern int GaugeDrainTier;         // 0-3, set by the stage timelines
extern uint8_t GaugeLockout;       // no charging after a metamorphosis drained the gauge empty
extern int GaugeLockoutCountdown;

// The boss bar.
extern uint8_t BossBarShown;
extern double BossBarScale;        // boss hit points per bar pixel
extern int BossDamageTotal;        // damage dealt to the boss so far
extern double BossBarLost;         // BossDamageTotal / BossBarScale
extern int BossBarTrail;           // length of the bar's damage trail, 144 when full

// The evasion mark over the heroine after a dodge.
extern uint8_t EvasionShown;
extern int EvasionCountdown;       // 8 at program start

// One frame of the gauge: the metamorphosis drain (also while paused), else
// the lock-out countdown or the charge (not while paused).
void UpdateSpGauge();

// Draws the evasion mark while it shows and counts its frames down.
void DrawEvasionMark();

// Draws the status display, running the gauge's frame in its place among the
// draws, and leaves the tint at 255.
void DrawStatusDisplay();

// The gauge, its lock-out and drain tier, the boss bar and the evasion mark as at program start.
void ResetStatusToStart();
