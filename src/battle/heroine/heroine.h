// The heroine in battle: her record, set-up, per-frame update, healing and the
// special gauge. Her shots are battle/heroine/shots.h.
#pragma once

#include <cstdint>

#include "frame/scene.h"


constexpr int SpGaugeMax = 148;       // gauge pixels
constexpr int SpUnitPixels = 18;      // pixels per whole unit
constexpr int HpBarPixels = 148;

struct HeroineStats {
    int hitPoints;
    int attack;          // base of every shot's damage
    int defence;         // subtracted from damage taken
    int speed;           // pixels per frame
    int spCharge;        // added per frame to the gauge's charge counter
    int evasion;         // percent chance to dodge a bullet
    int score;           // runs on through the run; cleared at a new run and a continue
    int maxHitPoints;
    int baseEvasion, baseAttack, baseDefence, baseSpeed, baseSpCharge;   // after set-up
    int invincibleFrames;
    int bombs;
    uint8_t moveLocked, shotLocked;
    uint8_t dead;
    uint8_t metamorphosisActive, specialActive, bombActive;
    uint8_t shotKeyHeld;     // the shot button was down at the last look
};

struct HeroineRecord {
    int x, y;            // top-left of the 60 x 60 sprite
    int hitOffsetX, hitOffsetY;
    int hitX, hitY;      // hit box top-left, x + hitOffsetX, y + hitOffsetY
    int hitWidth, hitHeight;
    int spriteFrames[30];
    int cutInPicture;
    int bombPictures[3];
    int ShotPower;       // 0-3
    int savedShotPower;  // restored when a metamorphosis ends
    int liveSubShots;    // sayo's homing shots made and not yet spent
    int ShotInterval;    // auto-repeat interval of the shot button: 8, 6 or 4
    uint8_t casting;     // a fairy skill is being cast
    HeroineStats stats;
};

extern HeroineRecord Heroine;

// One row per heroine: hitPoints, attack, defence, speed, spCharge, evasion.
struct HeroineBaseStatRow {
    int hitPoints, attack, defence, speed, spCharge, evasion;
};
extern const HeroineBaseStatRow HeroineBaseStats[HeroineCount];
extern const int HeroineHitOffsets[HeroineCount][2];

// Battle-wide values kept beside the record.
extern int SpGauge;          // special gauge in pixels, at most SpGaugeMax
extern int SpUnits;          // whole units of SpUnitPixels, as last counted
extern double HpBarScale;    // hit points per bar pixel
extern int HpLost;           // hit points lost since the last heal to full
extern double HpBarLost;     // HpLost / HpBarScale
extern int HpBarTrail;       // length of the bar's damage trail, 148 when full
extern int DeathCountdown;
extern int HitSoundArmed;    // 1 at program start
extern int BlinkCounter;
extern int BlinkOn;

// Pictures and sounds the heroine loads for the stage.
extern int StatusPortraits[4];   // 64 x 64 each, read by the status display
extern int BombSound;            // 0 for the heroines whose bomb is silent
// Loaded with the stage's shared sounds.
extern int MetamorphosisSound;
extern int SpecialSound;
extern int HitSounds[2];

// Her row in the per-heroine tables; a number outside them reads the first.
int HeroineRow();

void SetUpHeroine();
void LoadHeroinePictures();
// Moves her by the pad, in playback by the pass's recorded byte, within the
// screen; a pause press or a held Space ends a demo.
void MoveHeroine(int padKind, int16_t heroineSlot);
void UpdateHeroine(int recordIndex);
void HealHeroine(int n);
void AddSpGauge(int n);

// Her record, bars, blink and death countdown as at program start; her
// pictures stay.
void ResetHeroineToStart();
