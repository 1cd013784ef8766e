// The heroine's shots and sub shots: firing, motion, power and the support unit.
#pragma once

#include <cstdint>

#include "battle/shells.h"

extern int ShotPictures[4];
extern int SubShotPictures[3];
extern int SupportUnitPicture;
extern int SupportFlashPictures[3];

extern uint8_t ShotFiring;
extern uint8_t ShotPoseArmed;
extern int SubShotLimit;
extern double SubShotSpeed;
extern int GuardTimer;
extern int GuardFrame;

// Mikoto's support unit.
struct SupportUnitState {
    uint8_t ready;
    int delay;
    int x, y;
    int state;
    int fireTimer, fireReload;
    int shotsFired, shotCount;
    int flashTimer, flashFrame;
};
extern SupportUnitState SupportUnit;

void UpdateHeroineShots();
void HandleShotButton();
void FireHeroineShots(int x, int y);
void SpawnHeroineShot(int subShot, int param, int x, int y);
void SetShotMotionLow(Shell& shell);
void SetShotMotionHigh(Shell& shell);
void SetShotMotionMax(Shell& shell);
void ApplyPowerUp(int raise);

void UpdateTukinoGuard(Shell& shell);
void UpdateMikotoSubShot(Shell& shell);
void UpdateSayoSubShot(Shell& shell);
void UpdateHikariSubShot(Shell& shell);
using SubShotHandler = void (*)(Shell&);
extern const SubShotHandler SubShotHandlers[4];

// The firing and guard state and the support unit as at program start.
void ResetShotsToStart();
